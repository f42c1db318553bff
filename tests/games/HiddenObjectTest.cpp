// The hidden-object game on the games bench: Init's parameters, the find
// with its combo score, global parts and secrets, false clicks and their
// penalty per difficulty, the win wait, presses held across frames, the
// find-then-open marks, the hand-over of the scene and the count prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/CurrentGame.h"
#include "games/FalseClickEffect.h"
#include "games/FindObject.h"
#include "gui/BaseListBox.h"
#include "media/ParticleManager.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/InventoryEntryList.h"
#include "xml/Location.h"

namespace {

// A scene object that is hit over a 20 x 20 box from its position.
class BoxObject : public CWorldObject {
 public:
  void Render() override {}
  // The box is half open: from x = 100 it takes 100 up to but not including 120. The lamps of
  // Start stand 50 apart, so a click hits one of them at most, unless a test stacks two.
  bool HitTest(float x, float y) override {
    return x >= position.x && x < position.x + 20 && y >= position.y && y < position.y + 20;
  }
};

// One empty field of the whole screen.
constexpr const char* kEmptyScene =
    "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
    "<top>0</top><right>1024</right><bottom>768</bottom></rect><objects></objects></field>"
    "</fields></Scene>";

// An object of the fixture's description in the game's first field.
CWorldObject* AddObject(const char* name, float x, float y, int layer = 2) {
  // Needs a loaded scene, since the object goes into the first field of the registry. The raw
  // pointer is taken before the move because the unique_ptr is empty afterwards; the field owns
  // the object, and the pointer is good only until the object leaves it.
  auto object = std::make_unique<BoxObject>();
  object->description = g_WorldObjectRegistry.FindDescription(name);
  object->position = engVector(x, y);
  object->layer = layer;
  CWorldObject* added = object.get();
  g_WorldObjectRegistry.fields.begin()->second.objects.insert(std::move(object));
  return added;
}

// Compares positions exactly, which works because the tests place objects at whole coordinates and
// ask for the same ones. Null means that nothing stands there any more; of two objects at one
// place the first in the field's order is returned.
CWorldObject* ObjectAt(float x, float y) {
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (object->position.x == x && object->position.y == y) return object.get();
  return nullptr;
}

class HiddenObject : public testing::Test {
 protected:
  // The games read their settings from globals, so the ones changed here are saved first and put
  // back in TearDown. The HUD must be loaded before a game is initialised, as Init fails without
  // the right menu.
  void SetUp() override {
    saved_params = g_GameParams;
    saved_scroll = g_CameraScrollAllowed;
    g_CameraScrollAllowed = true;
    saved_play_held = g_PlayHeld;
    g_PlayHeld = false;
    g_FalseClickEmitter = -1;
    ASSERT_TRUE(
        bench.LoadHud(bench.RightMenu(GameBench::Text("remaining_obj")) + bench.ToolbarPanel()));
    bench.kit.AddManagerSound("find_object");
    // The defaults of the tests: four lights and one key make the five finds, a find is worth 10
    // points, and the combo lasts 3 seconds. A test that needs other values changes desc before it
    // calls Start.
    desc.game_params = {"finds:light#4|key#1", "find_count:5", "click_score:10",
                        "time_per_click:3"};
  }
  // The game goes first, while the globals and the registry it worked with are still as the test
  // left them. The current sub-location may point to a local of the test body and is therefore
  // cleared.
  void TearDown() override {
    game.reset();
    g_GameParams = saved_params;
    g_CameraScrollAllowed = saved_scroll;
    g_PlayHeld = saved_play_held;
    g_CurrentSubLocationDesc = nullptr;
    g_SceneHandoverGame = {};
    g_WorldObjectRegistry.global_objects.clear();
    g_WorldObjectRegistry.global_object_of_part.clear();
    g_ParticleManager.Delete(g_FalseClickEmitter);
  }

