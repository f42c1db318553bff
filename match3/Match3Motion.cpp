// Falling, spawning and tile motion: the fall phases that execute the fall
// map step by step, new tiles at the entry cells, the glide of every tile to
// its cell, and the look setter every rule uses.
#include <cmath>

#include "app/player/DeveloperFlags.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"

namespace {

// Moves tiles between cells and refills the board, one step of the fall map at a time. In phase 3
// UpdateFallPhase builds the map; in phase 4 MoveFallingTiles shifts the tiles until they arrive,
// ApplyFallStep enters them under their new cells, and SpawnTiles fills the entry cells before
// phase 3 comes round again. The cycle ends in phase 0 when no map can be built or a gun board has
// used its steps. GlideTilesToCells works only in phase 0, so it does not compete with a fall.
constexpr float kSqrt2 = 1.41421356f;

bool IsStretchDrag(int state) { return state >= 1 && state <= 3; }

}  // namespace

// Sets the look of a tile and carries it over to the upper object of the same cell. Returns false
// and changes nothing if the tile is null or no longer registered.
bool TMatch3Board::SetTileState(int cell, CMatch3WorldObject* tile, int state, int level) {
  if (!tile || !g_WorldObjectRegistry.ContainsObject(tile)) return false;
  tile->SetState(state, level, false, false);
  const auto upper = upper_objects.find(cell);
  if (upper != upper_objects.end() && upper->second) {
    CMatch3WorldObject* object = upper->second;
    if (state == TILE_OVER || state == TILE_OVER_ARTEFACT || state == TILE_ACCEPTED) {
      // The upper object stays as it is.
    } else if ((state == TILE_BLOCKED_FREE || state == TILE_BLOCKED_NO_IMAGE_FREE) && level == 0) {
      // At level 0 the upper object passes from the cell to the tile. The slot is set to null so
      // that later calls for this cell leave the object alone.
      tile->attached = object;
      upper->second = nullptr;
      object->SetState(TILE_ACCEPTED, 0, false, false);
    } else {
      object->SetState(state, level, false, false);
    }
  }
  // A hard blocked cell does not stay empty: accepting its tile creates the next one, using the
  // fixed counter's name if one is set for the cell.
  if (state == TILE_ACCEPTED && GetCellKind(cell) == CELL_HARD_BLOCKED) {
    std::string counter;
    (void)CreateTile(cell, FindFixedCounterAt(cell, counter) ? counter.c_str() : nullptr);
  }
  return true;
}

int TMatch3Board::GetRestState(int cell) const {
  switch (GetCellKind(cell)) {
    case CELL_BLOCKED:
    case CELL_WALL:
      return TILE_BASE_BLOCK;
    case CELL_HARD_BLOCKED:
      return TILE_BASE_BLOCK_NO_IMAGE;
    default:
      return TILE_BASE_DEFAULT;
  }
}

// True means the entry cell of this line has been found, even if it already holds a tile, and ends
// the caller's scan. False sends the scan one cell further in.
bool TMatch3Board::SpawnAtEntry(int col, int row) {
  const int cell = CellIndex(col, row);
  const int kind = GetCellKind(cell);
  if (kind < 1 || kind == CELL_DIVIDER || IsCellBonusShown(cell)) return false;
  if (!GetTileAt(cell)) (void)CreateTile(cell, nullptr);
  return true;
}

// Each line gets at most one new tile per call, in its first usable cell from the entry side. If
// rows 0 and 1 of a column have kind 0 and row 2 is normal, the tile appears in row 2. Orientation
// 0 enters at row 0, 2 at the last row, 1 at the last column, and other values at column 0.
void TMatch3Board::SpawnTiles() {
  if (no_spawn) return;
  switch (orientation) {
    case 0:
      for (int col = 0; col < width; ++col)
        for (int row = 0; row < height && !SpawnAtEntry(col, row); ++row) {
        }
      break;
    case 2:
      for (int col = 0; col < width; ++col)
        for (int row = height - 1; row >= 0 && !SpawnAtEntry(col, row); --row) {
        }
      break;
    case 1:
      for (int row = 0; row < height; ++row)
        for (int col = width - 1; col >= 0 && !SpawnAtEntry(col, row); --col) {
        }
      break;
    default:
      for (int row = 0; row < height; ++row)
        for (int col = 0; col < width && !SpawnAtEntry(col, row); ++col) {
        }
      break;
  }
  // Counts calls, not tiles, and stands still while no_spawn is set.
  --desc.gun_default_strings;
}

