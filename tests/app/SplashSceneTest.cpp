// The splash scene on generated logos at 60 frames a second: the folder
// walk, the fade and hold timeline, clicks, the next scene and the release.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/SceneManager.h"
#include "app/SplashScene.h"
#include "platform/window/PlatWindow.h"
#include "support/GuiTestKit.h"
#include "support/PngFixture.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLeftButton = 1;

class SplashSceneTest : public testing::Test {
 protected:
  SplashSceneTest() { kit.Engine().frameDelta = kFrame; }
  // Order matters: the scene is released while the engine and the data folder still exist. The
  // parameters and the scene manager are global, so a switch requested by one test must not reach
  // the next one.
  ~SplashSceneTest() override {
    if (scene) scene->Release();
    g_GameParams = TGameParams{};
    // Back to no pending switch.
    g_SceneManager.Update(kFrame);
    g_SceneManager.Update(kFrame);
    g_SceneManager.ReleaseScene();
  }

  // PNG logos in "branding" (registered with the engine by file name) and
  // a sub-folder that must be skipped.
  void AddLogos(const std::vector<std::string>& names) {
    // One small image serves for the whole list, since the tests tell logos apart by name and
    // index and not by pixels.
    const std::vector<uint8_t> png = EncodePng(2, 2, std::vector<uint32_t>(4, 0xFF102030u));
    int index = 40;
    for (const std::string& name : names) {
      data.Write("branding/" + name, std::string(png.begin(), png.end()));
      // Indexes start at 40 and follow the order of the given list, not the name order. For
      // {"b_logo", "a_logo.png"} the first gets 40 although it is shown second.
      kit.Engine().AddTextureFile("branding/" + name, index++, {512, 384, 512, 384});
    }
    // The folder carries an image extension, so a walk that judged by name alone would take it for
    // a logo.
    std::filesystem::create_directories(data.Path() / "branding" / "sub.png");
  }
  void Start() {
    scene = std::make_unique<CSplashScene>();
    ASSERT_TRUE(scene->Init(""));
  }
  void Frame(bool click = false) {
    // The input is cleared first, so a click lasts for one frame and is not seen again by the
    // next.
    kit.Engine().input = {};
    if (click) kit.Engine().input.wentDown = {kLeftButton};
    scene->Update(kFrame);
  }
  // Frames until the predicate holds (at most 2000); their number.
  template <class Pred>
  int FramesUntil(Pred done) {
    // The predicate is asked before the first frame, so a condition that already holds gives 0.
    // One that never comes true gives 2000, which fails the count checks instead of hanging the
    // run.
    int frames = 0;
    while (!done() && frames < 2000) {
      Frame();
      ++frames;
    }
    return frames;
  }

  GuiTestKit kit;
  TempDir data;
  // The root needs the path of the data folder, so it must stay declared after it. Members are
  // destroyed in reverse order, so the scene goes first and the engine kit last.
  ScopedDataRoot root{data.Path()};
  std::unique_ptr<CSplashScene> scene;
};

TEST_F(SplashSceneTest, WithoutLogosItEndsOnItsFirstUpdateAndAsksForTheNextScene) {
  struct Case {
    const char* firstMovie;
    ESceneId next;
  };
  for (const Case& c : {Case{"", SCENE_MAIN_MENU}, Case{"intro_movie", SCENE_INTRO}}) {
    g_GameParams.movie_name_first = c.firstMovie;
    Start();
    EXPECT_EQ(scene->GetLogoCount(), 0u);
    // Ending and asking for the next scene take two updates: the first reaches phase 4, the second
    // places the request.
    Frame();
    EXPECT_EQ(scene->GetPhase(), 4);
    Frame();
    EXPECT_EQ(g_SceneManager.GetRequestedId(), c.next) << c.firstMovie;
    EXPECT_EQ(g_SceneManager.GetState(), 2);
    scene->Release();
    // The pointer is emptied so that the fixture's destructor does not release the same scene
    // again, and the next case starts with a new one.
    scene.reset();
  }
}

