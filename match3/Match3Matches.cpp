// Match detection, removal and scoring: runs of one colour are found and
// taken off, blocked and counter cells take their hits, pairs and traps
// clear themselves, and every point goes through one helper.
#include <algorithm>

#include "app/player/LevelScore.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Finds runs of equal colour, takes their tiles off the board, and books hits and points.
// FindMatches fills runs, and RemoveMatches spends that list, empties it and sets the next fall
// phase, so the scan has to come first. RemoveTileAt does similar work for a single cell, and
// DestroyPairs and UpdateTrapCells go through it. Blocked, hard blocked and wall cells are held:
// they take a hit and stay filled, while tiles in other kinds of cell leave the tiles map. Hits
// taken are kept per cell in hits_done.
bool IsHeldKind(int kind) {
  return kind == CELL_BLOCKED || kind == CELL_HARD_BLOCKED || kind == CELL_WALL;
}

// Descriptions whose tiles never join a run and are left by unforced
// removals.
bool IsSpecialTile(const THidingObjectDesc* d) {
  // A tile without a description counts as ordinary, so it may join a run.
  return d && (d->fallen_down || d->artefact || d->mutex != 0);
}

}  // namespace

// Points go both to the level score and to the board's own total. The flag handed on is true when
// there is no current game, or when the current game is this board's own and runs without either
// time limit.
void TMatch3Board::AddScore(int points) {
  const bool untimedSelf = g_CurrentGame && g_CurrentGame == game && game->time_limit == 0 &&
                           game->alt_time_limit <= 0.0f;
  (void)AddLevelScore(points, !g_CurrentGame || untimedSelf);
  score += points;
}

// Mode 0 gives runs of 3 and mode 1 runs of 4. Without a profile the result is 0, which
// FindMatches and FindPossibleMoves take as a sign to do nothing.
int TMatch3Board::MinimumRun() const {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? profile->options.match3_mode + 3 : 0;
}

// Returns -1 for a cell that cannot be part of a run, and the scans treat that value as a break in
// the line. The registry test comes before the tile is read, because the map may still hold a
// pointer to an object that is gone.
int TMatch3Board::RunColourAt(int cell) const {
  CMatch3WorldObject* tile = GetTileAt(cell);
  if (!tile || !g_WorldObjectRegistry.ContainsObject(tile)) return -1;
  const size_t k = static_cast<size_t>(cell);
  // alpha_flag may be shorter than the board, and cells past its end count as not dimmed.
  if (k < alpha_flag.size() && alpha_flag[k] != 0) return -1;
  if (IsSpecialTile(tile->GetDescription())) return -1;
  if (IsCellBonusShown(cell)) return -1;
  const int kind = GetCellKind(cell);
  if (kind < 1 || kind == CELL_DIVIDER || kind == CELL_WALL) return -1;
  // Blocked cells take part in runs only while the fall speed is 1 or less.
  if (kind == CELL_BLOCKED && fall_speed > 1.0f) return -1;
  return tile->colour;
}

