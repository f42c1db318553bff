// The possible-move search and the hint: a swap that makes a run (classic),
// a group big enough (group and spend), or the no-moves flag.
#include <algorithm>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TexturePixels.h"
#include "engine/ViewTransform.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Searches for a move the player could make and offers it as a hint, or raises no_moves.
// UpdateHintTimer starts the search when the waiting time is over and the board is idle, and
// EndHint begins a new wait. On classic boards FindPossibleMoves reads the tiles into a grid,
// collects swaps from it and picks one at random; group and spend boards go to FindPossibleGroups,
// which flood fills from random tiles. The result is left in hint_move or hint_group, and most
// policies offer only what can be seen on screen.
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr int kDirections[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool IsSwapKind(int kind) { return kind == CELL_NORMAL || kind == CELL_COUNTER; }

// A tile a swap may move: described, no artefact, no pair.
bool IsSwappable(const CMatch3WorldObject* tile) {
  // A fallen_down tile passes this test, although RunColourAt keeps such tiles out of runs.
  const THidingObjectDesc* d =
      tile ? const_cast<CMatch3WorldObject*>(tile)->GetDescription() : nullptr;
  return d && !d->artefact && d->mutex == 0;
}

// The length of the line of one colour through (col, row) along (dc, dr).
int LineThrough(const std::vector<int>& grid, int width, int height, int col, int row, int dc,
                int dr) {
  // Counts the cell itself and then walks both ways until the colour changes or the board ends. In
  // 5 5 5 2, starting from the middle 5, one step each way gives 3. Column and row are checked
  // separately, so a line does not wrap into the next row.
  const int colour = grid[static_cast<size_t>(col + row * width)];
  if (colour == -1) return 0;
  int length = 1;
  for (int sign : {-1, 1})
    for (int c = col + sign * dc, r = row + sign * dr;
         c >= 0 && c < width && r >= 0 && r < height &&
         grid[static_cast<size_t>(c + r * width)] == colour;
         c += sign * dc, r += sign * dr)
      ++length;
  return length;
}

}  // namespace

void TMatch3Board::EndHint() {
  prompt_timer =
      g_Engine->Random_FloatInRange(desc.prompt_time_min_limit, desc.prompt_time_max_limit);
  hint_move = TMatch3Move{};
  hint_shown = false;
  hint_group.clear();
}

// Alternates between waiting and showing. While action_state is not 0, EndHint runs on every call,
// so the wait in effect starts anew when the board comes to rest.
void TMatch3Board::UpdateHintTimer(float dt) {
  prompt_timer -= dt;
  if (!hint_shown) {
    if (prompt_timer <= 0.0f && action_state == 0) {
      hint_life = desc.prompt_life_time;
      FindPossibleMoves();
      // Set even if nothing was found; otherwise the search would run again on each call.
      hint_shown = true;
    }
  } else {
    hint_life -= dt;
    // The flag raised by a search lasts only until the next call, so it has to be read in between.
    no_moves = false;
    if (hint_life <= 0.0f) EndHint();
  }
  if (action_state != 0) EndHint();
}

// A point is clear if it lies on the screen and the border picture does not cover it. Without a
// border, being on the screen is enough.
bool TMatch3Board::IsScreenPointClear(const engVector& world) const {
  const engVector p = g_ViewTransform.ToScreen(world);
  if (p.x < 0.0f || p.x > kScreenWidth || p.y < 0.0f || p.y > kScreenHeight) return false;
  return !border ||
         !SpriteAlphaHitTest(border, p - desc.border_local_position, 0.0f, 0.5f, false, true, true);
}

// Tests the middle of the cell. Half a cell is added after the change to screen coordinates: a
// corner at 100, 200 with cells of 64 by 64 tests the point 132, 232.
bool TMatch3Board::IsMoveCellVisible(int col, int row) const {
  engVector corner;
  if (!CellToPosition(CellIndex(col, row), corner)) return false;
  const engVector p =
      g_ViewTransform.ToScreen(corner) +
      engVector(static_cast<float>(cell_width) / 2.0f, static_cast<float>(cell_height) / 2.0f);
  if (p.x < 0.0f || p.x > kScreenWidth || p.y < 0.0f || p.y > kScreenHeight) return false;
  return !border ||
         !SpriteAlphaHitTest(border, p - desc.border_local_position, 0.0f, 0.5f, false, true, true);
}

bool TMatch3Board::IsMoveVisible(const TMatch3Move& move) const {
  return IsMoveCellVisible(move.col1, move.row1) && IsMoveCellVisible(move.col2, move.row2);
}

