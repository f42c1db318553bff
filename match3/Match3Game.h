// The match-3 board game (type code 14; the mini-window board, type 51,
// is the same class with the mini policy): a puzzle-family game holding the
// board model.
#pragma once

#include <string>

#include "games/PuzzleGame.h"
#include "match3/Match3Board.h"

class CMatch3 : public CPuzzleGame {
 public:
  explicit CMatch3(const TMatch3Policy& policy = TMatch3Policy::Main());

  bool IsMatch3Game() const override { return true; }
  // A fresh start: the restored flag cleared, the record's description read.
  [[nodiscard]] bool LoadGame(TGame* desc) override;
  // The state text over the description of the game record's own path.
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;
  bool LoadDescription(const char* path) override { return board.LoadDescription(path); }
  std::string SaveState() override { return board.SaveState(); }
  bool LoadState(const char* text) override { return board.LoadState(text); }
  // No move animation runs while the action state is 0.
  bool IsRunning() override { return board.action_state == 0; }
  bool IsGoalReached() override { return board.goal_reached; }
  void RotateField(bool direction) override { board.RotateField(direction); }

  TMatch3Board board;
};
