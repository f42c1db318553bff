// Level start and level end on the controller bench, over a location built
// in memory: which game is current, which is its parent, the cross-fade,
// and what completing a level starts next.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/GameRegistry.h"
#include "games/PlaceholderGame.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/BackScreen.h"
#include "media/WindManager.h"
#include "support/PngFixture.h"
#include "world/ControllerState.h"
#include "world/GameFlowQueries.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/CircleCounters.h"
#include "world/controller/CirclesFile.h"
#include "world/controller/ControllerHarness.h"
#include "world/controller/ImagePreloader.h"
#include "xml/CirclesDesc.h"
#include "xml/GameParams.h"
#include "xml/WindStruct.h"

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
  Game(0, 2).back_width = 2048;
  Game(0, 2).back_height = 900;
  bench.controller.StartLevel(0, -1, true, false, false, false);
  EXPECT_EQ(g_ViewTransform.boundX, 2048.0f);  // the camera keeps to the scene
  EXPECT_EQ(g_ViewTransform.boundY, 900.0f);
  EXPECT_EQ(CurrentNumber(), 2);
  EXPECT_EQ(g_CurrentGameNumber, 2);
  EXPECT_EQ(g_CurrentSubLocation, 0);
  EXPECT_EQ(g_CurrentGameDesc, &Game(0, 2));
  EXPECT_EQ(bench.Profile().progress.active_player, 0);
  EXPECT_EQ(bench.Profile().progress.start_game_player0, 2);
}

