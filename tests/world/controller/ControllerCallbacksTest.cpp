// The controller's interface callbacks on a loaded layer 2: the difficulty
// offer, the notepad buttons, the hint button, the reward flight and the
// flights landed on leaving, the toolbar binding, the system-dialog test and
// the restart splash's new deal.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/DialogsDialog.h"
#include "dialogs/GlobalHelpDialog.h"
#include "dialogs/GlobalObjectDialog.h"
#include "dialogs/HintObjectDialog.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/FlyingObjects.h"
#include "gui/GuiManager.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/SpriteEffect.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/GameFlowQueries.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/GameController.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Each test builds GUI layer 2 from control XML, points the global game and level variables at
// local objects, calls a controller callback directly and checks the dialogs, counters or profile
// it changed. Control and Parent write the XML, Load turns it into live controls and Find looks
// them up again. The callbacks are static and get the controller as their second argument, so the
// sender is often null. Because state is shared through globals that point into the test's own
// stack, TearDown or the test itself has to clear what was set.
std::string Control(const char* type, const char* name, bool visible = true,
                    const std::string& extra = "") {
  return std::string("<ctrl><type>") + type + "</type><name>" + name + "</name><unique_name>" +
         name + "_u</unique_name><visible>" + (visible ? "1" : "0") +
         "</visible><sprites><spt>spt_64x32</spt></sprites>" + extra + "</ctrl>";
}

// Counts the hint presses that reach the game, so a test can tell them from presses the controller
// blocked or answered with a dialog.
class HintGame : public CBaseGame {
 public:
  void OnHintButton() override { ++hints; }
  int hints = 0;
};

// Counts the new deals, so a test with two boards can tell which one was dealt again.
class DealtGame : public CBaseGame {
 public:
  void ResetGameMode() override { ++deals; }
  int deals = 0;
};

class CallbackHarness : public ::testing::Test {
 protected:
  // Options() dereferences the current profile without a check, so a profile has to be added and
  // then selected by name before a test body runs.
  void SetUp() override {
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
  }
  void TearDown() override {
    // The result is dropped because the id may be -1 here, as the first test leaves it.
    static_cast<void>(g_AnimationLibrary.Release(g_HintAnim, false));
    g_ProfileManager.Clear();
    g_HudDialog = nullptr;
    g_CurrentGame = nullptr;
    g_CurrentGameDesc = nullptr;
    // The count is kept apart from the games' flight lists, so destroying a game with its list is
    // not relied on to bring it back to zero.
    g_FlyingObjectCount = 0;
  }
  // A failed ASSERT leaves only this helper, not the calling test, so the tests still check the
  // controls they look up.
  void Load(const std::string& body) { ASSERT_TRUE(kit.LoadLayer(2, GuiTestKit::GuiFile(body))); }
  // A dialog whose children come from their own control file.
  std::string Parent(const char* name, const std::string& children) {
    // Parent is called while the argument of Load is being built, so the child file is registered
    // before the layer that refers to it is loaded.
    const std::string file = std::string("Gui/") + name + ".xml";
    kit.AddFile(file, GuiTestKit::GuiFile("<ctrls>" + children + "</ctrls>"));
    return Control("Dialog", name, true, "<ext_path>" + file + "</ext_path>");
  }
  // Searches the same layer that Load fills. Controls written inside a Parent dialog are reached
  // through that dialog's FindChild instead.
  CBaseGui* Find(const char* name) { return g_GuiManager.GetDialog(2, name); }
  TProfileOptions& Options() { return g_ProfileManager.GetCurrentProfile()->options; }

  // Declared before the controller, so it is constructed first and destroyed last, and the
  // controller never outlives the kit.
  GuiTestKit kit;
  CGameController controller;
};

