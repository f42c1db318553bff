// The controller's frame: the phase machine on a scripted placeholder game,
// its mini-game windows, the cross-fade, the zoom, the shake, the hint
// charge, the input gate around system dialogs and the way out of a location.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/ComicsDialog.h"
#include "dialogs/SubSubLocationDialog.h"
#include "engine/ResourceSet.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/BaseListBox.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/ModalDialogs.h"
#include "support/GameMakers.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/LevelList.h"
#include "world/SceneRequest.h"
#include "world/SubLocationDependencies.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/GameController.h"
#include "xml/GameParams.h"
#include "xml/HintBehavior.h"

namespace {

// A game whose answers the test sets per frame.
class ScriptedGame : public CBaseGame {
 public:
  // IsCompleted and IsGoalReached answer from the same flag, so a test that sets completed turns
  // both answers at once and cannot put them at odds.
  bool IsCompleted() override { return completed; }
  bool IsGoalReached() override { return completed; }
  bool IsSpecialStateActive() override { return special; }
  void OnSubGameFinished(int n) override { finished_sub_games.push_back(n); }
  bool completed = false, special = false;
  std::vector<int> finished_sub_games;
};

// A window game that counts its updates; its own window opens and closes as
// the controller says.
class WindowGame : public ScriptedGame {
 public:
  // Shared by the instances of this class and moved only by the constructor and destructor, so a
  // test can see that the controller really deleted a window's game and did not merely drop its
  // pointer to it.
  static inline int alive = 0;
  WindowGame() { ++alive; }
  ~WindowGame() override { --alive; }
  void Update(float) override { ++updates; }
  void UpdateEffects(float) override { ++effects; }
  void UpdateMiniWindow(float) override { ++window_updates; }
  bool IsMiniWindowOpen() override { return window_open; }
  // The argument is the opposite of the stored flag: true closes, so window_open becomes false.
  void SetMiniWindowClosed(bool closed) override { window_open = !closed; }
  // The counter is raised before the comparison, so the load reports success from the first call
  // on while inside_loads records how often it was asked for.
  bool LoadInsideView(TGame*) override { return ++inside_loads > 0; }
  // Writes the flag IsCompleted reads, so the controller can change the answer a test has
  // scripted.
  void SetCompleted(bool on) override { completed = on; }
  bool IsMouseOverGame() override { return mouse_over; }
  int updates = 0, effects = 0, window_updates = 0, inside_loads = 0;
  // The mouse counts as over the game unless a test says otherwise, so a button held in another
  // test is not a click beside the window.
  bool window_open = false, mouse_over = true;
};

// Builds one control for a layer file. It starts hidden, its unique name is the name with "_u"
// added, and the class tag is written only when className is given. Control("Dialog",
// "menu_dialog") thus has no class_name element and the unique name menu_dialog_u.
std::string Control(const char* type, const char* name, const char* className = nullptr) {
  return std::string("<ctrl><type>") + type + "</type>" +
         (className ? std::string("<class_name>") + className + "</class_name>" : "") + "<name>" +
         name + "</name><unique_name>" + name +
         "_u</unique_name><visible>0</visible><sprites><spt>spt_64x32</spt></sprites></ctrl>";
}

// The tests put the phase and the globals straight into the state they need and then call Update,
// one call for one frame. Much of that state is global and outlives the fixture, so whatever a
// test here changes must be put back by TearDown or by the test itself.
class ControllerPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallLevelClockQuery();
    // Profile() dereferences the manager's current profile without a check, so a profile has to be
    // added and made current before a test body runs.
    TProfile profile;
    profile.name = u"Kim";
    profile.options.sound_volume = 50;
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    for (const char* name :
         {"level_end", "game_results", "game_end", "subgame_click", "mini_game_close"})
      kit.AddManagerSound(name);
    game.SetGameDesc(&record);
    g_CurrentGame = &game;
    g_CurrentGameDesc = &record;
    g_PlayHeld = false;
    g_LevelScore = 0;
    // The copy is taken after the rest of the setup and before the test body, so the parameters a
    // test overwrites come back in TearDown.
    m_SavedParams = g_GameParams;
  }
  void TearDown() override {
    // A window's game is held by a raw pointer in its record, so whatever a test left open is
    // deleted here. Records whose game the controller already deleted hold null, which delete
    // accepts. The records themselves are members of the fixture and are not deleted.
    for (auto& [n, rec] : record.open_windows) {
      if (!rec) continue;
      delete rec->window_game;
      rec->window_game = nullptr;
    }
    g_CurrentMiniGame = nullptr;
    ClearGameTypes();
    g_CurrentSubLocationDesc = nullptr;
    g_WindowOpenness = 0;
    g_WindowFinishing = false;
    g_WindowCloseTime = 0.0f;
    g_FlyingObjectCount = 0;
    g_HintEvents = THintEvents{};
    g_CurrentSubLocation = -1;
    g_CurrentLevelDesc = nullptr;
    g_CurrentLocation = TLocation();
    g_SubLocationDependencies.clear();
    g_LevelList.Assign({});
    g_GameParams = m_SavedParams;
    g_CurrentGame = nullptr;
    g_CurrentGameDesc = nullptr;
    // Covers a cross-fade test that stopped before the controller let the parent game go; after a
    // finished fade the pointer is already null.
    delete g_ParentGame;
    g_ParentGame = nullptr;
    // 255 is the value of a finished cross-fade, so the next test does not start in the middle of
    // one.
    g_CrossFade = 255.0f;
    g_FastHint = false;
    g_ShakeActive = false;
    g_LevelMode = LEVEL_MODE_NONE;
    g_ProfileManager.Clear();
  }
  TProfile& Profile() { return *g_ProfileManager.GetCurrentProfile(); }
  // Opens window game 4 of sub-location 0 in the progress state given.
  WindowGame* OpenWindow(int state) {
    // The same game is reached through the record, through record.open_windows[4] and through
    // g_CurrentMiniGame. The record's old pointer is overwritten without a delete, so a test that
    // calls this again must first delete the earlier game, as the table tests do at the end of
    // each round.
    g_CurrentSubLocation = 0;
    TGameProgress& progress = Profile().progress.sub_location_progress[0];
    progress.sub_location_number = 0;
    progress.game_states[4] = state;
    window_record.n = 4;
    auto* window = new WindowGame();
    window->SetGameDesc(&window_record);
    window_record.window_game = window;
    record.open_windows[4] = &window_record;
    g_CurrentMiniGame = window;
    return window;
  }
  // Reads the record afresh instead of keeping a pointer, so it gives null once the controller has
  // deleted the game and cleared the field.
  WindowGame* Window() { return static_cast<WindowGame*>(window_record.window_game); }
  // The kit's list of plays grows over the whole test. A test that loops takes the count before
  // its step and compares the difference.
  int Plays(const std::string& name) {
    const std::vector<std::string> plays = kit.ManagerPlays();
    return static_cast<int>(std::count(plays.begin(), plays.end(), name));
  }
  void LoadLayer(const std::string& controls) {
    ASSERT_TRUE(kit.LoadLayer(2, GuiTestKit::GuiFile("<ctrls>" + controls + "</ctrls>")));
  }

  // Members are destroyed in reverse order: the controller goes first, then the games and their
  // records, and the kit last, so the kit is there for as long as the others are.
  GuiTestKit kit;
  TGame record;
  TGame window_record;
  // It is a member and not a local of the test because record.open_windows may keep a pointer into
  // sub.Games, which TearDown follows to delete the window's game.
  TSubLocation sub;  // the games a deferred window opens from
  ScriptedGame game;
  CGameController controller;

 private:
  TGameParams m_SavedParams;
};