// Start numbers are the location's (the block's default 2, the player's
// start game), so a sub-location whose games are numbered apart plays its
// first game, from the map and through a passage alike.
TEST_F(ControllerLevel, ASubLocationWhoseGamesAreNumberedApartStartsItsFirstGame) {
  Game(1, 0).n = 50;
  bench.controller.requested_sub_location = 1;
  bench.controller.GoToRequestedSubLocation();
  EXPECT_EQ(CurrentNumber(), 50);
  EXPECT_EQ(g_CurrentSubLocation, 1);
  bench.controller.StartLevel(0, -1, false, false, false, false);
  EXPECT_EQ(CurrentNumber(), 2);
  bench.controller.StartLevel(1, -1, false, false, false, false);
  EXPECT_EQ(CurrentNumber(), 50);
  EXPECT_EQ(g_CurrentSubLocation, 1);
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

// Game 0 is started fresh, then game 1 with the case's record flags and
// start arguments. Every game's story opens with a conversation, so the
// step running after the start tells whether the introduction was kept.
// The recording games build one scene field each: a hand-over adds none.
TEST_F(ControllerLevel, RecordFlagsDecideCurrentParentAndCrossFade) {
  struct Case {
    const char* what;
    int startingDefault, returnTo;
    bool subGame, sameScene, savedText, savedEntry;
    bool newEntry, replay, replaceCurrent, switching;
    int current, parent;
    float crossFade;
    bool introKept;
    const char* built;  // how game 1 built its scene (first)
    size_t fields;
    bool restores = true;  // the game's restore succeeds
  };
  const Case cases[] = {
      {"plain, kept behind", -1, -1, false, false, false, false, true, false, false, false, 1, 0,
       0.0f, true, "Load 1", 2},
      {"plain, replacing", -1, -1, false, false, false, false, true, false, true, false, 1, -1,
       255.0f, true, "Load 1", 1},
      {"new entry with a saved state", -1, -1, false, false, true, false, true, false, false, false,
       1, 0, 0.0f, true, "Restore 1", 2},
      {"new entry with a saved state while switching", -1, -1, false, false, true, false, true,
       false, false, true, 1, 0, 0.0f, false, "Restore 1", 2},
      {"no new entry: restored", -1, -1, false, false, true, false, false, false, false, false, 1,
       0, 0.0f, false, "Restore 1", 2},
      {"replay", -1, -1, false, false, true, false, false, true, false, true, 1, 0, 0.0f, true,
       "Replay 1", 2},
      {"a failed restore loads from the record", -1, -1, false, false, true, false, false, false,
       false, false, 1, 0, 0.0f, true, "Restore 1", 2, false},
      {"returns to the parent", -1, 0, false, false, false, false, false, false, false, false, 1, 0,
       255.0f, false, "Restore 1", 2},
      {"sub_game returning to the parent", -1, 0, true, false, false, false, false, false, false,
       false, 1, 0, 255.0f, false, "Restore 1", 2},
      {"linked on one scene file: handed over", -1, 0, false, true, false, false, false, false,
       false, false, 1, -1, 255.0f, false, "Restore 1", 1},
      {"linked, new entry, loaded fresh: handed over", -1, 0, false, true, false, false, true,
       false, false, false, 1, -1, 255.0f, true, "Load 1", 1},
      {"starts its default game in place", 3, -1, false, false, false, false, false, false, false,
       false, 3, 0, 0.0f, false, "Restore 1", 2},
      {"names itself as its default game: started once", 1, -1, false, false, false, false, false,
       false, false, false, 1, 0, 0.0f, false, "Restore 1", 2},
      {"a saved entry keeps its own game", 3, -1, false, false, false, true, false, false, false,
       false, 1, 0, 0.0f, false, "Restore 1", 2},
  };
  bench.RecordGames();
  // Game 0 opens no conversation: an open modal dialog drops the parent.
  for (int n : {1, 3}) Game(0, n).game_behavior = {"dialog_before", "game"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bench.controller.DeleteGames();
    g_GuiManager.CloseModalDialogs(nullptr);  // the last case's conversation
    bench.gameLog = GameLog();
    // No saved entries, in memory or in the save file the start reads.
    bench.Profile().progress.sub_location_progress.clear();
    std::filesystem::remove(bench.ProfileFile());
    Game(0, 1).starting_default_game_n = c.startingDefault;
    Game(0, 1).return_to_game_n = c.returnTo;
    Game(0, 1).sub_game = c.subGame;
    Game(0, 1).full_path = c.sameScene ? Game(0, 0).full_path : "scene0_1";
    bench.controller.StartLevel(0, 0, true, false, false, false);
    ASSERT_EQ(CurrentNumber(), 0);
    ASSERT_EQ(g_WorldObjectRegistry.fields.size(), 1u);
    const GameId before = g_CurrentGame->GetGameId();
    TGameProgress& record = bench.Profile().progress.sub_location_progress[0];
    record.sub_location_number = 0;
    record.game_texts.clear();
    if (c.savedText) record.game_texts[c.returnTo != -1 ? c.returnTo : 1] = "<Scene/>";
    record.game_times.clear();
    if (c.savedEntry) record.game_times[1] = 4;
    std::filesystem::remove(bench.ProfileFile());
    bench.gameLog.calls.clear();
    bench.gameLog.restores = c.restores;
    g_SwitchingGame = c.switching;
    bench.controller.StartLevel(0, 1, c.newEntry, c.replay, c.replaceCurrent, false);
    g_SwitchingGame = false;
    EXPECT_EQ(CurrentNumber(), c.current);
    EXPECT_EQ(ParentNumber(), c.parent);
    EXPECT_EQ(g_CrossFade, c.crossFade);
    if (c.parent == 0 && g_ParentGame) {
      EXPECT_EQ(g_ParentGame->GetGameId(), before);
    }
    if (g_CurrentGame) {
      EXPECT_NE(g_CurrentGame->GetGameId(), before);
    }
    EXPECT_EQ(bench.controller.story_step, c.introKept ? STEP_DIALOG_BEFORE : STEP_GAME);
    const std::vector<std::string>& calls = bench.gameLog.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.built), calls.end());
    // A game that restores never loads as well.
    const bool loaded = std::find(calls.begin(), calls.end(), "Load 1") != calls.end();
    EXPECT_EQ(loaded, std::string(c.built) == "Load 1" || !c.restores);
    // Nothing new is built over a handed-over scene; every field has a
    // living owner.
    EXPECT_EQ(g_WorldObjectRegistry.fields.size(), c.fields);
    for (const auto& [id, field] : g_WorldObjectRegistry.fields)
      EXPECT_TRUE(field.owner == TGameRef(g_CurrentGame) || field.owner == TGameRef(g_ParentGame));
    // The default game replaced game 1 in place.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Deleted 1"), c.current == 3 ? 1 : 0);
    EXPECT_FALSE(g_SceneHandoverGame.IsSet());
    EXPECT_FALSE(g_SceneHandoverTarget.IsSet());
  }
}

