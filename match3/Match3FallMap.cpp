// Board rotation, the divider's cycle and the fall map: which tile falls
// into which cell in one step, toward the bottom of the screen however the
// board is turned.
#include <cmath>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "media/SoundManager.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr float kQuarterTurn = 1.5707964f;

// Per orientation: down, side A, side B as (column, row) steps.
constexpr int kSteps[4][3][2] = {
    {{0, 1}, {-1, 0}, {1, 0}},
    {{-1, 0}, {0, -1}, {0, 1}},
    {{0, -1}, {-1, 0}, {1, 0}},
    {{1, 0}, {0, -1}, {0, 1}},
};

}  // namespace

int TMatch3Board::StepCell(int col, int row, int direction, int steps) const {
  const int o = ((orientation % 4) + 4) % 4;
  return CellIndex(col + kSteps[o][direction][0] * steps, row + kSteps[o][direction][1] * steps);
}

void TMatch3Board::RotateField(bool left) {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    (void)g_SoundManager.Play("rotate_field", false, profile->options.sound_volume, true);
  if (left) {
    target_angle -= kQuarterTurn;
    orientation = (orientation + 1) % 4;
  } else {
    target_angle += kQuarterTurn;
    orientation = (orientation + 3) % 4;
  }
  turn_remaining = std::fabs(target_angle - angle);
}

void TMatch3Board::UpdateTurn() {
  if (turn_remaining == 0.0f) {
    scale = 1.0f;
  } else {
    float p = 100.0f * std::fabs(target_angle - angle) / turn_remaining;
    if (p < 50.0f) p = 100.0f - p;
    scale = p / 100.0f;
  }
  engVector at(1000.0f * angle, 0.0f);
  engVector to(1000.0f * target_angle, 0.0f);
  (void)MovePointTowards(&at, &to, 10.0f);
  angle = at.x / 1000.0f;
}

void TMatch3Board::UpdateDivider(float dt) {
  if (divider_anim == -1) return;
  if (!divider_open) {
    divider_timer -= dt;
    if (divider_timer <= 0.0f) {
      divider_open = true;
      divider_open_timer = desc.divide_life_Time;
    }
  } else {
    divider_open_timer -= dt;
    if (divider_open_timer <= 0.0f) {
      divider_timer = g_Engine->Random_FloatInRange(desc.divide_min_lim, desc.divide_max_lim);
      divider_open = false;
    }
  }
  float target = divider_open ? 255.0f : 0.0f;
  (void)MoveTowards(&divider_level, &target, 100.0f);
}

bool TMatch3Board::BuildFallMap() {
  fall_map.clear();
  fall_targets.clear();
  // In the gun type tiles rise into free cells every frame; they fall only
  // in the steps of the spawn period, or every fall would pull a risen tile
  // back down and the two would never settle.
  if (game_type == M3_GAME_GUN && gun_steps <= 0) return false;
  switch (orientation) {
    case 0:
    case 2:
      for (int row = orientation == 0 ? height - 2 : height - 1; row >= 0; --row)
        for (int col = 0; col < width; ++col) PlanCellFall(col, row);
      break;
    default:
      for (int col = orientation == 3 ? width - 2 : width - 1; col >= 0; --col)
        for (int row = 0; row < height; ++row) PlanCellFall(col, row);
      break;
  }
  return !fall_map.empty();
}

void TMatch3Board::PlanCellFall(int col, int row) {
  const int s = CellIndex(col, row);
  if (s < 0 || fall_map.contains(s)) return;
  CMatch3WorldObject* tile = GetTileAt(s);
  if (!tile) return;
  const int d = StepCell(col, row, 0);
  const auto isGap = [this](int cell) {
    const int kind = GetCellKind(cell);
    return kind == -1 || kind == CELL_NONE;
  };

  // A fallen-down object below this cell leaves the board when nothing but
  // holes lie below it.
  if (d >= 0 && isGap(StepCell(col, row, 0, 2))) {
    CMatch3WorldObject* below = GetTileAt(d);
    THidingObjectDesc* belowDesc =
        below && g_WorldObjectRegistry.IsAlive(below) ? below->GetDescription() : nullptr;
    bool clear = belowDesc && belowDesc->fallen_down;
    for (int k = 3; clear && k <= height - 1; ++k) clear = isGap(StepCell(col, row, 0, k));
    if (clear) {
      tiles.erase(d);
      fallen_objects.insert(below);
    }
  }

  const int kind = GetCellKind(s);
  if (kind == CELL_WALL || kind == CELL_BLOCKED || kind == CELL_HARD_BLOCKED) return;
  const int state = tile->tile_state;
  if (state == TILE_BLOCKED_FREE || state == TILE_BLOCKED_NO_IMAGE_FREE || state == TILE_ACCEPTED)
    return;
  if (tile->attached) return;
  if (d >= 0 && AddFall(s, d)) return;

  const auto closed = [this](int cell) {
    if (cell < 0) return false;
    const int k = GetCellKind(cell);
    return IsCellBonusShown(cell) || k == CELL_NONE || k == CELL_DIVIDER || IsBlockKind(cell);
  };
  const bool closedA = closed(StepCell(col, row, 1));
  const bool closedB = closed(StepCell(col, row, 2));
  // The diagonals: down plus a side.
  const auto diagonal = [&](int side) {
    const int o = ((orientation % 4) + 4) % 4;
    return CellIndex(col + kSteps[o][0][0] + kSteps[o][side][0],
                     row + kSteps[o][0][1] + kSteps[o][side][1]);
  };
  if (closedB) {
    const int b = diagonal(2);
    if (b >= 0 && AddFall(s, b)) return;
    if (!closedA) return;
    const int a = diagonal(1);
    if (a >= 0) (void)AddFall(s, a);
  } else if (closedA) {
    const int a = diagonal(1);
    if (a >= 0) (void)AddFall(s, a);
  }
}

bool TMatch3Board::AddFall(int source, int target) {
  const int kind = GetCellKind(target);
  if (kind < 1 || kind == CELL_DIVIDER || IsCellBonusShown(target)) return false;
  const bool held = GetTileAt(target) != nullptr;
  if (IsBlockKind(target) && (held || policy.no_falls_into_blocks)) return false;
  if (held && !fall_map.contains(target)) return false;
  if (fall_targets.contains(target)) return false;
  fall_map[source] = target;
  fall_targets.insert(target);
  return true;
}

bool TMatch3Board::RiseGunTiles() {
  // A tile on its way down in a gun step rises once the step is done; rising
  // meanwhile would hold it against its fall for good.
  if (fall_phase != 0) return false;
  struct TRise {
    CMatch3WorldObject* tile;
    int from, up;
  };
  std::vector<TRise> rises;
  for (const auto& [cell, tile] : tiles) {
    if (!tile) continue;
    int col = 0;
    int row = 0;
    if (!PointToCell(tile->position.x, tile->position.y, col, row)) continue;
    const int from = CellIndex(col, row);
    int upCol = 0;
    int upRow = 0;
    if (!PointToCell(tile->position.x, tile->position.y - static_cast<float>(cell_height), upCol,
                     upRow))
      continue;
    const int up = CellIndex(upCol, upRow);
    if (up < 0 || GetCellKind(up) != CELL_NORMAL || GetTileAt(up)) continue;
    rises.push_back({tile, from, up});
    tiles_moved = true;
  }
  for (const TRise& rise : rises) {
    tiles.erase(rise.from);
    tiles[rise.up] = rise.tile;
  }
  return !rises.empty();
}
