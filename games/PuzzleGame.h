// The picture puzzle (type code 5) shown in the mini-game window: a picture
// cut into square pieces dealt over the grid; a click on a misplaced piece
// selects it, a click on a second swaps the two, swaps that bring pieces home
// score with a combo, and solving adds a time bonus. The base of the sliding
// puzzle, the match-3 boards and the word-search game.
#pragma once

#include <string>

#include "games/FieldMiniGame.h"
#include "xml/PuzzleDesc.h"

class CBaseGui;

class CPuzzleGame : public CFieldMiniGame {
 public:
  CPuzzleGame();
  // Puts the HUD's "ButtonHint" back to its normal look.
  ~CPuzzleGame() override;

  // The field Init, then the eight integer parameters and the place text.
  bool Init() override;            // 1
  void Update(float dt) override;  // 4
  void Render() override;          // 8
  // Every piece on its home cell (true for an empty board).
  bool IsGoalReached() override;                  // 14
  bool IsCompleted() override { return solved; }  // 16
  // The field's view, then the record's description, a fresh board and the
  // field shape; the description's result.
  [[nodiscard]] bool LoadGame(TGame* desc) override;  // 18
  // The board's back_image at the origin + back_position.
  bool GetOverlaySprite(engQuadSprite** sprite, float* x, float* y) override;  // 25
  // The board text into scene_state_alone only; always false.
  [[nodiscard]] bool SaveStateToRecord(TGameProgress& record) override;  // 34
  [[nodiscard]] bool SaveAltStateToRecord(TGameProgress& /*record*/) override {
    return false;
  }  // 36
  // The record's board when it is a whole arrangement of this board's pieces.
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;  // 37
  // "(home/segments)", flying pieces not counted.
  std::string GetCounterText() const override;  // 47
  // A fresh shuffled board with the three piece looks.
  void ResetBoard() override;  // 75

  // Reads a "Puzzle" description (disk, then the file-system module) into
  // board; false, board kept, for a missing file, another root or a board
  // that cannot hold its pieces (logged with the file and the reason).
  virtual bool LoadDescription(const char* path);                          // 83
  virtual bool CellsDiffer(int cell, int piece) { return cell != piece; }  // 84
  virtual bool DiffersFromTarget(int piece) {
    return selected_piece != -1 && selected_piece != piece;
  }                                               // 85
  virtual bool AllowsCellMove() { return true; }  // 86
  virtual void BuildFieldShape() {}               // 87

  // Pieces on their home cells, flying ones not counted.
  int PiecesAtHome() const;
  // The bonus of the whole seconds played, into the level score.
  void AwardTimeBonus();

  CBaseGui* place_desc = nullptr;
  TPuzzleDesc board;
  int hovered_piece = -1;
  bool held_last_frame = false;
  int selected_piece = -1;
  int double_swap_bonus = 0;
  int best_time = 0;
  int second_best_time = 0;
  int best_bonus = 0;
  int second_best_bonus = 0;
  int no_bonus = 0;
  // The combo of the swaps; these hide the hidden-object game's members of
  // the same names, which count finds.
  int time_per_click = 0;
  float combo_timer = 0.0f;
  int click_score = 0;
  int combo_multiplier = 1;
  engQuadSprite* over_back_sprite = nullptr;

 protected:
  // The three piece looks of the layout into field_cells.
  void BuildPieceLooks(const TFieldLayout& layout);
};

// Makes the object-action game the game of type code 18, the picture puzzle
// that of code 5, the word search 11 and the strange puzzle 19.
void RegisterWindowGames();
