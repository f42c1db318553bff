// The main menu on a fixture layer with a temporary profile folder: which
// buttons are enabled, how a game starts (stored, new story with or without
// the difficulty offer, free play), the start movie's skip buttons, and the
// screens that fade the menu out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AuthorizeScene.h"
#include "app/SceneLayerFixture.h"
#include "app/SceneManager.h"
#include "app/player/GamePath.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/GuiEventRegistry.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

namespace {

// Given both to the engine's frameDelta and to Update, so scene time and drawing time advance
// alike.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kLayer = "Data/Gui/Authorize/AuthorizeInterface.xml";

// Builds the controls of the menu layer. The names are the keys by which the tests look controls
// up, so their spelling must stay the same in both places. The offer dialog takes its content from
// a second file, which the fixture adds.
std::string MenuLayer() {
  std::string ctrls;
  for (const char* button :
       {"Play", "Exit", "Settings", "ch_profile", "MGames", "Rating", "Help", "FreePlay",
        "Achievments", "History", "ButtonSkip", "ButtonSkipToContinue"})
    ctrls += SceneCtrl("Button", button);
  ctrls += SceneCtrl("Text", "name_welcome") + SceneCtrl("Text", "rank_text");
  for (const char* dialog : {"help_global", "achievements_dialog", "comics_dialog",
                             "setting_dialog", "records", "profile_dialog", "new_profile_dialog"})
    ctrls += SceneDialog(dialog);
  ctrls += SceneDialog("offer_dialog", "<ext_path>Gui/offer.xml</ext_path>");
  return ctrls;
}

// Each test gets the menu's layer in a fresh GuiTestKit and a profile folder of its own. The scene
// is not started here, because tests set g_GameParams and the profile first and then call Start.
// The profile, the game parameters and the scene manager are globals, so the destructor has to put
// them back for the next test.
class AuthorizeSceneTest : public testing::Test {
 protected:
  AuthorizeSceneTest() {
    kit.Engine().frameDelta = kFrame;
    g_GamePath.clear();
    g_GameParams.publisher = "Pub";
    g_GameParams.game_tech_name = "Game";
    ServeLayer(kit, kLayer, MenuLayer());
    kit.AddFile("Gui/offer.xml",
                GuiTestKit::GuiFile("<ctrls>" + SceneCtrl("Button", "button_easy") +
                                    SceneCtrl("Button", "button_norm") +
                                    SceneCtrl("Button", "button_hard") + "</ctrls>"));
  }
  ~AuthorizeSceneTest() override {
    // A test that has released its scene itself must also reset the pointer, or Release would run
    // a second time here.
    if (scene) scene->Release();
    // Tests may end with a switch still pending in the global manager, so it runs for two frames
    // before its scene is released.
    g_SceneManager.Update(kFrame);
    g_SceneManager.Update(kFrame);
    g_SceneManager.ReleaseScene();
    g_ProfileManager.Clear();
    g_GameParams = TGameParams{};
    g_GamePath.clear();
    g_FreePlayMode = false;
    g_FirstProfilePending = false;
  }

