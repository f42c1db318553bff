// The sliding fifteen puzzle (type code 10) on the picture puzzle's board:
// piece 15 is the gap, and only a piece beside it in its row or column slides
// into it. Every deal can be solved and starts with no piece at home.
#pragma once

#include "games/FieldMiniGame.h"
#include "games/PuzzleGame.h"

class CTag : public CPuzzleGame {
 public:
  // The piece that stands for the empty place.
  static constexpr int kGap = 15;

  CTag();

  // The puzzle base's deal, made solvable.
  void ResetBoard() override;  // 75
  // Slides the clicked piece into the gap when it is beside it; 0 (nothing
  // moved) otherwise. Plays "mini_games_operations" for every request.
  int SwapElements(int key, int key2, const TMiniGameField& field) override;  // 76
  bool CellsDiffer(int, int) override { return true; }                        // 84
  bool DiffersFromTarget(int) override { return true; }                       // 85
  bool AllowsCellMove() override { return false; }                            // 86

  // Whether the gap can be slid home with every piece: the arrangement's
  // parity as a permutation equals the parity of the gap's distance from its
  // home cell. A layout without the gap or off the board answers false.
  static bool IsSolvable(const TFieldLayout& layout, const TMiniGameField& field);
  // When the layout cannot be solved, exchanges two pieces other than the
  // gap, neither of which then stands at home.
  static void MakeSolvable(TFieldLayout& layout, const TMiniGameField& field);
};
