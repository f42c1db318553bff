/*
 * Turns a board description into per-cell lists, converts between cells and points, and answers
 * what a cell is, whether it may move and how many hits it still needs. Loading comes first:
 * LoadDescription checks the file, ParseBoardMatrices fills the lists, and only then are the
 * geometry, sprites and animations replaced. The lists share one index, column plus row times
 * width, on which the queries rely. A cell's effective kind comes from its raw kind and the hits
 * done so far, so it can change during play without a change to the raw kind.
 */
#include "match3/Match3Board.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TextConvert.h"
#include "games/BaseGame.h"
#include "games/FlyingObjects.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "world/WorldObjectRegistry.h"
#include "xml/DescriptionFile.h"

namespace {

constexpr int kGuiLayer = 2;

// The cast is needed because isspace is undefined for negative values, which a plain char may
// hold.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The number at position p of a matrix, 0 past its end.
int NumberAt(const std::string& matrix, size_t p) {
  // Reads to the end of the digits, so a number may be wider than its cell's one character: in "12
  // 3" position 0 gives 12 and position 3 gives 3. A blank at p is skipped and the number after it
  // is read.
  return p < matrix.size() ? std::atoi(matrix.c_str() + p) : 0;
}

// The id is an instance the board must release; ReleaseAnimations does that for the members and
// the bonus list. -1 means none was made.
int CreateAndPlay(const std::string& name) {
  const int id = g_AnimationLibrary.Create(name.c_str());
  if (id != -1) (void)g_AnimationLibrary.Play(id, true, false, false);
  return id;
}

engVector Rotated(engVector v, float angle) {
  v.Rotate(angle);
  return v;
}

}  // namespace

TMatch3Board::~TMatch3Board() { ReleaseAnimations(); }

void TMatch3Board::ReleaseAnimations() {
  for (int* id : {&hint_anim, &divider_anim, &gun_anim, &trap_anim})
    if (*id != -1) (void)g_AnimationLibrary.Release(*id, false);
  for (TCellBonusAnim& anim : bonus_anims)
    if (anim.id != -1) (void)g_AnimationLibrary.Release(anim.id, false);
  // LoadDescription appends one entry per cell, so the list has to be empty before the next load.
  bonus_anims.clear();
}

// ---- Queries

bool TMatch3Board::CellToPosition(int i, engVector& out, bool unchecked) const {
  if (!unchecked && (i < 0 || i >= CellCount())) return false;
  // Holds for the unchecked form too, since the column and row below divide by the width.
  if (width < 1) return false;
  const int col = i % width;
  const int row = i / width;
  // In a board 8 cells wide, cell 19 is column 3, row 2; with cells of 50 x 40, scale 1 and no
  // turn its corner is the origin plus (150, 80).
  out = origin + Rotated(engVector(static_cast<float>(col * cell_width) * scale,
                                   static_cast<float>(row * cell_height) * scale),
                         angle);
  return true;
}

bool TMatch3Board::CellCentre(int i, engVector& out) const {
  // The corner comes back already turned, so the half cell is turned and scaled by itself before
  // it is added.
  if (!CellToPosition(i, out)) return false;
  out = out + Rotated(engVector(static_cast<float>(cell_width) / 2.0f * scale,
                                static_cast<float>(cell_height) / 2.0f * scale),
                      angle);
  return true;
}

bool TMatch3Board::PointToCell(float x, float y, int& col, int& row, bool unchecked) {
  const engVector point(x, y);
  // Turning the point back about the origin lets the tests below treat the board as upright. The
  // result stays in last_unrotated even when the call then fails.
  last_unrotated = origin - Rotated(origin - point, -angle);
  const engVector& l = last_unrotated;
  if (cell_width < 1 || cell_height < 1) return false;
  if (!unchecked && (l.x < origin.x || l.x > origin.x + static_cast<float>(width * cell_width) ||
                     l.y < origin.y || l.y > origin.y + static_cast<float>(height * cell_height)))
    return false;
  float dx = l.x - origin.x;
  float dy = l.y - origin.y;
  // The cast below cuts toward zero, which would put points just left of the board into column 0.
  // With cells of 50, an offset of -10 becomes -60 and gives column -1.
  if (dx < 0.0f) dx -= static_cast<float>(cell_width);
  if (dy < 0.0f) dy -= static_cast<float>(cell_height);
  const float fc = dx / static_cast<float>(cell_width);
  const float fr = dy / static_cast<float>(cell_height);
  // Far points of the unchecked form stay within int.
  col = static_cast<int>(std::clamp(fc, -1.0e9f, 1.0e9f));
  row = static_cast<int>(std::clamp(fr, -1.0e9f, 1.0e9f));
  // The range test above lets the far edge itself through: with 8 columns of 50 an offset of 400
  // gives column 8, which is refused here. By then col and row have been written.
  if (!unchecked && (col < 0 || col >= width || row < 0 || row >= height)) return false;
  return true;
}

