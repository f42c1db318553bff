// Swings a sprite's alpha back and forth between two values (the inventory
// strip's hint glow, the match-3 boards). Never finishes by itself. Owners
// fill a value and assign it.
#pragma once

#include "media/SpriteEffect.h"

class CWinkingEffect : public CSpriteEffect {
 public:
  // Copies name, flags, point, sprite and the five fields below.
  CWinkingEffect& operator=(const CWinkingEffect&) = default;

  // Moves the alpha toward the target of the phase; on arrival the other
  // target is next. The sprite takes the alpha.
  void Update(float dt) override;

  float firstTarget = 0.0f;
  float secondTarget = 0.0f;
  float alpha = 0.0f;
  float speed = 0.0f;  // alpha units per second
  int phase = 0;       // 0: toward the first target, 1: toward the second
};
