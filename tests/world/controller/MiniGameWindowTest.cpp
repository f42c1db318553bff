// Mini-game windows on the controller: opening in the right progress state,
// the state texts kept in the profile, deferred requests, closing with the
// activation lists, the inner-view table, the skip button, and what opening
// and closing do to the inventory strip and the toolbar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/RecordingEngine.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/BaseListBox.h"
#include "gui/GuiManager.h"
#include "gui/ListBoxBaseElement.h"
#include "gui/Text.h"
#include "gui/hud/ToolbarPanel.h"
#include "support/GameMakers.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/ControllerInventory.h"
#include "world/controller/GameController.h"

namespace {

// A window game whose state is one text and whose answers the test sets.
class ScriptedGame : public CBaseGame {
 public:
  static inline std::vector<ScriptedGame*> made;
  // Shared by all instances, so the order of calls can still be read after a window game is
  // deleted. SetUp empties it.
  static inline std::vector<std::string> log;

  ScriptedGame() { made.push_back(this); }
  ~ScriptedGame() override { std::erase(made, this); }

  // The hooks log their name and answer true, so a test can see which of them the controller
  // chose.
  bool Init() override { return Note("Init"); }
  bool InitFinished() override { return Note("InitFinished"); }
  bool LoadGame(TGame*) override { return Note("LoadGame"); }
  void SetMiniWindowClosed(bool closed) override {
    log.push_back(closed ? "Closed(true)" : "Closed(false)");
  }
  bool RestoreFromRecord(const TGameProgress* record, bool) override {
    // Refuses a missing or empty record before logging, so a first opening leaves no "Restore" in
    // the log.
    if (!record || record->scene_text.empty()) return false;
    text = record->scene_text;
    return Note("Restore");
  }
  // Works like the restore above but writes no log line, so the expected logs hold the inner
  // restore alone.
  bool RestoreOuterFromRecord(const TGameProgress* record, bool) override {
    if (!record || record->scene_text.empty()) return false;
    outer_text = record->scene_text;
    return true;
  }
  bool SaveStateToRecord(TGameProgress& record) override {
    record.scene_text = text;
    return true;
  }
  bool SaveOuterStateToRecord(TGameProgress& record) override {
    // Uses the same field as the inner state, so the controller has to keep the two records apart.
    record.scene_text = outer_text;
    return true;
  }
  // One flag answers both goal questions, so a test finishes the game with a single assignment.
  bool IsGoalReached() override { return goal; }
  bool IsActionGoalReached() override { return goal; }
  void ApplyPresetState() override { Note("Preset"); }
  void Update(float) override {
    // Most tests install no engine; the button then counts as not held.
    held_seen.push_back(g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton));
  }

  static constexpr int kLeftButton = 1;
  std::vector<bool> held_seen;  // the left button as each Update saw it

  std::string text, outer_text;
  bool goal = false;

 private:
  bool Note(const char* what) {
    log.emplace_back(what);
    return true;
  }
};

// Sets up the globals that the controller works from: a profile, a current sub-location with three
// games, and the game that is current outside the windows. Windows are opened by number, and their
// state is kept in the profile's progress record.
class WindowHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptedGame::log.clear();
    // Each game type now yields a ScriptedGame, which is what makes the unchecked cast in
    // WindowGame valid.
    MakeEveryGameWith([](int) { return std::make_unique<ScriptedGame>(); });
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    g_CurrentSubLocation = 0;
    // The record's number must match the current sub-location, 0, for the controller to find it.
    Progress().sub_location_progress[0].sub_location_number = 0;
    for (int n = 0; n < 3; ++n) {
      TGame game;
      // The number equals the index, so window n is also sub.Games[n].
      game.n = n;
      game.game_type = 5;
      sub.Games.push_back(game);
    }
    // Differs from the window games' 0 to 2, so the outer game cannot be taken for one of them.
    level.n = 9;
    g_CurrentSubLocationDesc = &sub;
    g_CurrentGameDesc = &level;
  }
  void TearDown() override {
    // Goes first, while the current descriptions and the game makers are still in place.
    controller.DeleteGames();
    ClearGameTypes();
    g_ProfileManager.Clear();
    g_CurrentSubLocationDesc = nullptr;
    g_CurrentGameDesc = nullptr;
    g_CurrentSubLocation = -1;
    g_WindowOpening = false;
    g_WindowOpenness = 0;
    g_CurrentMiniGame = nullptr;
  }
  TProgress& Progress() { return g_ProfileManager.GetCurrentProfile()->progress; }
  TGameProgress& Record() { return Progress().sub_location_progress[0]; }
  // Gives null while that window has no game, which is how the tests tell that it was closed or
  // never opened.
  ScriptedGame* WindowGame(int n) {
    return static_cast<ScriptedGame*>(sub.Games[size_t(n)].window_game);
  }

  TSubLocation sub;
  TGame level;
  CGameController controller;
};