  // Four lamps (type "light") in a row and a key (type "key") below,
  // then the extra objects, then Init.
  void Start(const std::function<void()>& extra = {}) {
    // The order matters: the parameters must be in place before Init reads them, and the objects
    // must be in the scene before Init, which sets up the find-then-open marks on them. The extra
    // step runs last before Init, so it can add objects or set fields that Init should see.
    game = std::make_unique<CFindObject>();
    game->SetGameDesc(&desc);
    game->game_params = desc.game_params;
    ASSERT_TRUE(bench.LoadScene(kEmptyScene, game.get()));
    for (int i = 0; i < 4; ++i) AddObject("lamp", 100.0f + 50.0f * i, 300.0f);
    AddObject("key", 100, 400);
    if (extra) extra();
    ASSERT_TRUE(game->Init());
    // Set after Init so that its value stands. With no time left a find scores nothing, and a test
    // that wants that case sets the limit to 0 itself.
    game->time_limit = 1000;
  }
  // A frame of dt seconds; the registry lets leaving objects go.
  void Frame(const TFrameInput& input, float dt) {
    // The game handles the input first and the registry is updated after it, so an object found in
    // this frame can already be gone when the test looks for it.
    bench.Frame(*game, input, dt);
    g_WorldObjectRegistry.Update(dt);
  }
  void Wait(float seconds) { Frame({}, seconds); }
  // Press at the point and release: the points the press scored.
  int Click(float x, float y) {
    const int before = game->game_points;
    // The three lists are the buttons pressed, released and held in the frame. Both frames last 0
    // seconds, so a click by itself uses up neither combo time, nor a secret's time, nor a block.
    Frame({x, y, {1}, {}, {1}}, 0.0f);
    Frame({x, y, {}, {1}, {}}, 0.0f);
    return game->game_points - before;
  }

  TGameParams saved_params;
  bool saved_play_held = false;
  bool saved_scroll = false;
  GameBench bench;
  TGame desc;
  std::unique_ptr<CFindObject> game;
};

// Numbers are cut to whole ones: "2.5" gives 2 seconds, and "x", which is no number, gives 0. The
// click then proves that the score is really used: the first find has multiplier 1 and so brings
// exactly click_score.
TEST_F(HiddenObject, InitReadsTheScoringParametersAsWholeNumbers) {
  const struct {
    std::vector<std::string> params;
    int click_score;
    float time_per_click;
  } cases[] = {
      {{"click_score:3", "time_per_click:4", "find_count:4"}, 3, 4.0f},
      {{"time_per_click:2.5"}, 0, 2.0f},  // no click_score scores nothing
      {{"click_score:x"}, 0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.front());
    desc.game_params = c.params;
    desc.game_params.push_back("finds:light#4");
    Start();
    EXPECT_EQ(game->click_score, c.click_score);
    EXPECT_EQ(game->time_per_click, c.time_per_click);
    EXPECT_EQ(Click(100, 300), c.click_score);
    // The next row calls Start again, which loads the scene anew. The old game and its fields must
    // be gone by then, or lamps of two rows would stand at the same places.
    game.reset();
    g_WorldObjectRegistry.DeleteAllFields();
  }
}

// With 3 seconds per click, a wait of 2 keeps the combo and a wait of 4 ends it: 10 x 1, 10 x 2,
// 10 x 3, then 10 x 1 again. The find count is not touched by the reset and reaches 4.
TEST_F(HiddenObject, FindsInARowRaiseTheMultiplierUntilItsTimerRunsOut) {
  Start();
  EXPECT_EQ(Click(100, 300), 10);
  Wait(2.0f);
  EXPECT_EQ(Click(150, 300), 20);
  Wait(2.0f);
  EXPECT_EQ(Click(200, 300), 30);
  Wait(4.0f);
  EXPECT_EQ(Click(250, 300), 10);
  EXPECT_EQ(game->finds_made, 4);
  EXPECT_EQ(game->found_counts["light"], 4);
  EXPECT_EQ(ObjectAt(100, 300), nullptr);
}

// The multiplier rises to 2 even though the find brought 0 points. The clicks take no time, so the
// combo still runs at the second lamp, which in relax mode scores 10 x 2 = 20 although the limit
// is still 0.
TEST_F(HiddenObject, NoTimeLeftScoresNothingButTheFindStillCounts) {
  Start();
  game->time_limit = 0;
  EXPECT_EQ(Click(100, 300), 0);
  EXPECT_EQ(game->finds_made, 1);
  EXPECT_EQ(game->combo_multiplier, 2);
  EXPECT_EQ(ObjectAt(100, 300), nullptr);
  // Relax mode plays without the clock.
  bench.Profile().options.relax_mode = 1;
  EXPECT_EQ(Click(150, 300), 20);
}

// The key is a part of the global object "amulet", so the global objects are loaded before the
// game starts. The score is 10 x 5 x 3 = 150: click score, the factor for a part, the running
// multiplier. click_score must read 10 afterwards, or later finds would be worth five times as
// much too.
TEST_F(HiddenObject, AGlobalPartScoresFiveTimesAndLeavesClickScoreAsItWas) {
  g_WorldObjectRegistry.LoadGlobalObjects();
  Start();
  game->combo_multiplier = 3;
  game->combo_timer = 3.0f;
  EXPECT_EQ(Click(100, 400), 150);
  EXPECT_EQ(game->click_score, 10);
  // For a part only OnObjectFound plays "find_object".
  const std::vector<std::string> sounds = bench.Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "find_object"), 1);
  EXPECT_TRUE(bench.Profile().progress.global_object_finds["amulet"].contains("key"));
}

