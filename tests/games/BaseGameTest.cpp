// The base answers of the game interface and the placeholder game.
#include <gtest/gtest.h>

#include "app/player/GameProgress.h"
#include "games/BaseGame.h"
#include "games/PlaceholderGame.h"

namespace {

TEST(BaseGame, RemainingTimeCountsFromTheSecondLimitFirstAndNeverGoesNegative) {
  CBaseGame game;
  game.alt_time_limit = 90.0f;
  game.elapsed_time = 100.4f;
  EXPECT_EQ(game.GetRemainingTime(), 0);
  game.alt_time_limit = 0.0f;
  game.time_limit = 60;
  game.elapsed_time = 12.9f;
  EXPECT_EQ(game.GetRemainingTime(), 48);
}

TEST(BaseGame, OptionalSlotsAnswerTheBaseValues) {
  CBaseGame game;
  TGameProgress record;
  EXPECT_TRUE(game.Init());
  EXPECT_TRUE(game.InitFinished());
  EXPECT_TRUE(game.IsActionGoalReached());
  EXPECT_TRUE(game.SaveAltStateToRecord(record));
  EXPECT_TRUE(game.IsRunning());
  EXPECT_FALSE(game.IsMatch3Game());
  EXPECT_FALSE(game.IsMiniGame());
  EXPECT_FALSE(game.IsListScene());
  EXPECT_FALSE(game.SaveOuterStateToRecord(record));
  EXPECT_EQ(game.GetListCapacity(), 20);
  EXPECT_EQ(game.GetGameDesc(), nullptr);
  TGame desc;
  game.SetGameDesc(&desc);
  EXPECT_EQ(game.GetGameDesc(), &desc);
  game.SetAlpha(40.0f);
  EXPECT_EQ(game.game_alpha, 40.0f);
}

TEST(PlaceholderGame, AnswersTheAbstractSlotsNeutrally) {
  CPlaceholderGame game(17);
  TGameProgress record;
  TGame desc;
  EXPECT_EQ(game.GetGameType(), 17);
  EXPECT_FALSE(game.IsGoalReached());
  EXPECT_FALSE(game.IsCompleted());
  EXPECT_FALSE(game.IsSpecialStateActive());
  EXPECT_TRUE(game.LoadGame(&desc));
  EXPECT_TRUE(game.SaveStateToRecord(record));
  EXPECT_FALSE(game.RestoreFromRecord(&record, false));
}

}  // namespace
