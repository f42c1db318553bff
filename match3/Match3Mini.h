// The mini-window board (game type 51): the one match-3 board engine run with
// the mini policy (TMatch3Policy::Mini), and three game slots of its own.
#pragma once

#include <string>

#include "match3/Match3Game.h"

class CMatch3Mini final : public CMatch3 {
 public:
  CMatch3Mini() : CMatch3(TMatch3Policy::Mini()) {}

  // The board drawing only: the mini board has no back effects.
  void Render() override { RenderBoard(); }
  // No scroll arrows and no right-button cursor in a window.
  bool HandleMouseButtons() override { return false; }
  // The window does not scroll: no snap to whole cells.
  bool GetScrollSnap(engVector* /*correction*/) override { return false; }
  // The goal kinds answer to the same nine names as the board's.
  static int FindGoalKind(const std::string& name) { return TMatch3Board::FindGoalKind(name); }
};
