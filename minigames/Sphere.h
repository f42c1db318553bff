// The turning segments (type code 47): stacked segments about their
// centres, each click on the topmost segment under the pointer turning it
// one step (points entry 0's x, in degrees); at each release the game is
// solved when every segment reads its need_state in whole degrees. Starts
// at each segment's rotate (degrees). Saves the angles.
#pragma once

#include <string>

#include "games/TemplateMiniGame.h"

class CSphere : public CTemplateMiniGame {
 public:
  CSphere();

  void Update(float dt) override;                                               // 4
  std::string SaveState() override { return SharedSaveAngles(); }               // 77
  bool LoadState(const char* text) override { return SharedLoadAngles(text); }  // 78
  // The template load; the step from points entry 0 cut to thousandths of a
  // radian, each segment at its rotate. False (logged with the file) for a
  // step outside 0..360 degrees or a segment beyond the saved range.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The topmost segment whose hit picture, turned with it, holds the point.
  TSpriteStates* ElementAt(const engVector& point);
  // Every segment's whole steps read in degrees equal its need_state; false
  // without points or with a zero step.
  bool AreSegmentsAligned() const;

  float step = 0.0f;  // radians a click
};
