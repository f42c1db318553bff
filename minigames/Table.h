// The board piece (type code 37): a piece (the last mutex 1) dragged over
// the opaque pixels of a board (the last mutex 0) along one axis at a time,
// at most 20 a frame, with the pointer pinned to it and the cursor hidden;
// targets (mutex 2) send it back to its start (type_no_demo 0) or are
// collected; held over the reset button (mutex 3) the piece goes back.
// Solved while dragging beyond points entry 0 (every target collected in
// the collecting form). Positions are field positions throughout. Saves the
// element positions.
#pragma once

#include <string>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

class CTable : public CTemplateMiniGame {
 public:
  static constexpr int kBoard = 0, kPiece = 1, kTarget = 2, kReset = 3;
  static constexpr float kMaxStep = 20.0f;  // units a frame

  CTable();

  void Update(float dt) override;                                                         // 4
  std::string SaveState() override { return SharedSaveElementPositions(); }               // 77
  bool LoadState(const char* text) override { return SharedLoadElementPositions(text); }  // 78
  // The template load, the board (shown) and the piece. False (logged with
  // the file and the element) without a board, with a piece of fewer than
  // two pictures, or for an element beyond the saved range.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The axis step towards the pointer from the piece (both screen points).
  static engVector DirectionTo(const engVector& piece, const engVector& pointer);
  void ResetPiece();
  bool AllTargetsHidden() const;
  // The first shown target under the screen point: hidden when collecting,
  // else the piece goes back. Whether one was touched.
  bool TouchTarget(const engVector& point);
  bool IsPieceHome() const;

  int piece = -1, board_element = -1;  // element indices, -1 none
  engVector pointer, previous_pointer;
  int state = 0;  // 0 idle, 1 dragging

 private:
  TSpriteStates* At(int index);
  const TSpriteStates* At(int index) const;
};