// The bonus of 500 is paid as it is, neither multiplied by 3 nor added to the click score of 10,
// yet the multiplier goes from 3 to 4.
TEST_F(HiddenObject, ARevealedSecretScoresItsBonusAndStillRaisesTheMultiplier) {
  Start([] {
    CWorldObject* secret = AddObject("key2", 600, 500);
    secret->hide_object_mutex = -1;
    secret->bonus_score = 500;
    secret->time_secret_last = 100.0f;
  });
  game->combo_multiplier = 3;
  game->combo_timer = 3.0f;
  EXPECT_EQ(Click(600, 500), 500);
  EXPECT_EQ(game->combo_multiplier, 4);
  // A secret is no listed find.
  EXPECT_EQ(game->found_counts.count("key"), 0u);
}

// The secret has 4 seconds. After 3.0 exactly one second is left, which is still enough; the next
// step leaves 0.75 and the secret goes, hence 3.25. Steps of 0.25 are exact in binary, so the sum
// can be compared with EXPECT_EQ. The bound of 10 seconds ends the loop should the secret stay.
TEST_F(HiddenObject, ARevealedSecretRunsOutUnlessFound) {
  Start([] {
    CWorldObject* secret = AddObject("key2", 600, 500);
    secret->hide_object_mutex = -1;
    secret->time_secret_last = 4.0f;
  });
  // Once less than a second would be left, the secret goes.
  float waited = 0.0f;
  while (ObjectAt(600, 500) && waited < 10.0f) {
    Wait(0.25f);
    waited += 0.25f;
  }
  EXPECT_EQ(waited, 3.25f);
}

