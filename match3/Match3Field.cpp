// Field building and tile creation of the match-3 board.
#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "games/BaseGame.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "media/ParticleManager.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Counts of 0 and 1 both give 0 without using the random generator, so a caller must rule out an
// empty list before indexing with the result.
int Draw(int count) { return count > 1 ? g_Engine->Random_IntInRange(0, count - 1) : 0; }

CMatch3WorldObject* MakeObject(const std::string& name, TWorldFieldGroup* field) {
  if (!field) return nullptr;
  CWorldObject* made =
      g_WorldObjectRegistry.CreateObject(name.c_str(), CWorldObject::kMatch3, field, 0, false);
  return dynamic_cast<CMatch3WorldObject*>(made);
}

bool IsSpecialRaw(int raw) {
  return raw == CELL_BLOCKED || raw == CELL_HARD_BLOCKED || raw == CELL_WALL ||
         raw == CELL_FALLEN_DOWN || raw == CELL_ARTEFACT;
}

}  // namespace

// The pool holds indices into desc.random_objects, not names. Fixed counter types are left out, so
// neither the deal nor CreateTile draws one at random; a description that is only blocked stays
// in.
std::vector<int> TMatch3Board::PlainColourPool() const {
  std::vector<int> pool;
  for (int k = 0; k < static_cast<int>(desc.random_objects.size()); ++k) {
    const THidingObjectDesc* d = ColourDescription(k);
    if (!d || d->fallen_down || d->artefact || d->wall || d->hard_blocked) continue;
    if (IsFixedCounterType(d)) continue;
    pool.push_back(k);
  }
  return pool;
}

bool TMatch3Board::IsFixedCounterType(const THidingObjectDesc* d) const {
  return d && fixed_counter_types.contains(d->type);
}

// The first counter at the cell wins. Counters whose coordinates give a negative index are passed
// over, so a cell of -1 matches none. On false, name keeps its old value.
bool TMatch3Board::FindFixedCounterAt(int cell, std::string& name) const {
  for (const TSpecialCounter& counter : desc.special_counters_pos) {
    const int i = CellIndex(counter.x, counter.y);
    if (i < 0 || i != cell) continue;
    name = counter.type_name;
    return true;
  }
  return false;
}

bool TMatch3Board::FindUpperObjectName(int cell, std::string& name) const {
  if (cell < 0 || cell >= static_cast<int>(upper_index.size())) return false;
  for (const TSpecialObjectUp& upper : desc.special_objects_up) {
    if (upper.index != upper_index[static_cast<size_t>(cell)]) continue;
    name = upper.name;
    return true;
  }
  return false;
}

// Appends to out, and the result tells whether out holds anything, so pass an empty list. An
// artefact that is also fallen_down fits only CELL_ARTEFACT, which keeps it from being dealt to a
// CELL_FALLEN_DOWN cell.
bool TMatch3Board::CollectSpecialCandidates(std::vector<TColourCandidate>& out, int rawType) const {
  for (int k = 0; k < static_cast<int>(desc.random_objects.size()); ++k) {
    const THidingObjectDesc* d = ColourDescription(k);
    if (!d || d->type.empty()) continue;
    bool fits = false;
    switch (rawType) {
      case CELL_BLOCKED:
        fits = d->blocked;
        break;
      case CELL_HARD_BLOCKED:
        fits = d->hard_blocked;
        break;
      case CELL_WALL:
        fits = d->wall;
        break;
      case CELL_FALLEN_DOWN:
        fits = d->fallen_down && !d->artefact;
        break;
      case CELL_ARTEFACT:
        fits = d->artefact;
        break;
      default:
        break;
    }
    if (fits) out.push_back({d->type, k});
  }
  return !out.empty();
}

// Looks up to two cells each way along the column and the row in the partly dealt list. Cells not
// dealt yet hold -1 and match no pool colour, so only colours set so far can forbid one.
bool TMatch3Board::IsColourAllowedAt(const std::vector<int>& colours, int cell, int colour) const {
  if (cell < 0 || cell >= CellCount() || width < 1) return false;
  const int col = cell % width;
  const int row = cell / width;
  // CollectSameColour: one neighbour counts when it holds the colour.
  const auto same = [&](int c, int r) {
    const int i = CellIndex(c, r);
    return i >= 0 && i < static_cast<int>(colours.size()) &&
                   colours[static_cast<size_t>(i)] == colour
               ? 1
               : 0;
  };
  const int vertical =
      same(col, row + 1) + same(col, row + 2) + same(col, row - 1) + same(col, row - 2);
  const int horizontal =
      same(col + 1, row) + same(col + 2, row) + same(col - 1, row) + same(col - 2, row);
  // Two matches on one axis refuse the colour, even with a gap. With the colour at row + 1 and row
  // - 2, vertical is 2 and the result false, though the run would be only two long. One match
  // above and one to the left give 1 and 1, which passes.
  return vertical <= 1 && horizontal <= 1;
}

