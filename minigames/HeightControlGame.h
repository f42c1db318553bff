// Height control (type code 28): every element is a slider the player drags
// up and down, following the pointer's vertical motion while its y stays
// strictly between min_height and max_height; looks 1 normal, 2 hovered, 3
// dropped at its target (within min_length of need_position). Input waits
// 300 ms after the load. Solved at the drop that leaves every slider at its
// target. Draws the elements' first pictures only; saves the positions and
// shows the looks again on a restore.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

class CHeightControlGame : public CTemplateMiniGame {
 public:
  static constexpr int kNormal = 1, kHover = 2, kAtTarget = 3;
  static constexpr int kIdle = 0, kDragging = 1, kDropped = 8;
  static constexpr int64_t kGuardMs = 300;

  CHeightControlGame();
  // "ButtonHint" given back.
  ~CHeightControlGame() override;

  void Update(float dt) override;                                            // 4
  void Render() override { SharedRenderElements(); }                         // 8
  std::string SaveState() override { return SharedSaveElementPositions(); }  // 77
  // The saved positions (of the common prefix), then each element's look
  // by its target; false, nothing changed, for a text that does not read.
  bool LoadState(const char* text) override;  // 78
  // The template load; the input guard starts. False (logged with the file)
  // for an element beyond the saved range.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  static bool IsAtTarget(const TSpriteStates& e) { return IsPlaced(e); }
  bool AllAtTarget() const;

  int drag_state = kIdle;
  int dragged = -1, hovered = -1;  // element indices, -1 none
  engVector last_pointer;
  int64_t guard_start_ms = 0;

 private:
  TSpriteStates* At(int index);
};