TEST_F(WindowHarness, ClosingStoresBothTextsAndReopeningRestoresThem) {
  controller.OpenMiniGameWindow(1, nullptr, 0);
  ASSERT_NE(WindowGame(1), nullptr);
  EXPECT_EQ(g_CurrentMiniGame, WindowGame(1));
  WindowGame(1)->text = "first";
  WindowGame(1)->outer_text = "second";
  // Closing asks the game for both texts and then deletes it, so they survive only in the profile.
  controller.CloseMiniGameWindows();
  EXPECT_EQ(WindowGame(1), nullptr);
  EXPECT_FALSE(g_WindowOpening);
  // The texts are kept under the window's number, inner and outer in separate tables.
  EXPECT_EQ(Record().game_texts[1], "first");
  EXPECT_EQ(Record().game_texts_outer[1], "second");

  controller.OpenMiniGameWindow(1, nullptr, 0);
  ASSERT_NE(WindowGame(1), nullptr);
  // The reopened window has a new game whose texts start empty, so "first" must have come from the
  // profile.
  EXPECT_EQ(WindowGame(1)->text, "first");
  EXPECT_EQ(WindowGame(1)->outer_text, "second");
  EXPECT_TRUE(controller.IsAnyWindowOpen());
}

// Leaving the scene with a window open deletes the window game and forgets it.
TEST_F(WindowHarness, LeavingWithAWindowOpenForgetsTheWindowGame) {
  controller.OpenMiniGameWindow(1, nullptr, 0);
  ASSERT_NE(g_CurrentMiniGame, nullptr);
  // No close comes before this, so the delete itself has to clear both pointers to the game.
  controller.DeleteGames();
  EXPECT_EQ(g_CurrentMiniGame, nullptr);
  EXPECT_EQ(WindowGame(1), nullptr);
}

// The window game takes its record's copies, the sub_game flag among them.
TEST_F(WindowHarness, TheWindowGameCopiesItsRecord) {
  TGame& rec = sub.Games[1];
  rec.game_params = {"finds:cup#1"};
  rec.game_desc_local = "desc";
  // The second round checks that false is copied too, and that nothing stays from the round
  // before.
  for (const bool subGame : {true, false}) {
    rec.sub_game = subGame;
    controller.OpenMiniGameWindow(1, nullptr, 0);
    ASSERT_NE(WindowGame(1), nullptr);
    EXPECT_EQ(WindowGame(1)->sub_game_flag, subGame ? 1 : 0);
    EXPECT_EQ(WindowGame(1)->game_params, rec.game_params);
    EXPECT_EQ(WindowGame(1)->game_desc_local, "desc");
    controller.CloseMiniGameWindows();
  }
}

TEST_F(WindowHarness, FirstOpeningStateFollowsPathTop) {
  controller.OpenMiniGameWindow(1, nullptr, 0);
  // Without a top path there is no state 0 to pass through, so the first opening starts in state
  // 1.
  EXPECT_EQ(GetGameProgressState(1), 1);
  controller.CloseMiniGameWindows();
  sub.Games[2].path_top = "top.xml";
  controller.OpenMiniGameWindow(2, nullptr, 0);
  // With a top path it starts one step earlier, in state 0.
  EXPECT_EQ(GetGameProgressState(2), 0);
}

