/*
 * Cuts a picture into a grid of tiles and lets the player exchange two at a time; a derived puzzle
 * can replace the board check, press handling, shuffle and drawing test. The tiles list is indexed
 * by cell: an entry's cell and resting position stay put, while id, pictures and look travel
 * between entries. LoadDescription checks, builds and shuffles, and LoadState may then rearrange
 * the result. Update goes from hover and press through StartSwap to the animation, and exchanges
 * the contents when both tiles have arrived.
 */
#include "minigames/GamePuzzle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kHomeLook = 0, kAwayLook = 1, kPickedLook = 2;
// The step is a speed per update at 60 updates a second.
constexpr float kStepRate = 60.0f;

}  // namespace

CGamePuzzle::CGamePuzzle() { game_type = GAME_PUZZLE; }

CGamePuzzle::~CGamePuzzle() { LockHintButton(false); }

bool CGamePuzzle::BoardFits(std::string* reason) const {
  const TMiniGameField& field = desc.Puzzle.field_data;
  if (field.width <= 0 || field.height <= 0) {
    *reason = "the grid needs a width and a height";
    return false;
  }
  // Dividing avoids the overflow that width * height could cause. With a limit of 100 and a height
  // of 3, 100 / 3 is 33, so a width of 34 (102 cells) is refused.
  if (field.width > kMaxCells / field.height) {
    *reason = "more cells than a saved board holds";
    return false;
  }
  if (const engQuadSprite* picture =
          g_WorldObjectRegistry.GetLocationSprite(desc.Puzzle.inactive_image)) {
    // Sizes are cut to whole pixels as in BuildTiles, where a smaller picture would give cells of
    // size 0. A picture that is not found passes here, and BuildTiles then makes no tiles.
    if (static_cast<int>(picture->width) < field.width ||
        static_cast<int>(picture->height) < field.height) {
      *reason = "the picture is smaller than one pixel per cell";
      return false;
    }
  }
  return true;
}

bool CGamePuzzle::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  guard_start = NowMs();
  // Tiles are not sprite elements, so this holder carries the cursor for SetElementCursor.
  cursor_holder.cursor = desc.cursor;
  std::string reason;
  if (!BoardFits(&reason)) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Tile puzzle %s refused: %s", path ? path : "", reason.c_str());
    tiles.clear();
    return false;
  }
  // Only a board without tiles is built and shuffled; a repeated load keeps the arrangement in
  // play.
  if (tiles.empty()) {
    BuildTiles();
    Shuffle();
  }
  return loaded;
}

engVector CGamePuzzle::GridOrigin() const {
  return desc.Puzzle.field_data.position + desc.Puzzle.back_position;
}

void CGamePuzzle::BuildTiles() {
  tiles.clear();
  hover_cell = first_cell = second_cell = -1;
  phase = kIdle;
  const TPuzzleDesc& look = desc.Puzzle;
  const engQuadSprite* pictures[3] = {g_WorldObjectRegistry.GetLocationSprite(look.inactive_image),
                                      g_WorldObjectRegistry.GetLocationSprite(look.active_image),
                                      g_WorldObjectRegistry.GetLocationSprite(look.over_image)};
  // The inactive picture sets the cell size and is required; the other two looks may be missing.
  if (!pictures[0]) return;
  columns = look.field_data.width;
  rows = look.field_data.height;
  if (columns <= 0 || rows <= 0) return;
  // Whole pixels only: a picture 500 wide in 3 columns gives cells of 166, and the last 2 pixels
  // are not shown.
  cell_width =
      static_cast<unsigned>(std::trunc(pictures[0]->width)) / static_cast<unsigned>(columns);
  cell_height =
      static_cast<unsigned>(std::trunc(pictures[0]->height)) / static_cast<unsigned>(rows);
  const engVector origin = GridOrigin();
  const float w = static_cast<float>(cell_width), h = static_cast<float>(cell_height);
  tiles.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int cell = r * columns + c;
      TPuzzleTile& tile = tiles[static_cast<size_t>(cell)];
      // The board starts solved, with each id equal to its cell; the pictures cut below belong to
      // that id from then on.
      tile.cell = tile.id = cell;
      tile.position = origin + engVector(static_cast<float>(c) * w, static_cast<float>(r) * h);
      for (size_t k = 0; k < 3; ++k) {
        const engQuadSprite* picture = pictures[k];
        if (!picture) continue;
        // The cell's rectangle inside the picture's own rectangle.
        tile.pictures[k] = std::make_unique<engQuadSprite>(
            picture->quad.tex, picture->texX + static_cast<float>(c) * w,
            picture->texY + static_cast<float>(r) * h, w, h);
      }
      tile.look = kHomeLook;
      tile.picture = tile.pictures[0].get();
    }
}

