/*
 * Takes a sprite through growing, pulsing and leaving, with an optional emitter tied to it. Update
 * steps scale, alpha and rotation by state, but the flight itself happens in Render, which also
 * ends it, so an effect that is updated without being drawn never arrives. Throughout, a false
 * result from a move means that the target is reached. After the end, Update counts down the
 * emitter's grace time and deletes it.
 */
#include "media/ScaleFadeEffect.h"

#include <algorithm>

#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "media/ColourAlpha.h"
#include "media/ParticleManager.h"

namespace {

// MoveTowards with a target given by value.
bool Toward(float& value, float target, float speed) { return MoveTowards(&value, &target, speed); }

constexpr float kPulseTime = 1.7f;
constexpr float kFinishGrace = 3.0f;

}  // namespace

CScaleFadeEffect::CScaleFadeEffect(engQuadSprite* sprite, float scale, float speed,
                                   float storedValue, const char* particleName,
                                   const void* particleCondition, const engVector* destination,
                                   float pulseDepth, float alpha, float emitterOffsetX,
                                   float emitterOffsetY, bool world, float maxSize,
                                   float flightSpeed, bool centreTarget)
    : CSpriteEffect(sprite),
      world(world),
      targetScale(scale * 100.0f),
      speed(speed),
      storedValue(storedValue),
      flightSpeed(flightSpeed),
      pulseDepth(pulseDepth),
      alpha(alpha),
      emitterOffset(emitterOffsetX, emitterOffsetY),
      maxSize(maxSize),
      centreTarget(centreTarget) {
  if (destination) this->destination = *destination;
  if (sprite) sprite->SetColor(0xFFFFFFFFu);
  // particleCondition is only tested for null; what it points to is not read.
  if (particleName && particleCondition) {
    emitter = g_ParticleManager.Create(particleName);
    g_ParticleManager.Start(emitter);
  }
}

void CScaleFadeEffect::Update(float dt) {
  if (!sprite) {
    state = kDone;
    return;
  }
  // kDie lowers the alpha itself, and in kFlyAndSettle Render sets it near the destination, so
  // neither may be raised here.
  if (state != kFlyAndSettle && state != kDie) Toward(alpha, 255.0f, 300.0f);
  const float s10 = speed / 10.0f;
  switch (state) {
    case kGrow:
      if (!Toward(currentScale, targetScale, speed / 3.0f)) {
        state = kPulseIn;
        // A target of exactly 100 percent gets no pulse time, so the effect leaves from kPulseIn
        // without swinging.
        pulseTimer = targetScale == 100.0f ? 0.0f : kPulseTime;
      }
      break;
    case kPulseIn:
      // With target 150 and depth 20 the scale swings between 150 and 130. The timer test comes
      // second, so leaving wins over kPulseOut when both fall in one update.
      if (!Toward(currentScale, targetScale - pulseDepth, s10)) state = kPulseOut;
      // The pulse ends only here, however long the timer has been out.
      if (!Toward(pulseTimer, 0.0f, 1.0f)) state = dying ? kDie : centreTarget ? kToCentre : kFly;
      break;
    case kPulseOut:
      if (!Toward(currentScale, targetScale, s10)) state = kPulseIn;
      Toward(pulseTimer, 0.0f, 1.0f);
      break;
    case kFly:
      // The pulse ends on its inward half, which can leave the scale below the target; it is
      // brought back during the flight.
      if (!centreTarget) Toward(currentScale, targetScale, s10);
      break;
    case kToCentre:
      state = kFlyAndSettle;
      break;
    case kFlyAndSettle: {
      const float largest = std::max(sprite->width, sprite->height);
      // A sprite whose longer side is 400 settles at 50 percent when maxSize is 200; one that fits
      // settles at 100.
      const float settle = largest > maxSize ? 100.0f * maxSize / largest : 100.0f;
      // In hundredths, so that the move's snapping distance is a hundredth of a radian.
      float hundredths = rotation * 100.0f;
      Toward(hundredths, 183.0f, 150.0f);
      rotation = hundredths / 100.0f;
      Toward(currentScale, settle, 3.0f * s10);
      break;
    }
    case kDie:
      // Alpha alone ends this state; scale and rotation get only as far as they can by then.
      if (!Toward(alpha, 0.0f, 400.0f)) state = kDone;
      Toward(currentScale, 75.0f, speed / 4.5f);
      Toward(rotation, 1.72f, 0.5f);
      break;
    default:
      break;
  }
  g_ParticleManager.UpdateEmitter(dt, emitter);
  if (state == kDone) {
    // Only an arrival in Render sets a grace time here. After kDie it is normally still 0, so the
    // emitter goes in the same update.
    emitterGrace -= dt;
    if (emitterGrace <= 0.0f && emitter != -1) g_ParticleManager.Delete(emitter);
  }
}