TEST_F(WindowHarness, StateTwoRunsInitFinishedAndReopensTheWindow) {
  Record().game_states[1] = 2;
  controller.OpenMiniGameWindow(1, nullptr, 0);
  // State 2 calls InitFinished in place of Init. No "Restore" appears because no text was saved
  // for this window.
  EXPECT_EQ(ScriptedGame::log,
            (std::vector<std::string>{"LoadGame", "Closed(false)", "InitFinished"}));
}

TEST_F(WindowHarness, RequestsWhileAWindowFinishesAreDeferredOnce) {
  controller.OpenMiniGameWindow(0, nullptr, 0);
  // Set by hand to put the controller in the middle of finishing a window.
  controller.finishing_window_game = WindowGame(0);
  controller.OpenMiniGameWindow(1, nullptr, 1);
  // The first request is already waiting, so this one is dropped: 1 and its flag stay pending.
  controller.OpenMiniGameWindow(2, nullptr, 0);
  EXPECT_TRUE(controller.has_pending_window);
  EXPECT_EQ(controller.pending_window_game, 1);
  EXPECT_EQ(controller.pending_window_flag, 1);
  EXPECT_EQ(WindowGame(1), nullptr);
  EXPECT_EQ(WindowGame(2), nullptr);

  controller.CloseMiniGameWindows();  // the finishing game is gone
  // The test makes the deferred call itself with the stored arguments. Opening then clears the
  // pending mark and passes flag 1 on to the game.
  controller.OpenMiniGameWindow(controller.pending_window_game, controller.pending_window_data,
                                controller.pending_window_flag);
  ASSERT_NE(WindowGame(1), nullptr);
  EXPECT_EQ(WindowGame(1)->auto_play_opened, 1);
  EXPECT_FALSE(controller.has_pending_window);
}

TEST_F(WindowHarness, ClosingAppliesTheActivationListsOnceAndRewardHoldsTheWindow) {
  sub.Games[1].activated_objects.push_back({"door", 0, -1});
  controller.OpenMiniGameWindow(1, nullptr, 0);
  WindowGame(1)->goal = true;
  // A reward that was given holds the window: the close neither deletes the game nor uses up its
  // activation list.
  controller.window_reward_given = true;
  controller.CloseMiniGameWindows();
  ASSERT_NE(WindowGame(1), nullptr);
  EXPECT_EQ(sub.Games[1].activated_objects.size(), 1u);

  controller.window_reward_given = false;
  controller.CloseMiniGameWindows();
  EXPECT_EQ(WindowGame(1), nullptr);
  // The list is emptied when it is applied, so a later close has nothing left to apply again.
  EXPECT_TRUE(sub.Games[1].activated_objects.empty());
}

TEST_F(WindowHarness, WithoutAProgressRecordTheGameStillLoadsAndStarts) {
  Progress().sub_location_progress.clear();
  controller.OpenMiniGameWindow(1, nullptr, 0);
  ASSERT_NE(WindowGame(1), nullptr);
  // With no record there is no progress state to choose by, so the game is loaded and started
  // plainly, without the closed flag being set.
  EXPECT_EQ(ScriptedGame::log, (std::vector<std::string>{"LoadGame", "Init"}));
}

TEST_F(WindowHarness, InnerViewTable) {
  struct Case {
    int state;
    const char* top;
    const char* inside;
    bool expected;
  };
  // In these rows a top path gives an inner view in states 1 and 2 but not in 0, and an inside
  // path gives one in state 0 but not in 2. With neither path there is none.
  const Case cases[] = {
      {0, "top", "", false}, {0, "", "in", true},  {1, "top", "", true},
      {2, "", "in", false},  {2, "top", "", true}, {1, "", "", false},
  };
  TGame& rec = sub.Games[1];
  ScriptedGame game;
  // The game is never opened as a window; this link alone leads the check to its number, paths and
  // state.
  game.SetGameDesc(&rec);
  for (const Case& c : cases) {
    Record().game_states[1] = c.state;
    rec.path_top = c.top;
    rec.path_inside = c.inside;
    EXPECT_EQ(HasGameInnerView(&game), c.expected) << c.state << " " << c.top << c.inside;
  }
  EXPECT_FALSE(HasGameInnerView(nullptr));
}