TEST_F(CallbackHarness, DifficultyOfferSetsTheProfileAndReleasesTheOldAnimation) {
  struct Case {
    void (*press)(void*, void*);
    // The fields a and b are the expected difficulty_flag_1 and difficulty_flag_2.
    int mode, a, b, hint, skip, tutorial;
  };
  const Case cases[] = {
      {&CGameController::OnOfferNormal, 1, 0, 0, 1, 1, 0},
      {&CGameController::OnOfferEasy, 0, 1, 1, 1, 1, 0},  // the tutorial flag stays
      {&CGameController::OnOfferHard, 2, 0, 0, 0, 0, 0},
  };
  // The presses share one profile, so each row starts from the options the row before left. Easy
  // raises both difficulty flags to 1, and hard must bring them back to 0 rather than leave them.
  for (const Case& c : cases) {
    // A fresh instance goes into g_HintAnim before each press, so there is a known id whose
    // release can be checked even if the press before left -1.
    const int old = g_AnimationLibrary.Create("anim_test");
    ASSERT_NE(old, -1);
    g_HintAnim = old;
    c.press(nullptr, &controller);
    const TProfileOptions& o = Options();
    EXPECT_EQ(o.difficulty, c.mode);
    EXPECT_EQ(o.difficulty_flag_1, c.a);
    EXPECT_EQ(o.difficulty_flag_2, c.b);
    EXPECT_EQ(o.hint_allowed, c.hint);
    EXPECT_EQ(o.skip_allowed, c.skip);
    EXPECT_EQ(o.tutorial_enabled, c.tutorial);
    EXPECT_EQ(g_AnimationLibrary.GetPlayState(old), nullptr) << "old instance still alive";
  }
  // The last press was the hard offer, which allows no hints, so no hint animation is held
  // afterwards.
  EXPECT_EQ(g_HintAnim, -1);
  EXPECT_TRUE(g_HintAnimIdle);
}

// Instance ids count up and are never reused: the live ones are those below
// a fresh id that still have a play state.
int LiveAnimationInstances() {
  // The probe's id is the exclusive upper bound of the search: with a probe of 7, ids 0 to 6 are
  // asked and the probe itself is not counted.
  int probe = g_AnimationLibrary.Create("anim_test");
  int live = 0;
  for (int id = 0; id < probe; ++id)
    if (g_AnimationLibrary.GetPlayState(id)) ++live;
  // Without this release the probe of one count would be found alive by the next, and two counts
  // of the same state would differ by one.
  static_cast<void>(g_AnimationLibrary.Release(probe, false));
  return live;
}

TEST_F(CallbackHarness, DifficultyChangesKeepTheLiveAnimationCount) {
  // Registers the hint animations' names on the ordinary test fixture, so an offer can really
  // create one. The file has to be in place before Init is called.
  kit.AddFile("data/Scripts/Animations/Animations.xml",
              "<Animations><Animation><name>anim_test</name><path>Fixtures/anim_test.xml</path>"
              "</Animation><Animation><name>hint_anim</name><path>Fixtures/anim_test.xml</path>"
              "</Animation><Animation><name>hint_anim_norm</name><path>Fixtures/anim_test.xml"
              "</path></Animation></Animations>");
  g_AnimationLibrary.Init();
  // The baseline is taken after one normal offer, with its animation held and playing.
  CGameController::OnOfferNormal(nullptr, &controller);
  ASSERT_NE(g_HintAnim, -1);
  ASSERT_TRUE(g_AnimationLibrary.Play(g_HintAnim, true, true, false));
  const int live = LiveAnimationInstances();
  // The sequence ends on the normal offer, the state the baseline was taken in, so the two counts
  // compare like with like. An old instance left alive by a press would raise the final count.
  for (auto press : {&CGameController::OnOfferEasy, &CGameController::OnOfferNormal,
                     &CGameController::OnOfferEasy, &CGameController::OnOfferHard,
                     &CGameController::OnOfferNormal}) {
    const int before = g_HintAnim;
    press(nullptr, &controller);
    // After an offer that left no animation there is no old instance to check.
    if (before != -1) {
      EXPECT_EQ(g_AnimationLibrary.GetPlayState(before), nullptr);
    }
  }
  ASSERT_NE(g_HintAnim, -1);
  EXPECT_EQ(LiveAnimationInstances(), live);
}

TEST_F(CallbackHarness, TheHudsCardButtonShowsTheCollectedParts) {
  // The class_name makes the loader build the derived dialog the cast below needs. It starts
  // hidden and disabled, so being visible later can only come from the press.
  Load(
      "<ctrls><ctrl><type>Dialog</type><class_name>CGlobalObjectDialog</class_name><name>"
      "global_object_dialog</name><visible>0</visible><enable>0</enable></ctrl></ctrls>");
  auto* card = dynamic_cast<CGlobalObjectDialog*>(Find("global_object_dialog"));
  ASSERT_NE(card, nullptr);
  CGameController::OnGlobalCardButton(nullptr, &controller);
  EXPECT_TRUE(card->IsVisible());
}