// Returns the first stretch that reaches the given length and drops the rest of the line. With
// colours 2 2 2 5 7 7 7 and a length of 3, the three 2s come back and the 7s do not.
TMatch3Run TMatch3Board::KeepLongestRun(const TMatch3Run& line, int longest) {
  size_t start = 0;
  int length = 0;
  for (size_t k = 0; k < line.size(); ++k) {
    // Two neighbouring -1 entries are equal but must not count as a run, hence the separate test.
    if (line[k].colour != -1 && k > 0 && line[k].colour == line[k - 1].colour) {
      ++length;
    } else {
      start = k;
      length = 1;
    }
    if (length == longest && line[k].colour != -1)
      return TMatch3Run(line.begin() + static_cast<std::ptrdiff_t>(start),
                        line.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  }
  return {};
}

// Keeps at most one run per column and per row. For a row 4 4 4 1 1 1 1 with a minimum of 3,
// longest goes to 3 and then to 4, so only the four 1s are kept. A cell where a column run and a
// row run cross stands in both. In phase 4 the tiles are between cells, so the old list is left
// alone and nothing is reported.
bool TMatch3Board::FindMatches() {
  const int minimum = MinimumRun();
  if (fall_phase == 4 || minimum == 0) return false;
  runs.clear();
  const auto scanLine = [&](int count, auto cellAt) {
    TMatch3Run line;
    int length = 1;
    // Raised only by lengths that reach the minimum, so a value still below it at the end means
    // the line has no run.
    int longest = 1;
    for (int n = 0; n < count; ++n) {
      const int q = cellAt(n);
      // A fall source, or the cell right below one, is on the move.
      const bool moving = !policy.runs_through_falls &&
                          (fall_map.contains(q) || (q >= width && fall_map.contains(q - width)));
      const int colour = moving ? -1 : RunColourAt(q);
      if (colour == -1) {
        line.push_back({-1, q});
        length = 1;
        continue;
      }
      if (!line.empty() && line.back().colour == colour) {
        ++length;
        if (length >= minimum && length > longest) longest = length;
      } else {
        length = 1;
      }
      line.push_back({colour, q});
    }
    if (longest < minimum) return;
    TMatch3Run kept = KeepLongestRun(line, longest);
    if (!kept.empty()) runs.push_back(std::move(kept));
  };
  // Cells are numbered row by row, so a step down a column adds width and a step along a row adds
  // 1.
  for (int x = 0; x < width; ++x) scanLine(height, [&](int n) { return x + n * width; });
  for (int y = 0; y < height; ++y) scanLine(width, [&](int n) { return n + y * width; });
  return !runs.empty();
}

// Works in passes: the first records hits and accepts free tiles, the second changes or erases
// them, and the last books hits and bonuses. The remaining hits are saved in before, so that the
// second pass works with the values from before this removal.
void TMatch3Board::RemoveMatches() {
  if ((stretch_state >= 1 && stretch_state <= 3) || runs.empty()) return;
  std::set<int> hit;
  std::set<int> accepted;
  std::set<int> taken;        // each cell once, however many runs it stands in
  std::map<int, int> before;  // remaining hits before this removal
  int removed = 0;
  for (const TMatch3Run& run : runs) {
    for (const TMatch3RunEntry& e : run) {
      CMatch3WorldObject* tile = GetTileAt(e.cell);
      if (!tile) continue;
      if (!g_WorldObjectRegistry.ContainsObject(tile)) {
        // The object no longer exists, so only its map entry is dropped and it earns nothing.
        tiles.erase(e.cell);
        continue;
      }
      if (!taken.insert(e.cell).second) continue;
      const int r = GetRemainingHits(e.cell);
      before[e.cell] = r;
      // A trap with hits left is not worn down by a run; UpdateTrapCells does that when an
      // artefact lies on it.
      if (!(raw_type[static_cast<size_t>(e.cell)] == CELL_TRAP && r > 0)) hit.insert(e.cell);
      const int kind = GetCellKind(e.cell);
      if (kind == CELL_COUNTER && r > 0) PlayCounterHitAnimation(e.cell);
      // Held tiles are not counted as destroyed here; the second pass gives them their hit.
      if (IsHeldKind(kind)) continue;
      CountDestroyedType(tile);
      CollectSpecialCell(tile, tile->position);
      (void)SetTileState(e.cell, tile, TILE_ACCEPTED, GetBlockLevel(e.cell, false));
      if (!policy.removal_keeps_hint) ResetHint();
      if (scoring) ++saved.accepted_counters;
      accepted.insert(e.cell);
      ++removed;
    }
  }
  // The bonus depends on the total over the whole list, not on single runs. Five tiles pay five
  // times one_counter_score plus twice bonus_score_coeff, and two separate runs of three pay the
  // bonus for three tiles.
  if (removed > 0)
    AddScore(removed * one_counter_score + (removed > 3 ? (removed - 3) * bonus_score_coeff : 0));

  for (const auto& [cell, r] : before) {
    CMatch3WorldObject* tile = GetTileAt(cell);
    if (!tile) continue;
    const int kind = GetCellKind(cell);
    if (!IsHeldKind(kind)) {
      tiles.erase(cell);
      continue;
    }
    // The level shown is what remains after this hit. A blocked cell with 3 hits left goes to
    // level 2, and one with 1 left goes to 0, at which SetTileState hands over the upper object. A
    // wall goes one lower: 3 left gives 1.
    if (kind == CELL_BLOCKED) {
      (void)SetTileState(cell, tile, TILE_BLOCKED_FREE, std::max(r - 1, 0));
    } else if (kind == CELL_HARD_BLOCKED) {
      (void)SetTileState(cell, tile, TILE_ACCEPTED, 0);
      --hits_done[static_cast<size_t>(cell)];
    } else if (r > 1) {
      (void)SetTileState(cell, tile, TILE_BLOCKED_FREE, std::max(r - 2, 0));
    } else {
      (void)SetTileState(cell, tile, TILE_BLOCKED_FREE, -1);
      tile->rest_state = TILE_RESET;
    }
    AddScore(100);
  }

  // Hits are added before the bonuses are tried, since AcceptCellBonus turns down a cell that
  // still has hits left.
  if (scoring)
    for (int cell : hit) ++hits_done[static_cast<size_t>(cell)];
  for (int cell : accepted) AcceptCellBonus(cell);

  // The fall map was built for the tiles as they stood before the removal. Phase 3 makes
  // UpdateFallPhase build a new one, while a gun board with no steps left stays at rest.
  fall_map.clear();
  fall_targets.clear();
  fall_sources.clear();
  runs.clear();
  action_state = 0;
  FallState() = game_type == M3_GAME_GUN && gun_steps <= 0 ? 0 : 3;
}

// Collects the bonus of a cell once its hits are used up. State 2 is set at the end, so a second
// call for the same cell returns early.
void TMatch3Board::AcceptCellBonus(int cell) {
  if (!scoring || cell < 0 || cell >= CellCount()) return;
  const size_t k = static_cast<size_t>(cell);
  if (GetRemainingHits(cell) > 0 || bonus_index[k] == 0) return;
  if (bonus_state[k] == 1 || bonus_state[k] == 2 || IsCellBonusShown(cell)) return;
  if (k >= bonus_anims.size()) return;
  bonus_anims[k].shown = true;
  (void)CollectCellBonus(cell);
  bonus_state[k] = 2;
}

// Returns true if the tile left or took a hit. Force only lifts the bar on special tiles, and the
// hint may be reset even when the cell turns out to be empty. A free tile earns no points here,
// whereas a hit on a held cell pays 100.
bool TMatch3Board::RemoveTileAt(int cell, bool force) {
  if (!policy.removal_keeps_hint) ResetHint();
  CMatch3WorldObject* tile = GetTileAt(cell);
  if (!tile) return false;
  if (!g_WorldObjectRegistry.ContainsObject(tile)) {
    tiles.erase(cell);
    return false;
  }
  const int r = GetRemainingHits(cell);
  if (!force && IsSpecialTile(tile->GetDescription())) return false;
  CountDestroyedType(tile);
  CollectSpecialCell(tile, tile->position);
  const size_t k = static_cast<size_t>(cell);
  const int kind = GetCellKind(cell);
  if (IsHeldKind(kind)) {
    // A wall with 3 hits left keeps the wall look at level 2, and one with 1 left takes the normal
    // look at level 1.
    if (kind == CELL_WALL)
      (void)SetTileState(cell, tile, GetHitState(r > 1 ? CELL_WALL : CELL_NORMAL),
                         std::max(r - 2, 0) + 1);
    else
      (void)SetTileState(cell, tile, GetHitState(kind), r - 1);
    if (r <= 1) tile->rest_state = TILE_RESET;
    AddScore(100);
    if (raw_type[k] != CELL_TRAP) ++hits_done[k];
  } else {
    (void)SetTileState(cell, tile, TILE_ACCEPTED, 0);
    if (kind == CELL_COUNTER) PlayCounterHitAnimation(cell);
    if (scoring) ++saved.accepted_counters;
    tiles.erase(cell);
    if (!(raw_type[k] == CELL_TRAP && r > 0)) ++hits_done[k];
  }
  AcceptCellBonus(cell);
  // Either pointer may refer to the tile just erased, so both are dropped.
  selected_tile = nullptr;
  hover_tile = nullptr;
  return true;
}

// Level 0 picks the first animation name, level 1 the second and other levels the third. The id is
// stored with its cell; a failed creation gives -1 and leaves no entry.
void TMatch3Board::PlayCounterHitAnimation(int cell) {
  const int level = GetBlockLevel(cell, true);
  const std::string& name = level == 0   ? desc.back_translate_1
                            : level == 1 ? desc.back_translate_2
                                         : desc.back_translate_3;
  const int id = g_AnimationLibrary.Create(name.c_str());
  if (id == -1) return;
  (void)g_AnimationLibrary.Play(id, true, false, false);
  hit_animations.emplace_back(cell, id);
}

void TMatch3Board::CountDestroyedType(CMatch3WorldObject* tile) {
  const THidingObjectDesc* d = tile ? tile->GetDescription() : nullptr;
  if (!scoring || !d) return;
  // Looked up with find so that types not already in counters are ignored and not added.
  const auto it = counters.find(d->type);
  if (it != counters.end()) ++it->second;
}

// Draws a new waiting time and forgets the found move, but leaves hint_shown as it is, unlike
// EndHint.
void TMatch3Board::ResetHint() {
  prompt_timer =
      g_Engine->Random_FloatInRange(desc.prompt_time_min_limit, desc.prompt_time_max_limit);
  hint_move = TMatch3Move{};
  hint_group.clear();
}

// Cells are collected first and removed afterwards, because RemoveTileAt erases from the map this
// loop walks. Three touching tiles with the same mutex value all go together. Removal has to be
// forced, as these tiles count as special.
void TMatch3Board::DestroyPairs() {
  std::set<int> pairs;
  for (const auto& [cell, tile] : tiles) {
    const THidingObjectDesc* d = tile ? tile->GetDescription() : nullptr;
    if (!d || d->mutex == 0 || width < 1) continue;
    const int col = cell % width;
    const int row = cell / width;
    bool matched = false;
    // Neighbours are found by column and row, so the last cell of a row is not paired with the
    // first of the next; a negative index means off the board.
    for (const int n : {CellIndex(col + 1, row), CellIndex(col - 1, row), CellIndex(col, row + 1),
                        CellIndex(col, row - 1)}) {
      CMatch3WorldObject* other = n < 0 ? nullptr : GetTileAt(n);
      const THidingObjectDesc* od = other ? other->GetDescription() : nullptr;
      if (od && od->mutex == d->mutex) {
        pairs.insert(n);
        matched = true;
      }
    }
    if (matched) pairs.insert(cell);
  }
  for (int cell : pairs) RemoveTileAt(cell, true);
}

// Fires a trap that has hits left once an artefact lies on it. The removal is forced because
// unforced calls refuse artefacts.
void TMatch3Board::UpdateTrapCells() {
  if (game_type == M3_GAME_STRETCH && stretch_state >= 1 && stretch_state <= 3) return;
  for (int cell = 0; cell < CellCount(); ++cell) {
    if (raw_type[static_cast<size_t>(cell)] != CELL_TRAP || GetRemainingHits(cell) <= 0) continue;
    CMatch3WorldObject* tile = GetTileAt(cell);
    const THidingObjectDesc* d = tile ? tile->GetDescription() : nullptr;
    if (!d || !d->artefact) continue;
    ++hits_done[static_cast<size_t>(cell)];
    RemoveTileAt(cell, true);
  }
}

// A listed cell follows its eight neighbours: it gains one hit per call while it has fewer than
// the least hit of them. With a lowest neighbour count of 2 and 1 hit of its own, it moves up to 2
// and then waits.
void TMatch3Board::AdvanceTimedBlocks() {
  for (int cell : hard_blocked) {
    const int kind = GetCellKind(cell);
    if (kind != CELL_BLOCKED && kind != CELL_HARD_BLOCKED) continue;
    const int col = cell % width;
    const int row = cell / width;
    int least = 10000;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        if (dr != 0 || dc != 0) least = std::min(least, GetHitsDoneAt(col + dc, row + dr));
    const size_t k = static_cast<size_t>(cell);
    if (hits_done[k] >= least) continue;
    CMatch3WorldObject* tile = GetTileAt(cell);
    if (!tile || tile->attached) continue;
    const int state = tile->tile_state;
    // These looks mean the cell is already being opened, so it takes no further step.
    if (state == TILE_BLOCKED_FREE || state == TILE_BLOCKED_NO_IMAGE_FREE || state == TILE_ACCEPTED)
      continue;
    (void)SetTileState(cell, tile, GetHitState(kind), GetBlockLevel(cell, false));
    ++hits_done[k];
    // The kind is asked again because the added hit may have opened the cell; its tile then rests
    // with the default look.
    const int after = GetCellKind(cell);
    if (after != CELL_BLOCKED && after != CELL_HARD_BLOCKED) tile->rest_state = TILE_BASE_DEFAULT;
  }
}