TEST_F(ControllerPhaseTest, WonLevelWaitsAndAddsItsScoreOnce) {
  struct Case {
    int returnTo;
    float timeWaitEnd, paramWait;
    int framesInPhase4;  // at 0.1 s a frame
  };
  // With a game to return to, phase 4 lasts one frame whatever the waits say. Otherwise the
  // record's own time comes first: 0.35 s needs four frames of 0.1 s, and the 9 s parameter is
  // ignored. A record time of 0 falls back to the parameter: 0.25 s needs three frames.
  const Case cases[] = {{3, 5.0f, 5.0f, 1}, {-1, 0.35f, 9.0f, 4}, {-1, 0.0f, 0.25f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.returnTo);
    record.return_to_game_n = c.returnTo;
    record.time_wait_end = c.timeWaitEnd;
    g_GameParams.wait_time_for_game_end = c.paramWait;
    Profile().score = 100;
    g_LevelScore = 40;
    controller.phase = 2;
    game.completed = false;
    controller.Update(0.1f);
    EXPECT_EQ(controller.phase, 2);
    game.completed = true;
    g_FlyingObjectCount = 1;  // a flight in the air holds the win back
    controller.Update(0.1f);
    EXPECT_EQ(controller.phase, 2);
    g_FlyingObjectCount = 0;
    controller.Update(0.1f);
    EXPECT_EQ(controller.phase, 4);
    // The level's 40 points join the profile's 100 on the frame that enters phase 4. The same
    // check after the wait shows that the later frames do not add them again.
    EXPECT_EQ(Profile().score, 140);
    int frames = 0;
    // The limit of 100 frames turns a phase that never ends into a failed frame count instead of a
    // hanging test.
    while (controller.phase == 4 && frames < 100) {
      controller.Update(0.1f);
      EXPECT_TRUE(g_LevelEndShown);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesInPhase4);
    // Phase 0, then the next story step: none left with the game completed
    // leads to the after-level phase.
    EXPECT_EQ(controller.phase, 6);
    EXPECT_EQ(Profile().score, 140);
    const std::vector<std::string> plays = kit.ManagerPlays();
    ASSERT_GE(plays.size(), 3u);
    // The plays of earlier rounds are still in the list, so only the last three are compared, in
    // the order they were played.
    EXPECT_EQ(std::vector<std::string>(plays.end() - 3, plays.end()),
              (std::vector<std::string>{"level_end", "game_end", "game_results"}));
  }
}

