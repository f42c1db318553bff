/*
 * Drives a two-part particle effect that leads the eye from a start point to a target. SetTarget
 * works out the aim point and hands it to SetPath, which sets the direction; SetState then starts
 * and stops the two emitters. Update checks fading and dead emitters first and only then advances
 * the parts that the resulting state calls for. The stream's particles are reached through one
 * walk shared by all hints, and alpha is shared by the stream's own fade and a requested fade-out.
 */
#include "games/ParticleHint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/QuadSprite.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kOutOfSight = 100000.0f;
constexpr float kFadeOutRate = 255.0f;  // a requested fade takes one second
constexpr int kGameEventChannel = 1;
constexpr const char* kEmptySprite = "spt_f-empty";

// Holds no state of its own: the position of the walk lives in the particle layer, so Next and
// Move refer to whatever Lock opened last. That is why one static instance can serve every hint.
class LayerWalk : public IParticleWalk {
 public:
  int TypeCount(int emitter) override {
    const fxEmitter* e = g_ParticleManager.Layer().Emitter(emitter);
    return e ? e->TypeCount() : 0;
  }
  bool Lock(int emitter, int type) override {
    return g_ParticleManager.Layer().LockParticles(emitter, type);
  }
  const fxParticle* Next() override { return g_ParticleManager.Layer().NextParticle(); }
  void Move(float x, float y) override { g_ParticleManager.Layer().MoveParticle(x, y); }
  void Unlock() override { g_ParticleManager.Layer().UnlockParticles(); }
};

LayerWalk s_LayerWalk;
IParticleWalk* s_Walk = &s_LayerWalk;

// Whether a particle at p has crossed the threshold t coming from the start s.
bool Passed(float s, float t, float p) { return (s < t && p >= t) || (s > t && p <= t); }

}  // namespace

// The walk is not owned, so the caller has to keep it alive until another one, or null, is set.
void CParticleHint::SetParticleWalk(IParticleWalk* walk) { s_Walk = walk ? walk : &s_LayerWalk; }

void CParticleHint::CreateEmitters() {
  target_emitter = g_ParticleManager.Create("Get_Hint");
  stream_emitter = g_ParticleManager.Create("Get_Hint_Move");
}

// The ids keep their old values, so the hint must not be updated or drawn after this.
void CParticleHint::FreeEmitters() {
  g_ParticleManager.Delete(stream_emitter);
  g_ParticleManager.Delete(target_emitter);
}

void CParticleHint::SetState(int s) {
  state = s;
  switch (s) {
    case kIdle:
      g_ParticleManager.Stop(target_emitter, true);
      g_ParticleManager.Stop(stream_emitter, true);
      target_object = nullptr;
      fading = false;
      break;
    case kFlying:
      // Without a stream there is nothing to fly, so the glow starts at once. The return keeps the
      // state that the nested call has set.
      if (stream_emitter == -1) {
        SetState(kTarget);
        return;
      }
      // While a fade-out runs, alpha is left alone; otherwise a change of state would flash the
      // hint back to full strength.
      if (!fading) alpha = 255.0f;
      g_ParticleManager.Stop(target_emitter, true);
      g_ParticleManager.Start(stream_emitter);
      passed_x = passed_y = false;
      break;
    case kTarget:
      if (!fading) alpha = 255.0f;
      g_ParticleManager.Start(target_emitter);
      g_ParticleManager.Stop(stream_emitter, true);
      break;
    default:
      break;
  }
}

void CParticleHint::Update(float dt) {
  if (state == kIdle) return;
  if (!owner) {
    SetState(kIdle);
    return;
  }
  if (fading) {
    // At 255 per second, half a second takes alpha from 255 to 127.5.
    alpha -= fade_rate * dt;
    if (alpha <= 0.0f) {
      alpha = 0.0f;
      g_ParticleManager.Stop(stream_emitter, true);
    }
  }
  if (state == kFlying) {
    if (!g_ParticleManager.IsAlive(stream_emitter)) SetState(kTarget);
  } else if (state == kTarget || state == kArrived) {
    if (!g_ParticleManager.IsAlive(stream_emitter)) g_ParticleManager.Stop(stream_emitter, true);
    if (!g_ParticleManager.IsAlive(target_emitter)) {
      // The hint goes idle before the event is sent, so a listener finds it at rest with no target
      // object and may start it again. The return then leaves such a new start untouched until the
      // next update.
      SetState(kIdle);
      g_GuiEventRegistry.Dispatch(kGameEventChannel, kFadedOutEvent, this);
      return;
    }
  }
  // The state is read afresh here because the checks above may have moved a flight on to the glow.
  if (state == kFlying) {
    UpdateFlight(dt);
  } else if (state == kTarget) {
    UpdateTargetEffect(dt);
  } else if (state == kArrived) {
    UpdateFlight(dt);
    UpdateTargetEffect(dt);
  }
}