// First pass of DealColours, for cells whose colour does not depend on their neighbours. types
// gets the kind each cell starts with, which may differ from raw_type, and colours left at -1 are
// for the second pass. Both lists must already have CellCount() entries.
void TMatch3Board::AssignFixedColours(std::vector<int>& colours, std::vector<int>& types) {
  for (int a = 0; a < CellCount(); ++a) {
    const size_t k = static_cast<size_t>(a);
    int chosen = 0;
    bool deferred = false;
    int t = raw_type[k];
    if (t <= 0 || t == CELL_DIVIDER) {
      types[k] = t;
      continue;
    }
    if (!IsCellBonusShown(a)) {
      // A blocked, hard-blocked or wall cell without hits left is a plain
      // cell from the start, so it takes a plain colour.
      if ((t == CELL_BLOCKED || t == CELL_HARD_BLOCKED || t == CELL_WALL) &&
          GetRemainingHits(a) == 0)
        t = CELL_NORMAL;
      if (IsSpecialRaw(t)) {
        std::vector<TColourCandidate> candidates;
        if (CollectSpecialCandidates(candidates, t))
          chosen =
              candidates[static_cast<size_t>(Draw(static_cast<int>(candidates.size())))].colour;
        else
          chosen = -1;
      } else {
        deferred = true;
      }
      std::string fixed;
      if (FindFixedCounterAt(a, fixed)) {
        const int named = FindColourIndex(fixed);
        if (named >= 0) {
          chosen = named;
          deferred = false;
        }
      }
    }
    types[k] = t;
    // A special cell without candidates stores -1 here, the same mark as a deferred cell, so
    // DealColours gives it a plain colour while types keeps its special kind.
    if (!deferred) colours[k] = chosen;
  }
}

// Uses the first entry for the tile's type and stops there, even when no_active_collect switches
// that entry off. The old emitter is deleted before its handle is overwritten, or the handle would
// be lost.
void TMatch3Board::AttachSpecialEffect(CMatch3WorldObject* tile) const {
  const THidingObjectDesc* d = tile ? tile->GetDescription() : nullptr;
  if (!d) return;
  for (const TBonusesSpecArray& entry : desc.bonus_special_array) {
    if (entry.type_init != d->type) continue;
    if (entry.no_active_collect && !policy.effect_ignores_switch_off) return;
    g_ParticleManager.Delete(tile->special_effect);
    tile->special_effect = g_ParticleManager.Create(entry.special_bonus_cell_fx.c_str());
    tile->special_offset = entry.special_bonus_cell_fx_delta;
    return;
  }
}

// Unlike AttachSpecialEffect this goes through every entry of the tile's type, each with its own
// draw, and a later success replaces an earlier one. With percent 30 a draw of 12 arms the timer
// and a draw of 45 leaves it alone.
void TMatch3Board::RollSpecialTimer(CMatch3WorldObject* tile) const {
  const THidingObjectDesc* d = tile ? tile->GetDescription() : nullptr;
  if (!d) return;
  for (const TBonusesSpecArray& entry : desc.bonus_special_array) {
    if (entry.type_init != d->type) continue;
    const float r = g_Engine->Random_FloatInRange(0.0f, 100.0f);
    // A chance of nothing never arms, not even on a draw of exactly 0.
    if (entry.percent > 0.0f && entry.percent >= r) {
      tile->SetEffectTimer(
          g_Engine->Random_FloatInRange(entry.min_limit_start, entry.max_limit_start));
      tile->special_bonus = entry.type_bonus;
    }
  }
}

void TMatch3Board::SetCellTileState(int cell, int state, int level) {
  if (CMatch3WorldObject* tile = GetTileAt(cell)) tile->SetState(state, level, false, false);
  const auto upper = upper_objects.find(cell);
  if (upper != upper_objects.end() && upper->second)
    upper->second->SetState(state, level, false, false);
}

