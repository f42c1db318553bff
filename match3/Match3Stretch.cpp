// The stretch drag: a row or column follows the pointer along the board's
// turned axes, its tiles wrapping round the board and re-keyed to the cells
// under them; a drop with runs settles, one without slides back.
#include <algorithm>
#include <cmath>

#include "engine/GeometryMotion.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "world/WorldObjectRegistry.h"

namespace {

// The pointer must go beyond this distance; exactly 8 doesn't start a drag.
constexpr float kDragThreshold = 8.0f;
// Limits one step: a pointer jump of 120 moves the line by 50, and the rest is dropped because
// press_point moves on to the pointer.
constexpr float kMaxDragStep = 50.0f;
constexpr float kSlideBackSpeed = 4.0f;

}  // namespace

// Axis 1 is a row and 0 a column. Empty board places are passed over, but a single blocked or
// tileless cell locks the whole line, unless the policy frees every line.
bool CMatch3::IsLineDraggable(int axis, int col, int row) const {
  if (board.policy.stretch_any_line) return true;
  const int count = axis == 1 ? board.width : board.height;
  for (int n = 0; n < count; ++n) {
    const int cell = axis == 1 ? board.CellIndex(n, row) : board.CellIndex(col, n);
    if (cell == -1) return false;
    const int kind = board.GetCellKind(cell);
    if (kind == CELL_NONE) continue;
    if (!board.GetTileAt(cell) || kind == CELL_BLOCKED || kind == CELL_HARD_BLOCKED ||
        kind == CELL_WALL)
      return false;
  }
  return true;
}

// stretch_state drives the drag: 0 is idle, 1 follows the pointer, 2 waits for gliding tiles after
// a drop with runs, and 3 slides the line back. It runs once per step, with isHeld telling whether
// the button is down.
void CMatch3::StretchStep(CMatch3WorldObject* under, const engVector& pointer, bool isHeld) {
  int& state = board.stretch_state;
  // 1.
  dragged_cells.clear();
  if (state == 2) {
    if (!board.tiles_gliding) state = 0;
  } else if (state == 3) {
    engVector home;
    // The offset shrinks towards zero, and the line is placed once more after the last move so
    // that it ends exactly on its start cells.
    const bool sliding = MovePointTowards(&drag_offset, &home, kSlideBackSpeed);
    PlaceLineByOffset();
    if (!sliding) {
      state = 0;
      stretch_tiles.clear();
    }
  }
  // 2. A drag starts past the threshold along the row axis first.
  if (isHeld && state == 0) {
    int cell = -1;
    if (under && (cell = CellOf(under)) != -1) {
      const int col = cell % board.width, row = cell / board.width;
      // Turning the pointer's move back by the board's angle makes x run along the rows even on a
      // tilted board.
      const engVector along = engVector(pointer - press_point).Rotate(-board.angle);
      int axis = -1;
      if (std::fabs(along.x) > kDragThreshold) {
        // A locked row doesn't fall through to the column test, even if the pointer has also moved
        // far enough vertically.
        if (IsLineDraggable(1, col, row)) axis = 1;
      } else if (std::fabs(along.y) > kDragThreshold && IsLineDraggable(0, col, row)) {
        axis = 0;
      }
      if (axis != -1) {
        state = 1;
        stretch_axis = axis;
        stretch_line = axis == 1 ? row : col;
        stretch_tiles.clear();
        drag_offset = engVector();
        const int count = axis == 1 ? board.width : board.height;
        for (int n = 0; n < count; ++n) {
          const int at = axis == 1 ? board.CellIndex(n, row) : board.CellIndex(col, n);
          const int kind = board.GetCellKind(at);
          CMatch3WorldObject* tile = board.GetTileAt(at);
          // Just the tiles in normal and counter cells join the drag; start keeps the home cell
          // for a failed drop.
          if (tile && (kind == CELL_NORMAL || kind == CELL_COUNTER))
            stretch_tiles.push_back({tile, at, at});
        }
      }
    }
  } else if (isHeld && state == 1) {
    // 3.
    DragLineTile(pointer);
  }
  // 4.
  if (!isHeld) {
    if (state == 0) {
      // While the button is up, the press point follows the pointer, so the next drag is measured
      // from where the press began.
      press_point = pointer;
      drag_offset = engVector();
    } else if (state == 1) {
      ++board.saved.current_clicks;
      if (!group_selection.empty()) {
        state = 2;
        stretch_tiles.clear();
      } else {
        state = 3;
        // The line goes back to the cells it started from, without the
        // tiles that left the board meanwhile.
        DropLeavingTiles();
        // All current keys are erased before any start key is written. In a single loop, a later
        // erase could remove a tile just put back.
        for (const TDraggedTile& d : stretch_tiles) board.tiles.erase(d.now);
        for (TDraggedTile& d : stretch_tiles) {
          board.tiles[d.start] = d.tile;
          d.now = d.start;
        }
      }
      group_selection.clear();
    }
  }
}

