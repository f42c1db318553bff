// The time bar's fill and cut, its bubbles, and the circle counters.
#include <gtest/gtest.h>

#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "media/AnimationLibrary.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/controller/CircleCounters.h"
#include "world/controller/CirclesFile.h"
#include "world/controller/GameController.h"
#include "xml/Game.h"
#include "xml/GameParams.h"

namespace {

// Checks the time bar's arithmetic from a table of elapsed times, then drives the circle counters
// through the controller: load the positions, flag the used ids, update, draw. The circles live in
// globals shared with the controller, so the fixture clears them after a test. UsesIds stands in
// for a running game; a test sets its id set and its match-3 answer directly.
class UsesIds : public CBaseGame {
 public:
  void CollectUsedIds(std::set<int>& ids) override { ids = used; }
  bool IsMatch3Game() const override { return match3; }
  std::set<int> used;
  bool match3 = false;
};

TEST(TimeBar, PercentCutRowsAndSpread) {
  TGame record;
  record.level_time = 100;
  UsesIds game;
  game.SetGameDesc(&record);
  struct Case {
    const char* what;
    float played;
    int levelTime;
    bool relax;
    float p, cutRows, spread;  // bar of 20 x 200, no extra cut
  };
  // Half: 50 of 100 seconds leave 50 percent, so 100 of the 200 rows are cut and the spread is 10,
  // half the bar's width. The spread is zero at both ends. Overtime is held at 0 percent, and a
  // level time of 0 or relax mode gives a full bar whatever was played.
  const Case cases[] = {
      {"full", 0.0f, 100, false, 100.0f, 0.0f, 0.0f},
      {"half", 50.0f, 100, false, 50.0f, 100.0f, 10.0f},
      {"empty", 100.0f, 100, false, 0.0f, 200.0f, 0.0f},
      {"overtime", 250.0f, 100, false, 0.0f, 200.0f, 0.0f},
      {"no level time", 30.0f, 0, false, 100.0f, 0.0f, 0.0f},
      {"relax", 80.0f, 100, true, 100.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // The game holds a pointer to the record, so the level time changed on the next line reaches
    // it without another SetGameDesc.
    game.elapsed_time = c.played;
    record.level_time = c.levelTime;
    const float p = TimeBarPercent(&game, c.relax);
    EXPECT_FLOAT_EQ(p, c.p) << c.what;
    EXPECT_FLOAT_EQ(TimeBarCutRows(p, 200.0f, 0.0f), c.cutRows) << c.what;
    EXPECT_FLOAT_EQ(TimeBarSpread(p, 20.0f), c.spread) << c.what;
  }
  EXPECT_FLOAT_EQ(TimeBarPercent(nullptr, false), 100.0f);
  // The extra cut of the yellow bar never makes the cut negative.
  EXPECT_FLOAT_EQ(TimeBarCutRows(100.0f, 200.0f, 6.0f), 0.0f);
  // Half of 200 rows is 100, less the extra 6 gives 94.
  EXPECT_FLOAT_EQ(TimeBarCutRows(50.0f, 200.0f, 6.0f), 94.0f);
}

class CirclesTest : public ::testing::Test {
 protected:
  // The games and records that tests publish through these globals are locals of the test bodies,
  // so the pointers must not be carried into the next test.
  void TearDown() override {
    controller.ReleaseCircleAnimations();
    g_CurrentGame = nullptr;
    g_CurrentGameDesc = nullptr;
    g_CirclesDesc = TCirclesDesc();
  }
  // Builds one position list; entry i lies at x = 10 * i and y = 5, which the position checks rely
  // on.
  static std::string Positions(const char* name, int count) {
    std::string text = std::string("<") + name + " size=\"" + std::to_string(count) + "\">";
    for (int i = 0; i < count; ++i)
      text += "<engVector><x>" + std::to_string(10 * i) + "</x><y>5</y></engVector>";
    return text + "</" + name + ">";
  }
  // Must run before LoadCircles. It serves lists of 2, 1 and 3 entries, plus an offset of (3, 4)
  // for the counters.
  void ServeCircles() {
    kit.AddFile(kCirclesDescPath,
                CirclesFile("<counters_delta><x>3</x><y>4</y></counters_delta>" +
                            Positions("Circles1_pos", 2) + Positions("Circles2_pos", 1) +
                            Positions("Open_Pos", 3)));
  }

  GuiTestKit kit;
  CGameController controller;
};

TEST_F(CirclesTest, MissingFileLeavesTheListsEmptyAndPositionsAreBounded) {
  EXPECT_FALSE(controller.LoadCircles(kCirclesDescPath));
  EXPECT_FALSE(controller.LoadCircles(""));
  for (const auto& list : g_CircleSprites) EXPECT_TRUE(list.empty());
  engVector at;
  EXPECT_FALSE(GetCircleCounterPosition(0, at));

  ServeCircles();
  ASSERT_TRUE(controller.LoadCircles(kCirclesDescPath));
  EXPECT_EQ(g_CircleSprites[0].size(), 2u);
  EXPECT_EQ(g_CircleSprites[1].size(), 1u);
  ASSERT_EQ(g_CircleSprites[2].size(), 3u);
  // Entry 2 is (20, 5) in the file; the offset (3, 4) moves it to (23, 9).
  ASSERT_TRUE(GetCircleCounterPosition(2, at));
  EXPECT_EQ(at.x, 23.0f);
  EXPECT_EQ(at.y, 9.0f);
  // Three counters give indices 0 to 2, so 3 is the first one past the end.
  EXPECT_FALSE(GetCircleCounterPosition(3, at));
  EXPECT_FALSE(GetCircleCounterPosition(-1, at));
}

TEST_F(CirclesTest, UsedCountersPlayOnceAfterThreeSecondsAndFreeOnesNever) {
  ServeCircles();
  ASSERT_TRUE(controller.LoadCircles(kCirclesDescPath));
  UsesIds game;
  game.used = {1};
  TGame record;
  g_CurrentGame = &game;
  g_CurrentGameDesc = &record;
  // The ids come from the current game, so it must be set first. Id 1 is used, which makes counter
  // 1 not free while counter 0 stays free.
  controller.FlagUsedCircles();
  EXPECT_TRUE(g_CircleSprites[2][0].free);
  EXPECT_FALSE(g_CircleSprites[2][1].free);
  // 29 steps of 0.1 make 2.9 seconds, just short of the wait.
  for (int frame = 0; frame < 29; ++frame) controller.UpdateCircles(0.1f);
  EXPECT_TRUE(g_CircleSprites[2][1].active);  // waits its three seconds
  // The limit of 600 frames ends the loop if the animation never finishes, so the check below
  // fails instead of hanging.
  for (int frame = 0; frame < 600 && g_CircleSprites[2][1].active; ++frame)
    controller.UpdateCircles(0.1f);
  EXPECT_FALSE(g_CircleSprites[2][1].active);
  EXPECT_TRUE(g_CircleSprites[2][0].active);
  EXPECT_TRUE(g_CircleSprites[2][2].active);
}

// The circles belong around match-3 boards: drawn while one is played and
// while no game is (the map), never over another game.
TEST_F(CirclesTest, CirclesShowWithAMatch3BoardOrWithoutAGame) {
  ServeCircles();
  ASSERT_TRUE(controller.LoadCircles(kCirclesDescPath));
  UsesIds game;
  struct Case {
    const char* what;
    CBaseGame* current;
    bool match3;
    size_t drawn;  // two lamps of list 1, one of list 2, three counters
  };
  const Case cases[] = {
      {"no game", nullptr, false, 6}, {"match-3", &game, true, 6}, {"other game", &game, false, 0}};
  for (const Case& c : cases) {
    game.match3 = c.match3;
    g_CurrentGame = c.current;
    // The log adds up over draws, so it is emptied to count this case alone.
    kit.ClearDrawLog();
    controller.RenderCircles();
    EXPECT_EQ(kit.DrawLog().size(), c.drawn) << c.what;
  }
}

}  // namespace
