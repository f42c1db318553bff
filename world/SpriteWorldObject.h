// A world object shown by the images of its current state; it takes its
// description.
#pragma once

#include "world/WorldObject.h"

class CSpriteWorldObject : public CWorldObject {
 public:
  [[nodiscard]] bool LoadFromDescription(THidingObjectDesc* desc) override;
  void Render() override {}
  bool HitTest(float, float) override { return false; }
};
