// The door of beams (type code 50): beam pieces (mutex 1) dragged over the
// door and, with type_no_demo, turned an eighth by a click; each beam's
// line runs on through its ends, and a target (mutex 2) is hit when a line
// crosses its disc. Once every target is hit at a release the accept effect
// plays at arroy_pos and the door completes after steam_time seconds. Saves
// every element's position and angle.
#pragma once

#include <string>
#include <vector>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

class CDoorPolice : public CTemplateMiniGame {
 public:
  static constexpr int kBeam = 1, kTarget = 2;
  static constexpr int kPlaying = 0, kFinished = 8;
  static constexpr float kClickTurn = 0.7853982f;

  CDoorPolice();
  // Gives the hint button back and deletes the accept effect.
  ~CDoorPolice() override;

  void Update(float dt) override;  // 4
  // The template drawing, the hit targets again, the accept effect.
  void Render() override;  // 8
  // Every element's first picture name, position and angle ("Serialize"
  // list of "level_sprite").
  std::string SaveState() override;  // 77
  // The common prefix's positions and angles, then the hits; false, nothing
  // changed, for a text that does not read or holds a value out of range.
  bool LoadState(const char* text) override;  // 78
  // The template load, the target count and the accept effect. False
  // (logged with the file and the element) for an element placed or turned
  // beyond the saved range.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The first beam whose picture, turned with it, holds the point; -1 none.
  int BeamUnder(const engVector& point);
  // The targets whose discs a beam's line crosses, each once, in order.
  void RecomputeHitTargets();
  // The ends of the beam's line: its first picture's width, centred on its
  // position, turned by its angle.
  static void BeamEnds(const TSpriteStates& beam, engVector* p1, engVector* p2);
  // The target's disc: the centre of its first picture as drawn, and half
  // the smaller side.
  static void TargetDisc(const TSpriteStates& target, engVector* centre, float* radius);
  // The distance from the point to the endless line through a and b.
  static float LineDistance(const engVector& a, const engVector& b, const engVector& point);

  int target_count = 0;
  std::vector<int> hits;  // element indices
  int held = -1;          // element index
  engVector grab_position;
  engVector previous_mouse;
  int mode = kPlaying;
  float finish_timer = 0.0f;
  int accept_effect = -1;

 private:
  void PlaySound(const std::string& name) const;
  void SetCursorIndex(int index);
};
