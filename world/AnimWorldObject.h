// A world object shown by frame animations of the animation library: one
// instance per animation name of its description's bindings; the bindings
// "idle", "selected", "over_artefact" and "over" give what it draws.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "world/WorldObject.h"

struct TAnimStateIds {
  std::vector<int> states;
  std::vector<int> states_second;
};

class CAnimWorldObject : public CWorldObject {
 public:
  ~CAnimWorldObject() override;

  // False without a description or when no binding gives current_anim.
  [[nodiscard]] bool LoadFromDescription(THidingObjectDesc* desc) override;
  void ReleaseStates() override {}
  void Render() override;
  void Update(float dt) override;
  bool HitTest(float, float) override { return false; }
  void SetAnimIdle(float value) override { anim_idle = value; }
  float GetAnimIdle() const override { return anim_idle; }
  void SetAnimBegin(float value) override { anim_begin = value; }
  float GetAnimBegin() const override { return anim_begin; }
  virtual bool IsAnimationReady() { return true; }
  virtual float GetAnimScale() { return frame_scale; }
  // Makes one instance per animation name of the bindings (after releasing
  // the ones held).
  virtual void BuildAnimationStates();
  // Releases every instance held once.
  virtual void ReleaseAnimationStates();
  // Draws the object once with the current frames of its two animations cut:
  // along x by percentX percent of the frame's width while |direction.x| >
  // 0.01, along y by percentY percent of its height while |direction.y| >
  // 0.01, from the side the direction points to (right or bottom for a
  // positive component); the cut part is not drawn and the rest stays in
  // place. Every frame rectangle is restored afterwards.
  void SetAnimationClip(float percentX, float percentY, const engVector& direction);

  bool started = false;
  int anim_phase = 0;  // 0 waiting for anim_begin, 1 animating
  float anim_idle = 0.0f;
  // Start delay in seconds.
  float anim_begin = 0.0f;
  std::map<std::string, TAnimStateIds> anim_states;
  int current_anim = -1;
  int second_anim = -1;
};