TEST_F(CallbackHarness, ConversationButtonsPlayTheConversationTheyName) {
  Load(
      "<ctrls><ctrl><type>Dialog</type><class_name>CDialogsDialog</class_name><name>glob_obj_dlg"
      "</name><visible>0</visible></ctrl><ctrl><type>Dialog</type><class_name>CDialogsDialog"
      "</class_name><name>shop_dialog</name><visible>0</visible></ctrl>" +
      Control("Button", "shop_btn", true, "<conversation>Talk/shop.xml</conversation>") +
      Control("Button", "global_obj_btn") + "</ctrls>");
  auto* shop = dynamic_cast<CDialogsDialog*>(Find("shop_dialog"));
  auto* relics = dynamic_cast<CDialogsDialog*>(Find("glob_obj_dlg"));
  ASSERT_TRUE(shop && relics);
  // Set before the press, so the check can tell a file left alone from one cleared or replaced.
  relics->SetDialogFile("Talk/set_before.xml");
  // Here the sender matters: the conversation is read from the pressed button, so the real
  // controls are passed instead of null.
  CGameController::OnShopButton(Find("shop_btn"), &controller);
  CGameController::OnGlobalObjectsButton(Find("global_obj_btn"), &controller);
  EXPECT_EQ(shop->GetDialogFile(), "Talk/shop.xml");
  // A button naming none plays the one set before.
  EXPECT_EQ(relics->GetDialogFile(), "Talk/set_before.xml");
}

TEST_F(CallbackHarness, NotepadOpeningFollowsTheRaisedButton) {
  Load("<ctrls>" +
       Parent("right_menu",
              Control("Button", "NotepadBtn") + Control("Button", "NotepadBtnReading")) +
       "<ctrl><type>Dialog</type><class_name>CGlobalHelpDialog</class_name><name>notepad_dialog"
       "</name><unique_name>np</unique_name><visible>0</visible></ctrl></ctrls>");
  g_HudDialog = dynamic_cast<CXDialog*>(Find("right_menu"));
  ASSERT_NE(g_HudDialog, nullptr);
  CBaseGui* closed = g_HudDialog->FindChild("NotepadBtn");
  CBaseGui* reading = g_HudDialog->FindChild("NotepadBtnReading");
  ASSERT_TRUE(closed && reading);
  auto* notepad = dynamic_cast<CGlobalHelpDialog*>(Find("notepad_dialog"));
  ASSERT_NE(notepad, nullptr);

  closed->SetParam("raised", "1");
  // The animation exists for both openings, so the first one staying still is due to the raised
  // button and not to a missing animation.
  controller.notepad_open_anim = g_AnimationLibrary.Create("anim_test");
  controller.OpenNotepad();
  EXPECT_FALSE(controller.notepad_anim_playing);  // raised: nothing plays
  EXPECT_TRUE(notepad->IsVisible());

  closed->SetParam("raised", "");
  // The notepad is still visible from the first opening, so this call is judged only by the
  // animation flag and its kind.
  controller.OpenNotepad();
  EXPECT_TRUE(controller.notepad_anim_playing);
  EXPECT_EQ(controller.notepad_anim_kind, 3);
  // TearDown releases only the hint animation, so this one has to be released here.
  static_cast<void>(g_AnimationLibrary.Release(controller.notepad_open_anim, false));

  // A missing add animation leaves both buttons as they were.
  controller.notepad_anim_playing = false;
  // Both buttons are shown first, so the call hiding either of them before it finds no animation
  // would be noticed.
  closed->SetVisible(true);
  reading->SetVisible(true);
  controller.PlayNotepadAddAnimation();
  EXPECT_FALSE(controller.notepad_anim_playing);
  EXPECT_TRUE(closed->IsVisible());
  EXPECT_TRUE(reading->IsVisible());
}