// Every start clears the place texts of the toolbar and the HUD and puts the
// match-3 laboratory's buttons away.
TEST_F(ControllerLevel, AStartClearsThePlaceTextsAndDisablesTheLaboratoryButtons) {
  g_HudDialog = bench.Layer2<CXDialog>("right_menu");
  ASSERT_NE(g_HudDialog, nullptr);
  CBaseGui* panel = bench.Layer2("toolbar_panel");
  ASSERT_NE(panel, nullptr);
  auto* toolbarPlace =
      dynamic_cast<CText*>(panel->FindChild("desc_panel")->FindChild("place_desc"));
  auto* hudPlace = dynamic_cast<CText*>(g_HudDialog->FindChild("place_desc"));
  ASSERT_TRUE(toolbarPlace && hudPlace);
  toolbarPlace->SetText(u"old");
  hudPlace->SetText(u"old");
  const char* lab[] = {"classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn"};
  for (const char* name : lab) {
    bench.Layer2(name)->SetVisible(true);
    bench.Layer2(name)->SetEnabled(true);
  }
  bench.controller.StartLevel(0, 0, true, false, false, false);
  ASSERT_EQ(CurrentNumber(), 0);
  EXPECT_EQ(toolbarPlace->GetText(), u"");
  EXPECT_EQ(hudPlace->GetText(), u"");
  for (const char* name : lab) {
    EXPECT_FALSE(bench.Layer2(name)->IsVisible()) << name;
    EXPECT_FALSE(bench.Layer2(name)->IsEnabled()) << name;
  }
}

// A restored game: the sub-location's record keeps the scene path and moves
// its texts for list scenes and sub_games, the game's object values are the
// ones saved for it, and a list scene lends its scene path to the
// sub-location's first scene game.
TEST_F(ControllerLevel, ARestoreTakesTheRecordsPathTextsAndObjectValues) {
  struct Case {
    const char* what;
    bool listScene, alone, subGame;
    const char* texts[4];  // the record's four state texts at the restore
    const char* firstScenePath;
  };
  const Case cases[] = {
      {"plain", false, false, false, {"s1", "s2", "s3", "s4"}, "scene0_0"},
      {"list scene", true, false, false, {"s1", "s1", "s3", "s4"}, "scene0_1"},
      {"alone list scene", true, true, false, {"s1", "s2", "s3", "s4"}, "scene0_0"},
      {"sub_game", false, false, true, {"s4", "s2", "s4", "s4"}, "scene0_0"},
      {"list scene sub_game", true, false, true, {"s4", "s1", "s4", "s4"}, "scene0_0"},
  };
  bench.RecordGames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bench.controller.DeleteGames();
    std::filesystem::remove(bench.ProfileFile());
    Game(0, 0).full_path = "scene0_0";
    Game(0, 1).alone_game = c.alone;
    Game(0, 1).sub_game = c.subGame;
    bench.gameLog.list_scene = c.listScene;
    TGameProgress& record = bench.Profile().progress.sub_location_progress[0];
    record = TGameProgress();
    record.sub_location_number = 0;
    record.scene_text = "s1";
    record.list_scene_text = "s2";
    record.initial_scene_text = "s3";
    record.sub_game_text = "s4";
    record.game_texts[1] = "<Scene/>";
    record.game_play_time = 77;
    record.name_game_pairs = {{{"cup", 1}, 1}, {{"lamp", 0}, 0}, {{"vase", 1}, 1}};

    bench.controller.StartLevel(0, 1, false, false, false, false);
    ASSERT_EQ(CurrentNumber(), 1);
    const TGameProgress& kept = bench.gameLog.profile_record;
    EXPECT_EQ(kept.extra_text, "scene0_1");
    EXPECT_EQ(bench.gameLog.restored_from.extra_text, "scene0_1");
    EXPECT_EQ(bench.gameLog.restored_from.scene_text, "<Scene/>");
    const std::string texts[] = {kept.scene_text, kept.list_scene_text, kept.initial_scene_text,
                                 kept.sub_game_text};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(texts[i], c.texts[i]) << "text " << i + 1;
    EXPECT_EQ(g_CurrentGame->name_table, (std::map<std::string, int32_t>{{"cup", 1}, {"vase", 1}}));
    EXPECT_EQ(Game(0, 1).game_time, 77);
    EXPECT_EQ(Game(0, 0).full_path, c.firstScenePath);
  }
}