TEST_F(ControllerPhaseTest, SpecialStateAndRequestsChooseTheirPhases) {
  game.special = true;
  controller.phase = 3;
  controller.Update(0.1f);
  EXPECT_EQ(controller.phase, 7);
  EXPECT_EQ(kit.ManagerPlays().back(), "game_results");
  game.special = false;

  // A requested game that the level does not reach is dropped. The toolbar
  // jumps out and slides back in for the game asked for.
  LoadLayer(
      "<ctrl><type>Dialog</type><name>toolbar_panel</name><visible>1</visible>"
      "<pos x='100' y='700'/><delta_second x='0' y='80'/></ctrl>");
  CBaseGui* toolbar = g_GuiManager.GetDialog(2, "toolbar_panel");
  ASSERT_NE(toolbar, nullptr);
  toolbar->SetHome(toolbar->GetPos());
  game.next_game_request = 8;
  controller.phase = 2;
  controller.Update(0.1f);
  EXPECT_EQ(controller.phase, 10);
  EXPECT_TRUE(toolbar->IsAtSecondPosition());
  EXPECT_EQ(toolbar->GetSlideState(), 2);
  // The first frame moved the request into the controller and entered phase 10. Withdrawing it
  // from the game now means that the next frame judges only what the controller holds and does not
  // pick up the same request anew.
  game.next_game_request = -1;
  controller.Update(0.1f);
  EXPECT_EQ(controller.phase, 2);
  EXPECT_EQ(controller.requested_game, -1);

  // Without a game the machine rests.
  g_CurrentGame = nullptr;
  controller.Update(0.1f);
  EXPECT_EQ(controller.phase, 0);
}

// A game a sub-game entry of the level names is reached though it was never
// played; one neither named nor played is dropped.
TEST_F(ControllerPhaseTest, ASubGameEntryReachesItsGame) {
  g_CurrentLevelDesc = &record;
  TSubGameDesc stall;
  stall.clk_object = "stall";
  stall.game = 8;
  // A passage names another sub-location's game: not one to switch to here.
  TSubGameDesc door;
  door.clk_object = "door";
  door.game = 50;
  door.sublocation = 1;
  record.subgames = {stall, door};
  // Game 9 has no entry, and game 50 has one, but in sub-location 1, so both end with
  // requested_game at -1. Game 8 is named by the stall entry and is kept, with the level mode
  // changed to the switch.
  for (const auto& [asked, reached] :
       {std::pair{9, false}, std::pair{50, false}, std::pair{8, true}}) {
    SCOPED_TRACE(asked);
    // A round that reaches its game changes the mode, so it is set back to make each round's check
    // independent of the one before.
    g_LevelMode = LEVEL_MODE_NONE;
    game.next_game_request = asked;
    controller.phase = 2;
    controller.Update(0.1f);
    game.next_game_request = -1;
    controller.Update(0.1f);
    EXPECT_EQ(controller.requested_game, reached ? asked : -1);
    EXPECT_EQ(g_LevelMode, reached ? LEVEL_MODE_SWITCH_GAME : LEVEL_MODE_NONE);
  }
}

