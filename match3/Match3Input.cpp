// One input pass of the board: the tile under the pointer, hover looks, the
// step of the game type (classic select and swap, group click, spend chain,
// stretch drag), bonus cells, spawning, the fall check and the goal test.
#include <algorithm>
#include <cstdlib>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "world/WorldObjectRegistry.h"

namespace {

// Turns the mouse state into moves on the board, one HandleInput call per pass. The tile under the
// pointer is found first and dropped where it may not be picked, then the step for the game type
// lights, selects or chains tiles, and clicks, spawning, the fall check and the goal test follow
// in that order. Group and spend games both end in RemoveAsOneRun, while classic play ends in
// StartSwap or a step into an empty cell. The hover tile, the selection, the chain and the group
// are kept between passes as plain pointers, so they are looked up in the registry again before
// their tiles are touched.
constexpr int kLeftButton = 1;

bool Alive(const CMatch3WorldObject* tile) {
  return tile && g_WorldObjectRegistry.ContainsObject(const_cast<CMatch3WorldObject*>(tile));
}

// Kinds whose tiles are never picked: blocked, hard-blocked and walls.
bool IsUnpickable(int kind) {
  return kind == CELL_BLOCKED || kind == CELL_HARD_BLOCKED || kind == CELL_WALL;
}

}  // namespace

// The cell is reported even when it holds no tile, which ClassicClick needs for a step into an
// empty cell; off the board it is -1.
CMatch3WorldObject* CMatch3::GetTileAtPoint(const engVector& screen, int* cell) {
  const engVector world(screen.x + g_ViewTransform.offsetX, screen.y - g_ViewTransform.offsetY);
  const int at = board.PointToCellIndex(world.x, world.y);
  if (cell) *cell = at;
  return at == -1 ? nullptr : board.GetTileAt(at);
}

int CMatch3::CellOf(const CMatch3WorldObject* tile) const {
  int col = 0, row = 0;
  return tile && board.GetTileCell(tile, col, row) ? board.CellIndex(col, row) : -1;
}

// A null tile, or one that no cell holds, gives -1 from CellOf and keeps its look.
void CMatch3::RestTile(CMatch3WorldObject* tile) {
  const int cell = CellOf(tile);
  if (cell == -1) return;
  (void)board.SetTileState(cell, tile, board.GetRestState(cell), board.GetBlockLevel(cell, false));
}

void CMatch3::HandleInput(bool allowFallStart) {
  // 1.
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const engVector pointer(mx, my);
  const bool isHeld = g_Engine->Input_IsKeyHeld(kLeftButton);
  const bool wasHeld = input_prev;
  input_prev = isHeld;
  const bool pressed = isHeld && !wasHeld;
  // True when the button was up on this pass and the last, so the pass on which it goes up does
  // not count yet.
  const bool released = !isHeld && !wasHeld;
  bool moving = false;
  // While tiles still glide, step 11 below plans no new fall.
  if (allowFallStart) moving = board.GlideTilesToCells();
  board.UpdateTrapCells();

  // 2. Covered cells offer no tile; falling and bordered ones neither,
  // unless the policy picks over them.
  int cell = -1;
  CMatch3WorldObject* under = GetTileAtPoint(pointer, &cell);
  if (under) {
    // A tile was found, so the cell is not -1 and the cast cannot wrap.
    const size_t k = static_cast<size_t>(cell);
    if (k < board.alpha_flag.size() && board.alpha_flag[k])
      under = nullptr;
    else if (!board.policy.pick_over_falls &&
             (board.fall_map.contains(cell) || IsMouseOverBorder(pointer)))
      under = nullptr;
  }
  // 3.
  SyncUpperObjects();
  // 4.
  CMatch3WorldObject*& hover = board.hover_tile;
  if (hover && !Alive(hover)) hover = nullptr;
  // Spend games are left out because the lit look there belongs to the chain, which rests its own
  // tiles.
  if (hover && hover != under && hover != board.selected_tile && board.game_type != M3_GAME_SPEND)
    RestTile(hover);
  // 5.
  if (!g_ProfileManager.GetCurrentProfile()) return;
  const int minimum = board.MinimumRun();

  // 6.
  switch (board.game_type) {
    case M3_GAME_GROUP:
      GroupStep(under, minimum);
      break;
    case M3_GAME_SPEND:
      SpendStep(under, cell, pressed, minimum);
      break;
    case M3_GAME_STRETCH:
      if (board.fall_phase == 0) StretchStep(under, pointer, isHeld);
      break;
    default:
      break;
  }
  hover = under;
  if (board.selected_tile && !Alive(board.selected_tile)) board.selected_tile = nullptr;
  if (board.game_type == M3_GAME_CLASSIC && under && !IsUnpickable(board.GetCellKind(cell))) {
    const int look = under == board.selected_tile ? TILE_SELECTED : TILE_OVER;
    (void)board.SetTileState(cell, under, look, board.GetBlockLevel(cell, false));
  }
  // 7.
  if (released && board.game_type == M3_GAME_SPEND) EvaluateChain(minimum);
  // 8. A press on the selected tile gives it up; input waits for the release.
  // Under the mini policy the tile stays selected.
  if (board.game_type == M3_GAME_CLASSIC && pressed && under && under == board.selected_tile &&
      !board.policy.press_keeps_selection) {
    RestTile(under);
    board.selected_tile = nullptr;
    hover = nullptr;
    board.action_state = 5;
    return;
  }
  // 9.
  if (wasHeld) {
    // A collected bonus ends the pass here, before spawning, the fall check and the goal test.
    if (board.CollectCellBonus(cell)) return;
    // This runs from the second pass of a press through its release, so a selected tile can also
    // be dragged onto its neighbour.
    if (board.game_type == M3_GAME_CLASSIC) ClassicClick(under, cell);
    if (board.game_type == M3_GAME_GROUP) GroupClick(under, isHeld, minimum);
  }
  // 10.
  board.SpawnTiles();
  // 11. A fall already under way keeps its map; a dragged line off its
  // cells plans none (a key dragged to the bottom would leave mid-drag).
  const bool lineOffItsCells = board.stretch_state == 1 || board.stretch_state == 3;
  if (board.action_state == 0 && allowFallStart && !moving && board.fall_phase == 0 &&
      !lineOffItsCells) {
    // With nothing to drop, the speed goes back to 1, replacing what Init or an earlier fall had
    // set.
    if (board.BuildFallMap())
      board.FallState() = 4;
    else
      board.fall_speed = 1.0f;
  }
  // 12.
  board.AdvanceTimedBlocks();
  board.TestGoal();
}