// Each difficulty has its own limit, effect and block time, all different, so a mix-up between
// them would show. Mode 0 takes the fields without a level in their name, 1 the normal ones, 2 the
// hard ones.
TEST_F(HiddenObject, TheNthMissInARowStartsThePenaltyOfTheProfilesDifficulty) {
  g_GameParams.max_false_clicks = 5;
  g_GameParams.false_clicks_fx = "fx_test";
  g_GameParams.time_blocked_false_clicks = 2.0f;
  g_GameParams.level_normal_max_clicks = 7;
  g_GameParams.level_normal_clicks_fx = "fx_test";
  g_GameParams.level_normal_time_blocked_clicks = 3.0f;
  g_GameParams.level_hard_max_clicks = 4;
  g_GameParams.level_hard_clicks_fx = "fx_test";
  g_GameParams.level_hard_time_blocked_clicks = 4.0f;
  // The slowed cursor would move the scripted clicks of the next row.
  g_GameParams.speed_cursor_coeff = g_GameParams.level_normal_speed_cursor_coeff =
      g_GameParams.level_hard_speed_cursor_coeff = 1.0f;
  const struct {
    int mode, threshold;
    float block;
  } rows[] = {{0, 5, 2.0f}, {1, 7, 3.0f}, {2, 4, 4.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    bench.Profile().options.difficulty = row.mode;
    Start();
    // One miss short of the limit must not block. The find below then sets the run back to 0, so
    // the same number of misses again stays without penalty and only the next one starts it.
    for (int miss = 1; miss < row.threshold; ++miss) Click(600, 600);
    EXPECT_EQ(game->false_click_block_time, 0.0f);
    // A find starts the count again.
    Click(100, 300);
    EXPECT_EQ(game->finds_made, 1);
    EXPECT_EQ(game->consecutive_false_clicks, 0);
    for (int miss = 1; miss < row.threshold; ++miss) Click(600, 600);
    EXPECT_EQ(game->false_click_block_time, 0.0f);
    Click(600, 600);
    EXPECT_EQ(game->false_click_block_time, row.block);
    // The total is not set back by a find: for a limit of 5 it is 4 misses before the find, 4
    // after it and the one that blocks, 9 = 2 x 5 - 1.
    EXPECT_EQ(game->false_click_count, 2 * row.threshold - 1);
    EXPECT_TRUE(g_ParticleManager.IsAlive(g_FalseClickEmitter));
    // While blocked, no click is handled.
    EXPECT_EQ(Click(150, 300), 0);
    EXPECT_NE(ObjectAt(150, 300), nullptr);
    game.reset();
    g_WorldObjectRegistry.DeleteAllFields();
  }
  // Each penalty replaced the effect before.
  EXPECT_EQ(bench.LiveEmitters("fx_test"), 1);
}

// With a limit of 1 a single counted miss is enough for a penalty. While a combination is carried
// the miss is not even counted. Without a current profile it is counted, but no block starts.
TEST_F(HiddenObject, MissesCountNothingWithoutAProfileOrWhileACombinationIsCarried) {
  g_GameParams.max_false_clicks = 1;
  g_GameParams.false_clicks_fx = "fx_test";
  g_GameParams.time_blocked_false_clicks = 2.0f;
  Start();
  game->combine_drag_object = TWorldObjectRef(ObjectAt(150, 300));
  Click(600, 600);
  EXPECT_EQ(game->false_click_count, 0);
  game->combine_drag_object = {};
  g_ProfileManager.Clear();
  ASSERT_EQ(g_ProfileManager.GetCurrentProfile(), nullptr);
  Click(600, 600);
  EXPECT_EQ(game->false_click_count, 1);
  EXPECT_EQ(game->false_click_block_time, 0.0f);
}

// The wait must be exceeded, not just reached: with time_win 3, three frames of one second leave
// the game open and the fourth completes it. A click anywhere, here on empty ground and in a frame
// of 0 seconds, ends the wait at once. Both ways also mark the sub-location done.
TEST_F(HiddenObject, TheWinWaitEndsAfterItsTimeOrAtOnceOnAClick) {
  desc.game_params = {"finds:key#1", "find_count:1", "click_score:10"};
  desc.time_win = 3.0f;
  TSubLocation sub;
  g_CurrentSubLocationDesc = &sub;
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click);
    sub.done = false;
    Start();
    Click(100, 400);
    // FramesUntil runs the bench's own frames of 0.02 seconds until the find has led to the win
    // wait; the seconds of the wait are counted from there.
    ASSERT_TRUE(bench.FramesUntil(*game, [&] { return game->win_wait_state == 1; }));
    if (click) {
      Frame({600, 600, {1}, {}, {1}}, 0.0f);
    } else {
      for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(game->IsCompleted());
        Wait(1.0f);
      }
      EXPECT_FALSE(game->IsCompleted());
      Wait(1.0f);
    }
    EXPECT_TRUE(game->IsCompleted());
    EXPECT_TRUE(sub.done);
    game.reset();
    g_WorldObjectRegistry.DeleteAllFields();
  }
}

