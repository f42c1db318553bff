// A world object shown by frame animations of the animation library: it
// takes its description and keeps its idle and start times.
#pragma once

#include "world/WorldObject.h"

class CAnimWorldObject : public CWorldObject {
 public:
  [[nodiscard]] bool LoadFromDescription(THidingObjectDesc* desc) override;
  void Render() override {}
  bool HitTest(float, float) override { return false; }
  void SetAnimIdle(float value) override { anim_idle = value; }
  float GetAnimIdle() const override { return anim_idle; }
  void SetAnimBegin(float value) override { anim_begin = value; }
  float GetAnimBegin() const override { return anim_begin; }

  float anim_idle = 0.0f;
  // Start delay in seconds.
  float anim_begin = 0.0f;
};