// Fixed colours go first so that the plain cells are checked against them. The plain cells follow
// in index order, each seeing those dealt before it. The caller gets the starting kinds through
// types; a colour still -1 at the end marks a cell that gets no newly dealt tile.
std::vector<int> TMatch3Board::DealColours(std::vector<int>& types) {
  const int cells = CellCount();
  std::vector<int> colours(static_cast<size_t>(cells), -1);
  types = raw_type;
  AssignFixedColours(colours, types);
  const std::vector<int> pool = PlainColourPool();
  bool poolLogged = false;

  for (int i = 0; i < cells; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (colours[k] != -1 || types[k] <= 0 || types[k] == CELL_DIVIDER) continue;
    std::vector<int> allowed;
    for (int colour : pool)
      if (IsColourAllowedAt(colours, i, colour)) allowed.push_back(colour);
    // With no colour allowed any pool colour serves; the first cascade
    // removes the run it makes.
    const std::vector<int>& from = allowed.empty() ? pool : allowed;
    if (from.empty()) {
      if (!poolLogged)
        g_Engine->System_Log("Match-3 board '%s': no plain colour, cells stay empty",
                             desc_file.c_str());
      poolLogged = true;
      continue;
    }
    colours[k] = from[static_cast<size_t>(Draw(static_cast<int>(from.size())))];
  }

  return colours;
}

// Makes the field first, because MakeObject returns null without one, then deals colours and kinds
// and turns the playable cells into tiles, with an upper object where one is due. The maps are
// only cleared, so objects of an earlier board are not removed here.
void TMatch3Board::BuildField() {
  TWorldField area;
  area.index = g_WorldObjectRegistry.field_id_counter;
  area.rect = TRECT{0, 0, 1024, 768};
  field = g_WorldObjectRegistry.AddField(area, game);
  field_id = field ? field->id : 0;
  tiles.clear();
  upper_objects.clear();
  hard_blocked.clear();
  if (restoring) desc.gun_default_strings = 0;

  const int cells = CellCount();
  std::vector<int> types;
  const std::vector<int> colours = DealColours(types);

  const std::vector<int>& savedColours = saved.objects_matrix;
  const int colourCount = static_cast<int>(desc.random_objects.size());
  for (int i = 0; i < cells; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (types[k] <= 0 || types[k] == CELL_DIVIDER) continue;
    engVector centre;
    if (!CellCentre(i, centre)) continue;
    int colour = colours[k];
    bool savedTile = false;
    if (restored && !savedColours.empty() && k < savedColours.size()) {
      const int kept = savedColours[k];
      // A saved -1 keeps the cell empty whatever the list's length. With 64 cells and a list of
      // 60, the -1 entries still count, but the other entries are ignored and the dealt colours
      // stay.
      if (kept == -1) continue;
      // Only a list of one entry per cell gives colours, and only colours of
      // the list.
      if (static_cast<int>(savedColours.size()) == cells && kept >= 0 && kept < colourCount) {
        colour = kept;
        savedTile = true;
      }
    }
    if (game_type == M3_GAME_GUN && !savedTile) continue;
    // Entered before the checks below, so the cell is in the set even when no tile is made for it.
    if (types[k] == CELL_HARD_BLOCKED) hard_blocked.insert(i);
    // The fill map shapes the first deal only; a saved tile comes back.
    if (!savedTile && !fill.empty() && fill[k] == 0) continue;
    if (colour < 0 || colour >= colourCount) continue;

    const int kind = GetCellKind(i);
    const int blockState =
        types[k] == CELL_BLOCKED || types[k] == CELL_WALL
            ? TILE_BASE_BLOCK
            : (types[k] == CELL_HARD_BLOCKED ? TILE_BASE_BLOCK_NO_IMAGE : TILE_BASE_DEFAULT);
    const int blockLevel = GetBlockLevel(i, false);
    const auto setUp = [&](CMatch3WorldObject* object) {
      AttachSpecialEffect(object);
      object->colour = colour;
      object->idle_time_min = desc.min_time_limit;
      object->idle_time_max = desc.max_time_limit;
      object->draw_alpha = 0.0f;
      if (policy.arm_blocked_cells || (kind != CELL_BLOCKED && kind != CELL_HARD_BLOCKED))
        RollSpecialTimer(object);
      object->SetPosition(centre.x, centre.y);
      object->RollIdleTimer();
    };
    CMatch3WorldObject* tile = MakeObject(desc.random_objects[static_cast<size_t>(colour)], field);
    if (!tile) continue;
    setUp(tile);
    tiles[i] = tile;
    if (!desc.accept_particle.empty()) tile->AttachParticle(desc.accept_particle);
    tile->SetState(blockState, blockLevel, false, false);

    std::string upperName;
    if (GetRemainingHits(i) > 0 && FindUpperObjectName(i, upperName)) {
      CMatch3WorldObject* upper = MakeObject(upperName, field);
      if (!upper) continue;
      setUp(upper);
      // The upper object stands exactly on its tile; without this flag RemoveStrayObjects would
      // take it out as a duplicate.
      upper->upper_object = true;
      upper_objects[i] = upper;
      if (!desc.accept_particle.empty()) upper->AttachParticle(desc.accept_particle);
      upper->SetState(blockState, blockLevel, false, false);
    }
  }
}

