// The game of a type code whose class is not in the program: it keeps its
// code, shows its scene file's objects over the background it fades in, and
// lets a click carry an object with
// the click action to its next state (a find for the hint steps); otherwise it answers the game
// interface neutrally (goal not reached, not completed, no special state; saving succeeds,
// restoring fails, so the level start loads it from its record).
#pragma once

#include "games/BaseGame.h"

class CPlaceholderGame : public CBaseGame {
 public:
  explicit CPlaceholderGame(int gameType) : m_GameType(gameType) {}

  int GetGameType() const { return m_GameType; }

  bool IsMatch3Game() const override;
  void Update(float dt) override;
  bool IsGoalReached() override { return false; }
  bool IsCompleted() override { return false; }
  bool IsSpecialStateActive() override { return false; }
  // The scene file of the record, its objects owned by this game; a record
  // without a readable scene leaves the game empty, which is no failure.
  [[nodiscard]] bool LoadGame(TGame* desc) override;
  [[nodiscard]] bool SaveStateToRecord(TGameProgress& /*record*/) override { return true; }
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* /*record*/, bool /*replay*/) override {
    return false;
  }

 private:
  int m_GameType;
  bool m_LeftWasHeld = false;
};