TEST_F(ControllerPhaseTest, CrossFadeSpeedAndTheParentGoes) {
  struct Case {
    bool alphaTranslate;
    int frames;  // at 0.04 s a frame
  };
  // Without alpha_translate the parent game is gone after a single frame. With it the fade takes
  // eight frames of 0.04 s, so it is still running at 0.28 s and over by 0.32 s.
  for (const Case c : {Case{false, 1}, Case{true, 8}}) {
    g_GameParams.alpha_translate = c.alphaTranslate;
    // The controller takes over this game: it deletes it and clears g_ParentGame when the fade is
    // done, which is also what ends the loop below.
    g_ParentGame = new ScriptedGame();
    g_CrossFade = 0.0f;
    controller.phase = 2;
    int frames = 0;
    while (g_ParentGame && frames < 100) {
      controller.Update(0.04f);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    // Compared exactly because the fade must stop at 255 and not overshoot by part of a frame's
    // step.
    EXPECT_EQ(g_CrossFade, 255.0f);
  }
}

TEST_F(ControllerPhaseTest, ZoomReachesItsScaleAndMovesOn) {
  controller.phase = 15;
  game.game_scale = 1.0f;
  int frames = 0;
  // At 0.01 s a frame the limit allows ten seconds of zooming. If phase 15 never ended, the phase
  // check below would fail.
  while (controller.phase == 15 && frames < 1000) {
    controller.Update(0.01f);
    ++frames;
  }
  EXPECT_EQ(controller.phase, 10);
  EXPECT_FLOAT_EQ(game.game_scale, 1.3f);
  EXPECT_FALSE(g_CameraScrollAllowed);
}

TEST_F(ControllerPhaseTest, ShakeEndsAtItsBaseAndTheScaleSettles) {
  // A fixed seed gives the shake the same random offsets on each run.
  kit.Engine().Random_Seed(99);
  g_ViewTransform.offsetX = 40.0f;
  g_ViewTransform.offsetY = -12.0f;
  // The base equals the view's starting offset. The test switches the shake on directly, so it has
  // to give the controller the point to return to as well.
  controller.shake_base = engVector(40.0f, -12.0f);
  controller.shake_strength = 2.0f;
  g_ShakeActive = true;
  // The shake and the return of the game's scale end separately, so the loop runs until both flags
  // are down, for at most 2000 frames or 20 seconds.
  for (int frame = 0; frame < 2000 && (g_ShakeActive || controller.restore_game_scale); ++frame)
    controller.Update(0.01f);
  EXPECT_FALSE(g_ShakeActive);
  // Exact comparisons: the end of the shake has to put the base itself back, not merely come close
  // to it.
  EXPECT_EQ(g_ViewTransform.offsetX, 40.0f);
  EXPECT_EQ(g_ViewTransform.offsetY, -12.0f);
  EXPECT_FLOAT_EQ(game.game_scale, 1.0f);
}

// A scene object that counts its frames and how many of its kind live.
class FramedObject : public CWorldObject {
 public:
  static inline int alive = 0;
  FramedObject() { ++alive; }
  ~FramedObject() override { --alive; }
  // Sums the frame times, so two updates of 0.25 s show as 0.5 and a skipped or doubled frame
  // shows as a different total.
  void Update(float dt) override { seconds += dt; }
  void Render() override {}
  bool HitTest(float, float) override { return false; }
  float seconds = 0.0f;
};

// Each frame advances the scene's objects (animations and effects run) and
// lets those taken out of the scene go.
TEST_F(ControllerPhaseTest, EachFrameAdvancesTheSceneObjectsAndDropsTheRemovedOnes) {
  TWorldField field;
  field.rect = {0, 0, 100, 100};
  TWorldFieldGroup* group = g_WorldObjectRegistry.AddField(field, &game);
  auto staying = std::make_unique<FramedObject>();
  FramedObject* kept = staying.get();
  // The group takes ownership here. The raw pointer kept beside it is valid only while the
  // registry holds the object.
  group->objects.insert(std::move(staying));
  auto leaving = std::make_unique<FramedObject>();
  FramedObject* gone = leaving.get();
  group->objects.insert(std::move(leaving));
  // Removal only marks the object as leaving: the count below is still 2, and a later Update frees
  // it. After those updates the pointer gone must not be followed.
  g_WorldObjectRegistry.RemoveObjectFromScene(gone, true);
  ASSERT_EQ(FramedObject::alive, 2);

  controller.Update(0.25f);
  controller.Update(0.25f);
  EXPECT_FLOAT_EQ(kept->seconds, 0.5f);
  EXPECT_EQ(FramedObject::alive, 1);
  // The registry is global and TearDown does not empty it. The fields refer to this fixture's
  // game, so they are deleted while that game still exists.
  g_WorldObjectRegistry.DeleteAllFields();
  g_WorldObjectRegistry.Clear();
  EXPECT_EQ(FramedObject::alive, 0);
}

// A window button shows and takes presses only while the scene has objects
// of its window that are not leaving with their found effect; a control
// named like one without a window number is left alone.
TEST_F(ControllerPhaseTest, AWindowButtonShowsOnlyWhileTheSceneHasItsObjects) {
  LoadLayer(Control("Button", "subsublocation_btn1") + Control("Button", "subsublocation_btn2") +
            Control("Button", "subsublocation_btnx"));
  const auto shown = [](const char* name) {
    const CBaseGui* button = g_GuiManager.GetDialog(2, name);
    // Both properties must hold, so a button that is visible but takes no presses does not count
    // as shown.
    return button->IsVisible() && button->IsEnabled();
  };
  TWorldField field;
  field.rect = {0, 0, 100, 100};
  TWorldFieldGroup* group = g_WorldObjectRegistry.AddField(field, &game);
  auto inWindow = std::make_unique<FramedObject>();
  FramedObject* object = inWindow.get();
  // The object's window number matches the digit at the end of subsublocation_btn1. The second
  // object keeps its default number and brings up neither button.
  object->sub_object = 1;
  group->objects.insert(std::move(inWindow));
  auto unbound = std::make_unique<FramedObject>();
  group->objects.insert(std::move(unbound));

  CBaseGui* other = g_GuiManager.GetDialog(2, "subsublocation_btnx");
  // Control makes its controls hidden, so this one is first switched on by hand. Only then does
  // its staying on show that the controller passed it over.
  other->SetVisible(true);
  other->SetEnabled(true);

  controller.Update(0.02f);
  EXPECT_TRUE(shown("subsublocation_btn1"));
  EXPECT_FALSE(shown("subsublocation_btn2"));
  EXPECT_TRUE(shown("subsublocation_btnx"));

  object->effect_mode = 1;
  controller.Update(0.02f);
  EXPECT_FALSE(shown("subsublocation_btn1"));

  object->effect_mode = 0;
  controller.Update(0.02f);
  EXPECT_TRUE(shown("subsublocation_btn1"));
  // A mini-game window covers the scene and its buttons.
  OpenWindow(0);
  controller.Update(0.02f);
  EXPECT_FALSE(shown("subsublocation_btn1"));
  // The entry in record.open_windows stays behind with a null game, and that alone does not keep
  // the scene's buttons hidden.
  delete window_record.window_game;
  window_record.window_game = nullptr;
  g_CurrentMiniGame = nullptr;
  controller.Update(0.02f);
  EXPECT_TRUE(shown("subsublocation_btn1"));
  g_WorldObjectRegistry.DeleteAllFields();
  g_WorldObjectRegistry.Clear();
  // With the fields gone the scene has no object of window 1, so the button goes again. The
  // pointer object is no longer valid at this point.
  controller.Update(0.02f);
  EXPECT_FALSE(shown("subsublocation_btn1"));
}

// The game plays on (and takes clicks) under a sub-sub-location window that
// is the only dialog open, as under no dialog; not under another dialog.
TEST_F(ControllerPhaseTest, TheGamePlaysOnUnderTheOnlySubSubLocationWindow) {
  LoadLayer(Control("Dialog", "subsublocation_dlg", "CSubSubLocationDialog") +
            Control("Dialog", "promt_dialog"));
  auto* window =
      dynamic_cast<CSubSubLocationDialog*>(g_GuiManager.GetDialog(2, "subsublocation_dlg"));
  auto* other = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "promt_dialog"));
  ASSERT_NE(window, nullptr);
  ASSERT_NE(other, nullptr);
  // A WindowGame stands in for the played game because it counts its updates. It is local to the
  // test, so g_CurrentGame is pointed back at the fixture's game before the end.
  WindowGame played;
  played.SetGameDesc(&record);
  g_CurrentGame = &played;
  controller.phase = 2;
  const auto updatedOnce = [&] {
    const int before = played.updates;
    controller.Update(0.02f);
    // Exactly one more update is asked for, so a game that was updated twice in a frame fails as
    // well.
    return played.updates == before + 1;
  };
  EXPECT_TRUE(updatedOnce()) << "no dialog";
  window->Open(1);
  ASSERT_EQ(GetOpenSubSubLocationDialog(), window);
  EXPECT_TRUE(updatedOnce()) << "the window";
  window->Close(false);
  other->Show();
  ASSERT_TRUE(HasModalDialogs());
  EXPECT_FALSE(updatedOnce()) << "another dialog";
  other->Close(false);
  g_CurrentGame = &game;
}

