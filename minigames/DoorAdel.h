// The door of turning dials (type code 42): dials (mutex 0) turned by
// dragging round their centres, the pointer carried along at the grab
// radius; a still press and release picks a dial, and two picked dials
// turn to each other's angle. The door opens when every dial reads within
// points entry 0 (lower, upper degrees) of its angles. Saves the angles.
#pragma once

#include <string>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

class CDoorAdel : public CTemplateMiniGame {
 public:
  static constexpr int kDial = 0;
  static constexpr int kIdle = 0, kTurning = 1, kSwapping = 7;
  static constexpr float kSwapSpeed = 10.0f;  // radians a second

  CDoorAdel();
  // Gives the hint button back.
  ~CDoorAdel() override;

  void Update(float dt) override;                                  // 4
  std::string SaveState() override { return SharedSaveAngles(); }  // 77
  bool LoadState(const char* text) override;                       // 78
  // The template load; each dial starts at its first_angle. False (logged
  // with the file and the element) for a start beyond a turn either way or
  // an element turned beyond the saved range.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The topmost dial whose picture, turned with it, holds the point.
  TSpriteStates* DialUnder(const engVector& point);
  // Every dial within its window; false without points entry 0.
  bool DialsRight() const;

  engVector mouse, previous_mouse;
  engVector grab;  // from the held dial's centre to the pointer
  TSpriteStates* held = nullptr;
  float grab_angle = 0.0f;
  float last_turn = 0.0f;
  TSpriteStates* first_pick = nullptr;
  TSpriteStates* second_pick = nullptr;
  int mode = kIdle;

 private:
  void Turn(float dt);
  void Release();
  void Swap(float dt);
};
