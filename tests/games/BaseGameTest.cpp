// The game base: its parameters, Init and Update, drawing, mouse queries,
// sub-game lookups, the profile's object records and what a game owns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "app/player/GameProgress.h"
#include "app/player/ProfileManager.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "games/BaseGame.h"
#include "games/ParticleHint.h"
#include "games/PlaceholderGame.h"
#include "gui/BaseListBox.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "media/ParticleManager.h"
#include "world/ControllerState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"

namespace {

// Draws nothing and is never hit: the lookup tests use just its description, state, sub-object and
// enabled flag.
class PlainObject : public CWorldObject {
 public:
  void Render() override {}
  bool HitTest(float, float) override { return false; }
};

// With the second limit set, 90 - 100.4 would be negative and is held at 0. Clearing it to 0 hands
// over to time_limit: 60 - 12.9 leaves 47.1, reported as 48, so a second already begun still
// counts whole.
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

// Derived games override these slots one by one, so a changed default here alters every game that
// relies on it. The description is kept as a pointer, not copied, and must outlive its use by the
// game.
TEST(BaseGame, OptionalSlotsAnswerTheBaseValues) {
  CBaseGame game;
  TGameProgress record;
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
  EXPECT_EQ(game.game_type, -1);
  EXPECT_EQ(game.find_count, 100);
  TGame desc;
  game.SetGameDesc(&desc);
  EXPECT_EQ(game.GetGameDesc(), &desc);
  game.SetAlpha(40.0f);
  EXPECT_EQ(game.game_alpha, 40.0f);
}

// Saving reports success although restoring from the same record reports failure, so callers can't
// take a true from the save as a promise that the state comes back.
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

// The match is on a substring: "find" hits "finds:a#1" and gets what follows the next colon,
// "a#1". The search stops at the first hit even if it has no colon, which is why "money 5" hides
// the 7 of the entry after it. No match and a null name both give an empty string.
TEST(BaseGame, ParameterLookupTakesTheFirstEntryThatContainsTheName) {
  const struct {
    std::vector<std::string> params;
    const char* name;
    std::string expected;
  } cases[] = {
      {{"finds:a#1", "find_count:12"}, "find_count", "12"},
      {{"finds:a#1", "find_count:12"}, "find", "a#1"},
      {{"money 5", "money:7"}, "money", ""},  // the first containing entry decides
      {{"a:x:1"}, "x", "1"},                  // the colon after the match
      {{"money:7"}, "time", ""},
      {{"money:7"}, nullptr, ""},
      {{}, "money", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    CBaseGame game;
    game.game_params = c.params;
    EXPECT_EQ(game.GetParam(c.name), c.expected);
  }
}

class BaseGameBench : public testing::Test {
 protected:
  void SetUp() override { game.SetGameDesc(&desc); }
  // right_menu (with "remaining_obj" and the player buttons), toolbar_panel
  // and the rotate buttons.
  void LoadHud() {
    // Called by the tests that need it and not by SetUp, since others check the game with no HUD
    // or with one of their own.
    ASSERT_TRUE(bench.LoadHud(bench.RightMenu(GameBench::Button("remaining_obj", 900, 0) +
                                              GameBench::Button("ButtonMenu", 900, 100)) +
                              bench.ToolbarPanel() + GameBench::Button("left_rotate_btn", 0, 700) +
                              GameBench::Button("right_rotate_btn", 100, 700) +
                              GameBench::Dialog("blocker", nullptr)));
  }

  // Must stay ahead of game: CBaseGame already makes emitters in its constructor and gives them
  // back when destroyed, so the bench has to be built before it and destroyed after it.
  GameBench bench;
  TGame desc;
  CBaseGame game;
};

TEST_F(BaseGameBench, InitReadsTheBaseParametersAndBindsTheControls) {
  LoadHud();
  game.game_params = {"money:35", "promts:time#5%a"};
  ASSERT_TRUE(game.Init());
  EXPECT_EQ(game.find_count, 0);  // no "find_count": the constructor's 100 does not survive
  EXPECT_EQ(game.money, 35);
  // The prompt entry is split at # and %: "5" becomes the key and "a" the prompt stored under it.
  EXPECT_EQ(game.prompt_triggers.at(0).at("5"), "a");
  CBaseGui* panel = g_GuiManager.GetDialog(2, "toolbar_panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(game.list_game, panel->FindChild("list_game"));
  EXPECT_NE(game.list_game, nullptr);
  EXPECT_EQ(game.right_menu, g_GuiManager.GetDialog(2, "right_menu"));
  EXPECT_EQ(game.remaining_obj, game.right_menu->FindChild("remaining_obj"));
  // The HUD loads these as ordinary buttons; Init has to both hide and disable them, and either
  // one left on fails the check.
  for (const char* name : {"left_rotate_btn", "right_rotate_btn"}) {
    const CBaseGui* button = g_GuiManager.GetDialog(2, name);
    EXPECT_FALSE(button->IsVisible() || button->IsEnabled()) << name;
  }
  EXPECT_NE(game.translate_arrow_anim, -1);

  // A second Init on the same game reads the parameters afresh, so the 0 from the first run gives
  // way to 12.
  game.game_params = {"finds:a#1", "find_count:12"};
  ASSERT_TRUE(game.Init());
  EXPECT_EQ(game.find_count, 12);
}

TEST_F(BaseGameBench, TimeIsCountedOnlyWithAProfile) {
  // Compared as a difference, so the test doesn't depend on the play time the bench's profile
  // starts with.
  const float before = bench.Profile().progress.play_time;
  game.Update(0.5f);
  EXPECT_FLOAT_EQ(game.elapsed_time, 0.5f);
  EXPECT_FLOAT_EQ(game.play_time, 0.5f);
  EXPECT_FLOAT_EQ(bench.Profile().progress.play_time, before + 0.5f);
  // With no current profile Update leaves both counters at 0.5 and not 1.0.
  g_ProfileManager.Clear();
  game.Update(0.5f);
  EXPECT_FLOAT_EQ(game.elapsed_time, 0.5f);
  EXPECT_FLOAT_EQ(game.play_time, 0.5f);
}

// Each shown prompt is recorded in the profile as prefix, sub-location, game and name joined by
// underscores, so "first" becomes "village_0_1_first". The test reads that record to see what was
// shown.
TEST_F(BaseGameBench, QueuedPromptsWaitForTheModalDialogThenShowOneAFrame) {
  LoadHud();
  ASSERT_TRUE(game.Init());
  game.prompt_prefix = "village";
  game.prompt_sub_location = 0;
  game.prompt_game = 1;
  game.prompt_queue = {"first", "second"};
  auto* blocker = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "blocker"));
  ASSERT_NE(blocker, nullptr);
  blocker->Show();
  // A reference to the live set, so each check below sees what the latest frame added.
  const std::set<std::string>& shown = bench.Profile().progress.story_names;
  // Three frames for two queued prompts: a queue that ignored the open dialog would have emptied
  // by now.
  for (int i = 0; i < 3; ++i) bench.Frame(game);
  EXPECT_TRUE(shown.empty());
  blocker->Close(true);
  bench.Frame(game);
  EXPECT_EQ(shown, (std::set<std::string>{"village_0_1_first"}));
  bench.Frame(game);
  EXPECT_EQ(shown, (std::set<std::string>{"village_0_1_first", "village_0_1_second"}));
  EXPECT_TRUE(game.prompt_queue.empty());
}

TEST_F(BaseGameBench, RemainingObjectsShowOnlyForKindsThreeAndFour) {
  LoadHud();
  ASSERT_TRUE(game.Init());
  ASSERT_NE(game.remaining_obj, nullptr);
  // The range starts at -1, the kind a new game has, and passes 3 and 4 on both sides, so the
  // control must be shown and then hidden again by Update alone.
  for (int kind = -1; kind <= 6; ++kind) {
    game.game_type = kind;
    game.Update(0.0f);
    EXPECT_EQ(game.remaining_obj->IsVisible(), kind == 3 || kind == 4) << kind;
  }
}

TEST_F(BaseGameBench, RenderScalesTheSceneAboutTheScreenCentreWithFilteringOff) {
  engQuadSprite* sprite = bench.Sprite("spt_100x50");
  ASSERT_NE(sprite, nullptr);
  game.scene_sprites = {sprite};
  game.game_scale = 2.0f;
  game.window_back_pos = {10.0f, 20.0f};
  game.SetAlpha(128.0f);
  // Both logs are emptied so that the checks see nothing but this one Render.
  bench.kit.ClearDrawLog();
  bench.kit.Engine().filterChanges.clear();
  game.Render();
  const std::vector<TDrawn> drawn = bench.kit.DrawLog();
  ASSERT_EQ(drawn.size(), 1u);
  const engVector centre = LogicalScreenSize() * 0.5f;
  // Scaling about the centre maps p to p * 2 - centre. On a 1024 x 768 screen the centre is (512,
  // 384), so (10, 20) lands at (20 - 512, 40 - 384) = (-492, -344).
  EXPECT_FLOAT_EQ(drawn[0].x, 10.0f * 2 - (2 * centre.x - centre.x));
  EXPECT_FLOAT_EQ(drawn[0].y, 20.0f * 2 - (2 * centre.y - centre.y));
  EXPECT_FLOAT_EQ(drawn[0].width, 200.0f);
  EXPECT_EQ(drawn[0].argb >> 24, 128u);
  // Filtering goes off before the sprite is drawn and on again after it, so later drawing isn't
  // left unfiltered.
  EXPECT_EQ(bench.kit.Engine().filterChanges,
            (std::vector<std::pair<bool, size_t>>{{false, 0}, {true, 1}}));
  // The stored position stays unscaled; if Render wrote the scaled one back, the layer would drift
  // further with each frame.
  EXPECT_EQ(game.window_back_pos, engVector(10.0f, 20.0f));
}

// The 100 x 50 picture at (100, 200) spans x 100 to 200 and y 200 to 250. Points on an edge, such
// as x = 100 or y = 250, are outside, while (101, 201) and (199, 249) are inside.
TEST_F(BaseGameBench, MouseIsOverTheGameStrictlyInsideTheLayerPicture) {
  game.window_back_sprite = bench.Sprite("spt_100x50");
  game.window_back_pos = {100.0f, 200.0f};
  const struct {
    float x, y;
    bool over;
  } cases[] = {{101, 201, true},  {199, 249, true},  {100, 220, false},
               {200, 220, false}, {150, 250, false}, {150, 199, false}};
  for (const auto& c : cases) {
    bench.kit.RunFrame({.mouseX = c.x, .mouseY = c.y});
    EXPECT_EQ(game.IsMouseOverGame(), c.over) << c.x << "," << c.y;
  }
  game.window_back_sprite = nullptr;  // the bench's, not the location's
}

TEST_F(BaseGameBench, InterfaceQueryStillTestsTheLayerWithoutTheHudDialog) {
  // A shown dialog counts, unless a plain control lies over the point too.
  ASSERT_TRUE(bench.LoadHud(
      "<ctrl><type>Dialog</type><name>panel</name><pos x=\"300\" y=\"300\"/><width>200</width>"
      "<height>200</height><sprites><spt>spt_200x100</spt></sprites></ctrl>" +
      GameBench::Button("over_panel", 300, 300)));
  ASSERT_TRUE(game.Init());
  // Init succeeds without the right menu and leaves the pointer null, so the query below has to
  // cope with that.
  EXPECT_EQ(game.right_menu, nullptr);
  const struct {
    float x, y;
    bool over;
  } cases[] = {{450, 350, true}, {310, 310, false}, {600, 600, false}};
  // The 200 x 100 picture at (300, 300) covers (450, 350). The point (310, 310) is on it too, but
  // the button lies there as well and turns the answer to false; (600, 600) is over neither.
  for (const auto& c : cases) {
    bench.kit.RunFrame({.mouseX = c.x, .mouseY = c.y});
    EXPECT_EQ(game.IsMouseOverInterface(), c.over) << c.x << "," << c.y;
  }
}

// A location of two sub-locations whose games open sub-games by clicked
// object, by inventory item and by window.
class SubGameLookups : public BaseGameBench {
 protected:
  void SetUp() override {
    BaseGameBench::SetUp();
    TSubGameDesc vase;
    vase.clk_object = "vase";
    vase.state = 0;
    vase.game = 5;
    vase.sublocation = 1;
    vase.sub_game_block.category_mutex = 3;
    // Copied from vase, so chest keeps state 0 and sub-location 1 and differs just in the fields
    // set below.
    TSubGameDesc chest = vase;
    chest.clk_object = "chest";
    chest.inventory_link = true;
    chest.game = 6;
    chest.sub_game_block.category_mutex = 4;
    // vase is in the tested game's own list, chest only in game 2 of the second sub-location. A
    // lookup that finds chest must therefore have searched beyond its own game.
    game.sub_games = {vase};
    TGame other;
    other.n = 2;
    other.subgames = {chest};
    TSubLocation first, second;
    first.n = 0;
    second.n = 1;
    second.Games = {other};
    g_CurrentLocation.Location = {first, second};
    Describe("vase");
    Describe("chest");
  }
  // Two states are made so that an object can stand in state 1, which no sub-game record names.
  // The local desc hides the fixture's member of the same name.
  void Describe(const std::string& type) {
    THidingObjectDesc desc;
    desc.name = type;
    desc.type = type;
    desc.states.resize(2);
    g_WorldObjectRegistry.AddDescription(desc);
  }
  std::unique_ptr<CWorldObject> Object(const std::string& type, int state = 0) {
    auto object = std::make_unique<PlainObject>();
    object->description = g_WorldObjectRegistry.FindDescription(type.c_str());
    object->current_state = state;
    // 3 is also the category_mutex of vase's block, while 9 belongs to neither block.
    object->sub_object = type == "vase" ? 3 : 9;
    return object;
  }
};

TEST_F(SubGameLookups, FindTheGameItsRecordAndBlockAndNothingInFreePlay) {
  auto vase = Object("vase");
  // Starts disabled to show that a successful lookup switches the object back on.
  vase->enabled = false;
  TSubGameBlock block;
  TSubGameDesc record;
  EXPECT_EQ(game.FindSubGameForObject(vase.get(), &block, &record), 5);
  EXPECT_TRUE(vase->enabled);
  EXPECT_EQ(block.category_mutex, 3);
  EXPECT_EQ(record.clk_object, "vase");
  EXPECT_EQ(game.FindSubGameForObject(Object("vase", 1).get()), -1);  // another state
  EXPECT_EQ(game.GetSubGameSubLocation(vase.get()), 1);
  EXPECT_EQ(game.FindSubGameByWindow(vase.get(), &block), 5);
  EXPECT_EQ(game.FindSubGameByWindow(Object("chest").get(), nullptr), -1);
  // The item lookup goes on to every game of the location.
  EXPECT_EQ(game.FindSubGameForItem("chest", &block, &record, 0), 6);
  EXPECT_EQ(block.category_mutex, 4);
  // The last argument is the item's state: chest's record asks for 0, so 1 finds nothing.
  EXPECT_EQ(game.FindSubGameForItem("chest", nullptr, nullptr, 1), -1);
  EXPECT_EQ(game.FindSubGameForItem("vase", nullptr, nullptr, 0), -1);  // no inventory link
  EXPECT_EQ(game.FindSubGameForItem("", nullptr, nullptr, 0), -1);

  // Each of these lookups found something above with the same object or item; free play alone
  // turns the answers to -1.
  g_FreePlayMode = true;
  EXPECT_EQ(game.FindSubGameForObject(vase.get(), nullptr, nullptr), -1);
  EXPECT_EQ(game.FindSubGameForItem("chest", nullptr, nullptr, 0), -1);
  EXPECT_EQ(game.GetSubGameSubLocation(vase.get()), -1);
  EXPECT_EQ(game.FindSubGameByWindow(vase.get(), nullptr), -1);
}

// desc names game 2 as the one to return to, and chest is among that game's sub-games. The lookup
// here then answers -1 and also disables the object, a side effect callers have to expect.
TEST_F(SubGameLookups, AnObjectTheReturnGameOpensIsDisabledHere) {
  desc.return_to_game_n = 2;
  // Points into the vector that SetUp filled; assigning Location again would leave it dangling.
  g_CurrentSubLocationDesc = &g_CurrentLocation.Location[1];
  auto chest = Object("chest");
  EXPECT_EQ(game.FindSubGameForObject(chest.get()), -1);
  EXPECT_FALSE(chest->enabled);
}

// Values 0 and -1 add one to the count and leave the stored special value alone; others replace
// that value and leave the count. So 0, -1, 7, 0, 9 run through (1, 0), (2, 0), (2, 7), (3, 7),
// (3, 9).
TEST_F(BaseGameBench, IteratedObjectsCountOrKeepTheirSpecialValue) {
  const struct {
    int special;
    std::pair<int32_t, int32_t> expected;
  } steps[] = {{0, {1, 0}}, {-1, {2, 0}}, {7, {2, 7}}, {0, {3, 7}}, {9, {3, 9}}};
  for (const auto& step : steps) {
    CBaseGame::RecordIteratedObject(4, "door", step.special);
    EXPECT_EQ(bench.Profile().progress.object_name_pairs[4]["door"], step.expected) << step.special;
  }
  // A first record with a special value starts the count at 0, not 1.
  CBaseGame::RecordIteratedObject(4, "gate", 5);
  EXPECT_EQ(bench.Profile().progress.object_name_pairs[4]["gate"],
            (std::pair<int32_t, int32_t>{0, 5}));
  // Activated and accepted objects go to separate sets under the same key, so neither call shows
  // up in the other's set.
  CBaseGame::RecordActivatedObject(4, "lamp");
  CBaseGame::RecordAcceptedObject(4, "key");
  EXPECT_EQ(bench.Profile().progress.object_name_sets[4], (std::set<std::string>{"lamp"}));
  EXPECT_EQ(bench.Profile().progress.object_name_sets_2[4], (std::set<std::string>{"key"}));
}

TEST_F(BaseGameBench, TheTranslateArrowIsMadeOnceAndGoesWithTheGame) {
  {
    // A game of its own in an inner scope, so that its destructor has run before the log is
    // checked. The fixture's game is never given Init here and adds no entry.
    CBaseGame arrowed;
    ASSERT_TRUE(arrowed.Init());
    ASSERT_TRUE(arrowed.Init());
    EXPECT_NE(arrowed.translate_arrow_anim, -1);
  }
  EXPECT_EQ(bench.animations,
            (std::vector<std::string>{"create translate_arrow", "play translate_arrow",
                                      "release translate_arrow"}));
}

TEST_F(BaseGameBench, GamesGiveBackEveryEmitterTheyMake) {
  // The baselines aren't assumed to be zero, because the fixture's own game already holds
  // emitters.
  const int hints = bench.LiveEmitters("Get_Hint");
  const int streams = bench.LiveEmitters("Get_Hint_Move");
  {
    CBaseGame probe;
    EXPECT_NE(probe.hint_emitter, -1);
    EXPECT_NE(probe.hint_effect->stream_emitter, -1);
    EXPECT_EQ(bench.LiveEmitters("Get_Hint"), hints + 4);  // two effects' targets, two emitters
  }
  // Each game is destroyed at the end of its own statement, so even one emitter kept per game
  // would leave the counts 100 too high.
  for (int i = 0; i < 100; ++i) std::make_unique<CBaseGame>()->Init();
  EXPECT_EQ(bench.LiveEmitters("Get_Hint"), hints);
  EXPECT_EQ(bench.LiveEmitters("Get_Hint_Move"), streams);
}

}  // namespace