// Without a name it draws from the plain pool and does not check neighbours, so a new tile can
// complete a run. A null result leaves the map untouched; otherwise an entry already at the cell
// is overwritten, so the cell should be free.
CMatch3WorldObject* TMatch3Board::CreateTile(int cell, const char* name) {
  TWorldFieldGroup* at = g_WorldObjectRegistry.FindFieldAt(10.0f, 10.0f, game);
  engVector centre;
  if (!at || !CellCentre(cell, centre)) return nullptr;
  int colour = -1;
  std::string made;
  if (name) {
    colour = FindColourIndex(name);
    made = name;
  } else {
    const std::vector<int> pool = PlainColourPool();
    if (pool.empty()) return nullptr;
    colour = pool[static_cast<size_t>(Draw(static_cast<int>(pool.size())))];
    made = desc.random_objects[static_cast<size_t>(colour)];
  }
  CMatch3WorldObject* tile = MakeObject(made, at);
  if (!tile) return nullptr;
  AttachSpecialEffect(tile);
  tile->colour = colour;
  tile->idle_time_min = desc.min_time_limit;
  tile->idle_time_max = desc.max_time_limit;
  RollSpecialTimer(tile);
  tile->SetPosition(centre.x, centre.y);
  if (!desc.accept_particle.empty()) tile->AttachParticle(desc.accept_particle);
  tile->RollIdleTimer();
  tiles[cell] = tile;
  const int kind = GetCellKind(cell);
  const int state =
      kind == CELL_BLOCKED || kind == CELL_WALL
          ? TILE_BASE_BLOCK
          : (kind == CELL_HARD_BLOCKED ? TILE_BASE_BLOCK_NO_IMAGE : TILE_BASE_DEFAULT);
  // Needs the map entry made above, since SetCellTileState finds the tile through it; an upper
  // object still on the cell takes the same state.
  SetCellTileState(cell, state, GetBlockLevel(cell, false));
  return tile;
}

// The new tile stays out of tiles and gets no position or state here. Unlike PlainColourPool, the
// choice leaves out only fallen_down descriptions. gun_tile is null afterwards when nothing could
// be made.
void TMatch3Board::CreateGunTile() {
  std::vector<int> names;
  for (int k = 0; k < static_cast<int>(desc.random_objects.size()); ++k) {
    const THidingObjectDesc* d = ColourDescription(k);
    if (d && !d->fallen_down) names.push_back(k);
  }
  gun_tile = nullptr;
  if (names.empty()) return;
  const int picked = names[static_cast<size_t>(Draw(static_cast<int>(names.size())))];
  const int colour = FindColourIndex(desc.random_objects[static_cast<size_t>(picked)]);
  TWorldFieldGroup* at = g_WorldObjectRegistry.FindFieldAt(10.0f, 10.0f, game);
  gun_tile = MakeObject(desc.random_objects[static_cast<size_t>(picked)], at);
  if (!gun_tile) return;
  AttachSpecialEffect(gun_tile);
  RollSpecialTimer(gun_tile);
  gun_tile->colour = colour;
}

// Removes scene objects, of whatever class, that stand at exactly the position of another board
// tile. It sits out stretch states 1 to 3 and gliding, when tiles may share a place: two
// unaccepted map tiles at one spot would each mark the other and both would go.
void TMatch3Board::RemoveStrayObjects() {
  if ((stretch_state >= 1 && stretch_state <= 3) || tiles_gliding) return;
  std::vector<CWorldObject*> stray;
  for (auto& [id, group] : g_WorldObjectRegistry.fields) {
    for (const auto& owned : group.objects) {
      CWorldObject* object = owned.get();
      if (fallen_objects.contains(object)) continue;
      const auto* asTile = dynamic_cast<const CMatch3WorldObject*>(object);
      if (asTile && (asTile->accepted || asTile->upper_object)) continue;
      for (const auto& [cell, tile] : tiles) {
        if (!tile || tile == object || tile->accepted) continue;
        if (tile->position == object->position) {
          stray.push_back(object);
          break;
        }
      }
    }
  }
  // Removed only after the scan, as removing during it could change the lists being walked.
  for (CWorldObject* object : stray) g_WorldObjectRegistry.RemoveObjectFromScene(object, true);
}