  // A current profile; with a stored game its .save is written first.
  TProfile& AddProfile(bool storedGame, int difficulty = 1) {
    TProfile profile;
    profile.name = u"Ann";
    profile.rank_name = "Novice";
    profile.options.difficulty = difficulty;
    // The manager's own entry is returned, not the local variable, so a test that changes it
    // changes what the scene will read.
    TProfile& kept = g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Ann");
    if (storedGame) {
      // The location is set before the two writes so that it is part of what gets stored.
      kept.progress.location_name = "loc_1";
      // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
      // void.
      EXPECT_TRUE(kept.WritePrf());
      EXPECT_TRUE(kept.SaveOrLoad(false));
    }
    return kept;
  }
  void Start() {
    scene = std::make_unique<CAuthorizeScene>();
    // A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_TRUE(scene->Init(""));
  }
  static CBaseGui* Control(const char* name) { return g_GuiManager.GetDialog(GL_MAIN_MENU, name); }
  static void Click(const char* name) {
    CBaseGui* control = Control(name);
    ASSERT_NE(control, nullptr) << name;
    // The tests check the result directly after a click with no frame between, so they rely on the
    // event being handled within this call.
    PostGuiEvent(control, GE_ACTIVATE);
  }
  static void ClickOffer(const char* button) {
    CBaseGui* offer = Control("offer_dialog");
    ASSERT_NE(offer, nullptr);
    // The difficulty buttons are looked up inside the dialog, not among the layer's controls as
    // Control does.
    CBaseGui* child = offer->FindChild(button);
    ASSERT_NE(child, nullptr) << button;
    PostGuiEvent(child, GE_ACTIVATE);
  }
  // Scene frames (update and drawing) until the manager has a switch
  // pending; false after 300.
  bool RunUntilSwitch() {
    // 300 frames at 1/60 second are five seconds of scene time; the limit keeps a switch that
    // never comes from hanging the run.
    for (int frame = 0; frame < 300; ++frame) {
      scene->Update(kFrame);
      // Drawing is part of the frame here because the start movie advances in RenderFront, not in
      // Update.
      scene->RenderFront();
      // State 2 is a switch requested but not yet carried out, so GetRequestedId can still be
      // read.
      if (g_SceneManager.GetState() == 2) return true;
    }
    return false;
  }
  // Frames until the menu fader has covered the screen (its event handled).
  void RunUntilCovered() {
    for (int frame = 0; frame < 300 && scene->GetFader().GetState() == CBlackBlender::DARKENING;
         ++frame)
      scene->Update(kFrame);
    // The loop ends as soon as the fader is no longer darkening; this extra update lets the scene
    // act on it by starting the movie or showing the dialog.
    scene->Update(kFrame);
  }

