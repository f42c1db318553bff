// The picture tile swap (type code 55): a picture cut into a grid of tiles
// (columns and rows from the board's field width and height) in three looks
// (inactive_image, active_image, over_image at back_position), shuffled; a
// click picks a tile, a second click swaps the two, which glide at step
// (150 when 0). Solved when every tile is home. Saves the tile id in each
// cell. The base of the sliding puzzle.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/QuadSprite.h"
#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

// One grid cell's tile.
struct TPuzzleTile {
  std::array<std::unique_ptr<engQuadSprite>, 3> pictures;  // by look; null where none
  engVector position;                                      // top-left corner on the screen
  int cell = 0;                                            // the cell it stands in
  int id = 0;                                              // the cell where it belongs
  int look = 0;                                            // 0 home, 1 away, 2 hovered or picked
  engQuadSprite* picture = nullptr;                        // pictures[look]
  engVector target;                                        // where it glides during a swap
};

class CGamePuzzle : public CTemplateMiniGame {
 public:
  static constexpr int kIdle = 0, kSwapping = 7;
  static constexpr float kDefaultStep = 150.0f;
  static constexpr int64_t kLockoutMs = 300;
  // More cells than a saved list may name cannot be restored.
  static constexpr int kMaxCells = 4096;

  CGamePuzzle();
  // Gives the hint button back.
  ~CGamePuzzle() override;

  void Update(float dt) override;  // 4
  void Render() override;          // 8
  // The tile id in each cell ("Serialize" int array).
  std::string SaveState() override;  // 77
  // A permutation of the cells puts those tiles in them; an empty text or
  // list changes nothing (false for no text); anything else is refused.
  bool LoadState(const char* text) override;  // 78
  // The template load, then the tiles (cut and shuffled) unless already
  // made; false (logged) for a board the picture cannot be cut into.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // Whether the board can be cut; the reason otherwise.
  virtual bool BoardFits(std::string* reason) const;
  virtual bool IsTileDrawn(const TPuzzleTile& /*tile*/) const { return true; }
  // The click on a cell in the idle phase.
  virtual void OnCellPressed(int cell);
  // Scrambles the tiles; never leaves a board of two or more tiles solved.
  virtual void Shuffle();

  void BuildTiles();
  int CellAtPoint(const engVector& point) const;
  void SetTileLook(TPuzzleTile& tile, int look);
  void RefreshTileLook(int cell);
  bool AllTilesHome() const;
  void SwapTiles(int a, int b);
  bool IsCell(int cell) const { return cell >= 0 && cell < static_cast<int>(tiles.size()); }
  engVector GridOrigin() const;
  // The two picked tiles glide to each other's place.
  void StartSwap(int first, int second);

  std::vector<TPuzzleTile> tiles;  // by cell
  int columns = 0, rows = 0;
  unsigned cell_width = 0, cell_height = 0;
  int hover_cell = -1, first_cell = -1, second_cell = -1;
  int phase = kIdle;
  int64_t guard_start = 0;
  TSpriteStates cursor_holder;  // carries the description's cursor

 protected:
  // Swaps that leave the tiles scrambled, count times over n tiles.
  void RandomSwaps(int count);
};
