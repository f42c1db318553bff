// The opening eyes (type code 58): a press on a closed eye opens it; on the
// next frame the eyes of its closing list (drop_spt) close and then those
// of its opening list (neighbors) open. Input rests 300 ms after the load
// and after each chain. Solved once every eye is open. Saves the state each
// eye shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/TemplateMiniGame.h"

class CGameEyes : public CTemplateMiniGame {
 public:
  static constexpr int kWaiting = 0, kChainPending = 7, kAllOpen = 8;
  static constexpr int kClosed = 1, kOpen = 2;  // the eyes' state pictures
  static constexpr int64_t kLockoutMs = 300;

  CGameEyes();
  // Gives the hint button back.
  ~CGameEyes() override;

  void Update(float dt) override;                     // 4
  void Render() override { SharedRenderElements(); }  // 8
  // The state each eye shows ("Serialize" int array).
  std::string SaveState() override;  // 77
  // Shows the saved state on each eye of the common prefix; false for a text
  // that does not read.
  bool LoadState(const char* text) override;  // 78
  // The template load, then each eye's lists; input rests from now.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The indices of a "|"-separated list that name one of count eyes, in
  // order; an empty piece names none.
  static std::vector<int> ParseIndexList(const std::string& text, size_t count);

  int64_t last_action_ms = 0;
  int mode = kWaiting;
  int pressed = -1;  // the eye whose chain is pending
};