void CMatch3::DragLineTile(const engVector& pointer) {
  const engVector axis =
      (stretch_axis == 1 ? engVector(1.0f, 0.0f) : engVector(0.0f, 1.0f)).Rotate(board.angle);
  DropLeavingTiles();
  const engVector moved = pointer - press_point;
  // The dot product keeps the part of the move that lies along the line, so sideways pointer
  // motion has no effect.
  const float along = moved.x * axis.x + moved.y * axis.y;
  engVector step = axis * along;
  if (step.Length() > kMaxDragStep) step = step * (kMaxDragStep / step.Length());
  for (const TDraggedTile& d : stretch_tiles) {
    if (!g_WorldObjectRegistry.ContainsObject(d.tile)) continue;
    engVector wrapped;
    WrapPosition(wrapped, d.tile->position + step, step);
    d.tile->SetPosition(wrapped.x, wrapped.y);
    d.tile->draw_alpha = 255.0f;
  }
  (void)MoveTowardsValue(&ctrl_fade, 128.0f, 80.0f);
  // Sums the capped steps, which is the distance state 3 has to slide back.
  drag_offset = drag_offset + step;
  press_point = pointer;
  (void)ReassignDraggedTiles();

  // The runs the line makes now show; tiles that left them rest.
  std::set<CMatch3WorldObject*> lit;
  if (board.FindMatches())
    for (const TMatch3Run& run : board.runs)
      for (const TMatch3RunEntry& e : run)
        if (CMatch3WorldObject* tile = board.GetTileAt(e.cell)) lit.insert(tile);
  // A selected tile may have been destroyed since the last step, so the registry is asked before
  // the pointer is used.
  for (CMatch3WorldObject* tile : group_selection)
    if (!lit.contains(tile) && g_WorldObjectRegistry.ContainsObject(tile)) RestTile(tile);
  for (CMatch3WorldObject* tile : lit) {
    const int cell = CellOf(tile);
    (void)board.SetTileState(cell, tile, TILE_OVER, board.GetBlockLevel(cell, false));
  }
  group_selection = lit;
}

// Must run before the tile pointers are used, since ReassignDraggedTiles reads their positions
// without asking the registry.
void CMatch3::DropLeavingTiles() {
  std::erase_if(stretch_tiles, [this](const TDraggedTile& d) {
    return !g_WorldObjectRegistry.ContainsObject(d.tile) || board.fallen_objects.contains(d.tile);
  });
}

// Every target cell is checked before the map changes, so a refusal leaves all keys as they were.
// Two tiles over one cell, or a point off the board, refuse the whole line.
bool CMatch3::ReassignDraggedTiles() {
  std::vector<int> next;
  std::set<int> taken;
  for (const TDraggedTile& d : stretch_tiles) {
    const int cell = board.PointToCellIndex(d.tile->position.x, d.tile->position.y);
    if (cell == -1 || !taken.insert(cell).second) return false;
    CMatch3WorldObject* there = board.GetTileAt(cell);
    // A cell held by a tile outside the line stays its own.
    if (there && std::none_of(stretch_tiles.begin(), stretch_tiles.end(),
                              [there](const TDraggedTile& o) { return o.tile == there; }))
      return false;
    next.push_back(cell);
  }
  for (const TDraggedTile& d : stretch_tiles) board.tiles.erase(d.now);
  for (size_t k = 0; k < stretch_tiles.size(); ++k) {
    stretch_tiles[k].now = next[k];
    board.tiles[next[k]] = stretch_tiles[k].tile;
    dragged_cells.insert(next[k]);
  }
  return true;
}

// Places each tile from its start cell plus the shared offset, wrapped round the board, so an
// offset of zero is the home position.
void CMatch3::PlaceLineByOffset() {
  for (const TDraggedTile& d : stretch_tiles) {
    engVector centre;
    if (!g_WorldObjectRegistry.ContainsObject(d.tile) || !board.CellCentre(d.start, centre))
      continue;
    engVector wrapped;
    WrapPosition(wrapped, centre + drag_offset, drag_offset);
    d.tile->SetPosition(wrapped.x, wrapped.y);
  }
}
