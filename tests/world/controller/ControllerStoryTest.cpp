// Story steps, the choice of the next game, and what a finished game hands
// out into the profile.
#include <gtest/gtest.h>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "world/ControllerState.h"
#include "world/controller/GameController.h"

namespace {

// Tests the controller's bookkeeping without any dialogs: building and trimming story steps,
// choosing the next game, and writing counts, activated objects and items into the profile. The
// controller works on globals for the current profile, location, sub-location and game, so the
// tests set those, call one or two methods and read the result back. The fixture supplies one
// current profile before each test and clears the shared state afterwards.
class ControllerProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    g_CurrentPlayer = 0;
  }
  // The controller is rebuilt for each test but the globals are not, so a leftover location or
  // free play flag would leak into the next test. The value -1 means no sub-location or game is
  // chosen.
  void TearDown() override {
    g_ProfileManager.Clear();
    g_FreePlayMode = false;
    g_CurrentLocation = TLocation();
    g_CurrentSubLocation = g_CurrentGameNumber = -1;
  }
  // The current profile is dereferenced unchecked, so SetUp must have added one and made it
  // current.
  TProgress& Progress() { return g_ProfileManager.GetCurrentProfile()->progress; }

  CGameController controller;
};

TEST_F(ControllerProfile, BuildStoryStepsFollowsTheRecordRestartAndFreePlay) {
  struct Case {
    std::vector<std::string> behavior;
    bool restarting, freePlay;
    std::vector<EStoryStep> steps;
  };
  // A restart drops a global map that comes before the game but keeps one that comes after it.
  // Step names must match exactly, so "Game" and "game_" yield no step. Free play reduces the list
  // to the game step, even when the record lists nothing.
  const Case cases[] = {
      {{"dialog_before", "comics", "game", "dialog_after"},
       false,
       false,
       {STEP_DIALOG_BEFORE, STEP_COMICS, STEP_GAME, STEP_DIALOG_AFTER}},
      {{"global_map", "game"}, true, false, {STEP_GAME}},
      {{"global_map", "game"}, false, false, {STEP_GLOBAL_MAP, STEP_GAME}},
      {{"game", "global_map"}, true, false, {STEP_GAME, STEP_GLOBAL_MAP}},
      {{"bogus", "Game", "game_", "dialog_after_global"}, false, false, {STEP_DIALOG_AFTER_GLOBAL}},
      {{"dialog_before", "game"}, false, true, {STEP_GAME}},
      {{}, false, true, {STEP_GAME}},
  };
  for (const Case& c : cases) {
    TGame record;
    record.game_behavior = c.behavior;
    controller.restarting = c.restarting;
    g_FreePlayMode = c.freePlay;
    controller.BuildStorySteps(&record);
    EXPECT_EQ(controller.story_steps, c.steps);
  }
  g_FreePlayMode = false;
  // Filled beforehand so that the empty result proves a null record clears old steps.
  controller.story_steps = {STEP_GAME};
  controller.BuildStorySteps(nullptr);
  EXPECT_TRUE(controller.story_steps.empty());
}

// Ahead of the game step the dialogs and comics go but the global map stays; from the game step on
// nothing is removed, so the same kinds of step survive there.
TEST_F(ControllerProfile, DropIntroductionStepsStopsAtTheGameStep) {
  controller.story_steps = {STEP_DIALOG_BEFORE, STEP_GLOBAL_MAP,   STEP_COMICS, STEP_DIALOG_AFTER,
                            STEP_GAME,          STEP_DIALOG_AFTER, STEP_COMICS};
  controller.DropIntroductionSteps();
  EXPECT_EQ(controller.story_steps,
            (std::vector<EStoryStep>{STEP_GLOBAL_MAP, STEP_GAME, STEP_DIALOG_AFTER, STEP_COMICS}));
}

TEST_F(ControllerProfile, SelectNextGameSkipsSubGamesAndEndsOutsideTheLists) {
  g_CurrentLocation.Location.resize(2);
  g_CurrentLocation.Location[0].n = 0;
  g_CurrentLocation.Location[0].Games.resize(3);
  g_CurrentLocation.Location[0].Games[1].sub_game = true;
  g_CurrentLocation.Location[1].n = 1;
  g_CurrentLocation.Location[1].Games.resize(1);
  struct Case {
    int sub, game, nextSub, nextGame;
  };
  // Coming from the map leaves the game at -1, whereas moving on from a finished sub-location
  // selects game 0.
  const Case cases[] = {
      {-1, -1, 0, -1},  // from the map: the first sub-location
      {0, 0, 0, 2},     // game 1 is a sub-game
      {0, 2, 1, 0},     // after the last game: the next sub-location
      {1, 0, -1, 0},    // after the last sub-location: back to the map
      {5, 0, -1, 0},    // out of range: back to the map, nothing read
      {0, 7, 1, 0},     // a game past the list ends its sub-location
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sub << "/" << c.game);
    g_CurrentSubLocation = c.sub;
    g_CurrentGameNumber = c.game;
    controller.SelectNextGame();
    EXPECT_EQ(g_CurrentSubLocation, c.nextSub);
    EXPECT_EQ(g_CurrentGameNumber, c.nextGame);
  }
}