// Takes a snapshot of the board with one entry per cell in each array. Empty and dimmed cells keep
// colour -1. It does not follow later changes, so it has to be built anew for each search.
void TMatch3Board::BuildMoveGrid(TMatch3MoveGrid& grid) const {
  const size_t cells = static_cast<size_t>(CellCount());
  grid.colour.assign(cells, -1);
  grid.swap_kind.assign(cells, 0);
  grid.offered.assign(cells, 0);
  grid.grows.assign(cells, 0);
  for (int i = 0; i < CellCount(); ++i) {
    const size_t k = static_cast<size_t>(i);
    const int kind = GetCellKind(i);
    grid.swap_kind[k] = IsSwapKind(kind);
    grid.grows[k] = kind != CELL_BLOCKED && kind != CELL_WALL && kind != CELL_FIXED;
  }
  for (const auto& [cell, tile] : tiles) {
    if (!tile || cell < 0 || cell >= CellCount()) continue;
    const size_t k = static_cast<size_t>(cell);
    // A dimmed tile cannot be picked and breaks every run: no move uses it.
    if (k < alpha_flag.size() && alpha_flag[k] != 0) continue;
    grid.colour[k] = tile->colour;
    grid.offered[k] = IsSwappable(tile);
  }
}

// Reads the whole board for a single target cell; code with many targets should build the grid
// once and use the other overload.
bool TMatch3Board::AddMoveCandidates(int col, int row, std::vector<TMatch3Move>& list, int colour,
                                     int skip1, int skip2) const {
  TMatch3MoveGrid grid;
  BuildMoveGrid(grid);
  return AddMoveCandidates(grid, col, row, list, colour, skip1, skip2);
}

// The target is the cell where a tile of the given colour is wanted, and each neighbour that could
// supply one becomes a move. The skipped directions are those where the neighbour already belongs
// to the run, since moving it would break the run. Directions 0 to 3 are left, right, row above
// and row below.
bool TMatch3Board::AddMoveCandidates(const TMatch3MoveGrid& grid, int col, int row,
                                     std::vector<TMatch3Move>& list, int colour, int skip1,
                                     int skip2) const {
  const int target = CellIndex(col, row);
  if (target < 0) return false;
  const size_t t = static_cast<size_t>(target);
  if (grid.colour[t] == -1 || !grid.swap_kind[t]) return false;
  bool added = false;
  for (int d = 0; d < 4; ++d) {
    if (d == skip1 || d == skip2) continue;
    const int nc = col + kDirections[d][0];
    const int nr = row + kDirections[d][1];
    const int n = CellIndex(nc, nr);
    if (n < 0) continue;
    const size_t k = static_cast<size_t>(n);
    if (!grid.swap_kind[k] || grid.colour[k] == -1 || grid.colour[k] != colour || !grid.offered[k])
      continue;
    // Both columns come first, then both rows.
    list.push_back({col, nc, row, nr});
    added = true;
  }
  return added;
}