// The player's time comes from the profile's location state; a replay
// gives back the time the game had used and forgets its object values.
TEST_F(ControllerLevel, AReplayGivesThePlayedTimeBackToThePlayer) {
  bench.RecordGames();
  bench.gameLog.total_play = 25;
  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "replay" : "restore");
    bench.controller.DeleteGames();
    std::filesystem::remove(bench.ProfileFile());
    TGameProgress& record = bench.Profile().progress.sub_location_progress[0];
    record = TGameProgress();
    record.sub_location_number = 0;
    record.game_texts[1] = "<Scene/>";
    record.name_game_pairs = {{{"cup", 1}, 1}};
    bench.Profile().progress.GetLocationState(0).game_time = 100;
    g_CurrentLocation.Players_Desc_Blocks[0].game_time = 3;
    bench.controller.StartLevel(0, 1, false, replay, false, false);
    ASSERT_NE(g_CurrentGame, nullptr);
    EXPECT_EQ(g_CurrentLocation.Players_Desc_Blocks[0].game_time, replay ? 125 : 100);
    EXPECT_EQ(g_CurrentGame->time_limit, replay ? 125 : 100);
    EXPECT_EQ(g_CurrentGame->name_table.empty(), replay);
  }
}

// Free play restores nothing: the game loads from its record, and a linked
// game on the same scene still takes the parent's fields over.
TEST_F(ControllerLevel, FreePlayLoadsTheGameFromItsRecord) {
  bench.RecordGames();
  Game(0, 1).return_to_game_n = 0;
  Game(0, 1).full_path = Game(0, 0).full_path;
  for (bool freePlay : {false, true}) {
    SCOPED_TRACE(freePlay ? "free play" : "story");
    bench.controller.DeleteGames();
    g_FreePlayMode = false;
    bench.controller.StartLevel(0, 0, true, false, false, false);
    g_FreePlayMode = freePlay;
    bench.gameLog.calls.clear();
    bench.controller.StartLevel(0, 1, false, false, false, false);
    ASSERT_EQ(CurrentNumber(), 1);
    const std::vector<std::string>& calls = bench.gameLog.calls;
    const auto has = [&](const char* call) {
      return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_EQ(has("Restore 1"), !freePlay);
    EXPECT_EQ(has("Load 1"), freePlay);
    EXPECT_EQ(g_WorldObjectRegistry.fields.size(), 1u);
    EXPECT_EQ(g_WorldObjectRegistry.fields.begin()->second.owner, TGameRef(g_CurrentGame));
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

// A completed sub_game empties state texts 3 and 4 of the inner view's
// record; its other texts and the counter text stay.
TEST_F(ControllerLevel, ACompletedSubGameEmptiesStateTextsThreeAndFour) {
  Game(0, 1).sub_game = true;
  Game(0, 1).return_to_game_n = 0;
  bench.controller.StartLevel(0, 1, true, false, false, false);
  ASSERT_EQ(CurrentNumber(), 1);
  TGameProgress& inner = bench.Profile().progress.sub_location_progress[10000];
  inner.sub_location_number = 10000;
  inner.scene_text = "s1";
  inner.list_scene_text = "s2";
  inner.initial_scene_text = "s3";
  inner.sub_game_text = "s4";
  inner.counter_text = "2/9";
  bench.controller.CompleteLevel();
  // The start that follows reads the save file back: the record is new.
  const TGameProgress& after = bench.Profile().progress.sub_location_progress.at(10000);
  EXPECT_EQ(after.scene_text, "s1");
  EXPECT_EQ(after.list_scene_text, "s2");
  EXPECT_EQ(after.initial_scene_text, "");
  EXPECT_EQ(after.sub_game_text, "");
  EXPECT_EQ(after.counter_text, "2/9");
}

// A won level left by the player is completed before the games go: the
// next game starts (and is stored) as if the level had ended in play.
TEST_F(ControllerLevel, LeavingAWonLevelCompletesItFirst) {
  class WonGame : public CPlaceholderGame {
   public:
    WonGame() : CPlaceholderGame(0) {}
    bool IsGoalReached() override { return true; }
  };
  bench.controller.StartLevel(0, 0, true, false, false, false);
  CBaseGame* started = g_CurrentGame;
  auto* won = new WonGame;
  won->SetGameDesc(started->GetGameDesc());
  g_CurrentGame = won;
  delete started;
  bench.Profile().progress.next_game_started = 0;
  bench.controller.Leave();
  EXPECT_EQ(bench.Profile().progress.next_game_started, 1);
  EXPECT_EQ(g_CurrentGameNumber, 1);
  EXPECT_EQ(g_CurrentGame, nullptr);
  EXPECT_EQ(g_ParentGame, nullptr);
}

// The game the completion starts keeps the time the won game had left.
TEST_F(ControllerLevel, LeavingAWonLevelHandsItsRemainingTimeToTheNextGame) {
  bench.RecordGames();
  bench.controller.StartLevel(0, 0, true, false, false, false);
  bench.gameLog.goal_reached_n = 0;
  bench.gameLog.remaining = 37;
  bench.gameLog.calls.clear();
  bench.controller.Leave();
  const std::vector<std::string>& calls = bench.gameLog.calls;
  const auto handed = std::find(calls.begin(), calls.end(), "SetRemainingTime 1 37");
  ASSERT_NE(handed, calls.end());
  // Given before the games go.
  EXPECT_LT(handed - calls.begin(),
            std::find(calls.begin(), calls.end(), "Deleted 1") - calls.begin());
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.starts_with("SetRemaining"); }),
            1);
}

