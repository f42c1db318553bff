// One running wind effect: small sprites scattered over a scene that drift,
// turn and fade in. Its creator owns it; the scene's back layer only points
// at it, updates it once a frame and draws it through the view transform.
#pragma once

#include <memory>
#include <vector>

#include "engine/QuadSprite.h"
#include "engine/Vector.h"

// One drifting copy of a wind sprite.
struct TWindParticle {
  float x = 0.0f, y = 0.0f;         // world coordinates
  engQuadSprite* sprite = nullptr;  // one of the effect's sprites
  float rotation = 0.0f;
  bool swayDirection = false;
  float alpha = 0.0f;
};

class CWindEffect {
 public:
  // One step for every particle: each falls by the gravity's y (the drift of
  // one frame).
  void Update(float seconds);
  // Draws every particle at its world position through the view transform,
  // scale 1, with its alpha.
  void Render();

  std::vector<std::unique_ptr<engQuadSprite>> sprites;
  std::vector<TWindParticle> particles;
  engVector gravity;  // y: the drift per frame
};