// With cells of 100 x 80 in 4 columns, a point 250 right of and 90 below the origin is column 2,
// row 1, so cell 2 + 4 * 1 = 6.
int CGamePuzzle::CellAtPoint(const engVector& point) const {
  const engVector at = point - GridOrigin();
  // Negative offsets are refused before truncation, which would turn -0.5 into column 0.
  if (at.x < 0.0f || at.y < 0.0f || cell_width == 0 || cell_height == 0) return -1;
  const float column = std::trunc(at.x / static_cast<float>(cell_width));
  const float row = std::trunc(at.y / static_cast<float>(cell_height));
  // The comparison is made in floats, before the casts, because converting a float too large for
  // an int is undefined. Written with a negation, it also refuses NaN.
  if (!(column < static_cast<float>(columns)) || !(row < static_cast<float>(rows))) return -1;
  return static_cast<int>(column) + columns * static_cast<int>(row);
}

// A look whose picture is missing is ignored and the tile keeps its present one, so picture never
// becomes null here.
void CGamePuzzle::SetTileLook(TPuzzleTile& tile, int look) {
  if (look < 0 || look > 2 || !tile.pictures[static_cast<size_t>(look)]) return;
  tile.look = look;
  tile.picture = tile.pictures[static_cast<size_t>(look)].get();
}

void CGamePuzzle::RefreshTileLook(int cell) {
  if (!IsCell(cell)) return;
  TPuzzleTile& tile = tiles[static_cast<size_t>(cell)];
  SetTileLook(tile, tile.cell == tile.id ? kHomeLook : kAwayLook);
}

bool CGamePuzzle::AllTilesHome() const {
  return std::all_of(tiles.begin(), tiles.end(),
                     [](const TPuzzleTile& t) { return t.cell == t.id; });
}

// Exchanges what the cells hold; cell and position are left out because they belong to the place.
// The plain picture pointers stay valid, since swapping the owning pointers does not move the
// sprites.
void CGamePuzzle::SwapTiles(int a, int b) {
  if (a == b || !IsCell(a) || !IsCell(b)) return;
  TPuzzleTile& x = tiles[static_cast<size_t>(a)];
  TPuzzleTile& y = tiles[static_cast<size_t>(b)];
  std::swap(x.pictures, y.pictures);
  std::swap(x.id, y.id);
  std::swap(x.look, y.look);
  std::swap(x.picture, y.picture);
  std::swap(x.target, y.target);
  RefreshTileLook(a);
  RefreshTileLook(b);
}

// A draw of the same cell twice uses up a turn without a swap. The caller makes sure there are at
// least two tiles.
void CGamePuzzle::RandomSwaps(int count) {
  const int n = static_cast<int>(tiles.size());
  for (int i = 0; i < count && g_Engine; ++i) {
    const int a = g_Engine->Random_IntInRange(0, n - 1);
    const int b = g_Engine->Random_IntInRange(0, n - 1);
    if (a != b) SwapTiles(a, b);
  }
}

void CGamePuzzle::Shuffle() {
  const int n = static_cast<int>(tiles.size());
  if (n < 2) return;
  RandomSwaps((n - 1) * 5);
  // A board that came out whole is no puzzle.
  if (AllTilesHome()) SwapTiles(0, 1);
}

// Needs two valid cells. Each tile's target is the other's position, and nothing but the look
// changes places until Update sees both arrive.
void CGamePuzzle::StartSwap(int first, int second) {
  first_cell = first;
  second_cell = second;
  TPuzzleTile& a = tiles[static_cast<size_t>(first)];
  TPuzzleTile& b = tiles[static_cast<size_t>(second)];
  SetTileLook(b, kPickedLook);
  b.target = a.position;
  a.target = b.position;
  phase = kSwapping;
}

void CGamePuzzle::OnCellPressed(int cell) {
  if (first_cell == -1) {
    SetTileLook(tiles[static_cast<size_t>(cell)], kPickedLook);
    first_cell = cell;
  } else if (second_cell == -1) {
    // Pressing the picked tile again starts a swap of the cell with itself, which Update takes as
    // dropping the choice.
    StartSwap(first_cell, cell);
  }
}