void TMatch3Board::UpdateFallPhase(float /*dt*/) {
  // A reference, so the assignments below write straight to the board's state. Motion goes by
  // calls and ignores the frame time.
  int& phase = FallState();
  if (phase == 3) {
    InputPass();
    if (BuildFallMap()) {
      phase = 4;
    } else {
      phase = 0;
      fallen_tiles.clear();
    }
  } else if (phase == 4) {
    if (!(game_type == M3_GAME_STRETCH && IsStretchDrag(stretch_state))) InputPass();
    // The map stays in force until no tile has any way left to go; only then may the tiles be
    // entered under their new cells.
    if (MoveFallingTiles()) {
      fallen_tiles.clear();
      return;
    }
    ApplyFallStep(fallen_tiles);
    SpawnTiles();
    --gun_steps;
    // UpdateGunSteps grants one step at a time, so a gun board stops here after a single move of
    // its tiles.
    if (game_type == M3_GAME_GUN && gun_steps <= 0) {
      phase = 0;
      fallen_tiles.clear();
    } else {
      phase = 3;
    }
  }
}

bool TMatch3Board::MoveFallingTiles() {
  bool moving = false;
  const bool plain = policy.plain_fall_speed;
  const bool slow = (plain || g_CheatsOn) && g_Engine->Input_IsKeyHeld('Z');
  const float base = slow ? 0.01f : 1.1f;
  for (const auto& [source, target] : fall_map) {
    CMatch3WorldObject* tile = GetTileAt(source);
    if (!tile || !g_WorldObjectRegistry.ContainsObject(tile)) continue;
    engVector to;
    if (!CellCentre(target, to)) continue;
    float factor = 1.0f;
    if (!plain) {
      // A tile whose x still differs from its target's moves 1.41 times as fast, which makes up
      // for the longer diagonal.
      const float diagonal = std::fabs(tile->position.x - to.x) <= 0.0001f ? 1.0f : kSqrt2;
      factor = diagonal * g_GameParams.fallen_counters_coeff;
    }
    engVector at = tile->position;
    if (MovePointTowards(&at, &to, fall_speed * base * factor)) {
      moving = true;
      fall_sources.insert(target);
    }
    tile->SetPosition(at.x, at.y);
  }
  return moving;
}

// Tiles are collected, then all sources erased, and only then the targets written. With moves 1 to
// 2 and 2 to 3, writing at once would overwrite the tile in cell 2 before it had moved on.
void TMatch3Board::ApplyFallStep(std::set<CMatch3WorldObject*>& fallen) {
  std::vector<std::pair<CMatch3WorldObject*, int>> moved;
  std::vector<int> sources;
  for (const auto& [source, target] : fall_map) {
    CMatch3WorldObject* tile = GetTileAt(source);
    if (!tile) continue;
    tile->SetState(GetRestState(target), GetBlockLevel(target, false), false, false);
    fallen.insert(tile);
    moved.emplace_back(tile, target);
    sources.push_back(source);
  }
  for (int source : sources) tiles.erase(source);
  for (const auto& [tile, target] : moved) tiles[target] = tile;
  for (const auto& [tile, target] : moved) tile->SetState(TILE_FALL, 0, false, false);
}

// Sinks each object by 1 per call until it reaches y 1000, then takes it off the list and out of
// the scene.
void TMatch3Board::UpdateLeavingObjects() {
  for (auto it = fallen_objects.begin(); it != fallen_objects.end();) {
    CWorldObject* object = *it;
    if (!g_WorldObjectRegistry.ContainsObject(object)) {
      it = fallen_objects.erase(it);
      continue;
    }
    engVector at = object->position;
    engVector to(at.x, 1000.0f);
    const bool moving = MovePointTowards(&at, &to, 1.0f);
    object->SetPosition(at.x, at.y);
    if (moving) {
      ++it;
      continue;
    }
    it = fallen_objects.erase(it);
    g_WorldObjectRegistry.RemoveObjectFromScene(object, true);
  }
}

// A speed of 10000 brings tiles home in one call when snap_tiles is set; the flag falls on the
// first call in which nothing moves. The early return leaves tiles_gliding unchanged.
bool TMatch3Board::GlideTilesToCells() {
  if (fall_phase != 0 || stretch_state == 1 || stretch_state == 3) return false;
  bool moved = false;
  const float speed = snap_tiles ? 10000.0f : 2.0f * tile_speed;
  for (auto it = tiles.begin(); it != tiles.end();) {
    CMatch3WorldObject* tile = it->second;
    if (!tile || !g_WorldObjectRegistry.ContainsObject(tile)) {
      it = tiles.erase(it);
      continue;
    }
    engVector to;
    if (CellCentre(it->first, to)) {
      engVector at = tile->position;
      (void)MovePointTowards(&at, &to, speed);
      // Compares positions instead of using the mover's result, so the step that lands a tile
      // still counts as motion.
      if (at != tile->position) moved = true;
      tile->SetPosition(at.x, at.y);
    }
    ++it;
  }
  if (!moved) snap_tiles = false;
  tiles_gliding = moved;
  return moved;
}

void TMatch3Board::UpdateGunSteps(float dt, bool shotFlying, bool rose) {
  spawn_timer -= dt;
  // The timer goes on below zero while a shot flies or the board has just risen, so the step comes
  // on the first free call.
  if (spawn_timer <= 0.0f && !shotFlying && !rose) {
    spawn_timer = desc.time_spawn_period;
    gun_steps = 1;
  }
}