TEST_F(ControllerPhaseTest, FastHintKeepsTheChargeFull) {
  g_GameParams.hint_charge_time = 30.0f;
  g_HintCharge = 0.0f;
  controller.phase = 2;
  // The charge grows by the frame time: 0 plus 0.1 s gives 0.1, far below the 30 that counts as
  // full.
  controller.Update(0.1f);
  EXPECT_FLOAT_EQ(g_HintCharge, 0.1f);
  kit.Engine().input.held = {0x72};  // F3 charges at once, without the developer switch
  controller.Update(0.1f);
  EXPECT_FLOAT_EQ(g_HintCharge, 30.0f);
  kit.Engine().input.held.clear();
  // Emptied again after the key is released: the next frame gives 0.1 and not 30, so the key works
  // only while it is held.
  g_HintCharge = 0.0f;
  controller.Update(0.1f);
  EXPECT_FLOAT_EQ(g_HintCharge, 0.1f);
  g_FastHint = true;
  controller.Update(0.1f);
  EXPECT_FLOAT_EQ(g_HintCharge, 30.0f);
}

TEST_F(ControllerPhaseTest, LastLocationWithoutComicsEndsInTheMainMenu) {
  std::vector<std::pair<int, bool>> requests;
  const auto saved = g_SceneSwitchRequest;
  // The handler refers to a vector on this test's stack, so the saved one has to be put back
  // before the test returns.
  g_SceneSwitchRequest = [&requests](int id, bool now) { requests.emplace_back(id, now); };
  controller.phase = 14;
  // Runs frames until the controller leaves phase 14, at most 100 of them or ten seconds.
  for (int frame = 0; frame < 100 && controller.phase == 14; ++frame) controller.Update(0.1f);
  g_SceneSwitchRequest = saved;
  EXPECT_EQ(g_LevelMode, LEVEL_MODE_LOCATION_FINISHED);
  EXPECT_EQ(Profile().progress.story_completed, 1);
  EXPECT_EQ(requests, (std::vector<std::pair<int, bool>>{{kSceneMainMenu, false}}));
}