// The back layer draws the wind of the game's record; Leave frees it (LSan).
TEST_F(ControllerLevel, TheGamesWindIsMadeAtItsStartAndFreedByLeave) {
  const auto write = [&](const std::string& name, const std::string& text) {
    bench.location.Write(name, text);
    bench.kit.Engine().files[name] = text;
  };
  write(kWindListFile,
        "<Declarations><declaration_array size=\"1\"><declaration><Name>leaves</Name>"
        "<Dir>wind/leaves.xml</Dir></declaration></declaration_array></Declarations>");
  write("wind/leaves.xml",
        "<Wind><Sprites size=\"1\"><action>wind/leaf.png</action></Sprites>"
        "<density>3</density><gravity><x>0</x><y>2</y></gravity></Wind>");
  const std::vector<uint8_t> png = EncodePng(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
  write("wind/leaf.png", std::string(png.begin(), png.end()));
  const CWindManager savedWinds = g_WindManager;
  ASSERT_TRUE(g_WindManager.Load(kWindListFile));
  Game(0, 0).wind_name = "leaves";
  Game(0, 1).wind_name = "none declared";

  bench.controller.StartLevel(0, 0, true, false, false, false);
  ASSERT_NE(bench.controller.wind_effect, nullptr);
  EXPECT_EQ(g_BackScreen.backLayer.windEffect, bench.controller.wind_effect.get());
  // A game without a declared wind has none.
  bench.controller.StartLevel(0, 1, true, false, false, false);
  EXPECT_EQ(bench.controller.wind_effect, nullptr);
  EXPECT_EQ(g_BackScreen.backLayer.windEffect, nullptr);

  bench.controller.StartLevel(0, 0, true, false, false, false);
  ASSERT_NE(bench.controller.wind_effect, nullptr);
  bench.controller.Leave();
  EXPECT_EQ(bench.controller.wind_effect, nullptr);
  EXPECT_EQ(g_BackScreen.backLayer.windEffect, nullptr);
  g_WindManager = savedWinds;
}

// Every level start reads the circle counters again: the old ones go and
// the counters wait their three seconds anew.
TEST_F(ControllerLevel, EachLevelStartReadsTheCircleCountersAgain) {
  bench.kit.AddFile(kCirclesDescPath,
                    CirclesFile("<Open_Pos size=\"2\"><engVector><x>1</x><y>2</y></engVector>"
                                "<engVector><x>3</x><y>4</y></engVector></Open_Pos>"));
  for (int n = 0; n < 2; ++n) {
    bench.controller.circle_timer = 0.5f;
    bench.controller.StartLevel(0, n, true, false, false, false);
    ASSERT_EQ(g_CircleSprites[2].size(), 2u) << "start " << n;
    EXPECT_NE(g_CircleSprites[2][0].anim, -1);
    EXPECT_FLOAT_EQ(bench.controller.circle_timer, 3.0f);
  }
  bench.controller.ReleaseCircleAnimations();
}

// A window closed half-charged keeps its skip line over a restart: the store
// writes the outer game's per-sub-game values into the save file, the level
// start hands them back and the reopened window takes them.
TEST_F(ControllerLevel, ARestartKeepsASubGamesHalfChargedSkip) {
  bench.controller.StartLevel(0, 0, true, false, false, false);
  ASSERT_NE(g_CurrentGame, nullptr);
  bench.controller.OpenMiniGameWindow(3, nullptr, 0);
  ASSERT_NE(g_CurrentMiniGame, nullptr);
  g_SkipLineTimer = 7.0f;
  g_SkipCharge = 55.0f;
  bench.controller.CloseMiniGameWindows();
  SaveGameProgress(false);
  bench.controller.DeleteGames();
  bench.Profile().progress = TProgress();  // only the save file remembers

  bench.controller.StartLevel(0, 0, false, false, false, false);
  ASSERT_NE(g_CurrentGame, nullptr);
  EXPECT_EQ(g_CurrentGame->sub_game_skip_times, (std::map<int32_t, int32_t>{{3, 7}}));
  EXPECT_EQ(g_CurrentGame->sub_game_line_percents, (std::map<int32_t, int32_t>{{3, 55}}));
  bench.controller.OpenMiniGameWindow(3, nullptr, 0);
  EXPECT_FLOAT_EQ(g_SkipLineTimer, 7.0f);
  EXPECT_FLOAT_EQ(g_SkipCharge, 55.0f);
  bench.controller.CloseMiniGameWindows();
}

// The toolbar sees the open windows through the controller's answers; the
// window games go with the games (LSan).
TEST_F(ControllerLevel, OpenWindowsAreAnsweredAndTheirGamesDeletedWithTheGames) {
  bench.controller.StartLevel(0, 0, true, false, false, false);
  ASSERT_EQ(g_CurrentGameDesc, &Game(0, 0));
  Game(0, 0).open_windows = {{1, &Game(0, 1)}, {2, &Game(0, 2)}};
  Game(0, 1).window_game = new CPlaceholderGame(0);  // open
  EXPECT_EQ(QueryOpenWindowRecords(), (std::vector<const TGame*>{&Game(0, 1)}));
  EXPECT_EQ(QueryGameProgressState(0), GetGameProgressState(0));
  bench.controller.DeleteGames();
  EXPECT_EQ(Game(0, 1).window_game, nullptr);
  EXPECT_EQ(g_CurrentGame, nullptr);
  EXPECT_EQ(Game(0, 0).open_windows.size(), 2u);  // entries stay
}

}  // namespace