// Clears the old result and looks for a new one. Without a profile it returns before that and the
// old result stays; game types other than classic, group and spend end up with no hint and no
// flag.
void TMatch3Board::FindPossibleMoves() {
  const int minimum = MinimumRun();
  if (minimum == 0) return;
  hint_move = TMatch3Move{};
  hint_group.clear();
  no_moves = false;
  if (game_type == M3_GAME_GROUP || game_type == M3_GAME_SPEND) {
    FindPossibleGroups();
    return;
  }
  if (game_type != M3_GAME_CLASSIC) return;

  TMatch3MoveGrid& grid = move_grid;
  BuildMoveGrid(grid);
  const auto colourAt = [&](int col, int row) {
    const int i = CellIndex(col, row);
    return i < 0 ? -1 : grid.colour[static_cast<size_t>(i)];
  };
  const auto carries = [&](int col, int row) {
    return grid.swap_kind[static_cast<size_t>(CellIndex(col, row))] != 0;
  };
  std::vector<TMatch3Move>& list = move_list;
  list.clear();
  // Under hint_any_move only the ends of existing pairs are tried, not the gaps between two equal
  // tiles.
  const bool gaps = !policy.hint_any_move;
  if (minimum == 3) {
    for (int row = 0; row < height; ++row) {
      // extra counts the cells after the first in the current run, so 1 means a pair. In a row 3 3
      // 5 3 the pair ends at column 2; its right neighbour is a 3, so swapping columns 2 and 3 is
      // listed. The cell before the pair lies off the board and is refused.
      int prev = -1, extra = 0, runColour = -1, startCol = -1;
      // Goes one column past the edge, where the colour reads -1, so that a pair touching the edge
      // is closed as well.
      for (int col = 0; col <= width; ++col) {
        const int c = colourAt(col, row);
        const int c2 = colourAt(col + 2, row);
        if (c == prev && c != -1 && grid.grows[static_cast<size_t>(CellIndex(col, row))]) {
          ++extra;
          runColour = c;
          continue;
        }
        // A run just ended does not hide a one-cell gap starting here.
        if (gaps && c2 != -1 && c == c2) (void)AddMoveCandidates(grid, col + 1, row, list, c, 0, 1);
        if (extra != 0) {
          (void)AddMoveCandidates(grid, startCol - 1, row, list, runColour, 1, 1);
          (void)AddMoveCandidates(grid, col, row, list, runColour, 0, 0);
        }
        startCol = col;
        extra = 0;
        runColour = -1;
        // A run can start only in a normal or counter cell; from another kind prev stays -1 and
        // the next cell begins afresh.
        prev = col < width && carries(col, row) ? c : -1;
      }
    }
    for (int col = 0; col < width; ++col) {
      int prev = -1, extra = 0, runColour = -1, startRow = -1;
      for (int row = 0; row <= height; ++row) {
        const int c = colourAt(col, row);
        const int c2 = colourAt(col, row + 2);
        if (c == prev && c != -1) {
          ++extra;
          runColour = c;
          continue;
        }
        // The gap is filled from the left or right here, as the cells above and below it are the
        // two equal tiles themselves.
        if (gaps && c2 != -1 && c == c2) (void)AddMoveCandidates(grid, col, row + 1, list, c, 2, 3);
        if (extra != 0) {
          (void)AddMoveCandidates(grid, col, startRow - 1, list, runColour, 3, 3);
          (void)AddMoveCandidates(grid, col, row, list, runColour, 2, 2);
        }
        startRow = row;
        extra = 0;
        runColour = -1;
        prev = row < height && carries(col, row) ? c : -1;
      }
    }
  } else {
    // Longer minimum runs: every swap of two movable neighbours is tried on
    // the colours that can join a run.
    std::vector<int> runs(static_cast<size_t>(CellCount()), -1);
    // Uses the run rules, not the plain tile colours, so a tile that FindMatches would pass over
    // cannot complete a line here.
    for (int i = 0; i < CellCount(); ++i) runs[static_cast<size_t>(i)] = RunColourAt(i);
    const auto movable = [&](int i) {
      const size_t k = static_cast<size_t>(i);
      return grid.swap_kind[k] && grid.colour[k] != -1 && grid.offered[k];
    };
    const auto makesRun = [&](int col, int row) {
      return LineThrough(runs, width, height, col, row, 1, 0) >= minimum ||
             LineThrough(runs, width, height, col, row, 0, 1) >= minimum;
    };
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) {
        const int a = CellIndex(col, row);
        if (!movable(a)) continue;
        // Trying only the right and lower neighbours covers each pair once.
        for (const auto& [nc, nr] : {std::pair{col + 1, row}, {col, row + 1}}) {
          const int b = CellIndex(nc, nr);
          if (b < 0 || !movable(b)) continue;
          int& ra = runs[static_cast<size_t>(a)];
          int& rb = runs[static_cast<size_t>(b)];
          // Swapping two equal colours changes nothing, and a -1 cannot take part in a run.
          if (ra == rb || ra == -1 || rb == -1) continue;
          // The swap is made in the colour list, tested and then undone, so that the next pair
          // sees the real board. With a minimum of 4, a row 7 7 7 2 7 becomes 7 7 7 7 2 when its
          // last two cells trade places, and the move is listed.
          std::swap(ra, rb);
          if (makesRun(col, row) || makesRun(nc, nr)) list.push_back({col, nc, row, nr});
          std::swap(ra, rb);
        }
      }
  }

  if (list.empty()) {
    no_moves = true;
    return;
  }
  // This policy offers a move without asking whether it can be seen.
  if (policy.hint_any_move) {
    hint_move = list[static_cast<size_t>(
        g_Engine->Random_IntInRange(0, static_cast<int>(list.size()) - 1))];
    return;
  }
  // Each cell is tested once however many candidates it stands in.
  std::vector<signed char>& seen = move_cell_visible;
  // Here -1 means not tested yet, 0 hidden and 1 visible.
  seen.assign(static_cast<size_t>(CellCount()), -1);
  const auto cellVisible = [&](int col, int row) {
    const int i = CellIndex(col, row);
    if (i < 0) return false;
    signed char& known = seen[static_cast<size_t>(i)];
    if (known == -1) known = IsMoveCellVisible(col, row) ? 1 : 0;
    return known == 1;
  };
  std::vector<TMatch3Move>& visible = move_visible;
  visible.clear();
  for (const TMatch3Move& move : list)
    if (cellVisible(move.col1, move.row1) && cellVisible(move.col2, move.row2))
      visible.push_back(move);
  // Moves exist but lie out of view: there is no hint, and no_moves stays false.
  if (visible.empty()) return;
  hint_move = visible[static_cast<size_t>(
      g_Engine->Random_IntInRange(0, static_cast<int>(visible.size()) - 1))];
}

