// The developer panels of the hidden-object scene: the icon grid gives one
// item per press, the scroll stays at the top, a held button clicks a game
// row once, a mini-game row without its record opens nothing, the list
// stays shut inside a sub-game scene, and nothing works without developer
// mode.
#include <gtest/gtest.h>

#include "HintBench.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "engine/QuadSprite.h"
#include "games/FlyingObjects.h"

namespace {

// Turns developer mode on, gives two descriptions an icon and records the numbers of the mini-game
// windows asked for in place of opening them. The switches and the resource set are global, so
// TearDown puts them back.
class DevPanel : public HintBench {
 protected:
  // Static because the hook's lambda captures nothing and so cannot reach the fixture.
  static inline std::vector<int> s_Opened;
  void SetUp() override {
    HintBench::SetUp();
    saved_resources = std::move(g_MainResources);
    bench.kit.Engine().files["Fixtures/dev.res"] =
        "Sprite spt_black { texture = \"Fixtures/soft.png\" rect = 0,0,8,8 }\n"
        "Font fnt_cm_obj_dialog { filename = \"Fixtures/fnt_test.fnt\" }\n";
    g_MainResources = std::make_unique<engResourceSet>("Fixtures/dev.res");
    g_CheatsOn = true;
    s_Opened.clear();
    g_GameHudQueries.openMiniGameWindow = [](int n, TSubGameDesc*, uint8_t) {
      s_Opened.push_back(n);
    };
    g_WorldObjectRegistry.FindDescription("key")->sprite_icon = "spt_key";
    g_WorldObjectRegistry.FindDescription("lamp")->sprite_icon = "spt_lamp";
  }
  void TearDown() override {
    g_CheatsOn = false;
    g_DevToggleF7 = false;
    g_DevToggleF8 = false;
    HintBench::TearDown();
    g_MainResources = std::move(saved_resources);
  }
  // Fills both text maps under n in the record for sub-location 0 and returns it by reference, so
  // a test sees the clicks erase them. A second call fills them again.
  TGameProgress& SavedTexts(int n) {
    TGameProgress& record = bench.Profile().progress.sub_location_progress[0];
    record.sub_location_number = 0;
    record.game_texts[n] = "first";
    record.game_texts_outer[n] = "second";
    return record;
  }
  // Items given: arrived in the strip (by type) or counted in the profile.
  int Given(const std::string& type, const char* name) {
    int n = ItemCount(name);
    // Adds 1 for each call that begins with the text. The space after the type keeps "key" from
    // also counting an "add keyring" call.
    for (const std::string& call : strip->calls) n += call.rfind("add " + type + " ", 0) == 0;
    return n;
  }
  std::unique_ptr<engResourceSet> saved_resources;
};

TEST_F(DevPanel, IconGridGivesOneItemPerPress) {
  Start();
  g_DevToggleF7 = true;
  // Cells of 150 x 100 from x 150: "key" first, then "lamp" (by name).
  Frame({200, 50, {1}, {}, {1}});
  ASSERT_EQ(game->debug_list_entries.size(), 2u);
  // The button stays down while the pointer moves to x 350, inside the second cell (300 to 450),
  // so "lamp" must not be given.
  Frame({350, 50, {}, {}, {1}});
  Frame({360, 60, {}, {}, {1}});
  Frame({360, 60, {}, {1}, {}});
  EXPECT_EQ(g_FlyingObjectCount, static_cast<int>(game->flying_objects.size()))
      << "the send counts its own flights";
  LandFlyingObjects(game.get());
  EXPECT_EQ(Given("key", "key"), 1);
  EXPECT_EQ(Given("light", "lamp"), 0) << "a held button gives nothing more";
  Frame({360, 60, {1}, {}, {1}});
  LandFlyingObjects(game.get());
  EXPECT_EQ(Given("light", "lamp"), 1);
  EXPECT_EQ(Given("key", "key"), 1);
  EXPECT_EQ(g_FlyingObjectCount, 0);
}

TEST_F(DevPanel, ScrollNeverAboveTheTop) {
  Start();
  g_DevToggleF7 = true;
  struct Step {
    int wheel;
    int scroll;
  };
  // Runs on one game, so the values add up: 3 is held at 0, -2 and -1 lead to -3, and 5 would give
  // 2 but is held at 0.
  for (const Step& step : {Step{3, 0}, Step{-2, -2}, Step{-1, -3}, Step{5, 0}}) {
    TFrameInput input;
    input.wheel = step.wheel;
    Frame(input);
    EXPECT_EQ(game->debug_list_scroll, step.scroll) << step.wheel;
  }
}

TEST_F(DevPanel, HeldButtonClicksAGameRowOnce) {
  Record(4).sub_game = true;  // "HO Scenes": game 4
  Start();
  g_DevToggleF8 = true;
  TGameProgress& record = SavedTexts(4);
  Frame({100, 70, {1}, {}, {1}});
  EXPECT_EQ(game->next_game_request, 4);
  EXPECT_FALSE(record.game_texts.contains(4));
  EXPECT_FALSE(record.game_texts_outer.contains(4));
  EXPECT_TRUE(g_DevToggleF8) << "the switch stays on";
  // Request and texts are both restored, so a click made by the held button would show in either.
  game->next_game_request = -1;
  SavedTexts(4);
  for (int i = 0; i < 3; ++i) Frame({100, 70, {}, {}, {1}});
  EXPECT_EQ(game->next_game_request, -1) << "the held button clicks no more";
  EXPECT_TRUE(record.game_texts.contains(4));
  Frame({100, 70, {}, {1}, {}});
  Frame({100, 70, {1}, {}, {1}});
  EXPECT_EQ(game->next_game_request, 4) << "a new press clicks again";
}

TEST_F(DevPanel, MiniGameRowWithoutItsRecordOpensNothing) {
  TSubGameDesc window;
  window.game = 4;
  window.mini_window = true;
  Record(0).subgames = {window};
  // The record is looked up at the position of the sub-location number, where
  // another sub-location stands.
  TSubLocation before;
  // It has no games, so a lookup at position 0 finds no game 4.
  before.n = 5;
  g_CurrentLocation.Location.insert(g_CurrentLocation.Location.begin(), before);
  // The insert moves the sub-locations along and may reallocate them, so the pointer is taken
  // again, now at index 1.
  g_CurrentSubLocationDesc = &g_CurrentLocation.Location[1];
  Start();
  g_DevToggleF8 = true;
  TGameProgress& record = SavedTexts(4);
  Frame({700, 70, {1}, {}, {1}});
  EXPECT_FALSE(record.game_texts.contains(4)) << "the texts go all the same";
  EXPECT_TRUE(s_Opened.empty());
  EXPECT_TRUE(g_DevToggleF8) << "the list stays";

  g_CurrentLocation.Location.erase(g_CurrentLocation.Location.begin());
  g_CurrentSubLocationDesc = &g_CurrentLocation.Location[0];
  // The button is still down from the first click; without a release the next frame would not be a
  // new press.
  Frame({700, 70, {}, {1}, {}});
  Frame({700, 70, {1}, {}, {1}});
  EXPECT_EQ(s_Opened, std::vector<int>{4});
  EXPECT_FALSE(g_DevToggleF8) << "an opened window shuts the list";
}

TEST_F(DevPanel, SubGameSceneTurnsTheListOff) {
  desc.sub_game = true;
  Record(4).sub_game = true;
  Start();
  g_DevToggleF8 = true;
  // The same click requests game 4 in a normal scene; here it only shuts the list.
  Frame({100, 70, {1}, {}, {1}});
  EXPECT_FALSE(g_DevToggleF8);
  EXPECT_EQ(game->next_game_request, -1);
}

TEST_F(DevPanel, NothingWithoutDeveloperMode) {
  Record(4).sub_game = true;
  Start();
  // Switched off after Start with both panels' toggles on, so the mode alone keeps them shut.
  g_CheatsOn = false;
  g_DevToggleF7 = true;
  g_DevToggleF8 = true;
  TGameProgress& record = SavedTexts(4);
  auto& quads = bench.kit.Engine().quads;
  // Drops the quads drawn so far, so only those of RenderOverlay are searched for the texture of
  // spt_black.
  quads.clear();
  game->RenderOverlay();
  const gfxTexture* dim = g_MainResources->GetSprite("spt_black")->quad.tex.Texture();
  for (const engQuadPrim& quad : quads) EXPECT_NE(quad.tex.Texture(), dim);
  Frame({200, 50, {1}, {}, {1}});
  Frame({100, 70, {}, {1}, {}});
  Frame({100, 70, {1}, {}, {1}});
  LandFlyingObjects(game.get());
  EXPECT_EQ(Given("key", "key"), 0);
  EXPECT_TRUE(game->flying_objects.empty());
  EXPECT_EQ(game->next_game_request, -1);
  EXPECT_TRUE(record.game_texts.contains(4));
}

}  // namespace