TEST_F(SplashSceneTest, EveryFileIsALogoInNameOrderAndFoldersAreSkipped) {
  AddLogos({"b_logo", "a_logo.png"});
  Start();
  ASSERT_EQ(scene->GetLogoCount(), 2u);
  const std::vector<RecordingEngine::TextureLoad>& loads = kit.Engine().textureLoads;
  std::vector<std::string> names;
  // The scene may load other textures too, so the load list is narrowed to the logo folder. The
  // file without an extension has to appear as well.
  for (const auto& load : loads)
    if (load.name.rfind("branding/", 0) == 0) names.push_back(load.name);
  EXPECT_EQ(names, (std::vector<std::string>{"branding/a_logo.png", "branding/b_logo"}));
}

TEST_F(SplashSceneTest, ALogoFadesInHoldsAboutTwoSecondsAndFadesOut) {
  AddLogos({"a.png"});
  Start();
  Frame();  // phase 0 to 1
  ASSERT_EQ(scene->GetPhase(), 1);
  // At 60 frames a second a frame adds about 8.33, which makes 250 after 30 frames, and the 31st
  // reaches the top. The tolerance of one frame takes up float rounding.
  const int fadeIn = FramesUntil([&] { return scene->GetStep() == 2; });
  EXPECT_NEAR(fadeIn, 31, 1);  // 255 at 500 a second, the last unit snapped
  EXPECT_EQ(scene->GetAlpha(), 255.0f);
  const int hold = FramesUntil([&] { return scene->GetStep() == 1; });
  EXPECT_NEAR(hold, 120, 1);  // 3.0 down to below 1.0
  const int fadeOut = FramesUntil([&] { return scene->GetPhase() == 4; });
  EXPECT_NEAR(fadeOut, 31, 1);
  EXPECT_EQ(scene->GetAlpha(), 0.0f);
}

TEST_F(SplashSceneTest, AClickFadesOutFromTheCurrentAlpha) {
  AddLogos({"a.png", "b.png"});
  Start();
  Frame();
  // Five frames bring the alpha to about 42, well inside the fade-in, so the click lands on a
  // half-shown logo.
  for (int i = 0; i < 5; ++i) Frame();
  const float reached = scene->GetAlpha();
  ASSERT_GT(reached, 0.0f);
  ASSERT_LT(reached, 255.0f);
  Frame(true);
  EXPECT_EQ(scene->GetStep(), 1);
  // An alpha below the reached one but above zero shows that the fade-out neither jumps to full
  // first nor cuts to black.
  EXPECT_LT(scene->GetAlpha(), reached);
  EXPECT_GT(scene->GetAlpha(), 0.0f);
  // The second logo follows; a click on it, the last one, ends the splash
  // after its fade-out.
  FramesUntil([&] { return scene->GetLogoIndex() == 1 && scene->GetStep() == 2; });
  Frame(true);
  // A click on the last logo does not skip its fade-out: the phase stays 1 until the alpha has run
  // down from full, which takes about 31 frames.
  EXPECT_EQ(scene->GetPhase(), 1);
  const int fadeOut = FramesUntil([&] { return scene->GetPhase() == 4; });
  EXPECT_GT(fadeOut, 20);
  // The index has moved past the last logo and equals the number of logos.
  EXPECT_EQ(scene->GetLogoIndex(), 2);
}

TEST_F(SplashSceneTest, ReleaseFreesEveryLogoAndCentresTheMouse) {
  AddLogos({"a.png", "b.png"});
  Start();
  std::vector<std::pair<int, int>> warps;
  platSetCursorWarpObserver([&](int x, int y) { warps.emplace_back(x, y); });
  scene->Release();
  // The observer holds a reference to a local vector, so it is removed before that vector goes out
  // of scope.
  platSetCursorWarpObserver(nullptr);
  const std::vector<gfxTexture*>& freed = kit.Engine().freedTextures;
  // 40 and 41 are the indexes AddLogos gave to the two files.
  EXPECT_NE(std::find(freed.begin(), freed.end(), RecordingEngine::FakeTexture(40)), freed.end());
  EXPECT_NE(std::find(freed.begin(), freed.end(), RecordingEngine::FakeTexture(41)), freed.end());
  EXPECT_EQ(scene->GetLogoCount(), 0u);
  ASSERT_EQ(warps.size(), 1u);
  EXPECT_EQ(warps[0], std::make_pair(kit.Engine().System_GetStateInt(STATE_SCREEN_WIDTH) / 2,
                                     kit.Engine().System_GetStateInt(STATE_SCREEN_HEIGHT) / 2));
  scene.reset();
}

}  // namespace