// Collects the connected tiles that share the start tile's colour, using a list of open cells
// instead of recursion. The group also serves as the record of visited tiles, so a cell pushed
// twice is handled once. If the start tile itself is refused, the group stays as it was passed in.
void TMatch3Board::FloodFillGroup(CMatch3WorldObject* tile, std::set<CMatch3WorldObject*>& group,
                                  bool strict) const {
  int col = 0;
  int row = 0;
  if (!tile || !GetTileCell(tile, col, row)) return;
  std::vector<int> open = {CellIndex(col, row)};
  while (!open.empty()) {
    const int cell = open.back();
    open.pop_back();
    CMatch3WorldObject* at = GetTileAt(cell);
    if (!at || group.contains(at)) continue;
    const THidingObjectDesc* d = at->GetDescription();
    if (d && (d->fallen_down || d->artefact || d->mutex != 0)) continue;
    const size_t k = static_cast<size_t>(cell);
    if (k < alpha_flag.size() && alpha_flag[k] != 0) continue;
    const int kind = GetCellKind(cell);
    // Compares by number and so depends on the order of the cell kinds: only values from
    // CELL_NORMAL to CELL_COUNTER pass.
    if (strict && (kind < CELL_NORMAL || kind > CELL_COUNTER)) continue;
    group.insert(at);
    const int c = cell % width;
    const int r = cell / width;
    for (const auto& step : kDirections) {
      const int n = CellIndex(c + step[0], r + step[1]);
      const CMatch3WorldObject* next = n < 0 ? nullptr : GetTileAt(n);
      if (next && next->colour == at->colour) open.push_back(n);
    }
  }
}

// Tries tiles in random order until one belongs to a group that is large enough and, unless the
// policy waives it, visible. Each round removes the tile it picked, so the loop ends after at most
// as many rounds as there are candidates.
void TMatch3Board::FindPossibleGroups() {
  hint_group.clear();
  std::vector<CMatch3WorldObject*> candidates;
  for (const auto& [cell, tile] : tiles) {
    const int kind = GetCellKind(cell);
    if (tile && (kind == CELL_NORMAL || kind == CELL_COUNTER || kind == CELL_HARD_BLOCKED))
      candidates.push_back(tile);
  }
  if (candidates.empty()) {
    no_moves = true;
    return;
  }
  const int minimum = MinimumRun();
  bool bigEnough = false;
  while (!candidates.empty()) {
    const size_t pick = static_cast<size_t>(
        g_Engine->Random_IntInRange(0, static_cast<int>(candidates.size()) - 1));
    std::set<CMatch3WorldObject*> group;
    FloodFillGroup(candidates[pick], group, true);
    // Tiles that cannot move are dropped before the size is checked. With a minimum of 3, a group
    // of four with two fixed in place counts as 2 and is passed over.
    std::erase_if(group, [this](CMatch3WorldObject* t) {
      int col = 0;
      int row = 0;
      return !GetTileCell(t, col, row) || !CanCellMove(col, row);
    });
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    if (static_cast<int>(group.size()) < minimum) continue;
    // Remembered apart from the hint, so that groups out of view do not count as a board without
    // moves.
    bigEnough = true;
    if (!policy.hint_any_move && !IsGroupVisible(group)) continue;
    for (CMatch3WorldObject* t : group) {
      int col = 0;
      int row = 0;
      // A group entry names a single cell, and -1 fills the place of the second.
      if (GetTileCell(t, col, row)) hint_group.push_back({col, -1, row, -1});
    }
    return;
  }
  if (!bigEnough) no_moves = true;
}

// Two clear tiles are enough, however large the group is.
bool TMatch3Board::IsGroupVisible(const std::set<CMatch3WorldObject*>& group) const {
  int shown = 0;
  for (const CMatch3WorldObject* tile : group)
    if (tile && IsScreenPointClear(tile->position)) ++shown;
  return shown >= 2;
}