void CMatch3::ClassicClick(CMatch3WorldObject* under, int cell) {
  // A reference to the board's own field, so each assignment below changes the board's selection.
  CMatch3WorldObject*& selected = board.selected_tile;
  if (!selected) {
    if (under && !IsUnpickable(board.GetCellKind(cell))) {
      selected = under;
      (void)board.SetTileState(cell, under, TILE_SELECTED, board.GetBlockLevel(cell, false));
    }
    return;
  }
  // The button may stay down over the selected tile for many passes; they must not count as a
  // second click.
  if (under == selected) return;
  const int from = CellOf(selected);
  if (under) {
    const int kind = board.GetCellKind(cell);
    if (IsUnpickable(kind) || kind == CELL_DIVIDER || from == -1) return;
    const int w = board.width;
    // Cells are numbered row by row: at width 8, cells 10 and 18 are column 2 of rows 1 and 2, so
    // they are neighbours. A tile further away becomes the new selection instead.
    if (!board.AreCellsAdjacent(from % w, cell % w, from / w, cell / w)) {
      RestTile(selected);
      selected = under;
      (void)board.SetTileState(cell, under, TILE_SELECTED, board.GetBlockLevel(cell, false));
      return;
    }
    // A tile on its way down is no partner.
    const bool falling = board.fallen_tiles.contains(under) ||
                         std::any_of(board.fall_map.begin(), board.fall_map.end(),
                                     [cell](const auto& f) { return f.second == cell; });
    // When the swap is refused, the selection stays as it was.
    if (!falling || board.policy.swap_with_falling) StartSwap(selected, under);
    return;
  }
  // No tile under the pointer: the selected one may step into an empty cell.
  if (cell != -1 && from != -1 && !board.GetTileAt(cell)) {
    const int w = board.width;
    const int kindTo = board.GetCellKind(cell), kindFrom = board.GetCellKind(from);
    if (board.AreCellsAdjacent(from % w, cell % w, from / w, cell / w) &&
        (board.policy.swap_with_falling || !board.fall_map.contains(cell)) && kindTo >= 1 &&
        kindFrom >= 1 && kindTo != CELL_DIVIDER && kindFrom != CELL_DIVIDER) {
      // Only the map key changes; the tile's position is not touched here.
      board.tiles.erase(from);
      board.tiles[cell] = selected;
      board.tiles_moved = true;
    }
  }
  // This comes after the step so that CellOf finds the new cell. A click that could not move the
  // tile drops the selection as well.
  RestTile(selected);
  selected->StopPulse();
  selected = nullptr;
}

void CMatch3::ClearGroupSelection(std::set<CMatch3WorldObject*>& set) {
  for (CMatch3WorldObject* tile : set)
    if (Alive(tile)) RestTile(tile);
  set.clear();
}

void CMatch3::GroupStep(CMatch3WorldObject* under, int minimum) {
  // The group is found again every frame: tiles that fall in beside a still
  // pointer join it, and the click takes what is lit.
  std::set<CMatch3WorldObject*> group;
  // With no tile under the pointer the group stays empty, and the tiles lit before go back to rest
  // below.
  if (under) board.FloodFillGroup(under, group, true);
  const bool lit = static_cast<int>(group.size()) >= minimum;
  // A smaller group was never lit, so it has nothing to undo.
  if (static_cast<int>(group_selection.size()) >= minimum)
    for (CMatch3WorldObject* tile : group_selection)
      if ((!lit || !group.contains(tile)) && Alive(tile)) RestTile(tile);
  group_selection = std::move(group);
  if (!lit) return;
  for (CMatch3WorldObject* tile : group_selection) {
    const int cell = CellOf(tile);
    const int kind = board.GetCellKind(cell);
    if (cell != -1 && kind != CELL_BLOCKED && kind != CELL_WALL)
      (void)board.SetTileState(cell, tile, TILE_OVER, board.GetBlockLevel(cell, false));
  }
}

