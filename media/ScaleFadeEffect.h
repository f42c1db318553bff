// A found object's effect: the sprite grows, pulses, then flies to a
// destination point while fading, or dies in place, with an optional particle
// emitter that follows it and lives on for a grace time once it is finished.
// A member of every world object and of some description records.
#pragma once

#include <cstdint>

#include "engine/Vector.h"
#include "media/SpriteEffect.h"

class CScaleFadeEffect : public CSpriteEffect {
 public:
  // States of Update.
  static constexpr int kGrow = 0;
  static constexpr int kFly = 1;
  static constexpr int kFlyAndSettle = 2;
  static constexpr int kPulseIn = 3;
  static constexpr int kPulseOut = 4;
  static constexpr int kToCentre = 6;
  static constexpr int kDie = 7;
  static constexpr int kDone = 8;

  // Target scale 150, speed 0.5, stored value 50, flight speed 3.0, maximum
  // size 999999, destination (-60, 680), world coordinates, no sprite.
  CScaleFadeEffect() = default;
  // Copies every field, the emitter id included: records holding the effect
  // are copied when their lists grow, and only Release deletes the emitter.
  CScaleFadeEffect(const CScaleFadeEffect&) = default;
  CScaleFadeEffect& operator=(const CScaleFadeEffect&) = default;
  // The sprite turns opaque white; the target scale is scale x 100; a null
  // destination means (-60, 680). The emitter of the particle effect is made
  // and started only when both particleName and particleCondition are given.
  CScaleFadeEffect(engQuadSprite* sprite, float scale, float speed, float storedValue,
                   const char* particleName, const void* particleCondition,
                   const engVector* destination, float pulseDepth, float alpha,
                   float emitterOffsetX, float emitterOffsetY, bool world, float maxSize,
                   float flightSpeed, bool centreTarget);

  // Grow, pulse, then fly (the move itself happens in Render), or die in
  // place; without a sprite straight to done. Advances the emitter, and in
  // state 8 deletes it once its grace time has run out.
  void Update(float dt) override;
  // Draws the sprite and the emitter; in the flying states moves toward the
  // destination and finishes on arrival. Otherwise the effect stands at
  // (x, y). Scale and alpha are not used.
  void Render(float x, float y, float rotation, SpriteEffectDraw* out, float scale,
              float alpha) override;
  bool IsFinished() const override { return state == kDone; }
  // Deletes the emitter.
  void Release() override;

  bool world = true;           // positions are world coordinates, else screen
  float emitterGrace = 0.0f;   // seconds the emitter lives on once finished
  float targetScale = 150.0f;  // percent
  float speed = 0.5f;
  float currentScale = 100.0f;  // percent
  float storedValue = 50.0f;    // kept for the owner
  uint32_t drawnColour = 0;     // the last colour the sprite was drawn with
  float pulseTimer = 0.0f;      // seconds
  int emitter = -1;
  engVector destination{-60.0f, 680.0f};  // screen coordinates
  float flightSpeed = 3.0f;               // x 333 pixels per second
  float pulseDepth = 0.0f;                // percent
  float alpha = 0.0f;                     // 0..255
  engVector emitterOffset;                // screen pixels
  float maxSize = 999999.0f;              // pixels
  bool centreTarget = false;  // fly to centre the sprite on the destination, then settle
  bool dying = false;         // set by the owner: die in place instead of flying
  float rotation = 0.0f;      // radians
  int state = kGrow;
};
