// The lock gate (type code 39): two dials (mutex 1 and 2), each click on a
// dial turning it an eighth of a turn; at the release of a click the gate
// opens when the dials read points entry 0 (x the first, y the second) in
// whole degrees modulo 90. Saves the angles.
#pragma once

#include <string>

#include "games/TemplateMiniGame.h"

class CLockGate : public CTemplateMiniGame {
 public:
  static constexpr int kFirstDial = 1, kSecondDial = 2;
  static constexpr int kWaiting = 0, kPressed = 1;
  static constexpr float kStep = 0.785f;
  static constexpr int kSteps = 8;

  CLockGate();

  void Update(float dt) override;                                  // 4
  std::string SaveState() override { return SharedSaveAngles(); }  // 77
  // The saved angles; the gate opens or shuts by them.
  bool LoadState(const char* text) override;  // 78
  // The template load. False (logged with the file and the element) for an
  // element turned beyond the saved range.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The first dial, in element order, whose first picture, turned with it,
  // holds the point.
  TSpriteStates* DialAtPoint(const engVector& point);
  // The last dial of each group reads its target; false without points or
  // without a dial of either group.
  bool IsOpen() const;
  // The dial's angle in whole degrees, a full turn read as 0.
  static int Degrees(float angle);

  int press_state = kWaiting;
};