namespace {

// A game class of its own, registered for a code no class serves: the level
// start makes it, the frames update it, and its win ends the level.
class CountdownGame : public CPlaceholderGame {
 public:
  explicit CountdownGame(int code) : CPlaceholderGame(code) {}
  void Update(float dt) override {
    CPlaceholderGame::Update(dt);
    ++updates;
  }
  bool IsGoalReached() override { return updates >= 3; }
  bool IsCompleted() override { return updates >= 3; }
  int updates = 0;
};

TEST_F(ControllerLevel, AGameRegisteredForAFreeCodeIsPlayedToItsEnd) {
  constexpr int kFreeCode = 57;
  ASSERT_TRUE(
      RegisterGameType(kFreeCode, [](int code) { return std::make_unique<CountdownGame>(code); }));
  Game(0, 0).game_type = kFreeCode;
  bench.controller.StartLevel(0, 0, true, false, false, false);
  ClearGameTypes();
  auto* played = dynamic_cast<CountdownGame*>(g_CurrentGame);
  ASSERT_NE(played, nullptr);

  g_GuiManager.CloseModalDialogs(nullptr);  // the place's description panel
  bench.controller.phase = 2;               // in play
  for (int frame = 0; frame < 100 && bench.controller.phase == 2; ++frame) bench.RunFrames(1);
  EXPECT_EQ(played->updates, 3);
  EXPECT_EQ(bench.controller.phase, 4);  // won: the level end waits, then the story goes on
  EXPECT_EQ(g_CurrentGame, played);
}

}  // namespace

// While the new game fades in over the kept one, both are updated in the
// same frames and their alphas add up to 255; the old one goes at the end.
TEST_F(ControllerLevel, CrossFadedGamesShareTheirAlphaEveryFrame) {
  bench.RecordGames();
  const TGameParams saved = g_GameParams;
  g_GameParams.alpha_translate = true;  // a fade of several frames
  bench.controller.StartLevel(0, 0, true, false, false, false);
  g_GuiManager.CloseModalDialogs(nullptr);  // an open dialog would drop the parent
  bench.controller.StartLevel(0, 1, true, false, false, false);
  g_GameParams = saved;
  ASSERT_NE(g_ParentGame, nullptr);
  ASSERT_EQ(g_CrossFade, 0.0f);
  int frames = 0;
  for (; g_ParentGame && frames < 100; ++frames) {
    g_GameParams.alpha_translate = true;
    bench.controller.UpdateGamesWithAlpha(0.05f);
    if (g_ParentGame) {
      EXPECT_FLOAT_EQ(g_CurrentGame->game_alpha + g_ParentGame->game_alpha, 255.0f) << frames;
    }
    bench.controller.StepCrossFade(0.05f);
    g_GameParams = saved;
  }
  EXPECT_EQ(g_ParentGame, nullptr);
  EXPECT_GT(frames, 2);
}