// Advances the stream and hides particles that have gone far enough. A start already within
// hint_radius of the target skips the flight and goes straight to the glow.
void CParticleHint::UpdateFlight(float dt) {
  const float dx = target_pos.x - position.x, dy = target_pos.y - position.y;
  const float r = g_GameParams.hint_radius;
  if (std::sqrt(dx * dx + dy * dy) <= r) {
    g_ParticleManager.Stop(stream_emitter, true);
    SetState(kTarget);
    return;
  }
  // Each axis has its own threshold. Flying from (0, 0) to (300, 400) with radius 50, the
  // direction is (0.6, 0.8) and the thresholds are 330 and 440.
  const float thresholdX = target_pos.x + std::fabs(direction.x) * r;
  const float thresholdY = target_pos.y + std::fabs(direction.y) * r;
  for (int type = 0, types = s_Walk->TypeCount(stream_emitter); type < types; ++type) {
    // A type that cannot be locked is skipped without an Unlock, which belongs only to a
    // successful Lock.
    if (!s_Walk->Lock(stream_emitter, type)) continue;
    while (const fxParticle* particle = s_Walk->Next()) {
      const bool inX = Passed(position.x, thresholdX, particle->x);
      const bool inY = Passed(position.y, thresholdY, particle->y);
      if (!inX && !inY) continue;
      passed_x = passed_x || inX;
      passed_y = passed_y || inY;
      // Moving one coordinate far away is enough to hide a particle, so the other keeps its value.
      // This must come before the next call of Next, since Move acts on the particle taken last.
      s_Walk->Move(inX ? kOutOfSight : particle->x, inY ? kOutOfSight : particle->y);
    }
    s_Walk->Unlock();
  }
  // The two flags add up over particles and frames, so different particles may pass x and y. The
  // state test starts the glow once instead of restarting it every frame.
  if (passed_x && passed_y) {
    if (state != kArrived) g_ParticleManager.Start(target_emitter);
    state = kArrived;
  }
  // At the default 300 per second the stream is gone after 0.85 seconds. A requested fade already
  // lowers alpha in Update, so it is not lowered twice.
  if (state == kArrived && !fading) {
    alpha -= stream_fade_speed * dt;
    if (alpha <= 0.0f) {
      alpha = 0.0f;
      g_ParticleManager.Stop(stream_emitter, true);
    }
  }
  const float scale = owner ? owner->game_scale : 1.0f;
  g_ParticleManager.SetPosition(stream_emitter, &position, true);
  g_ParticleManager.SetScale(stream_emitter, scale);
  g_ParticleManager.UpdateEmitter(dt, stream_emitter);
}

void CParticleHint::UpdateTargetEffect(float dt) {
  const float scale = owner ? owner->game_scale : 1.0f;
  g_ParticleManager.SetPosition(target_emitter, &target_pos, true);
  g_ParticleManager.SetScale(target_emitter, scale);
  g_ParticleManager.UpdateEmitter(dt, target_emitter);
}

void CParticleHint::Render() {
  const int a = static_cast<int>(alpha);
  // Outside a requested fade, alpha belongs to the stream alone: at alpha 120 the stream is drawn
  // with 120 and the glow with 255.
  const int t = fading ? a : 255;
  if ((state == kFlying || state == kArrived) && alpha > 0.0f)
    g_ParticleManager.Render(stream_emitter, &a, true);
  if (state == kTarget || state == kArrived) g_ParticleManager.Render(target_emitter, &t, true);
}

// A null argument keeps the earlier point. Only the start is shifted by the view offset; the
// target is used as given. From (0, 0) to (300, 400) the direction becomes (0.6, 0.8) and the
// angle about 53 degrees.
void CParticleHint::SetPath(const float* target, const float* start) {
  if (target) target_pos = {target[0], target[1]};
  if (start) position = {start[0] + g_ViewTransform.offsetX, start[1] + g_ViewTransform.offsetY};
  const float dx = target_pos.x - position.x, dy = target_pos.y - position.y;
  const float squared = dx * dx + dy * dy;
  // On the target there is no direction: the stream stands and the next
  // flight update hands over to the glow.
  if (squared > 0.0f) {
    direction = engVector(dx, dy) * FastInverseSqrt(squared);
    direction_angle =
        std::acos(std::clamp(dx / std::sqrt(squared), -1.0f, 1.0f)) * kDegreesPerRadian;
  } else {
    direction = {};
    direction_angle = 0.0f;
  }
  g_ParticleManager.SetDirection(stream_emitter, direction_angle);
}

// A null object only clears the target; the path stays as it was.
void CParticleHint::SetTarget(CWorldObject* object, const float* start) {
  target_object = object;
  if (!object) return;
  engVector p = object->GetPosition();
  const THidingObjectDesc* desc = object->description;
  TStateHidingObjDesc* current = object->GetCurrentState();
  const std::string* name = nullptr;
  // The description's sprite comes first, then the state's mask, then the state's own sprite; the
  // empty sprite's name counts as no picture. If none is left, the aim is the object's position
  // itself.
  if (desc && desc->sprite != kEmptySprite)
    name = &desc->sprite;
  else if (current && current->mask_sprite != kEmptySprite)
    name = &current->mask_sprite;
  else if (current && current->sprite != kEmptySprite)
    name = &current->sprite;
  const engQuadSprite* picture = name ? g_WorldObjectRegistry.GetLocationSprite(*name) : nullptr;
  if (picture) {
    const float scale = owner ? owner->game_scale : 1.0f;
    // Half the scaled size leads from the object's position to the centre: a 40 by 60 picture at
    // (100, 200) with scale 1.5 gives (130, 245).
    p = p + engVector(picture->width * 0.5f * scale, picture->height * 0.5f * scale);
  }
  if (current) p = p + current->hint_delta;
  const float target[2] = {p.x, p.y};
  SetPath(target, start);
}

int CParticleHint::StartFadeOut() {
  const int s = GetState();
  if (s != kIdle) {
    fading = true;
    fade_rate = kFadeOutRate;
  }
  return s;
}
