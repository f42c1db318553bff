// The keys code (type code 45): keys (mutex below 100, the value they
// enter), decoration (100), lamps (101, 102, ...: the n-th press lights the
// lamps of 100 + n) and the fail lamp (1000, shown only while a wrong code
// is told, and counted as a lamp). The code is points' x values in order;
// all lamps lit without it shows the fail lamp for a second, then every
// lamp goes dark and the code starts again. A key plays its press_sound,
// the fail lamp its own when it shows. Saves the element positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/TemplateMiniGame.h"

class CKeys : public CTemplateMiniGame {
 public:
  static constexpr int kDecoration = 100;
  static constexpr int kFailLamp = 1000;
  static constexpr int64_t kFailDisplayMs = 1000;

  CKeys();
  ~CKeys() override { pressed.clear(); }

  void Update(float dt) override;                                                         // 4
  std::string SaveState() override { return SharedSaveElementPositions(); }               // 77
  bool LoadState(const char* text) override { return SharedLoadElementPositions(text); }  // 78
  // The template load; counts the lamps (the fail lamp too) and hides the
  // fail lamp.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The pressed values spell the code (all of points; an empty code at once).
  bool IsCodeEntered() const;
  // The lamps of 100 + n show their next picture.
  void LightLamps(int n);
  // Every lamp dark, the counter back to 1, nothing pressed.
  void ResetLamps();
  bool IsFailShown() const { return failing; }

  int lamp_count = 0;
  std::vector<int> pressed;
  int counter = 1;
  int64_t fail_time = 0;
  bool failing = false;  // the fail display runs (from fail_time)
};
