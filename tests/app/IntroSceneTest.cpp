// The intro and the next-location scene: the main menu asked for once on
// every way out of the intro, and the reset between two locations.
#include <gtest/gtest.h>

#include <memory>

#include "app/IntroScene.h"
#include "app/NextLocationScene.h"
#include "app/RenderCallbacks.h"
#include "app/SceneLayerFixture.h"
#include "app/SceneManager.h"
#include "app/player/ProfileManager.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "media/GuiEventRegistry.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEscape = 27;

// Counts constructions of the menu, so it tells how often the manager really switched to it, not
// merely how often it was asked.
int s_MenusMade = 0;

class CountedMenu : public CBaseScene {
 public:
  CountedMenu() { ++s_MenusMade; }
};

class IntroSceneTest : public testing::Test {
 protected:
  // Replaces the scene constructors so that a switch to the menu builds the counting one. The
  // movie name matches no declared movie, which makes the intro's Init fail in these tests; the
  // scene can still be updated, drawn and released afterwards.
  IntroSceneTest() {
    kit.Engine().frameDelta = kFrame;
    s_MenusMade = 0;
    g_GameParams.movie_name_first = "not_declared";
    g_SceneManager.SetConstructor(SCENE_INTRO, []() -> std::unique_ptr<CBaseScene> {
      return std::make_unique<CIntroScene>();
    });
    g_SceneManager.SetConstructor(SCENE_MAIN_MENU, []() -> std::unique_ptr<CBaseScene> {
      return std::make_unique<CountedMenu>();
    });
  }
  ~IntroSceneTest() override {
    // The constructors are removed before the manager runs on, so a switch still pending from the
    // test can't build another intro or menu while the two updates work it off. The shared
    // parameters, profiles and world objects are cleared last, after the manager's scene is
    // released.
    g_SceneManager.SetConstructor(SCENE_INTRO, nullptr);
    g_SceneManager.SetConstructor(SCENE_MAIN_MENU, nullptr);
    g_SceneManager.SetConstructor(SCENE_HIDING_OBJECTS, nullptr);
    g_SceneManager.Update(kFrame);
    g_SceneManager.Update(kFrame);
    g_SceneManager.ReleaseScene();
    g_GameParams = TGameParams{};
    g_ProfileManager.Clear();
    g_WorldObjectRegistry.Clear();
  }
  // Manager frames enough for any pending switch to happen.
  void ManagerFrames(int count = 4) {
    for (int i = 0; i < count; ++i) g_SceneManager.Update(kFrame);
  }

  GuiTestKit kit;
};

TEST_F(IntroSceneTest, AnUndeclaredMovieFailsInitAndTheReleaseAsksForTheMenuOnce) {
  // The immediate switch creates the intro, its Init fails and the caller gets null. The menu is
  // then asked for by the release of the failed intro and made during the manager frames that
  // follow.
  EXPECT_EQ(g_SceneManager.SwitchScene(SCENE_INTRO, true), nullptr);
  ManagerFrames();
  EXPECT_EQ(s_MenusMade, 1);
  EXPECT_EQ(g_SceneManager.GetRequestedId(), SCENE_MAIN_MENU);
  // Also when the intro comes by the delayed switch of the splash.
  s_MenusMade = 0;
  // With false the intro itself is created only in a later manager frame, and its failure then
  // asks for a second switch. Both have to fit in, hence 8 frames instead of the usual 4.
  g_SceneManager.SwitchScene(SCENE_INTRO, false);
  ManagerFrames(8);
  EXPECT_EQ(s_MenusMade, 1);
}

TEST_F(IntroSceneTest, HoldingEscapeGoesToTheMenuOnce) {
  CIntroScene intro;
  ASSERT_FALSE(intro.Init(""));
  // The key stays down for all five updates, so the intro has to remember that it has left or each
  // frame would ask for the menu again. The manager runs a frame after each update so that a
  // repeated request would have the chance to build another menu.
  kit.Engine().input.held = {kEscape};
  for (int frame = 0; frame < 5; ++frame) {
    intro.Update(kFrame);
    ManagerFrames(1);
  }
  ManagerFrames();
  EXPECT_TRUE(intro.HasLeft());
  EXPECT_EQ(s_MenusMade, 1);
  // Release asks for the menu too when the intro has not left yet. After the key it must not, so
  // the count stays at 1.
  intro.Release();
  ManagerFrames();
  EXPECT_EQ(s_MenusMade, 1);
}

TEST_F(IntroSceneTest, TheSkipButtonGoesToTheMenuWithoutDimming) {
  ServeLayer(kit, "Data/Gui/IntroScene/main.xml",
             SceneCtrl("Button", "ButtonSkip") + SceneCtrl("Button", "ButtonSkipToContinue"));
  CIntroScene intro;
  ASSERT_FALSE(intro.Init(""));
  CBaseGui* skip = g_GuiManager.GetDialog(GL_INTRO, "ButtonSkip");
  ASSERT_NE(skip, nullptr);
  // A value other than zero is set beforehand, so the check below shows that the button clears the
  // dimming.
  g_DimAlpha = 120.0f;
  PostGuiEvent(skip, GE_ACTIVATE);
  // The press disables the button at once, while hiding waits for the next RenderMiddle.
  EXPECT_FALSE(skip->IsEnabled());
  EXPECT_EQ(g_DimAlpha, 0.0f);
  intro.RenderMiddle();  // the pressed button hides both
  EXPECT_FALSE(skip->IsVisible());
  intro.Release();
  ManagerFrames();
  // Both the press and the release are ways out of the intro, and together they make one menu.
  EXPECT_EQ(s_MenusMade, 1);
}

TEST_F(IntroSceneTest, NextLocationEmptiesTheWorldResetsTheLocationAndSwitchesAtOnce) {
  THidingObjectDesc desc;
  desc.name = "lamp";
  desc.type = "lamp";
  ASSERT_NE(g_WorldObjectRegistry.AddDescription(desc), nullptr);
  TProfile profile;
  profile.name = u"Ann";
  profile.progress.achievements = {"first"};
  profile.progress.saved_score = 900;
  profile.progress.money = 55;
  g_ProfileManager.AddProfile(profile);
  g_ProfileManager.SetCurrentName(u"Ann");

  CNextLocationScene next;
  ASSERT_TRUE(next.Init("Data/Scripts/Scenes/SplashScene.res"));
  EXPECT_EQ(g_WorldObjectRegistry.FindDescription("lamp"), nullptr);
  // Of the three values set above, the achievements and the saved score survive the reset, while
  // the money goes from 55 to 0. They are read from the manager's current profile, which is the
  // one the scene resets.
  const TProgress& progress = g_ProfileManager.GetCurrentProfile()->progress;
  EXPECT_EQ(progress.achievements, std::set<std::string>{"first"});
  EXPECT_EQ(progress.saved_score, 900);
  EXPECT_EQ(progress.money, 0);

  // No manager frame runs between this update and the checks, so the request has to be made within
  // the scene's own first update.
  next.Update(kFrame);
  EXPECT_EQ(g_SceneManager.GetRequestedId(), SCENE_HIDING_OBJECTS);
  EXPECT_EQ(g_SceneManager.GetState(), 2);
  next.Release();
}

}  // namespace