void CGamePuzzle::Update(float /*dt*/) {
  LockHintButton(true);
  if (NowMs() - guard_start < kLockoutMs) return;
  const bool pressed = g_Engine && g_Engine->Input_KeyWentDown(kLeftButton);
  // Undoes the highlight of the previous frame, but leaves the picked cells in their picked look.
  if (IsCell(hover_cell) && hover_cell != first_cell && hover_cell != second_cell)
    RefreshTileLook(hover_cell);

  // While two tiles move, the pointer and presses are ignored.
  if (phase == kSwapping) {
    if (!IsCell(first_cell) || !IsCell(second_cell)) return;
    if (first_cell == second_cell) {
      RefreshTileLook(first_cell);
      first_cell = second_cell = -1;
      phase = kIdle;
      return;
    }
    const float step = desc.step == 0.0f ? kDefaultStep : desc.step;
    TPuzzleTile& a = tiles[static_cast<size_t>(first_cell)];
    TPuzzleTile& b = tiles[static_cast<size_t>(second_cell)];
    const bool aMoved = MovePointTowards(&a.position, &a.target, step / kStepRate);
    // Both tiles are moved before either result is tested, so they travel together and neither
    // waits for the other.
    const bool bMoved = MovePointTowards(&b.position, &b.target, step / kStepRate);
    if (aMoved || bMoved) return;
    // Positions belong to the cells: the tiles' contents change places.
    a.position = a.target;
    b.position = b.target;
    // Each entry has reached the other's place, so this swap puts both positions back to their own
    // cells before the contents change over.
    std::swap(a.position, b.position);
    SwapTiles(first_cell, second_cell);
    RefreshTileLook(first_cell);
    RefreshTileLook(second_cell);
    first_cell = second_cell = -1;
    phase = kIdle;
    solved = AllTilesHome();
    return;
  }

  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  const int cell = CellAtPoint(pointer);
  if (IsCell(cell)) {
    SetTileLook(tiles[static_cast<size_t>(cell)], kPickedLook);
    SetElementCursor(&cursor_holder);
  }
  // Remembered so that the next Update can take the highlight off again.
  hover_cell = IsCell(cell) ? cell : -1;
  if (pressed && IsCell(cell)) OnCellPressed(cell);
}

void CGamePuzzle::Render() {
  // The window's openness becomes the alpha byte over white: 128 gives 0x80FFFFFF.
  const uint32_t colour =
      (static_cast<uint32_t>(std::clamp(g_WindowOpenness, 0, 255)) << 24) | 0x00FFFFFFu;
  auto draw = [&](TPuzzleTile& tile) {
    if (!tile.picture || !IsTileDrawn(tile)) return;
    tile.picture->SetColor(colour);
    tile.picture->RenderTransformed(tile.position.x, tile.position.y, 0.0f, 1.0f);
  };
  for (TPuzzleTile& tile : tiles) draw(tile);
  // The moving pair on top.
  if (IsCell(first_cell)) draw(tiles[static_cast<size_t>(first_cell)]);
  if (IsCell(second_cell)) draw(tiles[static_cast<size_t>(second_cell)]);
}

// Writes the ids in cell order: 1, 0, 2, 3 means that tile 1 lies in cell 0. During a swap the old
// order is saved, as contents change only on arrival.
std::string CGamePuzzle::SaveState() {
  TSerializeIntArray state;
  for (const TPuzzleTile& tile : tiles) state.int_array.push_back(tile.id);
  return WriteStateText(state);
}

bool CGamePuzzle::LoadState(const char* text) {
  // A window without a progress record keeps the shuffle of its build.
  if (!text || !*text) return false;
  TSerializeIntArray state;
  if (!ReadMiniGameState(text, &state)) return false;
  const std::vector<int>& ids = state.int_array;
  // An empty list is accepted and leaves the board as it stands.
  if (ids.empty()) return true;
  if (ids.size() != tiles.size()) return false;
  // Each tile once: a tile named twice would share its pictures.
  std::vector<bool> seen(tiles.size(), false);
  // Equal length, valid ids and no repeats together make the list a full rearrangement. All of it
  // is checked before the tiles are moved out, so a refusal leaves the board whole.
  for (int id : ids) {
    if (!IsCell(id) || seen[static_cast<size_t>(id)]) return false;
    seen[static_cast<size_t>(id)] = true;
  }
  std::vector<TPuzzleTile> home = std::move(tiles);
  tiles.clear();
  tiles.resize(home.size());
  // The pictures of a tile were cut for its id, which is its cell at home.
  std::vector<TPuzzleTile*> byId(home.size(), nullptr);
  // Looks tiles up by id, since the board has normally been shuffled and an entry's index no
  // longer tells which pictures it holds.
  for (TPuzzleTile& tile : home) byId[static_cast<size_t>(tile.id)] = &tile;
  for (size_t i = 0; i < ids.size(); ++i) {
    TPuzzleTile& tile = tiles[i];
    tile.pictures = std::move(byId[static_cast<size_t>(ids[i])]->pictures);
    // The position comes from the entry of the same cell, the pictures from wherever the tile lay
    // before.
    tile.position = home[i].position;
    tile.cell = static_cast<int>(i);
    tile.id = ids[i];
    // Set before the refresh, which changes nothing when the wanted look has no picture and would
    // leave the pointer null.
    tile.picture = tile.pictures[0].get();
    RefreshTileLook(static_cast<int>(i));
  }
  hover_cell = first_cell = second_cell = -1;
  phase = kIdle;
  solved = AllTilesHome();
  return true;
}
