/*
 * Makes a sliding puzzle of the picture puzzle. ResetBoard shuffles a layout, has MakeSolvable
 * repair it where IsSolvable says no, and only then builds the looks from it; SwapElements later
 * lets through just the slides into the gap. Pieces are numbered by their home cell's grid index,
 * so a piece is at home when its number equals the index of its cell.
 */
#include "minigames/Tag.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/Geometry.h"
#include "games/GameType.h"
#include "media/SoundManager.h"

namespace {

// The cell holding the piece, or the end.
TFieldLayout::const_iterator CellOf(const TFieldLayout& layout, int piece) {
  for (auto it = layout.begin(); it != layout.end(); ++it)
    if (it->second == piece) return it;
  return layout.end();
}

}  // namespace

CTag::CTag() { game_type = GAME_TAG; }

// A slide exchanges the gap with one piece and moves the gap one cell, so both parities flip
// together and their agreement never changes. With only pieces 13 and 14 exchanged, the
// permutation is odd while the gap's distance is 0, so the layout cannot be solved.
bool CTag::IsSolvable(const TFieldLayout& layout, const TMiniGameField& field) {
  TFieldGeometry g;
  // Checked first, because cell indices and piece numbers serve as vector indices below.
  if (!IsCompleteLayout(layout, field) || !FieldGeometryOf(field, &g)) return false;
  const auto gap = CellOf(layout, kGap);
  if (gap == layout.end()) return false;
  // The pieces in reading order of their cells; the parity of the
  // permutation from its cycles.
  std::vector<int> pieces(static_cast<size_t>(field.segments), 0);
  for (const auto& [cell, piece] : layout)
    pieces[static_cast<size_t>(GridIndexOf(cell.first, cell.second, g.columns, g.rows))] = piece;
  std::vector<bool> seen(pieces.size(), false);
  int transpositions = 0;
  for (size_t start = 0; start < pieces.size(); ++start) {
    size_t length = 0;
    for (size_t i = start; !seen[i]; i = static_cast<size_t>(pieces[i]), ++length) seen[i] = true;
    // A cycle of n pieces takes n - 1 exchanges: a piece at home adds 0, a swapped pair 1, a ring
    // of three 2.
    if (length > 0) transpositions += static_cast<int>(length) - 1;
  }
  std::pair<int, int> home;
  GridCellOf(home, kGap, g.columns, g.rows);
  const int distance =
      std::abs(gap->first.first - home.first) + std::abs(gap->first.second - home.second);
  return transpositions % 2 == distance % 2;
}

void CTag::MakeSolvable(TFieldLayout& layout, const TMiniGameField& field) {
  TFieldGeometry g;
  // IsSolvable also answers false without a gap, where an exchange would not help, so that case
  // leaves the layout alone.
  if (CellOf(layout, kGap) == layout.end() || IsSolvable(layout, field) ||
      !FieldGeometryOf(field, &g))
    return;
  auto homeOf = [&g](const TFieldCellKey& cell) {
    return GridIndexOf(cell.first, cell.second, g.columns, g.rows);
  };
  // One exchange of two pieces flips the parity and leaves the gap in place.
  for (auto a = layout.begin(); a != layout.end(); ++a) {
    if (a->second == kGap) continue;
    for (auto b = std::next(a); b != layout.end(); ++b) {
      // Passes over pairs that would bring a piece home: with piece 3 in cell 5 and piece 5 in
      // cell 8, the exchange would put 5 into cell 5.
      if (b->second == kGap || a->second == homeOf(b->first) || b->second == homeOf(a->first))
        continue;
      std::swap(a->second, b->second);
      return;
    }
  }
}

void CTag::ResetBoard() {
  ClearField();
  TFieldLayout layout = BuildShuffledField(board.field_data);
  MakeSolvable(layout, board.field_data);
  BuildPieceLooks(layout);
}

int CTag::SwapElements(int key, int key2, const TMiniGameField& field) {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(
        g_SoundManager.Play("mini_games_operations", false, profile->options.sound_volume, true));
  auto cellOf = [this](int piece) {
    for (auto it = field_cells.begin(); it != field_cells.end(); ++it)
      if (it->second.piece == piece) return it;
    return field_cells.end();
  };
  const auto gap = cellOf(kGap);
  // Without a gap on the field, the base's own exchange applies.
  if (gap == field_cells.end()) return CFieldMiniGame::SwapElements(key, key2, field);
  const auto clicked = cellOf(key2);
  if (clicked == gap) return 0;
  if (clicked != field_cells.end()) {
    const int dc = std::abs(clicked->first.first - gap->first.first);
    const int dr = std::abs(clicked->first.second - gap->first.second);
    // Lets through only distances of (1, 0) and (0, 1): equal ones such as (1, 1) are diagonal,
    // and (0, 2) is too far.
    if (dc == dr || dc > 1 || dr > 1) return 0;
  }
  // The gap replaces the caller's key, so whichever piece was picked before has no effect.
  return CFieldMiniGame::SwapElements(kGap, key2, field);
}
