// A world object shown by the images of its current state, hit-tested
// through its state's mask or the alpha of its sprite.
#pragma once

#include "world/WorldObject.h"

class CSpriteWorldObject : public CWorldObject {
 public:
  [[nodiscard]] bool LoadFromDescription(THidingObjectDesc* desc) override;
  void Render() override {}
  // World coordinates: the second-look mask picture, else the state's mask
  // bits (no rotation), else the sprite's alpha (threshold 0.1, rotated).
  bool HitTest(float x, float y) override;
};