// The tiles go in as one run whatever shape they form, and that run replaces the ones found
// before. Tiles that no cell holds are left out.
void CMatch3::RemoveAsOneRun(const std::set<CMatch3WorldObject*>& set) {
  TMatch3Run run;
  for (CMatch3WorldObject* tile : set) {
    const int cell = CellOf(tile);
    if (cell != -1) run.push_back({tile->colour, cell});
  }
  board.runs.assign(1, run);
  board.RemoveMatches();
}

void CMatch3::GroupClick(CMatch3WorldObject* under, bool isHeld, int minimum) {
  // The release over a tile is the click.
  if (isHeld || !under) return;
  ++board.saved.current_clicks;
  if (static_cast<int>(group_selection.size()) < minimum) return;
  ++board.saved.current_clicks;
  RemoveAsOneRun(group_selection);
  // Emptied at once so that the next GroupStep does not work on tiles that were just removed.
  group_selection.clear();
}

void CMatch3::ClearChain() {
  for (CMatch3WorldObject* tile : chain)
    if (Alive(tile)) {
      RestTile(tile);
      tile->StopPulse();
    }
  chain.clear();
}

// Keeps the entries up to and including the position: with four tiles and position 1, the last two
// are popped and rested.
void CMatch3::TrimChain(size_t position) {
  while (chain.size() > position + 1) {
    CMatch3WorldObject* tile = chain.back();
    chain.pop_back();
    if (Alive(tile)) RestTile(tile);
  }
}

namespace {

// Next to each other in a row or a column (or the same cell).
bool StandNextTo(const TMatch3Board& board, const CMatch3WorldObject* a,
                 const CMatch3WorldObject* b) {
  int ca = 0, ra = 0, cb = 0, rb = 0;
  if (!board.GetTileCell(a, ca, ra) || !board.GetTileCell(b, cb, rb)) return false;
  // Diagonal neighbours fail: column 2, row 3 and column 3, row 4 share neither.
  return (ca == cb && std::abs(ra - rb) <= 1) || (ra == rb && std::abs(ca - cb) <= 1);
}

}  // namespace

void CMatch3::SpendStep(CMatch3WorldObject* under, int cell, bool pressed, int minimum) {
  const int kind = board.GetCellKind(cell);
  // Dead tiles must go before chain.back() is read below.
  std::erase_if(chain, [](CMatch3WorldObject* tile) { return !Alive(tile); });
  if (pressed && under) {
    ++board.saved.current_clicks;
    if (!chain.empty() &&
        (chain.back()->colour != under->colour || !StandNextTo(board, chain.back(), under)))
      ClearChain();
    // After a mismatch the chain is already empty, so the pressed tile starts a new one. A short
    // chain that did fit is only cleared, and it takes another press to start again.
    if (static_cast<int>(chain.size()) < minimum) {
      if (!chain.empty()) {
        ClearChain();
      } else if (kind != CELL_WALL) {
        chain.push_back(under);
        if (kind != CELL_BLOCKED)
          (void)board.SetTileState(cell, under, TILE_OVER, board.GetBlockLevel(cell, false));
      }
    }
  }
  if (!under) return;
  const auto at = std::find(chain.begin(), chain.end(), under);
  if (at != chain.end()) {
    const size_t position = static_cast<size_t>(at - chain.begin());
    if (position + 1 < chain.size()) {
      const size_t had = chain.size();
      TrimChain(position);
      // Going back from B to A in the chain A, B gives the chain up entirely, whereas going back
      // to B in A, B, C, D leaves A, B.
      if (had > 1 && chain.size() == 1) ClearChain();
    }
    return;
  }
  // Hovering only extends a chain; the first tile needs a press.
  if (chain.empty() || kind == CELL_WALL) return;
  if (chain.back()->colour != under->colour || !StandNextTo(board, chain.back(), under)) return;
  chain.push_back(under);
  if (kind != CELL_BLOCKED)
    (void)board.SetTileState(cell, under, TILE_OVER, board.GetBlockLevel(cell, false));
}

void CMatch3::EvaluateChain(int minimum) {
  ClearGroupSelection(group_selection);
  std::erase_if(chain, [](CMatch3WorldObject* tile) { return !Alive(tile); });
  // Copied before ClearChain empties the chain. A lone tile is not taken over, whatever the
  // minimum is.
  if (chain.size() > 1) group_selection.insert(chain.begin(), chain.end());
  ClearChain();
  // Too short a chain removes nothing; its tiles were already rested by ClearChain, and the next
  // call empties the leftover group.
  if (static_cast<int>(group_selection.size()) < minimum) return;
  RemoveAsOneRun(group_selection);
  group_selection.clear();
}