TEST_F(WindowHarness, SkipClosesPlainWindowsAndAdvancesInnerOnes) {
  sub.Games[1].mini_game_wait_time = 2.5f;
  controller.OpenMiniGameWindow(1, nullptr, 0);
  // The handler is static and gets the controller through its data argument; the button itself may
  // be null.
  CGameController::OnSkipMiniWindowButton(nullptr, &controller);
  EXPECT_TRUE(controller.window_skip_done);
  EXPECT_TRUE(controller.window_game_done);
  // The window does not close at once: the game's wait time of 2.5 becomes the closing time.
  EXPECT_FLOAT_EQ(g_WindowCloseTime, 2.5f);
  controller.CloseMiniGameWindows();

  // Reset by hand, because the checks below expect the skip to leave both flags false.
  controller.window_skip_done = controller.window_game_done = false;
  sub.Games[2].path_inside = "inside.xml";
  controller.OpenMiniGameWindow(2, nullptr, 0);
  CGameController::OnSkipMiniWindowButton(nullptr, &controller);
  EXPECT_FALSE(controller.window_skip_done);
  EXPECT_TRUE(controller.window_inner_skipped);
  // With an inside view the skip puts the game in its preset state and marks the inner view as
  // skipped, but the window's game is not done yet.
  EXPECT_FALSE(controller.window_game_done);
  EXPECT_EQ(ScriptedGame::log.back(), "Preset");
  // Set back here because TearDown leaves the closing time as it is.
  g_WindowCloseTime = 0.0f;
}

// A strip that carries an item and counts what the windows ask of it.
class CarryingStrip : public IControllerInventory {
 public:
  bool IsDragging() const override { return dragging; }
  // Ends the drag as well as counting it, so a second cancel shows up only if a new drag was
  // begun.
  void CancelDrag() override {
    ++cancels;
    dragging = false;
  }
  void SelectChildState(int) override {}
  void Rebuild() override {}
  void ForgetClick() override { ++forgotten; }
  bool dragging = true;
  int cancels = 0, forgotten = 0;
};

// The finder is a plain function pointer and cannot carry the fixture along, so it reaches the
// strip through this global.
CarryingStrip* g_Strip = nullptr;
IControllerInventory* FindCarryingStrip() { return g_Strip; }

// An engine whose held keys read as none while its input is off, as the
// real engine's do.
class HeldKeyEngine : public RecordingEngine {
 public:
  bool Input_IsKeyHeld(int key) override {
    return Input_IsEnabled() && RecordingEngine::Input_IsKeyHeld(key);
  }
};

// The click that opens a window is not a press of the game in it: held on,
// the game sees no button; released and pressed again, it does.
TEST_F(WindowHarness, TheOpeningPressIsNotTheWindowGames) {
  HeldKeyEngine* engine = RecordingEngine::Install<HeldKeyEngine>();
  g_Engine = engine;
  // Held before the window opens: this is the click that opens it.
  engine->input.held = {ScriptedGame::kLeftButton};
  controller.OpenMiniGameWindow(1, nullptr, 0);
  ASSERT_NE(WindowGame(1), nullptr);
  // The button is still down from that click, so the game must see it as up. The input is off only
  // while the window games run.
  controller.UpdateWindowGames(0.02f);
  EXPECT_TRUE(engine->Input_IsEnabled()) << "the input is on again after the window games";
  engine->input.held.clear();
  controller.UpdateWindowGames(0.02f);
  engine->input.held = {ScriptedGame::kLeftButton};
  controller.UpdateWindowGames(0.02f);
  // One value for each update: still held from the opening, released, pressed anew.
  EXPECT_EQ(WindowGame(1)->held_seen, (std::vector<bool>{false, false, true}));
  // The window closes while the engine is still there; only then are the global cleared and the
  // engine uninstalled.
  controller.CloseMiniGameWindows();
  g_Engine = nullptr;
  RecordingEngine::Uninstall(engine);
}