// For a name already stored the passed count is ignored: key goes from 7 to 8, not 12. Lamp is
// new, so it takes the 5 as it stands.
TEST_F(ControllerProfile, FoundCountsGrowByOneAndNewNamesTakeTheirCount) {
  Progress().name_values["key"] = 7;
  controller.MergeFoundCounts({{"key", 5}, {"lamp", 5}});
  EXPECT_EQ(Progress().name_values["key"], 8);
  EXPECT_EQ(Progress().name_values["lamp"], 5);
}

TEST_F(ControllerProfile, ActivationListsAppliedTwiceRecordOnce) {
  TGame record;
  record.activated_objects = {{"door", 3, -1}};
  // An entry with -1 adds one to the first number of the pair on every pass, so two passes give
  // clock 2. Other values are stored as the second number, which repeating does not change: 0 for
  // clock and 6 for vase.
  record.iterated_objects = {{"clock", 3, -1}, {"clock", 3, 0}, {"vase", 4, 6}};
  record.accepted_objects = {{"key", 2, -1}};
  CBaseGame game;
  game.SetGameDesc(&record);
  controller.ApplyActivationLists(&game);
  controller.ApplyActivationLists(&game);
  // A null game must leave the profile as it is.
  controller.ApplyActivationLists(nullptr);
  EXPECT_EQ(Progress().object_name_sets[3], (std::set<std::string>{"door"}));
  EXPECT_EQ(Progress().object_name_sets_2[2], (std::set<std::string>{"key"}));
  EXPECT_EQ(Progress().object_name_pairs[3]["clock"], (std::pair<int32_t, int32_t>{2, 0}));
  EXPECT_EQ(Progress().object_name_pairs[4]["vase"], (std::pair<int32_t, int32_t>{0, 6}));
}

// Only rope, added with 0 as its last argument, is removed; coin and gem, added with 1 and 2,
// stay. Gem ending up ahead of lamp shows it was kept in place, because the start list names lamp
// first.
TEST_F(ControllerProfile, StartInventoryKeepsTheItemsOfMatch3AndRevertGames) {
  auto& items = Progress().GetLocationState(0).items;
  AddInventoryItem(items, "coin", -1, -1, 1);
  AddInventoryItem(items, "rope", -1, -1, 0);
  AddInventoryItem(items, "gem", -1, -1, 2);
  TGame record;
  record.inventory_start = {"lamp", "gem"};
  TGame* const saved = g_CurrentGameDesc;
  g_CurrentGameDesc = &record;
  controller.RemoveStartInventory();
  controller.AddStartInventory();
  // The global points at a local record, so it is restored before the assertion below, which could
  // leave the test early.
  g_CurrentGameDesc = saved;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, "coin");
  EXPECT_EQ(items[1].name, "gem");
  EXPECT_EQ(items[1].count, 2);
  EXPECT_EQ(items[2].name, "lamp");
}

// The call returns true even when it hands out nothing, so the items are what tell. One check at
// the end covers both calls, since neither may touch the rope.
TEST_F(ControllerProfile, RewardsNeedAStripAndNothingHappensInFreePlay) {
  TGame record;
  record.inventory_finish.list = {"lamp"};
  record.kill_inventory.list = {"rope"};
  auto& items = Progress().GetLocationState(0).items;
  AddInventoryItem(items, "rope", -1, -1, 0);
  g_FreePlayMode = true;
  EXPECT_TRUE(controller.ShowLevelReward(&record, true));
  g_FreePlayMode = false;
  // Without the inventory strip nothing is taken or given.
  EXPECT_TRUE(controller.ShowLevelReward(&record, true));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, "rope");
}

// Advancing moves a recorded state from 0 to 1. Game 4 has no recorded state, and advancing it
// must not create one, so it still reads -1.
TEST_F(ControllerProfile, ProgressStatesOfTheCurrentSubLocation) {
  g_CurrentSubLocation = 2;
  EXPECT_EQ(GetGameProgressState(1), -1);
  Progress().sub_location_progress[2].game_states[1] = 0;
  AdvanceGameProgressState(1);
  AdvanceGameProgressState(4);
  EXPECT_EQ(GetGameProgressState(1), 1);
  EXPECT_EQ(GetGameProgressState(4), -1);
}

}  // namespace