TEST_F(CallbackHarness, HintButtonWaitsForTheSplashAndShowsTheWindowsHintDialog) {
  Load("<ctrls>" + Control("Dialog", "hint_splash") +
       "<ctrl><type>Dialog</type><class_name>CHintObjectDialog</class_name><name>hint_obj_dialog"
       "</name><unique_name>ho</unique_name><visible>0</visible></ctrl></ctrls>");
  // Neither count may rise: the outer game's press is blocked by the splash, and the window's is
  // answered by its hint dialog.
  HintGame outer, window;
  g_CurrentGame = &outer;
  // A charge other than zero shows whether a press was accepted: it stays 5 while the splash is
  // visible and drops to 0 once the press goes through.
  g_HintCharge = 5.0f;
  CGameController::OnButtonHint(nullptr, &controller);
  EXPECT_FLOAT_EQ(g_HintCharge, 5.0f);
  EXPECT_EQ(outer.hints, 0);

  Find("hint_splash")->SetVisible(false);
  TGame level, rec;
  rec.n = 4;
  rec.hint_dialog = "Scripts/Hints/door.xml";
  // The dialog reads its description when it is shown, so the file must exist before the press.
  kit.AddFile(rec.hint_dialog,
              std::string("<Desc><Resources>") + GuiTestKit::kResources +
                  "</Resources><Dialog><Sprite_Back>spt_64x32</Sprite_Back><first_position><x>0"
                  "</x><y>0</y></first_position><view_position><x>0</x><y>0</y></view_position>"
                  "<interpolate_coeff>1</interpolate_coeff><time_view>2</time_view>"
                  "<text_position><x>0</x><y>0</y></text_position><width_text>10</width_text>"
                  "<height_text>10</height_text><list_text/></Dialog></Desc>");
  rec.path_inside = "inside.xml";  // state -1: the game's own view shows
  // Game and description are linked both ways: the game knows its description here, and the
  // description leads back to the game through window_game.
  window.SetGameDesc(&rec);
  rec.window_game = &window;
  level.open_windows[4] = &rec;
  g_CurrentGameDesc = &level;
  CGameController::OnButtonHint(nullptr, &controller);
  EXPECT_FLOAT_EQ(g_HintCharge, 0.0f);
  auto* dialog = dynamic_cast<CHintObjectDialog*>(Find("hint_obj_dialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsVisible());
  // Proves that the description file was really read, not just that the dialog was made visible.
  EXPECT_EQ(dialog->GetDescription().Resources, GuiTestKit::kResources);
  EXPECT_EQ(window.hints, 0);

  // A path leaving the data root is not shown.
  dialog->Close(true);
  // The dialog was closed first, because the earlier press left it visible and this check is about
  // it not opening.
  controller.ShowHintObjectDialog("../../etc/passwd");
  EXPECT_FALSE(dialog->IsVisible());
}

TEST_F(CallbackHarness, RewardClickClosesAndFliesTheKnownItems) {
  Load("<ctrls>" + Parent("Get_Object_After_Level", Control("BackGround", "MainImage")) +
       "</ctrls>");
  CXDialog* dialog = dynamic_cast<CXDialog*>(Find("Get_Object_After_Level"));
  ASSERT_NE(dialog, nullptr);
  g_GuiEventRegistry.Subscribe(0, 6, dialog, &controller, &CGameController::OnRewardDialogOk);
  HintGame game;
  TGame level;
  // The ghost has no description in the registry, so an unknown name stands between two known
  // ones.
  level.inventory_finish.list = {"key", "ghost", "coin"};
  g_CurrentGame = &game;
  g_CurrentGameDesc = &level;
  THidingObjectDesc key, coin;
  // The registry gets addresses of local objects, so both entries are erased again before the test
  // returns.
  g_WorldObjectRegistry.descriptions_by_type["key"].push_back(&key);
  g_WorldObjectRegistry.descriptions_by_type["coin"].push_back(&coin);

  // Switched on first, so the callback switching it off can be seen. It is put back afterwards for
  // later tests.
  g_SceneClickEnabled = true;
  CGameController::OnRewardImageClick(nullptr, &controller);
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_FALSE(g_SceneClickEnabled);  // the click that closed it is used up
  g_SceneClickEnabled = true;
  // The count follows the flights the sends started, never the names asked.
  EXPECT_EQ(g_FlyingObjectCount, static_cast<int>(g_CurrentGame->flying_objects.size()));
  g_WorldObjectRegistry.descriptions_by_type.erase("key");
  g_WorldObjectRegistry.descriptions_by_type.erase("coin");
  // The registry is global and was given this controller's address, so the subscription must go
  // before the fixture is destroyed.
  g_GuiEventRegistry.UnsubscribeAll(&controller);
}

TEST_F(CallbackHarness, LeavingLandsTheFlightsOfTheCurrentAndTheWindowGame) {
  HintGame current, window, other;
  g_CurrentGame = &current;
  g_CurrentMiniGame = &window;
  // The current game is listed twice, so it holds two flights and the others one each, four in
  // all. Leaving lands three of them and the count falls from 4 to 1.
  for (CBaseGame* game : {&current, &other, &window, &current}) {
    auto flight = std::make_unique<TFlyingObject>();
    flight->effect = std::make_unique<CSpriteEffect>();
    flight->type = "key";
    game->flying_objects.push_back(std::move(flight));
    // Pushing straight into the list bypasses the normal send, so the count is raised by hand to
    // match.
    ++g_FlyingObjectCount;
  }
  controller.ClearGameDrawables();
  EXPECT_TRUE(current.flying_objects.empty());
  EXPECT_TRUE(window.flying_objects.empty());
  EXPECT_EQ(other.flying_objects.size(), 1u);
  EXPECT_EQ(g_FlyingObjectCount, 1);
  other.ClearFlyingObjects();
  EXPECT_EQ(g_FlyingObjectCount, 0);
  // TearDown does not clear this pointer, and it refers to a local game.
  g_CurrentMiniGame = nullptr;
}

TEST_F(CallbackHarness, ToolbarBindsTwiceAndSystemDialogsAreTestedInOrder) {
  Load("<ctrls>" +
       Parent("right_menu", Control("Button", "ButtonHint") + Control("Button", "ButtonMenu")) +
       Control("BackGround", "MainBackGround_1") + Control("Dialog", "menu_dialog", false) +
       "</ctrls>");
  g_HudDialog = dynamic_cast<CXDialog*>(Find("right_menu"));
  // Each binding appends the two toolbar buttons and then the background, so two calls give 2 x 3
  // = 6 entries. Entry 3 repeats entry 0, and entry 2 is the background.
  controller.BindToolbar();
  controller.BindToolbar();
  ASSERT_EQ(controller.toolbar_controls.size(), 6u);
  EXPECT_EQ(controller.toolbar_controls[0], controller.toolbar_controls[3]);
  EXPECT_EQ(controller.toolbar_controls[2], Find("MainBackGround_1"));

  EXPECT_FALSE(controller.IsSystemDialogOpen());
  Find("menu_dialog")->SetVisible(true);
  EXPECT_TRUE(controller.IsSystemDialogOpen());
  // The toolbar asks with its controller; a board asks with none, meaning
  // the bound one.
  EXPECT_TRUE(QuerySystemDialogOpen(&controller));
  EXPECT_FALSE(QuerySystemDialogOpen(nullptr));
  // The bound controller is a global pointer to a fixture member, so it is cleared again right
  // after the check.
  g_GameController = &controller;
  EXPECT_TRUE(QuerySystemDialogOpen(nullptr));
  g_GameController = nullptr;
}

// The restart splash's cancel deals again the board that asked: the
// window's board over a scene, else the level's own.
TEST_F(CallbackHarness, TheRestartSplashDealsAgainTheBoardPlayed) {
  for (const bool inWindow : {false, true}) {
    SCOPED_TRACE(inWindow ? "window" : "level");
    // Declared inside the loop, so both counts start at zero in each pass.
    DealtGame scene, board;
    g_CurrentGame = inWindow ? &scene : &board;
    g_CurrentMiniGame = inWindow ? &board : nullptr;
    // Both arguments are null: the callback finds the board through the two global game pointers
    // alone.
    CGameController::OnRestartSplashCancel(nullptr, nullptr);
    EXPECT_EQ(board.deals, 1);
    EXPECT_EQ(scene.deals, 0);
    // Both games are destroyed at the end of the pass, so neither pointer may be kept into the
    // next one.
    g_CurrentGame = nullptr;
    g_CurrentMiniGame = nullptr;
  }
}

}  // namespace