  // The order of these members matters: dataHome needs the path of home, and destruction runs
  // backwards, so the scene goes first, then the variable is restored, then the folder is removed,
  // and the kit goes last.
  GuiTestKit kit;
  TempDir home;
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  std::unique_ptr<CAuthorizeScene> scene;
};

// Each row starts a new scene on a profile with a stored game. A completed story leaves only free
// play, an unlocked free play leaves both buttons, and inventory type 2 enables free play with
// neither flag set.
TEST_F(AuthorizeSceneTest, ProgressDecidesWhichOfPlayAndFreePlayIsEnabled) {
  struct Case {
    const char* what;
    bool completed, unlocked;
    int inventoryType;
    bool play, freePlay;
  };
  const Case cases[] = {
      {"fresh", false, false, 0, true, false},
      {"story completed", true, false, 0, false, true},
      {"free play unlocked", false, true, 0, true, true},
      {"inventory type 2", false, false, 2, true, true},
  };
  for (const Case& c : cases) {
    g_GameParams.inventory_type = c.inventoryType;
    // Passing false leaves the writing to this test: the progress flags are set first, so that
    // they are in the stored files as well.
    TProfile& profile = AddProfile(false);
    profile.progress.story_completed = c.completed;
    profile.progress.free_play_unlocked = c.unlocked;
    profile.progress.location_name = "loc_1";
    ASSERT_TRUE(profile.WritePrf());
    ASSERT_TRUE(profile.SaveOrLoad(false));
    Start();
    EXPECT_EQ(Control("Play")->IsEnabled(), c.play) << c.what;
    EXPECT_EQ(Control("FreePlay")->IsEnabled(), c.freePlay) << c.what;
    EXPECT_EQ(dynamic_cast<CText*>(Control("name_welcome"))->GetText(), u"Ann");
    // The plaque draws the rank too, not only its narrow copy.
    EXPECT_EQ(dynamic_cast<CText*>(Control("rank_text"))->GetText(), u"Novice");
    EXPECT_EQ(dynamic_cast<CText*>(Control("rank_text"))->GetTextA(), "Novice");
    scene->Release();
    scene.reset();
    // Cleared only after the scene is gone, so the next row begins with a single new profile.
    g_ProfileManager.Clear();
  }
  // Without a profile both texts are empty.
  Start();
  EXPECT_EQ(dynamic_cast<CText*>(Control("name_welcome"))->GetText(), u"");
  EXPECT_EQ(dynamic_cast<CText*>(Control("rank_text"))->GetTextA(), "");
  EXPECT_EQ(dynamic_cast<CText*>(Control("rank_text"))->GetText(), u"");
}

TEST_F(AuthorizeSceneTest, AStoredGameFadesOutAndSwitchesToTheStory) {
  AddProfile(true);
  Start();
  Click("Play");
  EXPECT_EQ(scene->GetPendingAction(), CAuthorizeScene::PA_PLAY);
  // The button goes dead with the first click, so Play cannot be started twice during the fade.
  EXPECT_FALSE(Control("Play")->IsEnabled());
  // The click alone requests no scene; the switch comes once the fade has run, so frames are
  // needed.
  ASSERT_TRUE(RunUntilSwitch());
  EXPECT_EQ(g_SceneManager.GetRequestedId(), SCENE_HIDING_OBJECTS);
  EXPECT_FALSE(scene->IsMoviePlaying());
}

TEST_F(AuthorizeSceneTest, ANewStoryOffersTheDifficultyOrStartsInRelaxMode) {
  // With the offer: both factors 1.0 and the offer shown, nothing started.
  g_GameParams.hard_level_dialog = true;
  TProfile& offered = AddProfile(false, 2);
  // Set away from 1.0, so that the values checked below can only come from the click on Play.
  offered.options.factor_1 = offered.options.factor_2 = 0.5f;
  Start();
  Click("Play");
  EXPECT_TRUE(Control("offer_dialog")->IsVisible());
  EXPECT_EQ(offered.options.factor_1, 1.0f);
  EXPECT_EQ(offered.options.factor_2, 1.0f);
  EXPECT_EQ(scene->GetPendingAction(), CAuthorizeScene::PA_NONE);
  // Cancelling starts with the stored difficulty.
  PostGuiEvent(Control("offer_dialog"), GE_DIALOG_CANCEL);
  EXPECT_EQ(offered.options.difficulty, 2);
  EXPECT_EQ(offered.options.relax_mode, 1);
  ASSERT_TRUE(RunUntilSwitch());
  scene->Release();
  scene.reset();
  g_SceneManager.Update(kFrame);
  g_SceneManager.Update(kFrame);

  // Without it: straight to the start in relax mode, difficulty kept.
  g_GameParams.hard_level_dialog = false;
  // Another difficulty than in the first half, which shows that the stored value is kept and not a
  // fixed one written.
  TProfile& direct = AddProfile(false, 1);
  Start();
  Click("Play");
  EXPECT_FALSE(Control("offer_dialog")->IsVisible());
  EXPECT_EQ(direct.options.difficulty, 1);
  EXPECT_EQ(direct.options.relax_mode, 1);
  EXPECT_EQ(scene->GetPendingAction(), CAuthorizeScene::PA_PLAY);
}

TEST_F(AuthorizeSceneTest, TheHardButtonClearsTheHelpFlagsEvenAfterAnEasyGame) {
  g_GameParams.hard_level_dialog = true;
  TProfile& profile = AddProfile(false, 0);
  Start();
  Click("Play");
  ClickOffer("button_easy");
  EXPECT_EQ(profile.options.difficulty, 0);
  // The easy game leaves the hint allowed, so the 0 expected after the hard button must have been
  // written by that button.
  EXPECT_EQ(profile.options.hint_allowed, 1);
  scene->Release();
  scene.reset();

  // Nothing was stored, so the second scene treats Play as a new story again and shows the offer,
  // with the same profile still current.
  Start();
  Click("Play");
  ClickOffer("button_hard");
  const TProfileOptions& options = profile.options;
  EXPECT_EQ(options.difficulty, 2);
  EXPECT_EQ(options.difficulty_flag_1, 0);
  EXPECT_EQ(options.difficulty_flag_2, 0);
  EXPECT_EQ(options.hint_allowed, 0);
  EXPECT_EQ(options.skip_allowed, 0);
  EXPECT_EQ(options.tutorial_enabled, 0);
  EXPECT_FALSE(Control("offer_dialog")->IsVisible());
  EXPECT_EQ(scene->GetPendingAction(), CAuthorizeScene::PA_PLAY);
}

TEST_F(AuthorizeSceneTest, FreePlayWithoutAStoredGameGoesStraightToTheStory) {
  // The offer and the start movie are both switched on, so their absence below is due to free play
  // and not to the settings.
  g_GameParams.hard_level_dialog = true;
  g_GameParams.play_logo = true;
  // Enables the FreePlay button for a profile that has neither completed the story nor unlocked
  // free play.
  g_GameParams.inventory_type = 2;
  AddProfile(false);
  Start();
  Click("FreePlay");
  EXPECT_TRUE(g_FreePlayMode);
  EXPECT_FALSE(Control("offer_dialog")->IsVisible());
  ASSERT_TRUE(RunUntilSwitch());
  EXPECT_EQ(g_SceneManager.GetRequestedId(), SCENE_HIDING_OBJECTS);
  EXPECT_FALSE(scene->IsMoviePlaying());
}

TEST_F(AuthorizeSceneTest, TheStartMovieShowsItsSkipButtonsAfterTheDelay) {
  struct Case {
    float delay;
    int frames;  // movie frames before the buttons show
  };
  // At 60 frames a second a delay of 0.5 takes 0.5 × 60 = 30 drawn frames; a delay of 0 shows the
  // buttons on the first one.
  for (const Case& c : {Case{0.0f, 1}, Case{0.5f, 30}}) {
    g_GameParams.play_logo = true;
    g_GameParams.delay_skip = c.delay;
    AddProfile(false);
    Start();
    Click("Play");
    // The movie begins only when the fade has covered the menu, so before this the scene is not
    // yet playing it.
    RunUntilCovered();
    ASSERT_TRUE(scene->IsMoviePlaying()) << c.delay;
    EXPECT_FALSE(Control("ButtonSkip")->IsVisible());
    int frames = 0;
    // Only RenderFront is called, so the count is of drawn frames alone; the limit of 100 leaves
    // ample room above the 30 expected.
    while (!scene->SkipButtonsShown() && frames < 100) {
      scene->RenderFront();
      ++frames;
    }
    // One frame either way is allowed, because adding up 1/60 in floats may cross the delay a
    // frame early or late.
    EXPECT_NEAR(frames, c.frames, 1) << c.delay;
    EXPECT_TRUE(Control("ButtonSkip")->IsVisible());
    Click("ButtonSkip");
    EXPECT_EQ(g_SceneManager.GetRequestedId(), SCENE_HIDING_OBJECTS);
    // Skipping asks for the switch at once, with no further frame or fade.
    EXPECT_EQ(g_SceneManager.GetState(), 2);
    EXPECT_FALSE(scene->IsMoviePlaying());
    scene->Release();
    scene.reset();
    // The switch asked for by the skip is still pending, so the manager runs before the next case
    // starts a scene.
    g_SceneManager.Update(kFrame);
    g_SceneManager.Update(kFrame);
    g_ProfileManager.Clear();
  }
}

TEST_F(AuthorizeSceneTest, HelpAchievementsAndHistoryShowOverBlackOtherDialogsDoNotFade) {
  struct Case {
    const char* button;
    const char* dialog;
  };
  AddProfile(false);
  for (const Case& c : {Case{"Help", "help_global"}, Case{"Achievments", "achievements_dialog"},
                        Case{"History", "comics_dialog"}}) {
    Start();
    Click(c.button);
    EXPECT_EQ(scene->GetFader().GetState(), CBlackBlender::DARKENING) << c.button;
    // Still hidden while the screen darkens; it appears only when the fade is complete.
    EXPECT_FALSE(Control(c.dialog)->IsVisible());
    RunUntilCovered();
    EXPECT_TRUE(Control(c.dialog)->IsVisible()) << c.button;
    dynamic_cast<CXDialog*>(Control(c.dialog))->Close(false);
    // Closing starts the clearing directly, without waiting for an update.
    EXPECT_EQ(scene->GetFader().GetState(), CBlackBlender::CLEARING) << c.button;
    scene->Release();
    scene.reset();
  }
  Start();
  scene->Update(kFrame);
  // The fader's resting state is recorded after one update and used for comparison, so the test
  // depends on no particular state, only on its not changing.
  const int settled = scene->GetFader().GetState();
  // One scene serves all three, since each dialog is closed before the next button is clicked.
  for (const Case& c : {Case{"Settings", "setting_dialog"}, Case{"Rating", "records"},
                        Case{"ch_profile", "profile_dialog"}}) {
    Click(c.button);
    EXPECT_TRUE(Control(c.dialog)->IsVisible()) << c.button;
    EXPECT_EQ(scene->GetFader().GetState(), settled) << c.button;
    dynamic_cast<CXDialog*>(Control(c.dialog))->Close(true);
    EXPECT_EQ(scene->GetFader().GetState(), settled) << c.button;
  }
}

TEST_F(AuthorizeSceneTest, AFirstProfileOpensTheNewProfileDialog) {
  // Must be set before Start, because the dialog is expected to be open without a click or a
  // single update.
  g_FirstProfilePending = true;
  Start();
  EXPECT_TRUE(Control("new_profile_dialog")->IsVisible());
}

}  // namespace
