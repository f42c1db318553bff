// The sliding picture puzzle (type code 57): the tile puzzle on a 4 x 4
// board whose tile of id 15 is the empty cell, never drawn; a click on a
// tile beside the empty cell (in its row, or above or below it) slides it
// there. Shuffled by legal slides, so every board can be solved.
#pragma once

#include <string>

#include "minigames/GamePuzzle.h"

class CGameNewTag : public CGamePuzzle {
 public:
  static constexpr int kEmptyId = 15;
  static constexpr int kSide = 4;

  CGameNewTag();

  // The tile puzzle's board, which must be 4 x 4.
  bool BoardFits(std::string* reason) const override;
  bool IsTileDrawn(const TPuzzleTile& tile) const override { return tile.id != kEmptyId; }
  void OnCellPressed(int cell) override;
  // A walk of legal slides from the solved board, never ending solved.
  void Shuffle() override;

  // The cell of the tile of id 15, or -1.
  int FindEmptyCell() const;
  bool IsNextToEmpty(int cell) const;

 private:
  // One slide of a random tile beside the empty cell, other than back into
  // the cell it came from.
  void SlideRandomTile(int& previousEmpty);
};