// The covered screen stays black into the main menu: the render function's
// dimming overlay starts from the alpha the controller leaves.
TEST_F(ControllerPhaseTest, LeavingForTheMainMenuLeavesTheDimmingOverlayCovered) {
  std::vector<std::pair<int, bool>> requests;
  const auto saved = g_SceneSwitchRequest;
  g_SceneSwitchRequest = [&requests](int id, bool now) { requests.emplace_back(id, now); };
  g_DimAlpha = 0.0f;
  g_LevelMode = LEVEL_MODE_MAIN_MENU;
  // The callback is static and gets its controller as the second argument; here it is called
  // directly, with no control as the sender.
  CGameController::OnFadeCovered(nullptr, &controller);
  g_SceneSwitchRequest = saved;
  EXPECT_EQ(requests, (std::vector<std::pair<int, bool>>{{kSceneMainMenu, false}}));
  EXPECT_FLOAT_EQ(g_DimAlpha, 255.0f);
  // TearDown does not reset the overlay's alpha, so the test does it itself to keep the 255 out of
  // later tests.
  g_DimAlpha = 0.0f;
}

TEST_F(ControllerPhaseTest, FinishedWindowWaitsForFlightsThenClosesThroughPhase5) {
  WindowGame* window = OpenWindow(1);
  // The record's 0.3 s differs from the general 2 s, so the close time checked below shows which
  // of the two was used.
  window_record.mini_game_wait_time = 0.3f;
  g_GameParams.wait_time_for_game_end = 2.0f;
  controller.phase = 2;
  controller.Update(0.25f);
  EXPECT_EQ(controller.phase, 2);
  EXPECT_EQ(window->updates, 1);  // in play, past its top view
  EXPECT_EQ(window->effects, 1);

  window->completed = true;
  g_FlyingObjectCount = 1;  // passed over while a flight is in the air
  controller.Update(0.25f);
  EXPECT_EQ(controller.phase, 2);
  EXPECT_EQ(Plays("mini_game_close"), 0);

  g_FlyingObjectCount = 0;
  controller.Update(0.25f);
  EXPECT_EQ(controller.phase, 5);
  EXPECT_EQ(Plays("mini_game_close"), 1);
  EXPECT_EQ(controller.finishing_window_game, window);
  // The window stops being the current one as soon as phase 5 begins, though its game lives on as
  // finishing_window_game until the wait and the fade are over.
  EXPECT_EQ(g_CurrentMiniGame, nullptr);
  EXPECT_EQ(game.finished_sub_games, std::vector<int>{4});
  EXPECT_FLOAT_EQ(g_WindowCloseTime, 0.3f);

  // The window's wait, then its fade, before the game goes.
  g_WindowOpenness = 255;
  // Two frames make 0.5 s, past the 0.3 s wait. Phase 5 goes on all the same because the openness
  // is still 255, so the game must not be deleted yet.
  controller.Update(0.25f);
  controller.Update(0.25f);
  EXPECT_EQ(controller.phase, 5);
  ASSERT_EQ(Window(), window);
  CBaseListBox list;  // the outer game's find list, refilled from its empty find_list
  list.AddText(u"stale", 1, nullptr);
  // The list is a local and the game is a member that outlives it, so the pointer is cleared again
  // right after the one frame that needs it.
  game.list_game = &list;
  g_WindowOpenness = 0;
  controller.Update(0.25f);
  game.list_game = nullptr;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(controller.phase, 2);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(WindowGame::alive, 0);
  EXPECT_EQ(controller.finishing_window_game, nullptr);
  EXPECT_EQ(record.open_windows.count(4), 1u);  // the entry stays
  EXPECT_EQ(game.sub_game_skip_times.count(4), 1u);
  EXPECT_EQ(Profile().progress.sub_location_progress[0].game_texts[4], "");
}

TEST_F(ControllerPhaseTest, ADeferredWindowOpensOnceTheFinishedOneHasGone) {
  WindowGame* window = OpenWindow(1);
  TGame deferred;
  deferred.n = 2;
  sub.Games.push_back(deferred);
  g_CurrentSubLocationDesc = &sub;
  // Window games the controller makes from here on are of the counting class, so the alive count
  // covers the deferred window too.
  MakeEveryGameWith([](int) { return std::make_unique<WindowGame>(); });
  controller.finishing_window_game = window;
  controller.OpenMiniGameWindow(2, nullptr, 0);  // deferred while the other finishes
  ASSERT_TRUE(controller.has_pending_window);
  EXPECT_EQ(sub.Games[0].window_game, nullptr);
  controller.phase = 5;
  g_WindowCloseTime = 0.0f;
  // One frame does both steps: it deletes the finished window's game and then opens the one that
  // waited. The alive count of 1 at the end is the new game, which TearDown deletes through
  // record.open_windows.
  controller.Update(0.1f);
  EXPECT_EQ(controller.phase, 2);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_NE(sub.Games[0].window_game, nullptr);
  EXPECT_EQ(record.open_windows.at(2), &sub.Games[0]);
  EXPECT_FALSE(controller.has_pending_window);
  EXPECT_EQ(WindowGame::alive, 1);
}

