/*
 * Turns the tile puzzle into a sliding one by replacing its board check, press handling and
 * shuffle; pointer, animation and saving stay with the base class. The empty cell is an ordinary
 * tile entry found by its id each time, so a slide is a swap with it and no separate position has
 * to be kept in step.
 */
#include "minigames/GameNewTag.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "games/GameType.h"

CGameNewTag::CGameNewTag() { game_type = GAME_NEW_TAG; }

bool CGameNewTag::BoardFits(std::string* reason) const {
  // The base check goes first, since it fills in reason for its own refusals. A 4 x 4 board has
  // ids 0 to 15, so the empty tile exists.
  if (!CGamePuzzle::BoardFits(reason)) return false;
  const TMiniGameField& field = desc.Puzzle.field_data;
  if (field.width != kSide || field.height != kSide) {
    *reason = "the sliding board must be 4 x 4";
    return false;
  }
  return true;
}

int CGameNewTag::FindEmptyCell() const {
  for (const TPuzzleTile& tile : tiles)
    if (tile.id == kEmptyId) return tile.cell;
  return -1;
}

// Cells 3 and 4 differ by one but lie in rows 0 and 1, so they are no neighbours; 8 and 12 are,
// one above the other.
bool CGameNewTag::IsNextToEmpty(int cell) const {
  const int empty = FindEmptyCell();
  if (cell < 0 || empty < 0 || cell == empty) return false;
  if (cell + kSide == empty || empty + kSide == cell) return true;
  // Side neighbours share a row.
  return (cell + 1 == empty || empty + 1 == cell) && cell / kSide == empty / kSide;
}

void CGameNewTag::OnCellPressed(int cell) {
  if (!IsNextToEmpty(cell)) return;
  if (first_cell == -1) {
    SetTileLook(tiles[static_cast<size_t>(cell)], 2);
    first_cell = cell;
  }
  StartSwap(first_cell, FindEmptyCell());
}

// With the empty cell at 15, the candidates are 11, 19, 14 and 16. IsNextToEmpty alone would
// accept 19, below the board, so IsCell has to reject it. Leaving out previousEmpty keeps a slide
// from undoing the one before.
void CGameNewTag::SlideRandomTile(int& previousEmpty) {
  const int empty = FindEmptyCell();
  int choices[4];
  int count = 0;
  for (int cell : {empty - kSide, empty + kSide, empty - 1, empty + 1})
    if (IsCell(cell) && IsNextToEmpty(cell) && cell != previousEmpty) choices[count++] = cell;
  if (count == 0 || !g_Engine) return;
  const int pick = choices[g_Engine->Random_IntInRange(0, count - 1)];
  previousEmpty = empty;
  SwapTiles(pick, empty);
}

void CGameNewTag::Shuffle() {
  const int n = static_cast<int>(tiles.size());
  if (n < 2 || FindEmptyCell() < 0) return;
  int previousEmpty = -1;
  for (int i = 0; i < (n - 1) * 5; ++i) SlideRandomTile(previousEmpty);
  // Any slide from the whole board scrambles it.
  while (AllTilesHome()) {
    const int before = FindEmptyCell();
    SlideRandomTile(previousEmpty);
    // An empty cell that has not moved means no slide was possible, as without an engine, and the
    // loop would never end.
    if (FindEmptyCell() == before) break;
  }
}
