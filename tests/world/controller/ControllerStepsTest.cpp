// Story steps that drive the bench's dialogs: the help page once per key and
// the global map after the closing conversation.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogs/GlobalMapHidingDialog.h"
#include "dialogs/GlobalMapLocations.h"
#include "games/CurrentGame.h"
#include "games/PlaceholderGame.h"
#include "world/ControllerState.h"
#include "world/LevelList.h"
#include "world/controller/ControllerHarness.h"

namespace {

class ControllerSteps : public testing::Test {
 protected:
  void SetUp() override {
    TPlayerBlockDesc block;
    block.Name = "first";
    g_CurrentLocation.Players_Desc_Blocks = {block};
    record.game_desc = "help_text";
    g_CurrentLevelDesc = &record;
    g_CurrentGame = &game;
    g_CurrentSubLocation = 0;
  }
  void TearDown() override { g_CurrentGame = nullptr; }

  // Runs the game step; true when it opened the help page (and closes it).
  bool HelpShownAt(int sub, int game) {
    g_CurrentSubLocation = sub;
    g_CurrentGameNumber = game;
    bench.controller.story_steps = {STEP_GAME};
    bench.controller.RunNextStoryStep();
    CBaseGui* help = bench.Layer2("help_dialog");
    const bool shown = help && help->IsVisible();
    if (help) help->SetVisible(false);
    return shown;
  }

  ControllerHarness bench;
  TGame record;
  CPlaceholderGame game{0};
};

TEST_F(ControllerSteps, TheHelpPageShowsOncePerBlockSubLocationAndGame) {
  EXPECT_TRUE(HelpShownAt(0, 1));
  EXPECT_FALSE(HelpShownAt(0, 1));
  EXPECT_TRUE(HelpShownAt(0, 2));
  EXPECT_TRUE(HelpShownAt(1, 1));
  EXPECT_EQ(bench.Profile().progress.story_names.count("first01"), 1u);
  // Without a text for the page the key is still spent and play starts.
  record.game_desc.clear();
  EXPECT_FALSE(HelpShownAt(0, 3));
  EXPECT_FALSE(HelpShownAt(0, 3));
  EXPECT_EQ(bench.Profile().progress.story_names.count("first03"), 1u);
}

// Free play's map is the one of every location, from the level list.
TEST_F(ControllerSteps, FreePlaysMapShowsTheLevelListsRooms) {
  auto* map = bench.Layer2<CGlobalMapLocations>("global_map_dialog_locations");
  ASSERT_NE(map, nullptr);
  g_FreePlayMode = true;
  bench.controller.story_steps = {STEP_GLOBAL_MAP};
  bench.controller.RunNextStoryStep();
  EXPECT_EQ(g_MapRoom, g_LevelList.GetGlobalMapDesc());
  EXPECT_TRUE(map->IsVisible());
}

TEST_F(ControllerSteps, TheMapAfterTheClosingConversationResetsItsFader) {
  auto* map = bench.Layer2<CGlobalMapHidingDialog>("global_map_dialog");
  ASSERT_NE(map, nullptr);
  bench.controller.story_steps = {STEP_DIALOG_AFTER_GLOBAL, STEP_GLOBAL_MAP};
  bench.controller.RunNextStoryStep();
  EXPECT_EQ(bench.controller.story_step, STEP_GLOBAL_MAP);
  EXPECT_TRUE(bench.controller.player_value_fading);
  EXPECT_FALSE(bench.controller.global_map_fade_pending);
  EXPECT_EQ(map->GetLevel(), 0.0f);
  EXPECT_EQ(map->GetState(), CBlackBlender::IDLE);  // no fade-in
  EXPECT_TRUE(map->IsVisible());

  // A map reached otherwise keeps its fader.
  map->CXDialog::Close(true);
  bench.controller.player_value_fading = false;
  bench.controller.story_steps = {STEP_GLOBAL_MAP};
  bench.controller.RunNextStoryStep();
  EXPECT_FALSE(bench.controller.player_value_fading);
  EXPECT_EQ(map->GetState(), CBlackBlender::CLEARING);  // fades in from black
}

}  // namespace