// The map's fade reads its level ahead: while the map darkens after an OK
// the preloader starts once on the player's sub-location, and the start at
// the fade's end takes that preload instead of starting another. A start of
// another sub-location reads its own.
TEST_F(ControllerLevel, TheMapsFadeReadsItsLevelOnThePreloaderThreadAheadOfItsStart) {
  auto* map = dynamic_cast<CGlobalMapHidingDialog*>(g_GuiManager.GetDialog(2, "global_map_dialog"));
  ASSERT_NE(map, nullptr);
  const auto startThread = g_StartPreloaderThread;
  int threads = 0;
  g_StartPreloaderThread = [&threads, startThread](std::function<void()> work) {
    ++threads;
    return startThread(std::move(work));
  };
  bench.controller.preload_mutex = std::make_unique<std::recursive_mutex>();
  for (const int started : {0, 1}) {
    SCOPED_TRACE(started);
    bench.controller.StopPreloader();
    bench.controller.DeleteGames();
    threads = 0;
    map->Show();
    map->Close(true);
    ASSERT_TRUE(map->IsDarkeningToLevel());
    bench.controller.PrepareLevelStartUnderMap();
    bench.controller.PrepareLevelStartUnderMap();
    EXPECT_EQ(threads, 1);
    EXPECT_EQ(bench.controller.pending_level_start, -1);
    EXPECT_EQ(g_CurrentGame, nullptr);
    // The fade's end: the OK close starts the player's sub-location, a
    // chosen spot another.
    if (started == 0)
      CGameController::OnGlobalMapClosed(map, &bench.controller);
    else
      bench.controller.BeginLevelStart(started);
    EXPECT_EQ(threads, started == 0 ? 1 : 2);
    EXPECT_EQ(bench.controller.pending_level_start, started);
    while (!bench.controller.preload_done)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bench.controller.FinishPendingLevelStart();
    ASSERT_NE(g_CurrentGame, nullptr);
    EXPECT_EQ(g_CurrentGame->GetGameDesc(), &Game(started, started == 0 ? 2 : 0));
    map->Reset();
    map->SetVisible(false);
    bench.controller.PrepareLevelStartUnderMap();  // a frame after the fade
  }
  g_StartPreloaderThread = startThread;
  bench.controller.StopPreloader();
}

// The map's close starts its level in two halves: the preloader thread
// reads the level's pictures while frames go on, and the first update after
// it has finished starts the level. A leave in between drops the start; with
// no thread to be had the close starts the level at once.
TEST_F(ControllerLevel, TheMapsCloseStartsTheLevelAfterThePreloaderThread) {
  enum class Between { Nothing, Leave, NoThread };
  const auto startThread = g_StartPreloaderThread;
  bench.controller.preload_mutex = std::make_unique<std::recursive_mutex>();
  for (const Between between : {Between::Nothing, Between::Leave, Between::NoThread}) {
    SCOPED_TRACE(int(between));
    bench.controller.StopPreloader();  // a started level's preload of its followers
    bench.controller.DeleteGames();
    if (between == Between::NoThread)
      g_StartPreloaderThread = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      };
    CGameController::OnGlobalMapClosed(nullptr, &bench.controller);
    g_StartPreloaderThread = startThread;
    if (between == Between::NoThread) {
      EXPECT_EQ(CurrentNumber(), 2);
      EXPECT_EQ(bench.controller.pending_level_start, -1);
      continue;
    }
    EXPECT_EQ(g_CurrentGame, nullptr);
    EXPECT_EQ(bench.controller.pending_level_start, 0);
    if (between == Between::Leave) bench.controller.StopPreloader();
    while (!bench.controller.preload_done)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bench.controller.FinishPendingLevelStart();
    EXPECT_EQ(bench.controller.pending_level_start, -1);
    EXPECT_EQ(CurrentNumber(), between == Between::Leave ? -1 : 2);
  }
  bench.controller.StopPreloader();
}