// A window game borrows the word list of the scene, so neither its words nor the empty list it
// leaves while finishing says anything about the scene's own finds. The key is still unfound in
// both rows, and three frames give the game the chance to complete wrongly.
TEST_F(HiddenObject, AWindowGameHoldingTheListNeverCompletesTheScene) {
  desc.game_params = {"finds:key#1", "find_count:1"};
  Start();
  g_CurrentGame = game.get();
  CBaseGame window;
  struct Row {
    const char* what;
    CBaseGame* open;
    bool finishing;
  };
  for (const Row& row : {Row{"open, its words listed", &window, false},
                         Row{"finishing, its list emptied", nullptr, true}}) {
    g_CurrentMiniGame = row.open;
    g_WindowFinishing = row.finishing;
    game->list_game->Clear();
    if (row.open) game->list_game->AddText(u"wick", 1, nullptr);
    for (int frame = 0; frame < 3; ++frame) Wait(0.0f);
    EXPECT_FALSE(game->completed) << row.what;
    EXPECT_FALSE(game->IsGoalReached()) << row.what;
  }
  // Given back, the scene's own list decides again.
  g_CurrentMiniGame = nullptr;
  g_WindowFinishing = false;
  // Fills the list with the scene's own words again. The key is listed once more, so the game
  // stays open until it is found.
  game->RefreshFindListPanel();
  Wait(0.0f);
  EXPECT_FALSE(game->completed);
  Click(100, 400);
  EXPECT_TRUE(bench.FramesUntil(*game, [&] { return game->completed; }));
  g_CurrentGame = nullptr;
}

// The completed field is set as in other games, but the two questions answer no for a hub.
// Switching free play on changes both answers without another frame, so the mode is asked at the
// call and not stored with the field.
TEST_F(HiddenObject, AHubGameNeverCompletesOutsideFreePlay) {
  desc.game_params = {"finds:key#1", "find_count:1"};
  desc.Location = true;
  Start();
  Click(100, 400);
  ASSERT_TRUE(bench.FramesUntil(*game, [&] { return game->completed; }));
  EXPECT_FALSE(game->IsCompleted());
  EXPECT_FALSE(game->IsGoalReached());
  g_FreePlayMode = true;
  EXPECT_TRUE(game->IsCompleted());
  EXPECT_TRUE(game->IsGoalReached());
}

TEST_F(HiddenObject, AHeldButtonActsOnce) {
  // A second lamp on another layer stands at the same place as the first of Start. If the held
  // button counted as a click in each frame, it would be found as well, and finds_made would be 2.
  Start([] { AddObject("lamp", 100, 300, 1); });
  Frame({100, 300, {1}, {}, {1}}, 0.0f);
  for (int frame = 0; frame < 3; ++frame) Frame({100, 300, {}, {}, {1}}, 0.0f);
  EXPECT_EQ(game->finds_made, 1);
  EXPECT_NE(ObjectAt(100, 300), nullptr);

  // An object that goes to the inventory on the press: the one beneath
  // stays.
  g_WorldObjectRegistry.FindDescription("lamp")->general_object_name = "lamps";
  // An empty frame lets go of the button, which makes the press that follows a new one.
  Frame({}, 0.0f);
  Frame({100, 300, {1}, {}, {1}}, 0.0f);
  for (int frame = 0; frame < 3; ++frame) Frame({100, 300, {}, {}, {1}}, 0.0f);
  EXPECT_NE(FindInventoryEntry(bench.Profile().progress.GetLocationState(0).items,
                               g_WorldObjectRegistry.FindDescription("lamp")->type),
            nullptr);
  g_WorldObjectRegistry.FindDescription("lamp")->general_object_name.clear();
}

// The button goes down before there is a game. Its first frame sees the button held but not
// pressed, and the release is no click either; only the full click afterwards finds the lamp.
TEST_F(HiddenObject, AButtonHeldAtTheStartIsNoClick) {
  bench.kit.RunFrame({100, 300, {}, {}, {1}});
  Start();
  Frame({100, 300, {}, {}, {1}}, 0.0f);
  EXPECT_EQ(game->finds_made, 0);
  Frame({100, 300, {}, {1}, {}}, 0.0f);
  Click(100, 300);
  EXPECT_EQ(game->finds_made, 1);
}