void CScaleFadeEffect::Render(float x, float y, float extraRotation, SpriteEffectDraw* out, float,
                              float) {
  if (!sprite) return;
  const float drawnRotation = rotation + extraRotation;
  const float s = currentScale / 100.0f;
  const engVector half(sprite->width / 2.0f, sprite->height / 2.0f);
  // point keeps the position between draws. Outside the flying states it takes the caller's place
  // each time, so a flight starts where the sprite last stood.
  engVector& position = point;

  if (state != kFly && state != kFlyAndSettle) {
    position = engVector(x, y);
  } else {
    // Converted anew at each draw, so the aim follows when the view changes during the flight.
    engVector aim = g_ViewTransform.ToWorld(destination);
    if (centreTarget) aim = aim - half;
    const float d = (aim - position).Length();
    // The fade depends on distance, not time: 100 pixels away gives 127.5.
    if (d < 200.0f) alpha = d / 200.0f * 255.0f;
    if (!MovePointTowards(&position, &aim, flightSpeed) &&
        !(state == kFly && dying && alpha < 255.0f)) {
      // The emitter is only stopped here; Update deletes it after the grace time.
      if (state != kDone) emitterGrace = kFinishGrace;
      state = kDone;
      g_ParticleManager.Stop(emitter, false);
    }
  }
  if (state == kDone) Toward(alpha, 0.0f, 500.0f);

  const uint32_t colour = ColourWithAlpha(sprite->quad.v[0].colour, alpha);
  drawnColour = colour;
  // Keeps the centre at position + half for any scale: at s = 1.5 a sprite 100 wide starts 25
  // further left.
  engVector drawAt = position + half * (1.0f - s);

  if (emitter != -1) {
    engVector at = drawAt + half * s;
    if (world) at = g_ViewTransform.ToScreen(at);
    at = at + emitterOffset;
    g_ParticleManager.SetPosition(emitter, &at, false);
    const int limit = static_cast<int>(colour >> 24);
    g_ParticleManager.Render(emitter, &limit, false);
  }

  if (state != kDone) {
    // The hot spot is changed for this one draw and put back after it, so other draws of the
    // sprite do not see it. The drawing point moves from the scaled corner to the scaled centre to
    // match.
    const float keptX = sprite->hotX, keptY = sprite->hotY;
    // A sprite without a hot spot turns about its centre.
    if (keptX == 0.0f && keptY == 0.0f) {
      sprite->hotX = half.x;
      sprite->hotY = half.y;
      drawAt = drawAt + half * s;
    }
    if (world)
      DrawSpriteInView(sprite, drawAt.x, drawAt.y, drawnRotation, s, s, &colour);
    else
      DrawSpriteEx(sprite, drawAt.x, drawAt.y, drawnRotation, s, s, &colour, nullptr);
    sprite->hotX = keptX;
    sprite->hotY = keptY;
  }
  // For a sprite without a hot spot this is its centre while it is drawn, but the scaled corner
  // once the effect is done, because the shift above is then skipped.
  if (out) {
    out->x = drawAt.x;
    out->y = drawAt.y;
    out->rotation = drawnRotation;
  }
}

void CScaleFadeEffect::Release() { g_ParticleManager.Delete(emitter); }
