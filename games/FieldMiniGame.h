// The base of the board mini-games played in the mini-game window: an outer
// object-action view (the top view) whose objects are clicked through, then
// the inside view, a grid of square cells holding pieces that swap and fly,
// with the board saved as a "Serialize" text. No type code of its own.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Vector.h"
#include "games/ObjectActionGame.h"
#include "xml/PuzzleDesc.h"

class engQuadSprite;

// A cell of the board (column, row).
using TFieldCellKey = std::pair<int, int>;
// A start arrangement or a saved board: the piece standing on each cell.
using TFieldLayout = std::map<TFieldCellKey, int>;

// One cell's piece and its sprites by layer key (owned by the cell's game).
struct TFieldCell {
  int piece = 0;
  std::map<int, engQuadSprite*> sprites;
};

// A piece flying after a swap from the cell it left to the cell it entered.
struct TMovingElement {
  engQuadSprite* sprite = nullptr;  // not owned: the target cell's first sprite
  int piece = 0;                    // the piece the target cell held before the swap
  engVector start, current, target;
  int emitter = -1;
};

// The grid of a board: cell size (int)sqrt(width * height / segments),
// columns width / side, rows height / side.
struct TFieldGeometry {
  int side = 0;
  int columns = 0;
  int rows = 0;
};
// The grid, or false with the reason when the board cannot hold its pieces:
// segments below 1, a side of 0, or columns x rows other than segments.
[[nodiscard]] bool FieldGeometryOf(const TMiniGameField& field, TFieldGeometry* out,
                                   std::string* reason = nullptr);
// Whether the layout puts each piece 0 ... segments - 1 exactly once on the
// board's cells and nothing off them.
[[nodiscard]] bool IsCompleteLayout(const TFieldLayout& layout, const TMiniGameField& field);
// The drag directions the letter-grid search accepts: within 0.05 of a
// multiple of pi / 4, except near -pi.
bool IsEightWayAngle(float radians);

class CFieldMiniGame : public CObjectActionGame {
 public:
  CFieldMiniGame();
  ~CFieldMiniGame() override;

  // The object-action Init, then the field parameters, the skip button and
  // the place description.
  bool Init() override;  // 1
  // Runs this class's own Init (never a subclass's) and answers true.
  bool InitFinished() override;                     // 3
  void Update(float dt) override;                   // 4
  void UpdateMiniWindow(float dt) override;         // 7
  void Render() override;                           // 8
  void RenderInMiniWindow() override;               // 9
  bool IsGoalReached() override { return solved; }  // 14
  bool IsActionGoalReached() override;              // 15
  // The top view in progress state 0, the inside view in 1, nothing else.
  [[nodiscard]] bool LoadGame(TGame* desc) override;            // 18
  [[nodiscard]] bool LoadInsideView(TGame* desc) override;      // 19
  bool IsGoalReachedForMode() override;                         // 26
  [[nodiscard]] bool LoadTopView(TGame* desc) override;         // 27
  bool SaveOuterStateToRecord(TGameProgress& record) override;  // 35
  [[nodiscard]] bool RestoreOuterFromRecord(const TGameProgress* record,
                                            bool replay) override;                 // 38
  void SetCompleted(bool completed) override { solved = completed; }               // 44
  void SetMiniWindowClosed(bool closed) override { mini_window_closed = closed; }  // 50
  bool IsMiniGame() const override { return true; }                                // 51
  bool IsMiniWindowOpen() override { return !mini_window_closed; }                 // 55
  void CloseMiniWindow() override { mini_window_closed = true; }                   // 57

  virtual void ResetBoard() {}  // 75
  // The two pieces change cells and fly there; how many of the two now
  // stand on their home cells (0 when either piece is not on the board).
  virtual int SwapElements(int key, int key2, const TMiniGameField& field);  // 76
  // The board as a "Serialize" text; empty for none.
  virtual std::string SaveState();  // 77
  // Fills loaded_cells from a "Serialize" text; false (loaded_cells kept)
  // for no text, a text that does not parse, another root or bad items.
  virtual bool LoadState(const char* text);          // 78
  virtual void ReleaseElementEmitters();             // 79
  virtual bool AllowsElementSwap() { return true; }  // 80
  virtual std::string GetExtraText() { return {}; }  // 81
  virtual void ResetSelection() {}                   // 82

  // The cell under a point, (-1, -1) outside the grid or for a board that
  // cannot hold its pieces.
  static TFieldCellKey CellAt(float x, float y, const TMiniGameField& field);
  // A start arrangement: shuffled (slot 80) with no piece at home, else the
  // identity. Empty for a board that cannot hold its pieces; a board of one
  // piece has it at home.
  TFieldLayout BuildShuffledField(const TMiniGameField& field);
  // Fills field_cells from the layout, cutting each piece's square of the
  // picture at its home cell under the layer key; nothing without a picture.
  void BuildPieceSprites(const TMiniGameField& field, const TFieldLayout& layout, int layer,
                         engQuadSprite* picture);
  // Deletes every piece sprite and empties field_cells.
  void ClearField();
  void RenderMovingElements();
  // The record's pre-activated, pre-iterated and pre-accepted objects into
  // the profile.
  void RecordPreActivationLists();
  // Whether the piece is one of the flying elements.
  bool IsMoving(int piece) const;

  bool solved = false;
  float effect_coeff = 500.0f;
  float move_progress = 0.0f;
  std::map<TFieldCellKey, TFieldCell> field_cells;
  TFieldLayout loaded_cells;
  bool mini_window_closed = true;
  bool elements_arrived = false;
  int swapped = 0;
  std::string particle;
  std::vector<TMovingElement> moving_elements;
  float effect_dx = 0.0f, effect_dy = 0.0f;

 private:
  // The view of the record with path replaced by view (empty: false).
  bool LoadView(TGame* desc, const std::string& view);
  void ShowPlaceDesc();
  void UpdateMovingElements(float dt);
};