int TMatch3Board::PointToCellIndex(float x, float y) {
  int col = 0;
  int row = 0;
  if (!PointToCell(x, y, col, row)) return -1;
  return CellIndex(col, row);
}

// The four kinds that take hits count as plain once their hits are done. Fallen-down, trap and
// artefact cells count as plain from the start, so code that must know them reads raw_type.
int TMatch3Board::GetCellKind(int i) const {
  if (i < 0 || i >= CellCount()) return -1;
  const int raw = raw_type[static_cast<size_t>(i)];
  switch (raw) {
    case CELL_BLOCKED:
    case CELL_HARD_BLOCKED:
    case CELL_COUNTER:
    case CELL_WALL:
      return GetRemainingHits(i) > 0 ? raw : CELL_NORMAL;
    case CELL_FALLEN_DOWN:
    case CELL_TRAP:
    case CELL_ARTEFACT:
      return CELL_NORMAL;
    default:
      return raw;
  }
}

int TMatch3Board::GetCellKindAt(int col, int row) const {
  const int i = CellIndex(col, row);
  return i < 0 ? -1 : GetCellKind(i);
}

int TMatch3Board::GetRemainingHits(int i) const {
  if (i < 0 || i >= CellCount()) return 0;
  const size_t k = static_cast<size_t>(i);
  // Empty and divider cells have no hits to do, whatever the iterations matrix says for them.
  if (raw_type[k] <= 0 || raw_type[k] == CELL_DIVIDER) return 0;
  // A cell beyond the end of the list counts as not yet hit.
  const int done = k < hits_done.size() ? hits_done[k] : 0;
  // Both numbers can come from files; the wider type keeps an extreme pair from overflowing before
  // the clamp.
  const int64_t left = static_cast<int64_t>(hits_needed[k]) - done;
  return static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

int TMatch3Board::GetBlockLevel(int i, bool afterHit) const {
  if (i < 0 || i >= CellCount()) return 0;
  const int raw = raw_type[static_cast<size_t>(i)];
  // Relies on the enum order: blocked, hard-blocked, counter and wall are 2 to 5.
  if (raw < CELL_BLOCKED || raw > CELL_WALL) return 0;
  const int remaining = GetRemainingHits(i);
  // Levels count from 0: with 3 hits left the level is 2, and 1 after the next hit. With one hit
  // left the after-hit form gives -1, below the lowest resting level.
  return afterHit ? remaining - 2 : std::max(remaining - 1, 0);
}

bool TMatch3Board::HasHitsLeft(int i) const {
  const size_t k = static_cast<size_t>(i);
  // Past the last cell the kind is -1, which also differs from plain, so the size test has to come
  // before hits_needed is read.
  return i >= 0 && GetCellKind(i) != CELL_NORMAL && k < hits_needed.size() && hits_needed[k] > 0 &&
         GetRemainingHits(i) > 0;
}

int TMatch3Board::GetHitsDoneAt(int col, int row) const {
  const int i = CellIndex(col, row);
  const int kind = GetCellKind(i);
  // Cells outside and cells of other kinds answer 10000 instead of a count, so the result must not
  // be summed unchecked.
  if (i < 0 || (kind != CELL_NORMAL && kind != CELL_COUNTER)) return 10000;
  const size_t k = static_cast<size_t>(i);
  return k < hits_done.size() ? hits_done[k] : 0;
}

// Judged by the effective kind, so a block whose hits are done no longer holds its tile. A cell
// outside has kind -1 and answers true; the range is the caller's to check.
bool TMatch3Board::CanCellMove(int col, int row) const {
  const int kind = GetCellKindAt(col, row);
  return kind != CELL_BLOCKED && kind != CELL_WALL && kind != CELL_FALLEN_DOWN &&
         kind != CELL_ARTEFACT && kind != CELL_FIXED;
}

bool TMatch3Board::IsBlockKind(int i) const {
  const int kind = GetCellKind(i);
  return kind == CELL_BLOCKED || kind == CELL_HARD_BLOCKED || kind == CELL_WALL;
}

bool TMatch3Board::IsSpecialCellType(int i) const {
  if (i < 0 || i >= CellCount()) return false;
  // Reads the raw kind, so a block stays special after its last hit, when IsBlockKind already
  // answers false.
  const int raw = raw_type[static_cast<size_t>(i)];
  return raw == CELL_BLOCKED || raw == CELL_HARD_BLOCKED || raw == CELL_WALL ||
         raw == CELL_FALLEN_DOWN || raw == CELL_ARTEFACT;
}

// Both columns come before both rows in the arguments. A cell is not its own neighbour.
bool TMatch3Board::AreCellsAdjacent(int col1, int col2, int row1, int row2) const {
  if ((std::abs(row1 - row2) == 1 && col1 == col2) || (row1 == row2 && std::abs(col1 - col2) == 1))
    return true;
  if (divider_level <= 0.01f) return false;
  if (col1 == col2 && row1 != row2) {
    for (int r = std::min(row1, row2) + 1; r < std::max(row1, row2); ++r)
      if (GetCellKindAt(col1, r) != CELL_DIVIDER) return false;
    return true;
  }
  // Only the cells strictly between count: columns 2 and 5 of one row are neighbours when 3 and 4
  // are both dividers.
  if (row1 == row2 && col1 != col2) {
    for (int c = std::min(col1, col2) + 1; c < std::max(col1, col2); ++c)
      if (GetCellKindAt(c, row1) != CELL_DIVIDER) return false;
    return true;
  }
  return false;
}

bool TMatch3Board::IsCellBonusShown(int i) const {
  if (i < 0 || i >= static_cast<int>(bonus_anims.size())) return false;
  return bonus_anims[static_cast<size_t>(i)].shown;
}

bool TMatch3Board::CollectCellBonus(int i) {
  if (!IsCellBonusShown(i) || i >= static_cast<int>(bonus_state.size())) return false;
  const size_t k = static_cast<size_t>(i);
  // Hidden and marked before paying, so a second call for the cell fails the test above and pays
  // nothing.
  bonus_anims[k].shown = false;
  bonus_state[k] = 1;
  const auto entry = std::find_if(desc.bonuses_desc_array.begin(), desc.bonuses_desc_array.end(),
                                  [&](const TBonusDesc& b) { return b.index == bonus_index[k]; });
  // A bonus without an entry in the description still counts as taken.
  if (entry == desc.bonuses_desc_array.end()) return true;
  // Type 0 pays the points written in param1, type 1 sends the named object off from the cell's
  // corner, and other types pay nothing.
  if (entry->type == 0) {
    AddScore(std::atoi(entry->param1.c_str()));
  } else if (entry->type == 1) {
    engVector corner;
    (void)CellToPosition(i, corner);
    SendObjectToInventory(entry->object_name, game, &corner, 0, true, nullptr, false, true);
  }
  return true;
}

CMatch3WorldObject* TMatch3Board::GetTileAt(int i) const {
  const auto it = tiles.find(i);
  return it == tiles.end() ? nullptr : it->second;
}

// The map is keyed by cell, so finding a tile means walking it. On false col and row keep their
// old values.
bool TMatch3Board::GetTileCell(const CMatch3WorldObject* tile, int& col, int& row) const {
  for (const auto& [cell, held] : tiles) {
    if (held != tile) continue;
    if (cell < 0 || cell >= CellCount() || width < 1) return false;
    col = cell % width;
    row = cell / width;
    return true;
  }
  return false;
}

void TMatch3Board::CollectTileCell(int col, int row,
                                   std::map<CMatch3WorldObject*, int>& out) const {
  const int i = CellIndex(col, row);
  if (i < 0) return;
  CMatch3WorldObject* tile = GetTileAt(i);
  if (tile && bonus_tiles.contains(tile)) out[tile] = i;
}

// A colour is a position in the description's random_objects list, and ColourDescription goes the
// other way. Of equal names the first counts.
int TMatch3Board::FindColourIndex(const std::string& name) const {
  const auto it = std::find(desc.random_objects.begin(), desc.random_objects.end(), name);
  return it == desc.random_objects.end() ? -1 : static_cast<int>(it - desc.random_objects.begin());
}

int TMatch3Board::GetHitState(int kind) {
  switch (kind) {
    case CELL_NORMAL:
      return TILE_ACCEPTED;
    case CELL_BLOCKED:
    case CELL_WALL:
      return TILE_BLOCKED_FREE;
    case CELL_HARD_BLOCKED:
      return TILE_BLOCKED_NO_IMAGE_FREE;
    default:
      return TILE_BASE_DEFAULT;
  }
}

bool TMatch3Board::IsMouseOverGui() const {
  float x = 0.0f;
  float y = 0.0f;
  g_Engine->Input_GetMousePos(&x, &y);
  return g_GuiManager.HitTestLayerControls(x, y, kGuiLayer, -1, nullptr);
}

THidingObjectDesc* TMatch3Board::ColourDescription(int colour) const {
  if (colour < 0 || colour >= static_cast<int>(desc.random_objects.size())) return nullptr;
  return g_WorldObjectRegistry.FindDescription(
      desc.random_objects[static_cast<size_t>(colour)].c_str());
}

// ---- Description

bool TMatch3Board::ParseBoardMatrices(const std::string& words, const std::string& iterations,
                                      const std::string& bonus, const std::string& alpha,
                                      const std::string& special, const std::string& fillText) {
  // The text position of each cell in "words", where the other matrices are read as well: "1 2 3"
  // gives 0, 2 and 4.
  std::vector<size_t> cells;
  for (size_t p = 0; p < words.size(); ++p)
    if (!IsBlank(words[p])) cells.push_back(p);
  const size_t last = cells.empty() ? 0 : cells.back();
  // Each matrix in use must reach the last cell's position. An empty one is accepted and reads as
  // 0 everywhere.
  for (const std::string* matrix : {&iterations, &bonus, &alpha, &special})
    if (!matrix->empty() && !cells.empty() && matrix->size() <= last) return false;

  std::vector<int> raw, needed, bonuses, alphas, uppers, fills;
  bool fillShort = fillText.empty();
  // A character that is no digit gives kind 0, and one digit cannot express CELL_FIXED, which is
  // 10.
  for (size_t p : cells) {
    // A kind is one character; the other matrices read the number there.
    raw.push_back(std::isdigit(static_cast<unsigned char>(words[p])) ? words[p] - '0' : 0);
    needed.push_back(NumberAt(iterations, p));
    alphas.push_back(NumberAt(alpha, p));
    uppers.push_back(NumberAt(special, p));
    bonuses.push_back(NumberAt(bonus, p));
    if (p < fillText.size())
      fills.push_back(NumberAt(fillText, p));
    else
      fillShort = true;
  }
  // A fill matrix that misses even one cell is dropped whole, because the list must have one entry
  // per cell or none.
  if (fillShort) fills.clear();
  raw_type = std::move(raw);
  hits_needed = std::move(needed);
  bonus_index = std::move(bonuses);
  alpha_flag = std::move(alphas);
  upper_index = std::move(uppers);
  fill = std::move(fills);
  // In a restore these two lists carry the saved progress and must survive the parse; a fresh
  // board starts them at 0.
  if (!restored) {
    hits_done.assign(raw_type.size(), 0);
    bonus_state.assign(raw_type.size(), 0);
  }
  return true;
}

bool TMatch3Board::LoadGame(const char* path) {
  // Cleared before the load, because ParseBoardMatrices zeroes the hits and bonus states only when
  // the flag is off.
  restored = false;
  restoring = false;
  return LoadDescription(path);
}

bool TMatch3Board::LoadDescription(const char* file) {
  if (!file) return false;
  // The file is read and checked in this local, so a refusal leaves the board in play as it was.
  TWordsDesc read;
  if (!ReadDescriptionFile(file, kWordsDescRoot, &read)) {
    g_Engine->System_Log("Match-3 board '%s' not read", file);
    return false;
  }
  const auto refuse = [file](const char* why) {
    g_Engine->System_Log("Match-3 board '%s' refused: %s", file, why);
    return false;
  };
  if (read.width < 1 || read.height < 1) return refuse("width or height below 1");
  if (read.width_segment < 1 || read.height_segment < 1) return refuse("cell size below 1");
  // Multiplied in 64 bits, since a size such as 65536 x 65536 does not fit an int and could slip
  // past the limit.
  if (static_cast<int64_t>(read.width) * read.height > kMaxMatch3Cells)
    return refuse("too many cells");
  const int64_t cells =
      std::count_if(read.words.begin(), read.words.end(), [](char c) { return !IsBlank(c); });
  // An exact count makes the list length equal width times height, so an index that CellIndex
  // finds inside the board is also inside the lists.
  if (cells != static_cast<int64_t>(read.width) * read.height)
    return refuse("\"words\" does not hold width x height cells");
  std::string words;
  std::string iterations;
  (void)Utf8ToAnsi(read.words, words);
  (void)Utf8ToAnsi(read.iterations_matrix, iterations);
  // ParseBoardMatrices changes nothing when it refuses.
  if (!ParseBoardMatrices(words, iterations, read.bonus_matrix, read.alpha_matrix,
                          read.spec_obj_matrix, read.matrix_fill))
    return refuse("a matrix is shorter than \"words\"");

  // Placed after the last refusal, so a bad file does not stop the running animations, and before
  // the ids below are overwritten, which would lose the old instances.
  ReleaseAnimations();
  desc = std::move(read);
  desc_file = file;
  width = desc.width;
  height = desc.height;
  cell_width = desc.width_segment;
  cell_height = desc.height_segment;
  origin = desc.Puzzle.field_data.position;
  scale = 1.0f;
  angle = 0.0f;
  orientation = 0;

  hint_anim = CreateAndPlay(desc.hint_anim);
  // Emptied first, since the loop only adds and would keep the types of an earlier board.
  fixed_counter_types.clear();
  for (const TSpecialCounter& counter : desc.special_counters_pos)
    if (!counter.random) fixed_counter_types.insert(counter.type_name);

  back_counter = g_WorldObjectRegistry.GetLocationSprite(desc.back_counter_spt);
  const std::string* checks[5] = {&desc.back_counter_check_spt1, &desc.back_counter_check_spt2,
                                  &desc.back_counter_check_spt3, &desc.back_counter_check_spt4,
                                  &desc.back_counter_check_spt5};
  for (int k = 0; k < 5; ++k)
    back_counter_check[k] = g_WorldObjectRegistry.GetLocationSprite(*checks[k]);
  border = g_WorldObjectRegistry.GetLocationSprite(desc.border_spt);
  prompt_wink = CWinkingEffect();
  prompt_wink.sprite = g_WorldObjectRegistry.GetLocationSprite("spt_prompt_cell");
  prompt_wink.firstTarget = 0.0f;
  prompt_wink.secondTarget = 255.0f;
  prompt_wink.alpha = 255.0f;
  prompt_wink.speed = 300.0f;

  divider_anim = CreateAndPlay(desc.divide_anim_arroy);
  gun_anim = CreateAndPlay(desc.gun_anim);
  trap_anim = CreateAndPlay(desc.trap_anim);
  divider_timer = g_Engine->Random_FloatInRange(desc.divide_min_lim, desc.divide_max_lim);
  prompt_timer =
      g_Engine->Random_FloatInRange(desc.prompt_time_min_limit, desc.prompt_time_max_limit);

  // Cells without a bonus get an entry too, with id -1, so that bonus_anims can be read by cell
  // index. Each animation is already playing, but the bonus cannot be collected until its shown
  // flag is set.
  for (size_t k = 0; k < bonus_index.size(); ++k) {
    TCellBonusAnim anim;
    if (bonus_index[k] != 0) {
      const auto entry =
          std::find_if(desc.bonuses_desc_array.begin(), desc.bonuses_desc_array.end(),
                       [&](const TBonusDesc& b) { return b.index == bonus_index[k]; });
      if (entry != desc.bonuses_desc_array.end()) anim.id = CreateAndPlay(entry->animation);
    }
    bonus_anims.push_back(anim);
  }
  spawn_timer = desc.time_spawn_period;
  return true;
}
