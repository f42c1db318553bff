// Draws a sprite at a percentage of its size about its centre; finished after
// its first update (a sprite world object's disappearing).
#pragma once

#include "media/SpriteEffect.h"

class CScaleEffect : public CSpriteEffect {
 public:
  // The two parameters belong to the owner; the effect reads only the
  // percentage, which the owner sets.
  CScaleEffect(engQuadSprite* sprite, float first, float second)
      : CSpriteEffect(sprite), first(first), second(second) {}

  void Update(float dt) override;
  // At percentage p / 100 about the sprite's centre; out receives the drawn
  // position and rotation. Scale and alpha are not used.
  void Render(float x, float y, float rotation, SpriteEffectDraw* out, float scale,
              float alpha) override;
  bool IsFinished() const override;

  int state = 0;
  float first = 0.0f;
  float percentage = 0.0f;
  float second = 0.0f;
  float last = 0.0f;
};
