// The collect right game (type code 20): a click picks an element (drawn on
// top), a click on another exchanges their places at once while their
// pictures glide from where they stood at 333 units per second; a click on
// empty space or the same element drops the pick. Solved, as the strange
// puzzle, when every element lies at its target. Saves the positions.
#pragma once

#include <string>

#include "games/StrangePuzzleGame.h"

class CCollectRightGame : public CStrangePuzzleGame {
 public:
  static constexpr int kIdle = 0, kPicked = 1, kGliding = 2;

  CCollectRightGame();

  bool Init() override { return FieldOnlyInit(); }                           // 1
  void Update(float dt) override;                                            // 4
  void Render() override { CStrangePuzzleGame::Render(); }                   // 8
  std::string SaveState() override { return SharedSaveElementPositions(); }  // 77
  // Elements are drawn at their collect_position while it differs.
  bool IsCollectMode() override { return true; }  // 93

  // Exchanges the two elements' positions (their drawn places stay) and
  // remembers them for the glide; nothing for a missing one or the same.
  void SwapPositions(TSpriteStates* a, TSpriteStates* b);

  int state = kIdle;
  bool was_held = false;
  TSpriteStates* glide_a = nullptr;
  TSpriteStates* glide_b = nullptr;
};