TEST_F(HiddenObject, FindOpenMarksKeepOneEmitterPerObjectAndGoWithTheFind) {
  TBlockFindOpen entry;
  entry.find = "key";
  entry.open = "light";
  entry.particle = "fx_test";
  // The same entry twice must still give one emitter, and of the four lamps only the one at (100,
  // 300) is marked. Finding the key leaves the emitter alone; it goes when the marked lamp itself
  // is found.
  desc.find_open_objects = {entry, entry};
  Start();
  EXPECT_EQ(bench.LiveEmitters("fx_test"), 1);
  EXPECT_EQ(game->object_emitters.size(), 1u);
  // The marked lamp opens once the key is found.
  Click(100, 400);
  EXPECT_EQ(game->object_emitters.size(), 1u);
  Click(100, 300);
  EXPECT_TRUE(game->object_emitters.empty());

  // A key found before leaves the object unmarked.
  game.reset();
  g_WorldObjectRegistry.DeleteAllFields();
  // Built by hand instead of with Start, because the key must be counted as found before Init
  // runs, and Start makes a new game with empty counts.
  game = std::make_unique<CFindObject>();
  game->SetGameDesc(&desc);
  game->game_params = desc.game_params;
  game->found_counts["key"] = 1;
  ASSERT_TRUE(bench.LoadScene(kEmptyScene, game.get()));
  AddObject("lamp", 100, 300);
  ASSERT_TRUE(game->Init());
  EXPECT_TRUE(game->object_emitters.empty());
}

// A game takes its scene with it when it is destroyed, unless the hand-over names it. In the first
// half the lamp therefore outlives the game, and the fields have to be deleted by hand before the
// next Start.
TEST_F(HiddenObject, AHandedOverGameKeepsItsSceneAndOthersLoseIt) {
  Start();
  g_SceneHandoverGame = TGameRef(game.get());
  game.reset();
  EXPECT_NE(ObjectAt(100, 300), nullptr);
  g_SceneHandoverGame = {};
  g_WorldObjectRegistry.DeleteAllFields();
  Start();
  game.reset();
  EXPECT_EQ(ObjectAt(100, 300), nullptr);
}

TEST_F(HiddenObject, TheCountPromptFiresAtTheThirdFind) {
  // The entry reads as kind, threshold and prompt: at 3 finds, queue "third". Finds 1 and 2 leave
  // the queue empty, and the press of the third click fills it without waiting for the release.
  desc.game_params.push_back("promts:count#3%third");
  Start();
  Click(100, 300);
  Click(150, 300);
  EXPECT_TRUE(game->prompt_queue.empty());
  Frame({200, 300, {1}, {}, {1}}, 0.0f);
  EXPECT_EQ(game->prompt_queue, std::vector<std::string>{"third"});
}

// Seconds used count against the limit the remaining time counts from, also
// when that is the level time and the game has no limit of its own.
TEST_F(HiddenObject, TheTimePromptFiresAgainstTheLevelTime) {
  desc.game_params.push_back("promts:time#5%five");
  // The level time is set in the extra step so that it is there when Init runs. The threshold is 5
  // seconds used: 4 are too few, 4 + 2 = 6 pass it.
  Start([&] { game->alt_time_limit = 600.0f; });
  Wait(4.0f);
  EXPECT_TRUE(game->prompt_queue.empty());
  Wait(2.0f);
  EXPECT_EQ(game->prompt_queue, std::vector<std::string>{"five"});
}

TEST_F(HiddenObject, InitNeedsTheHudsRightMenu) {
  // Loads a HUD with the toolbar only, after the full one of SetUp. Init reports the lacking menu
  // by returning false.
  ASSERT_TRUE(bench.LoadHud(bench.ToolbarPanel()));
  CFindObject bare;
  bare.SetGameDesc(&desc);
  EXPECT_FALSE(bare.Init());
}

}  // namespace
