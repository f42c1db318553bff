// Level start and level end on the controller bench, over a location built
// in memory: which game is current, which is its parent, the cross-fade,
// and what completing a level starts next.
#include <gtest/gtest.h>

#include "games/BaseGame.h"
#include "world/ControllerHarness.h"
#include "world/ControllerState.h"
#include "world/CurrentGame.h"

namespace {

class ControllerLevel : public testing::Test {
 protected:
  void SetUp() override {
    TPlayerBlockDesc block;
    block.player_index = 0;
    block.Default_Game = 2;
    g_CurrentLocation.Players_Desc_Blocks = {block};
    g_CurrentLocation.TechName = "forest";
    g_CurrentLocation.Location.resize(2);
    for (int sub = 0; sub < 2; ++sub) {
      g_CurrentLocation.Location[sub].n = sub;
      g_CurrentLocation.Location[sub].Games.resize(sub == 0 ? 4 : 1);
      for (int n = 0; n < int(g_CurrentLocation.Location[sub].Games.size()); ++n) {
        TGame& game = g_CurrentLocation.Location[sub].Games[n];
        game.n = n;
        game.path = game.full_path = "scene" + std::to_string(sub) + "_" + std::to_string(n);
      }
    }
  }
  void TearDown() override { bench.controller.DeleteGames(); }

  TGame& Game(int sub, int n) { return g_CurrentLocation.Location[sub].Games[n]; }
  int CurrentNumber() const {
    return g_CurrentGame && g_CurrentGame->GetGameDesc() ? g_CurrentGame->GetGameDesc()->n : -1;
  }
  int ParentNumber() const {
    return g_ParentGame && g_ParentGame->GetGameDesc() ? g_ParentGame->GetGameDesc()->n : -1;
  }

  ControllerHarness bench;
};

TEST_F(ControllerLevel, GameMinusOneWithoutARecordStartsBlockZerosDefaultGame) {
  bench.Profile().progress.active_player = 1;
  bench.controller.StartLevel(0, -1, true, false, false, false);
  EXPECT_EQ(CurrentNumber(), 2);
  EXPECT_EQ(g_CurrentGameNumber, 2);
  EXPECT_EQ(g_CurrentSubLocation, 0);
  EXPECT_EQ(g_CurrentGameDesc, &Game(0, 2));
  EXPECT_EQ(bench.Profile().progress.active_player, 0);
  EXPECT_EQ(bench.Profile().progress.start_game_player0, 2);
}

// A start that cannot happen leaves the current game as it was: never its
// own parent, never deleted by the cross-fade.
TEST_F(ControllerLevel, AnInvalidStartKeepsTheCurrentGameAndAnUnknownTypeEndsWithNone) {
  bench.controller.StartLevel(0, 0, true, false, false, false);
  CBaseGame* first = g_CurrentGame;
  ASSERT_NE(first, nullptr);
  for (const auto& [sub, n] : {std::pair{0, 9}, std::pair{5, 0}}) {
    bench.controller.StartLevel(sub, n, false, false, false, false);
    EXPECT_EQ(g_CurrentGame, first);
    EXPECT_EQ(g_ParentGame, nullptr);
    EXPECT_EQ(g_CurrentGameNumber, 0);
  }
  Game(0, 1).game_type = 1;  // no class has this code
  bench.controller.StartLevel(0, 1, false, false, false, false);
  EXPECT_EQ(g_CurrentGame, nullptr);
  EXPECT_EQ(g_CurrentGameDesc, nullptr);
}

TEST_F(ControllerLevel, RecordFlagsDecideCurrentParentAndCrossFade) {
  struct Case {
    const char* what;
    int startingDefault, returnTo;
    bool sameScene, replaceCurrent;
    int current, parent;
    float crossFade;
  };
  const Case cases[] = {
      {"plain, kept behind", -1, -1, false, false, 1, 0, 0.0f},
      {"plain, replacing", -1, -1, false, true, 1, -1, 255.0f},
      {"returns to the parent", -1, 0, false, false, 1, 0, 255.0f},
      {"linked on one scene file: handed over", -1, 0, true, false, 1, -1, 255.0f},
      {"starts its default game in place", 3, -1, false, false, 3, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bench.controller.DeleteGames();
    // No saved entries, in memory or in the save file the start reads.
    bench.Profile().progress.sub_location_progress.clear();
    std::filesystem::remove(bench.ProfileFile());
    Game(0, 1).starting_default_game_n = c.startingDefault;
    Game(0, 1).return_to_game_n = c.returnTo;
    Game(0, 1).full_path = c.sameScene ? Game(0, 0).full_path : "scene0_1";
    bench.controller.StartLevel(0, 0, true, false, false, false);
    ASSERT_EQ(CurrentNumber(), 0);
    const GameId before = g_CurrentGame->GetGameId();
    bench.controller.StartLevel(0, 1, false, false, c.replaceCurrent, false);
    EXPECT_EQ(CurrentNumber(), c.current);
    EXPECT_EQ(ParentNumber(), c.parent);
    EXPECT_EQ(g_CrossFade, c.crossFade);
    if (c.parent == 0) {
      EXPECT_EQ(g_ParentGame->GetGameId(), before);
    }
    EXPECT_NE(g_CurrentGame->GetGameId(), before);
  }
}

TEST_F(ControllerLevel, CompleteLevelStartsTheNextGameOrReturnsToTheMap) {
  // The next game of the sub-location, entered new.
  Game(0, 1).sub_game = true;  // skipped by the selection
  bench.controller.StartLevel(0, 0, true, false, false, false);
  bench.controller.CompleteLevel();
  EXPECT_EQ(g_CurrentGameNumber, 2);
  EXPECT_EQ(CurrentNumber(), 2);
  EXPECT_EQ(bench.Profile().progress.next_game_started, 1);

  // A sub-game returning to its game drops its saved state on the way.
  Game(0, 1).return_to_game_n = 2;
  bench.controller.StartLevel(0, 1, false, false, true, false);
  ASSERT_EQ(CurrentNumber(), 1);
  bench.controller.CompleteLevel();
  EXPECT_EQ(CurrentNumber(), 2);
  EXPECT_FALSE(bench.controller.drop_saved_state);

  // The last game of the last sub-location: back to the map, both flags set.
  bench.controller.DeleteGames();
  bench.controller.StartLevel(1, 0, true, false, false, false);
  ASSERT_EQ(g_CurrentSubLocation, 1);
  bench.controller.CompleteLevel();
  EXPECT_EQ(g_CurrentGame, nullptr);
  EXPECT_EQ(g_CurrentSubLocation, -1);
  EXPECT_TRUE(g_CurrentLocation.Location[1].finished);
  EXPECT_TRUE(g_CurrentLocation.Location[1].done);
}

}  // namespace
