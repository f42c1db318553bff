// The game of a type code whose class is not in the program: it keeps its
// code and answers the game interface neutrally (goal not reached, not
// completed, no special state; loading and saving succeed, restoring fails,
// so the level start loads it from its record).
#pragma once

#include "games/BaseGame.h"

class CPlaceholderGame : public CBaseGame {
 public:
  explicit CPlaceholderGame(int gameType) : m_GameType(gameType) {}

  int GetGameType() const { return m_GameType; }

  bool IsMatch3Game() const override;
  bool IsGoalReached() override { return false; }
  bool IsCompleted() override { return false; }
  bool IsSpecialStateActive() override { return false; }
  [[nodiscard]] bool LoadGame(TGame* /*desc*/) override { return true; }
  [[nodiscard]] bool SaveStateToRecord(TGameProgress& /*record*/) override { return true; }
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* /*record*/, bool /*replay*/) override {
    return false;
  }

 private:
  int m_GameType;
};