class WindowStrip : public WindowHarness {
 protected:
  void SetUp() override {
    // The harness comes first and the strip is added to it; the tests open windows only after
    // both.
    WindowHarness::SetUp();
    g_Strip = &strip;
    g_ControllerInventoryFinder = &FindCarryingStrip;
  }
  void TearDown() override {
    // Runs while the strip can still be found, since deleting the games may ask for it. The finder
    // is cleared after that.
    WindowHarness::TearDown();
    g_ControllerInventoryFinder = nullptr;
    g_Strip = nullptr;
  }
  CarryingStrip strip;
};

TEST_F(WindowStrip, OpeningForgetsTheClickAndEndsTheDragInStateOne) {
  struct Case {
    int state;  // -1: first opening, which starts in state 1
    int game_type;
    bool dragging;
    int forgotten, cancels;
  };
  const Case cases[] = {
      {-1, 5, true, 1, 1},   // state 1: the carried item goes back
      {-1, 18, true, 1, 0},  // the inventory-only game keeps the strip as it is
      {2, 5, true, 1, 0},    // only state 1 closes the strip
      {-1, 5, false, 0, 0},  // a strip that carries nothing is left alone
  };
  for (const Case& c : cases) {
    // An earlier round leaves its state behind, and a row with -1 needs a window that was never
    // opened.
    Record().game_states.clear();
    if (c.state >= 0) Record().game_states[1] = c.state;
    sub.Games[1].game_type = c.game_type;
    strip = CarryingStrip();
    strip.dragging = c.dragging;
    controller.OpenMiniGameWindow(1, nullptr, 0);
    EXPECT_EQ(strip.forgotten, c.forgotten) << c.state << " " << c.game_type;
    EXPECT_EQ(strip.cancels, c.cancels) << c.state << " " << c.game_type;
    // Opening may have ended the drag, so a new one is begun. Each close must then add one cancel:
    // the first row goes from 1 to 2, the second from 0 to 1.
    strip.dragging = true;
    controller.CloseMiniGameWindows();
    EXPECT_EQ(strip.cancels, c.cancels + 1) << "closing ends a drag";
  }
}

// Adds a real toolbar, loaded from small GUI files, to the window harness. Its description panel
// and game list show what opening and closing a window do to it.
class WindowToolbar : public WindowHarness {
 protected:
  void SetUp() override {
    WindowHarness::SetUp();
    // Both files are served before the layer loads, because the toolbar names them as external
    // paths: the layer leads to toolbar.xml, and that to desc.xml.
    kit.AddFile("Gui/desc.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>RichText</type><name>place_desc</name>"
                                    "<width>200</width><height>40</height><font_name>fnt_test"
                                    "</font_name></ctrl></ctrls>"));
    kit.AddFile("Gui/toolbar.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>BackGround</type><name>desc_panel</name>"
                                    "<visible>0</visible><sprites><spt>spt_200x100</spt>"
                                    "</sprites><ext_path>Gui/desc.xml</ext_path></ctrl>"
                                    "<ctrl><type>ListBox</type><name>list_game</name><width>300"
                                    "</width><height>60</height></ctrl></ctrls>"));
    ASSERT_TRUE(kit.LoadLayer(
        2, GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CToolbarPanel</class_name><name>"
                               "toolbar_panel</name><ext_path>Gui/toolbar.xml</ext_path></ctrl>"
                               "</ctrls>")));
    // Found by the layer and name that were just loaded. The fixture only borrows the panel and
    // its children.
    panel = dynamic_cast<CToolbarPanel*>(g_GuiManager.GetDialog(2, "toolbar_panel"));
    ASSERT_NE(panel, nullptr);
    // Starts hidden in its XML, so a test that finds it visible knows that the opening showed it.
    desc = panel->FindChild("desc_panel");
    ASSERT_NE(desc, nullptr);
  }

  GuiTestKit kit;
  CToolbarPanel* panel = nullptr;
  CBaseGui* desc = nullptr;
};

