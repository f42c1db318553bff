// Storing a running game into the profile's progress, with a fake game that
// records what the store asks of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/GameProgress.h"
#include "app/player/LevelScore.h"
#include "app/player/PlayerFolderFixture.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "world/LevelList.h"
#include "world/controller/ProgressStore.h"
#include "xml/Location.h"

namespace fs = std::filesystem;

namespace {

// Each test calls StoreGameProgress and compares the record filed under sub-location 3 with values
// planted in the profile, the location, the sub-location, the game description and the running
// game. The running game is a fake that answers with settable texts and notes each save request,
// so a test can check both the order of the requests and which answer wins. Records, descriptions
// and the fake keep their values between stores of one test, so a step that needs a fresh start
// clears or restores the record first. The flags, score, player and view the store depends on are
// globals, set before the call and reset in TearDown.
class RecordingGame : public CBaseGame {
 public:
  std::string GetCounterText() const override { return "2/9"; }
  bool IsListScene() const override { return listScene; }
  // Empty texts leave the record's fields alone, so a test can tell a text kept from an older
  // record from one written now. The transient text is written on every call.
  bool SaveStateToRecord(TGameProgress& record) override {
    calls.push_back("state");
    if (!sceneText.empty()) record.scene_text = sceneText;
    if (!initialText.empty()) record.initial_scene_text = initialText;
    record.transient_text = "transient";
    return true;
  }
  // Unlike the scene texts, outerText is assigned even when empty. The older "E sub" must survive
  // such an empty answer in SceneTextsOfListScenesAndSubGames.
  bool SaveOuterStateToRecord(TGameProgress& record) override {
    calls.push_back("outer");
    record.sub_game_text = outerText;
    return true;
  }
  // "alt" differs from the other texts, so a test sees whether this answer or the scene text ends
  // up as the list text.
  bool SaveAltStateToRecord(TGameProgress& record) override {
    calls.push_back("alt");
    record.list_scene_text = "alt";
    return true;
  }

  bool listScene = false;
  std::string sceneText, initialText, outerText;
  // Grows over all stores of a test; clear it before comparing the calls of a later store.
  std::vector<std::string> calls;
};

// Sub-location 3 with game 7 of the location "forest", ready to be stored for the profile Kim. The
// descriptions are members, while kim only points at the profile found in g_ProfileManager.
class ProgressStore : public PlayerFolderTest {
 protected:
  void SetUp() override {
    PlayerFolderTest::SetUp();
    InstallLevelClockQuery();
    ASSERT_TRUE(g_ProfileManager.AddProfile(u"Kim", "Novice"));
    kim = g_ProfileManager.FindProfileNoCase(u"Kim");
    kim->score = 321;
    location.TechName = "forest";
    location.Players_Desc_Blocks.resize(1);
    // Index 0 is the current player unless a test changes g_CurrentPlayer, so this block's 250 is
    // the time that gets stored.
    location.Players_Desc_Blocks[0].player_index = 0;
    location.Players_Desc_Blocks[0].game_time = 250;
    sub.n = 3;
    sub.lock_state = 1;
    sub.finished = true;
    game.n = 7;
    game.game_time = 88;
    game.game_capiton = "Caption";
    game.game_name_desc_global = "Global";
    game.saved_float = 12.5f;
    game.sub_game_ids = {4};
    // The store reaches the running game through this pointer; with null it stores nothing.
    game.window_game = &running;
    running.sceneText = "scene";
    running.stored_value = 30;
    // Differs from stored_value, so a reset shows: 30 means none happened, -1 means it did.
    running.stored_value_reset = -1;
    running.hint_position = 6;
    running.state_flag = 1;
    running.achieved_names = {"quick"};
    // Only "vase" carries the game's own number 7; "lamp" with 2 must not reach the stored pairs.
    running.name_table = {{"vase", 7}, {"lamp", 2}};
    // The 99 under the game's own number is a decoy: the store must put stored_value there, giving
    // {1: 11, 7: 30}.
    running.sub_game_values = {{1, 11}, {7, 99}};
    running.sub_game_skip_times = {{1, 12}};
    running.sub_game_line_percents = {{1, 13}};
    g_LevelScore = 450;
    g_ViewTransform.offsetX = 120.0f;
    g_ViewTransform.offsetY = -40.0f;
    // "village" stands before "forest", which makes it the previous location while the level is
    // still being played.
    g_LevelList.Assign({{"village", false}, {"forest", false}});
    g_ProgressStoreEnabled = false;
  }
  // These globals outlive the fixture, so a value left here would leak into the next test.
  void TearDown() override {
    g_FreePlayMode = false;
    g_CompletingLevel = g_SwitchingGame = false;
    g_ProgressStoreEnabled = true;
    g_CurrentPlayer = 0;
    g_LevelScore = 0;
    g_ViewTransform = CViewTransform();
    g_LevelList.Assign({});
    PlayerFolderTest::TearDown();
  }
  // at() throws when sub-location 3 has no record, so a store that did nothing fails the test
  // instead of comparing default values. The reference points into the map and dies when a test
  // clears it.
  const TGameProgress& Stored() const { return kim->progress.sub_location_progress.at(3); }

