// The clock (type code 36): a face with one picture per position of the
// hour hand (mutex 0) and of the minute hand (mutex 1), one of each shown.
// A hand dragged round the dial snaps to the twelve positions; at the
// release the clock is set when both hands point at points entry 1
// (entry 0 is the start). Saves the hour and minute.
#pragma once

#include <string>

#include "games/TemplateMiniGame.h"

class CClock : public CTemplateMiniGame {
 public:
  static constexpr int kHour = 0, kMinute = 1;
  static constexpr int kIdle = 0, kDragging = 1;
  static constexpr int kPositions = 12;

  CClock();

  void Update(float dt) override;  // 4
  // The hour and the minute ("Serialize" int array); nothing while a hand
  // stands where it has no picture.
  std::string SaveState() override;  // 77
  // Shows the saved hour and minute; false, nothing changed, unless the text
  // holds two positions 1..12 that both hands have pictures for.
  bool LoadState(const char* text) override;  // 78
  // The template load; the hands at points entry 0, the centre at the hour
  // pictures.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The clock position (1..12, 3 at the right) of a screen point around the
  // centre placed on the field.
  int ClockPosition(const engVector& point) const;
  // The first shown picture at the point: any element, or hands only.
  TSpriteStates* ImageUnder(const engVector& point, bool handsOnly);
  // The k-th picture (from 1) of the kind, made shown; null for none.
  TSpriteStates* KthImage(int kind, int k);
  // Both hands at points entry 1.
  bool HandsAtTarget() const;
  // Both positions are 1..12 and their hands have pictures for them.
  bool HasPictures(int h, int m) const;

  engVector centre;  // relative to the field origin
  TSpriteStates* held = nullptr;
  int mode = kIdle;
  int current_position = 0;
  int held_kind = -1;
  int hour = 0, minute = 0;
};
