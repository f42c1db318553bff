#include "world/AnimWorldObject.h"

#include <set>

#include "engine/GeometryMotion.h"
#include "engine/ViewTransform.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "world/WindowState.h"
#include "xml/HidingObjectDesc.h"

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
  std::map<std::string, int> made;
  for (const TWorldAnimBind& bind : desc->animation_descs) {
    const bool special = bind.name == "idle" || bind.name == "selected" ||
                         bind.name == "over_artefact" || bind.name == "over";
    TAnimStateIds ids;
    const auto build = [&](const std::vector<std::string>& names, std::vector<int>& out,
                           int& shown) {
      for (const std::string& name : names) {
        auto it = made.find(name);
        const int id = it != made.end() ? it->second
                                        : made[name] = g_AnimationLibrary.Create(name.c_str());
        out.push_back(id);
        if (id == -1) continue;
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
  if (g_DrawingWindowGame && g_WindowOpenness < alpha) alpha = g_WindowOpenness;
  const float drawScale = GetAnimScale();
  const float x = position.x + anim_offset.x - view.offsetX;
  const float y = position.y + anim_offset.y + view.offsetY;
  for (int id : {current_anim, second_anim})
    if (id != -1) g_AnimationLibrary.Render(id, x, y, rotation, &drawScale, &alpha);
}
