// The lift (type code 48): a handle (the last mutex 3) steered through a
// track (the last mutex 2: picture 1 where the handle may go, picture 2
// where the cabin stays up) one axis at a time, at most 13 a frame, with
// the pointer pinned to it; the cabin (the last mutex 1) follows its
// height. Leaving picture 2 drops the cabin back to its start and sends the
// handle to its own. Solved once the handle rises above its min_height.
// Inert when the track or the handle has fewer than three pictures. The
// handle's user_sound1 creaks as a grab first moves it, the cabin's thuds as
// it falls. Saves the element positions.
#pragma once

#include <string>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

class CLift : public CTemplateMiniGame {
 public:
  static constexpr int kCabin = 1, kTrack = 2, kHandle = 3;
  static constexpr float kMaxStep = 13.0f;  // units a frame along one axis
  static constexpr float kFall = 2.0f;      // units a frame at 60 a second

  CLift();

  void Update(float dt) override;                                                         // 4
  std::string SaveState() override { return SharedSaveElementPositions(); }               // 77
  bool LoadState(const char* text) override { return SharedLoadElementPositions(text); }  // 78
  // The template load; cabin, track and handle; inert without three
  // pictures of track and handle. False (logged with the file) for an
  // element beyond the saved range.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The handle's move for a pointer motion: along the axis of its sector,
  // each coordinate cut to 13 either way first.
  static engVector MoveFor(engVector d);
  // Whether the field point lies on track picture 1 (path) or 2 (safe).
  bool OnTrack(const engVector& point, int picture) const;

  bool active = true;
  bool falling = false;
  bool creaked = false;                     // this grab has moved the handle
  int cabin = -1, track = -1, handle = -1;  // element indices, -1 none
  int held = -1;                            // the held handle
  int drag_state = 0;                       // 0 idle, 1 holding
  engVector last_pointer;

 private:
  TSpriteStates* At(int index);
  void LetGo();
};
