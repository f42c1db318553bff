/*
 * Turns a description's animation bindings into library instances, then advances and draws the
 * chosen ones. Loading builds the instances and picks current_anim and second_anim, the ids that
 * drawing works from; -1 in either means nothing to show. Updating first runs down the start delay
 * and only then moves the animation on. Clipped drawing temporarily edits frame data held by the
 * library, draws through the ordinary render path and puts the data back.
 */
#include "world/AnimWorldObject.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/FrameAnimation.h"
#include "engine/GeometryMotion.h"
#include "engine/ViewTransform.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "world/WindowState.h"
#include "xml/HidingObjectDesc.h"

// Inside a destructor the virtual call resolves to this class's own version, so an override in a
// derived class does not run here.
CAnimWorldObject::~CAnimWorldObject() { ReleaseAnimationStates(); }

bool CAnimWorldObject::LoadFromDescription(THidingObjectDesc* desc) {
  if (!desc) return false;
  description = desc;
  BuildAnimationStates();
  return current_anim != -1;
}

void CAnimWorldObject::BuildAnimationStates() {
  THidingObjectDesc* desc = GetDescription();
  if (!desc) return;
  ReleaseAnimationStates();
  // Shared by all bindings and both lists, so a name used twice gets one id; a failed creation is
  // remembered as -1 and not retried.
  std::map<std::string, int> made;
  for (const TWorldAnimBind& bind : desc->animation_descs) {
    const bool special = bind.name == "idle" || bind.name == "selected" ||
                         bind.name == "over_artefact" || bind.name == "over";
    TAnimStateIds ids;
    const auto build = [&](const std::vector<std::string>& names, std::vector<int>& out,
                           int& shown) {
      for (const std::string& name : names) {
        auto it = made.find(name);
        const int id =
            it != made.end() ? it->second : made[name] = g_AnimationLibrary.Create(name.c_str());
        // A failed id is stored too, which keeps each list in step with its names; the release
        // skips it.
        out.push_back(id);
        if (id == -1) continue;
        // The last usable name wins, in the order of the description: "idle" with states a and b
        // leaves b's id shown, or a's if b could not be created.
        if (special) {
          g_AnimationLibrary.SetLoop(id, true);
          shown = id;
        }
        (void)g_AnimationLibrary.Play(id, true, true, false);
      }
    };
    build(bind.states, ids.states, current_anim);
    build(bind.states_second, ids.states_second, second_anim);
    anim_states[bind.name] = std::move(ids);
  }
}

void CAnimWorldObject::ReleaseAnimationStates() {
  // The same id can stand in several lists, so the set reduces them to one release each.
  std::set<int> ids;
  for (const auto& [name, lists] : anim_states) {
    for (int id : lists.states)
      if (id != -1) ids.insert(id);
    for (int id : lists.states_second)
      if (id != -1) ids.insert(id);
  }
  for (int id : ids) (void)g_AnimationLibrary.Release(id, true);
  anim_states.clear();
  current_anim = -1;
  second_anim = -1;
}

void CAnimWorldObject::Update(float dt) {
  CWorldObject::Update(dt);
  if (anim_phase == 0) {
    started = true;
    float target = 0.0f;
    MoveTowards(&anim_begin, &target, 1.0f);
    // Even with no delay, the first update only switches the phase; frames start to advance on the
    // next one.
    if (anim_begin == 0.0f) anim_phase = 1;
  } else if (IsAnimationReady() && current_anim != -1) {
    g_AnimationLibrary.Update(current_anim, dt);
  }
  if (attached_emitter != -1) g_ParticleManager.UpdateEmitter(dt, attached_emitter);
}

void CAnimWorldObject::Render() {
  const CViewTransform& view = g_ViewTransform;
  if (attached_emitter != -1) {
    const engVector at(position.x - view.offsetX, position.y + view.offsetY);
    g_ParticleManager.SetPosition(attached_emitter, &at, true);
    g_ParticleManager.Render(attached_emitter, nullptr, true);
  }
  int alpha = static_cast<int>(draw_alpha);
  // While a window's game is drawn, the lower of the two values counts: draw_alpha 255 with
  // openness 100 draws at 100.
  if (g_DrawingWindowGame && g_WindowOpenness < alpha) alpha = g_WindowOpenness;
  const float drawScale = GetAnimScale();
  const float x = position.x + anim_offset.x - view.offsetX;
  const float y = position.y + anim_offset.y + view.offsetY;
  for (int id : {current_anim, second_anim})
    if (id != -1) g_AnimationLibrary.Render(id, x, y, rotation, &drawScale, &alpha);
}

void CAnimWorldObject::SetAnimationClip(float percentX, float percentY,
                                        const engVector& direction) {
  if (current_anim == -1 || !g_AnimationLibrary.GetInstanceAnimation(current_anim, nullptr)) return;
  struct Kept {
    engFrameAnimation* frame;
    TAnimationEntry* entry;
    float texX, texY, hotX, hotY, frameWidth, frameHeight;
    int imageWidth;
  };
  std::vector<Kept> kept;
  const bool alongX = std::fabs(direction.x) > 0.01f;
  const bool alongY = std::fabs(direction.y) > 0.01f;
  for (int id : {current_anim, second_anim}) {
    TAnimationEntry* entry = nullptr;
    engFrameAnimation* frame =
        id == -1 ? nullptr : g_AnimationLibrary.GetInstanceAnimation(id, &entry);
    // Two instances of one animation share its frame: it is cut once.
    if (!frame || !entry ||
        std::any_of(kept.begin(), kept.end(), [&](const Kept& k) { return k.entry == entry; }))
      continue;
    // The values are saved before any edit, and the entry recorded here is also what the duplicate
    // check above looks for.
    kept.push_back({frame, entry, frame->texX, frame->texY, frame->hotX, frame->hotY,
                    entry->frameWidth, entry->frameHeight, frame->imageWidth});
    // The sign of the percentage is dropped and it is capped at 100: -25 on a frame 200 wide cuts
    // 50. With direction.x negative, texX grows by 50, hotX drops by 50 and the width left is 150.
    const float cutX =
        alongX ? std::clamp(std::fabs(percentX), 0.0f, 100.0f) / 100.0f * entry->frameWidth : 0.0f;
    const float cutY =
        alongY ? std::clamp(std::fabs(percentY), 0.0f, 100.0f) / 100.0f * entry->frameHeight : 0.0f;
    // A cut on the left or top moves the texture corner in and the hot spot
    // with it, so the part kept is drawn where it stood; the row of frames
    // widens by the cut, so the same frame of the row is chosen.
    if (direction.x < 0.0f) {
      frame->texX += cutX;
      frame->hotX -= cutX;
      // imageWidth is whole, so a cut of 12.5 widens it by 13 rather than losing the fraction.
      frame->imageWidth += static_cast<int>(std::ceil(cutX));
    }
    if (direction.y < 0.0f) {
      frame->texY += cutY;
      frame->hotY -= cutY;
    }
    entry->frameWidth -= cutX;
    entry->frameHeight -= cutY;
  }
  // The qualified call bypasses overrides in derived classes. It must come between the edits and
  // the restore, since other instances of the animation use the same frame data.
  CAnimWorldObject::Render();
  for (const Kept& k : kept) {
    k.frame->texX = k.texX;
    k.frame->texY = k.texY;
    k.frame->hotX = k.hotX;
    k.frame->hotY = k.hotY;
    k.frame->imageWidth = k.imageWidth;
    k.entry->frameWidth = k.frameWidth;
    k.entry->frameHeight = k.frameHeight;
  }
}