TEST_F(ControllerPhaseTest, WindowGameFinishOneFrameTable) {
  struct Case {
    const char* what;
    int state;
    bool completed, windowOpen, done;
    const char* pathInside;
    int phase, stateAfter;
    bool frameEnds;
    int closeSounds;
  };
  // Each row is one frame from phase 2. A finished game whose own window is open stays in phase 2;
  // once that is shut it goes to phase 5 with the close sound. A path_inside turns completion into
  // a step from state 1 to 2 instead. In state 3 an open window does not hold the closing back,
  // and state 0 only updates the top view.
  const Case cases[] = {
      {"completed, its window shut", 1, true, false, false, "", 5, 1, false, 1},
      {"completed, its window still open", 1, true, true, false, "", 2, 1, false, 0},
      {"skipped, its own window still open", 1, false, true, true, "", 2, 1, true, 1},
      {"skipped, its own window shut", 1, false, false, true, "", 5, 1, false, 1},
      {"completed with an inner view", 1, true, false, false, "in.xml", 2, 2, false, 0},
      {"past its inner view", 3, false, true, false, "", 5, 3, false, 1},
      {"at its top view", 0, false, false, false, "", 2, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int sounds = Plays("mini_game_close");
    WindowGame* window = OpenWindow(c.state);
    window->completed = c.completed;
    window->window_open = c.windowOpen;
    window_record.path_inside = c.pathInside;
    controller.window_game_done = c.done;
    controller.phase = 2;
    controller.window_closing = false;
    controller.left_button_was_held = false;
    // The button is held while left_button_was_held starts as false. The phase's last step stores
    // the button's state, so the flag turns true only in a frame that gets that far.
    kit.Engine().input.held = {1};
    controller.Update(0.1f);
    kit.Engine().input.held.clear();
    EXPECT_EQ(controller.phase, c.phase);
    EXPECT_EQ(GetGameProgressState(4), c.stateAfter);
    // A frame that ends inside the phase does not reach its last step.
    EXPECT_EQ(controller.left_button_was_held, !c.frameEnds);
    EXPECT_EQ(Plays("mini_game_close") - sounds, c.closeSounds);
    if (c.state == 0) {
      EXPECT_EQ(window->window_updates, 1);
      EXPECT_EQ(window->updates, 0);
    }
    if (c.state == 3) {
      EXPECT_TRUE(controller.window_closing);
    }
    if (*c.pathInside) {
      EXPECT_EQ(window->inside_loads, 1);
    }
    // The record is used again by the next row, and OpenWindow would overwrite this pointer and
    // lose the game. The controller's and the global references to it are cleared along with it.
    delete window_record.window_game;
    window_record.window_game = nullptr;
    controller.finishing_window_game = nullptr;
    g_CurrentMiniGame = nullptr;
    g_WindowFinishing = false;
    controller.window_game_done = false;
  }
}

TEST_F(ControllerPhaseTest, AClickBesideTheWindowClosesIt) {
  struct Case {
    bool overGame, findStep;
    bool closes;
  };
  // Only a press outside the game closes the window, and not while the current hint step is
  // FIND_OBJ. The three rows are the plain case and then each of the two conditions that prevents
  // it.
  for (const Case c :
       {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.overGame << c.findStep);
    OpenWindow(1)->mouse_over = c.overGame;
    g_HintEvents.current_kind = c.findStep ? FIND_OBJ : -1;
    controller.window_close_requested = false;
    // Together with the held button below this makes a fresh press; a button already down in the
    // frame before would not be a new click.
    controller.left_button_was_held = false;
    g_SceneClickEnabled = true;
    g_WindowCloseTime = 1.0f;
    controller.phase = 2;
    kit.Engine().input.held = {1};
    controller.Update(0.01f);
    kit.Engine().input.held.clear();
    EXPECT_EQ(controller.window_close_requested, c.closes);
    EXPECT_EQ(g_SceneClickEnabled, !c.closes);
    delete window_record.window_game;
    window_record.window_game = nullptr;
  }
}

TEST_F(ControllerPhaseTest, WindowGamesRunDuringTheWonLevelWait) {
  WindowGame* window = OpenWindow(1);
  controller.phase = 4;
  controller.end_wait_time = 10.0f;
  // A game to return to would end phase 4 after a single frame, so there must be none. The 10 s
  // wait then keeps the phase running well past this 0.1 s frame.
  record.return_to_game_n = -1;
  controller.Update(0.1f);
  EXPECT_EQ(controller.phase, 4);
  EXPECT_EQ(window->updates, 1);
  EXPECT_EQ(window->effects, 1);
}

TEST_F(ControllerPhaseTest, SystemDialogSwitchesInputOffUntilTheButtonIsUp) {
  LoadLayer(Control("Dialog", "menu_dialog"));
  CBaseGui* menu = g_GuiManager.GetDialog(2, "menu_dialog");
  ASSERT_NE(menu, nullptr);
  g_CursorSet.SetCursor(3);
  menu->SetVisible(true);
  EXPECT_TRUE(controller.IsSystemDialogOpen());
  controller.Update(0.01f);
  EXPECT_FALSE(kit.Engine().Input_IsEnabled());
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), CUR_DEFAULT);
  // The cursor is held at the default while the dialog shows.
  g_CursorSet.SetCursor(3);
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), CUR_DEFAULT);

  // Closed with the button still down: the input waits for it to come up.
  menu->SetVisible(false);
  EXPECT_FALSE(controller.IsSystemDialogOpen());
  // The kit's button state can still be read while the engine's input is off, which is how the
  // controller notices the release. Two frames with the button down show that the wait is not just
  // one frame long.
  kit.Engine().input.held = {1};
  controller.Update(0.01f);
  controller.Update(0.01f);
  EXPECT_FALSE(kit.Engine().Input_IsEnabled());
  kit.Engine().input.held.clear();
  controller.Update(0.01f);
  EXPECT_TRUE(kit.Engine().Input_IsEnabled());
  g_CursorSet.SetCursor(3);
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), 3);
}

