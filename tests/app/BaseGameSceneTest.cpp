// The stand-alone mini-game scene with a recording host: its buttons, the
// developer texts, the veil and the order of its release.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/BaseGameScene.h"
#include "app/SceneLayerFixture.h"
#include "app/SceneManager.h"
#include "app/player/ProfileManager.h"
#include "dialogs/MiniGameGroup.h"
#include "games/BaseGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "world/controller/MiniGameHost.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes each call down in order, and for Leave also the value of g_MiniGameGroup at that moment,
// which shows whether the group was still set. A test plays the mini-game's progress by setting
// state.
class RecordingHost final : public CMiniGameHost {
 public:
  void Enter() override { calls.push_back("enter"); }
  void Update(float) override { calls.push_back("update"); }
  void Leave() override { calls.push_back("leave with group " + std::to_string(g_MiniGameGroup)); }
  int GetState() const override { return state; }
  std::vector<std::string> calls;
  int state = 0;
};

class BaseGameSceneTest : public testing::Test {
 protected:
  BaseGameSceneTest() {
    kit.Engine().frameDelta = kFrame;
    // Both texts are visible in the layer itself, so when a test finds them hidden the scene must
    // have done it.
    ServeLayer(kit, "Data/Gui/Base/MainIntarface.xml",
               SceneCtrl("Button", "ButtonMenu") + SceneCtrl("Button", "ButtonSettings") +
                   SceneCtrl("Text", "edit_mode", "<visible>1</visible>") +
                   SceneCtrl("Text", "fps", "<visible>1</visible>"));
    auto recording = std::make_unique<RecordingHost>();
    // Taken before the move, as the scene then owns the host; the pointer is good only while the
    // scene exists.
    host = recording.get();
    scene = std::make_unique<CBaseGameScene>(std::move(recording));
  }
  ~BaseGameSceneTest() override {
    if (scene) scene->Release();
    g_SceneManager.Update(kFrame);
    g_SceneManager.Update(kFrame);
    g_ProfileManager.Clear();
    // The group is a global, so it goes back to -1, the value that stands for none after a
    // release.
    g_MiniGameGroup = -1;
  }
  static CBaseGui* Control(const char* name) { return g_GuiManager.GetDialog(GL_BASE_GAME, name); }

  GuiTestKit kit;
  RecordingHost* host = nullptr;
  std::unique_ptr<CBaseGameScene> scene;
};

TEST_F(BaseGameSceneTest, TheMenuButtonPlaysItsSoundOnceAndGoesBackToTheMenu) {
  kit.AddManagerSound("menu_btn_press");
  TProfile profile;
  profile.name = u"Ann";
  g_ProfileManager.AddProfile(profile);
  g_ProfileManager.SetCurrentName(u"Ann");
  ASSERT_TRUE(scene->Init("Data/Scripts/Scenes/BaseGameScene.res"));
  // Comparing the whole list also shows that Init enters the host once and does not update it yet.
  EXPECT_EQ(host->calls, std::vector<std::string>{"enter"});
  PostGuiEvent(Control("ButtonMenu"), GE_ACTIVATE);
  // An exact list again: a second play or any other manager sound would fail the test.
  EXPECT_EQ(kit.ManagerPlays(), std::vector<std::string>{"menu_btn_press"});
  EXPECT_EQ(g_SceneManager.GetRequestedId(), SCENE_MAIN_MENU);
}

TEST_F(BaseGameSceneTest, DeveloperTextsShowOnlyWithoutAPack) {
  ASSERT_TRUE(scene->Init("Data/Scripts/Scenes/BaseGameScene.res"));
  kit.SetHasPack(true);
  scene->Update(kFrame);
  EXPECT_FALSE(Control("edit_mode")->IsVisible());
  EXPECT_FALSE(Control("fps")->IsVisible());
  // The same scene is switched over, so the choice has to be made in each Update and not once in
  // Init.
  kit.SetHasPack(false);
  scene->Update(kFrame);
  EXPECT_TRUE(Control("edit_mode")->IsVisible());
  EXPECT_TRUE(Control("fps")->IsVisible());
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
  // changing number open.
  EXPECT_EQ(dynamic_cast<CText*>(Control("fps"))->GetTextA().rfind("FPS: ", 0), 0u);
  EXPECT_EQ(host->calls.back(), "update");
}

TEST_F(BaseGameSceneTest, TheVeilFollowsTheHostsState) {
  ASSERT_TRUE(scene->Init("Data/Scripts/Scenes/BaseGameScene.res"));
  host->state = 1;
  scene->RenderMiddle();
  // The veil moves in RenderMiddle by 500 a second, which is about 8.33 a frame.
  EXPECT_NEAR(scene->GetVeilAlpha(), 500.0f * kFrame, 0.01f);
  // Twenty more frames would bring it to 175, so the value checked next shows that it stops at its
  // upper limit, reached in the tenth frame.
  for (int frame = 0; frame < 20; ++frame) scene->RenderMiddle();
  EXPECT_FLOAT_EQ(scene->GetVeilAlpha(), 76.8f);
  host->state = 0;
  scene->RenderMiddle();
  // One frame back from the limit gives about 68.47: the veil fades out at the same rate instead
  // of vanishing.
  EXPECT_NEAR(scene->GetVeilAlpha(), 76.8f - 500.0f * kFrame, 0.01f);
}

TEST_F(BaseGameSceneTest, TheHostLeavesBeforeTheGroupIsForgotten) {
  ASSERT_TRUE(scene->Init("Data/Scripts/Scenes/BaseGameScene.res"));
  g_MiniGameGroup = 3;
  scene->Release();
  // The host is read after Release, so the scene must keep it until it is itself destroyed.
  EXPECT_EQ(host->calls.back(), "leave with group 3");
  EXPECT_EQ(g_MiniGameGroup, -1);
  // Leaves the pointer null, so the fixture does not release the scene again.
  scene.reset();
}

}  // namespace