TEST_F(WindowToolbar, OpeningArrangesTheToolbarForTheGameAndClosingReturnsToTheInventory) {
  sub.Games[1].game_desc_local = "desc_lock";
  controller.OpenMiniGameWindow(1, nullptr, 0);
  ASSERT_NE(WindowGame(1), nullptr);
  EXPECT_TRUE(desc->IsVisible());  // the window game's description in state 1
  // Switched off so that the check after the close can tell that closing switched it on again.
  panel->SetAutoInventory(false);

  controller.CloseMiniGameWindows();
  EXPECT_TRUE(panel->IsAutoInventory());
  EXPECT_EQ(desc->GetFadeState(), 2);  // the description fades out
}

// A window game moving on to its next view takes the toolbar along: the
// description follows the progress state.
TEST_F(WindowToolbar, AdvancingTheWindowGamesStateSetsTheToolbarUpAgain) {
  // The state is advanced by a free function that gets only a number, so the controller and its
  // toolbar have to be reachable through this global.
  g_GameController = &controller;
  controller.toolbar = panel;
  TGame& rec = sub.Games[1];
  // Makes the first opening start in state 0, where the top description is shown.
  rec.path_top = "top.xml";
  rec.game_desc_local_top = "top_text";
  rec.game_desc_local = "play_text";
  controller.OpenMiniGameWindow(1, nullptr, 0);
  ASSERT_NE(WindowGame(1), nullptr);
  auto* place = dynamic_cast<CText*>(desc->FindChild("place_desc"));
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->GetText(), u"top_text");
  // Moves from state 0 to 1 without reopening the window, and the text has to change with it.
  AdvanceGameProgressState(1);
  EXPECT_EQ(place->GetText(), u"play_text");
  g_GameController = nullptr;
}

TEST_F(WindowToolbar, OpeningInStateTwoEmptiesTheGameList) {
  auto* list = dynamic_cast<CBaseListBox*>(panel->FindChild("list_game"));
  ASSERT_NE(list, nullptr);
  for (const int state : {1, 2}) {
    // Added before the opening, so the count tells whether the opening emptied the list: state 1
    // keeps the one line, state 2 leaves none.
    list->AddText(u"item", 1, nullptr);
    Record().game_states[1] = state;
    controller.OpenMiniGameWindow(1, nullptr, 0);
    EXPECT_EQ(list->GetCount(), state == 2 ? 0 : 1) << state;
    controller.CloseMiniGameWindows();
    // Removes the line that state 1 kept, so the next round starts from an empty list too.
    list->Clear();
  }
}

TEST_F(WindowToolbar, ClosingRefreshesTheOuterGamesFindList) {
  auto* list = dynamic_cast<CBaseListBox*>(panel->FindChild("list_game"));
  ASSERT_NE(list, nullptr);
  THidingObjectDesc cup;
  cup.name = "d_cup";
  // The find list asks for the type "cup", and this links it to the description whose text "n_cup"
  // is shown.
  cup.type = "cup";
  cup.name_desc = "n_cup";
  g_WorldObjectRegistry.AddDescription(cup);
  auto outer = std::make_unique<CBaseGame>();
  outer->list_game = list;
  // The same single entry goes into both lists, so one line is expected after the refresh.
  outer->find_names = outer->find_list = {{"cup", 1}};
  g_CurrentGame = outer.release();  // the controller deletes it
  controller.OpenMiniGameWindow(1, nullptr, 0);
  // Replaces whatever the opening put there with a line that the outer game does not have. A
  // refresh must remove it, not add to it.
  list->Clear();
  list->AddText(u"stale", 1, nullptr);

  controller.CloseMiniGameWindows();
  const CListBoxBaseElement* line = list->GetItem(0);
  EXPECT_EQ(list->GetCount(), 1);
  // Checks the pointer before the text, so an empty list fails the test instead of crashing it.
  EXPECT_TRUE(line && line->text == u"n_cup");
  // The registry is global and the harness does not clear it, so the cup would otherwise stay for
  // later tests.
  g_WorldObjectRegistry.Clear();
}

}  // namespace