TEST_F(ControllerPhaseTest, RequestedSubLocationNeedsItsDependencies) {
  g_CurrentLevelDesc = &record;
  g_CurrentLocation.Location.resize(2);
  g_CurrentLocation.Location[0].n = 0;
  g_CurrentLocation.Location[1].n = 1;
  for (const bool met : {true, false}) {
    SCOPED_TRACE(met);
    g_SubLocationDependencies.clear();
    // The mood of 70 is below the 90 asked for, so the condition fails. In the other round the
    // list is empty and nothing stands in the way.
    if (!met) g_SubLocationDependencies[1][DEPENDENCY_MIN_EMOTION] = {{"90", ""}};  // mood is 70
    const int sounds = Plays("subgame_click");
    game.sub_location_request = 1;
    controller.phase = 2;
    controller.Update(0.1f);
    EXPECT_EQ(controller.phase, 11);
    EXPECT_EQ(controller.requested_sub_location, 1);
    game.sub_location_request = -1;
    controller.Update(0.1f);
    EXPECT_EQ(controller.phase, 2);
    EXPECT_EQ(controller.requested_sub_location, -1);
    // Both rounds pass through phase 11 and come back to phase 2 with the request cleared. The
    // click sound is what tells the accepted request from the refused one.
    EXPECT_EQ(Plays("subgame_click") - sounds, met ? 1 : 0);
  }
}

TEST_F(ControllerPhaseTest, LeavingForTheNextLocationOrTheEndComics) {
  std::vector<std::pair<int, bool>> requests;
  const auto saved = g_SceneSwitchRequest;
  g_SceneSwitchRequest = [&requests](int id, bool now) { requests.emplace_back(id, now); };
  g_LevelList.Assign({{"forest", false}, {"lake", false}});
  Profile().progress.location_name = "forest";
  controller.phase = 14;
  // The profile stands at forest, the first of two entries, so leaving it names lake as the next
  // location. The second part starts from lake, which has nothing after it.
  for (int frame = 0; frame < 100 && controller.phase == 14; ++frame) controller.Update(0.1f);
  EXPECT_EQ(g_NextLocationName, "lake");
  EXPECT_EQ(g_LevelMode, LEVEL_MODE_NONE);
  EXPECT_EQ(requests, (std::vector<std::pair<int, bool>>{{kSceneNextLocation, false}}));

  // The last location with end comics shows them and waits.
  LoadLayer(Control("Dialog", "comics_dialog", "CComicsDialog"));
  auto* comics = dynamic_cast<CComicsDialog*>(g_GuiManager.GetDialog(2, "comics_dialog"));
  ASSERT_NE(comics, nullptr);
  TPlayerBlockDesc block;
  block.player_index = g_CurrentPlayer;
  // One of the three names is not in the location's resources and is left out, which gives the two
  // pages checked below.
  block.comics_end = {"spt_64x32", "missing", "spt_100x50"};
  g_LocationResources = std::make_unique<engResourceSet>(GuiTestKit::kResources);
  g_CurrentLocation.Players_Desc_Blocks.push_back(block);
  g_CurrentLevelDesc = &record;
  Profile().progress.location_name = "lake";
  requests.clear();
  // The first departure has already run the fader to its covered state, so it is reset before
  // phase 14 is entered again.
  controller.fader.Reset();
  controller.phase = 14;
  for (int frame = 0; frame < 100 && controller.phase == 14; ++frame) controller.Update(0.1f);
  g_SceneSwitchRequest = saved;
  EXPECT_EQ(controller.phase, 16);
  EXPECT_TRUE(comics->IsVisible());
  // The pages the location's resources have, in order.
  EXPECT_EQ(comics->GetPages().size(), 2u);
  EXPECT_EQ(comics->GetComicsState(), 1);
  // The resources are global and TearDown does not release them, so the test gives them up itself.
  g_LocationResources.reset();
  EXPECT_TRUE(requests.empty());
  // While the end comics are on show the story is not yet marked as completed and no scene is
  // requested, unlike the last location without comics.
  EXPECT_EQ(Profile().progress.story_completed, 0);
}

}  // namespace