  TProfile* kim = nullptr;
  TLocation location;
  TSubLocation sub;
  TGame game;
  RecordingGame running;
};

TEST_F(ProgressStore, AStoreFillsTheRecordAndSaves) {
  StoreGameProgress(*kim, &location, &sub, &game, false);
  const TGameProgress& t = Stored();
  // No "alt": the alternative state is not asked for in a plain store of a game that is no list
  // scene.
  EXPECT_EQ(running.calls, (std::vector<std::string>{"state", "outer"}));
  EXPECT_EQ(t.game_number, 7);
  EXPECT_EQ(t.sub_location_number, 3);
  EXPECT_EQ(t.sub_location_lock, 1);
  EXPECT_EQ(t.sub_location_done, 1);
  EXPECT_EQ(t.level_score, 450);
  EXPECT_EQ(t.game_play_time, 88);
  EXPECT_EQ(t.caption, "Caption");
  EXPECT_EQ(t.name_desc, "Global");
  EXPECT_EQ(t.saved_float, 12.5f);
  EXPECT_EQ(t.sub_game_ids, (std::set<int32_t>{4}));
  EXPECT_EQ(t.counter_text, "2/9");
  EXPECT_EQ(t.found_names, (std::set<std::string>{"quick"}));
  EXPECT_EQ(t.game_counter, 6);
  EXPECT_EQ(t.game_state_flag, 1);
  EXPECT_EQ(t.game_stored_value, 30);
  EXPECT_EQ(t.name_game_pairs,
            (std::map<std::pair<std::string, int32_t>, int32_t>{{{"vase", 7}, 7}}));
  EXPECT_EQ(t.game_times, (std::map<int32_t, int32_t>{{1, 11}, {7, 30}}));
  EXPECT_EQ(t.game_values_a, (std::map<int32_t, int32_t>{{1, 12}}));
  EXPECT_EQ(t.game_values_b, (std::map<int32_t, int32_t>{{1, 13}}));
  EXPECT_EQ(t.game_texts, (std::map<int32_t, std::string>{{7, "scene"}}));
  EXPECT_EQ(t.view_offsets.at(7), (TViewOffset{120.0f, -40.0f}));
  EXPECT_TRUE(kim->progress.achievements.empty());  // only at a level end
  EXPECT_EQ(kim->progress.saved_score, 321);
  EXPECT_EQ(kim->progress.location_states.at(0).game_time, 250);
  EXPECT_EQ(kim->progress.location_name, "forest");
  EXPECT_EQ(kim->progress.previous_location_name, "village");

  // A second profile with just the name set reads the save, so what it holds comes from the disk
  // and not from kim.
  TProfile read;
  read.name = u"Kim";
  ASSERT_TRUE(read.LoadSave());
  TGameProgress expected = Stored();
  expected.transient_text.clear();  // not saved
  expected.saved_float = 12.0f;     // stored whole
  EXPECT_EQ(read.progress.sub_location_progress.at(3), expected);
  EXPECT_EQ(read.score, 321);
}

// Each call lacks one condition for storing, and the fake must not even be asked for its state.
// The null window_game comes last because it stays null for the rest of the test.
TEST_F(ProgressStore, FreePlayAndMissingInputsChangeNothing) {
  // Differs from the score of 321, so a store that ran by mistake would change saved_score and
  // show in the comparison.
  kim->progress.saved_score = 5;
  const TProgress before = kim->progress;
  g_FreePlayMode = true;
  StoreGameProgress(*kim, &location, &sub, &game, true);
  g_FreePlayMode = false;
  StoreGameProgress(*kim, &location, nullptr, &game, true);
  StoreGameProgress(*kim, &location, &sub, nullptr, true);
  StoreGameProgress(*kim, nullptr, &sub, &game, true);
  game.window_game = nullptr;
  StoreGameProgress(*kim, &location, &sub, &game, true);
  EXPECT_EQ(kim->progress, before);
  EXPECT_TRUE(running.calls.empty());
  EXPECT_FALSE(fs::exists(Profiles() / "Kim/Kim.save"));
}

// The older record belongs to game 6 and the store is for game 7. Entries of other games must be
// merged, not replaced: sub-game 9 joins 4, and text 2 stays beside text 7. The second store shows
// that merging its own result loses nothing either.
TEST_F(ProgressStore, CarriedContainersSurviveTwoStores) {
  TGameProgress& e = kim->progress.sub_location_progress[3];
  e.sub_location_number = 3;
  e.game_number = 6;
  e.game_states = {{6, 2}};
  e.done_games = {5};
  e.carried_number = 14;
  e.game_texts = {{2, "old two"}};
  // A sub-game won while another game of the sub-location ran.
  e.sub_game_ids = {9};
  StoreGameProgress(*kim, &location, &sub, &game, false);
  StoreGameProgress(*kim, &location, &sub, &game, false);
  EXPECT_EQ(Stored().game_states, (std::map<int32_t, int32_t>{{6, 2}}));
  EXPECT_EQ(Stored().done_games, (std::set<int32_t>{5}));
  EXPECT_EQ(Stored().sub_game_ids, (std::set<int32_t>{4, 9}));
  EXPECT_EQ(Stored().carried_number, 14);
  EXPECT_EQ(Stored().game_texts, (std::map<int32_t, std::string>{{2, "old two"}, {7, "scene"}}));
}

// The first record of a guided sub-location asks for the hint trigger; a
// request the sub-location's end cleared stays cleared.
TEST_F(ProgressStore, AGuidedSubLocationAsksForTheHintTriggerOnce) {
  StoreGameProgress(*kim, &location, &sub, &game, false);
  EXPECT_EQ(Stored().game_flag_a, 0);
  // Only a sub-location without a record can ask for the trigger, so the one from the first store
  // has to go.
  kim->progress.sub_location_progress.clear();
  game.hint_path_name = "Scripts/Hints/guide.xml";
  StoreGameProgress(*kim, &location, &sub, &game, false);
  EXPECT_EQ(Stored().game_flag_a, 1);
  kim->progress.sub_location_progress.at(3).game_flag_a = 0;
  StoreGameProgress(*kim, &location, &sub, &game, false);
  EXPECT_EQ(Stored().game_flag_a, 0);
}

// While a window runs its own hint script the game's hint_position is the
// window's; the step stored is the one the game's own script waits on.
TEST_F(ProgressStore, TheGuidesStepStoredIsTheGamesOwn) {
  running.hint_position = 2;
  // A saved position of 4 wins over the current 2; -1 below means none is saved, and the current 2
  // is stored.
  running.saved_hint_position = 4;
  StoreGameProgress(*kim, &location, &sub, &game, false);
  EXPECT_EQ(Stored().game_counter, 4);
  running.saved_hint_position = -1;
  StoreGameProgress(*kim, &location, &sub, &game, false);
  EXPECT_EQ(Stored().game_counter, 2);
}

// Each row gives the expected key and the two filed texts. A return number of -1 means the game's
// own 7, while 4 moves both texts to key 4. The first text prefers the scene over the initial
// text; the outer one takes the outer text if there is one and otherwise equals the first.
TEST_F(ProgressStore, TextsAreFiledUnderTheGameToReturnTo) {
  const struct {
    const char* name;
    int returnTo;
    const char* scene;
    const char* initial;
    const char* outer;
    int key;
    const char* text;
    const char* outerText;
  } cases[] = {
      {"own number", -1, "scene", "", "", 7, "scene", "scene"},
      {"return_to_game_n", 4, "scene", "", "", 4, "scene", "scene"},
      {"only the initial text", -1, "", "initial", "", 7, "initial", "initial"},
      {"outer sub-game text last", -1, "scene", "initial", "outer", 7, "scene", "outer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored texts of other keys are carried over, so without this the entry of one row would
    // still be there in the next.
    kim->progress.sub_location_progress.clear();
    game.return_to_game_n = c.returnTo;
    running.sceneText = c.scene;
    running.initialText = c.initial;
    running.outerText = c.outer;
    StoreGameProgress(*kim, &location, &sub, &game, false);
    EXPECT_EQ(Stored().game_texts, (std::map<int32_t, std::string>{{c.key, c.text}}));
    EXPECT_EQ(Stored().game_texts_outer, (std::map<int32_t, std::string>{{c.key, c.outerText}}));
    // The view and the stored value go under the game's own number.
    EXPECT_EQ(Stored().view_offsets.count(7), 1u);
    EXPECT_EQ(Stored().game_times.at(7), 30);
    if (c.key != 7) {
      EXPECT_EQ(Stored().view_offsets.count(c.key), 0u);
      EXPECT_EQ(Stored().game_times.count(c.key), 0u);
    }
  }
}

TEST_F(ProgressStore, SceneTextsOfListScenesAndSubGames) {
  TGameProgress& e = kim->progress.sub_location_progress[3];
  e.sub_location_number = 3;
  e.scene_text = "E scene";
  e.list_scene_text = "E list";
  e.sub_game_text = "E sub";
  // A copy, since each store replaces the record; the later parts start again from the same older
  // texts.
  const TGameProgress kept = e;

  // No list scene, initial text written: the older scene text stays.
  running.initialText = "initial";
  StoreGameProgress(*kim, &location, &sub, &game, false);
  EXPECT_EQ(Stored().scene_text, "E scene");
  EXPECT_EQ(Stored().list_scene_text, "E list");
  EXPECT_EQ(Stored().sub_game_text, "E sub");

  // A list scene at a level end: the alternative state decides, then the
  // scene text becomes the list text.
  kim->progress.sub_location_progress[3] = kept;
  running.listScene = true;
  running.calls.clear();
  StoreGameProgress(*kim, &location, &sub, &game, true);
  // The third call comes from the list scene at a level end. Its "alt" does not last: the list
  // text ends as "scene".
  EXPECT_EQ(running.calls, (std::vector<std::string>{"state", "outer", "alt"}));
  EXPECT_EQ(Stored().scene_text, "scene");
  EXPECT_EQ(Stored().list_scene_text, "scene");

  // A sub-game with its text flag keeps the transient text.
  kim->progress.sub_location_progress[3] = kept;
  // The fake is still a list scene here, yet "transient" replaces the older "E sub".
  game.sub_game = true;
  g_ProgressStoreEnabled = true;
  StoreGameProgress(*kim, &location, &sub, &game, false);
  EXPECT_EQ(Stored().sub_game_text, "transient");
  EXPECT_EQ(Stored().is_sub_game, 1);
}

// A level end while completing the level and switching games. Now the achieved names reach the
// profile, and "forest" itself becomes the previous location instead of "village".
TEST_F(ProgressStore, LocationBookkeepingAndControllerFlags) {
  kim->progress.story_completed = 1;
  g_CompletingLevel = true;
  g_SwitchingGame = true;
  StoreGameProgress(*kim, &location, &sub, &game, true);
  EXPECT_EQ(kim->progress.location_name, "forest");
  EXPECT_EQ(kim->progress.previous_location_name, "forest");
  EXPECT_EQ(kim->progress.achievements, (std::set<std::string>{"quick"}));
  // The reset reaches the running game as well as the record: both go from 30 to
  // stored_value_reset.
  EXPECT_EQ(running.stored_value, -1);
  EXPECT_EQ(Stored().game_stored_value, -1);

  // No player block for the current player: the time stays as it was.
  g_CurrentPlayer = 1;
  kim->progress.GetLocationState(1).game_time = 123;
  StoreGameProgress(*kim, &location, &sub, &game, false);
  EXPECT_EQ(kim->progress.location_states.at(1).game_time, 123);
}

}  // namespace
