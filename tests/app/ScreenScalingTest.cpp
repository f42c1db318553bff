// The engine screen size from the profile, the full-screen transform with
// its bars, the mouse in logical coordinates, and the back layer zooming
// about the logical centre in full screen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "app/ScreenScaling.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/QuadSprite.h"
#include "engine/RecordingEngine.h"
#include "engine/SceneState.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "media/BackLayer.h"
#include "xml/GameParams.h"

namespace {

// Records the screen size, the global transform and where the mouse is put.
class ScalingEngine : public RecordingEngine {
 public:
  // Only the windowed state is steered by the test; other states get the base engine's answer.
  bool System_GetStateBool(int state) override {
    return state == STATE_WINDOWED ? windowed : RecordingEngine::System_GetStateBool(state);
  }
  // Keeps the two screen dimensions and drops other integer states without passing them to the
  // base class.
  void System_SetStateInt(int state, int value) override {
    if (state == STATE_SCREEN_WIDTH) screenWidth = value;
    if (state == STATE_SCREEN_HEIGHT) screenHeight = value;
  }
  // Counted, so that a test can tell one application of the size from several.
  void System_ApplyScreenSize() override { ++applied; }
  void Gfx_SetTransform(float x, float y, float dx, float dy, float rotation, float hscale,
                        float vscale) override {
    transform = {x, y, dx, dy, rotation, hscale, vscale};
  }
  // Written back into the input state that the mouse is read from, which is what lets a test set a
  // position and read it again.
  void Input_SetMousePos(float x, float y) override {
    input.mouseX = x;
    input.mouseY = y;
  }

  bool windowed = true;
  int screenWidth = 0, screenHeight = 0;
  int applied = 0;
  // Starts at -1 throughout, a value the code under test does not set, so a missing call can't
  // pass for the reset transform of zeros with scale 1.
  std::array<float, 7> transform{-1, -1, -1, -1, -1, -1, -1};
};

// Kept at file level because the desktop size source is a plain function pointer and its lambda
// can capture nothing.
int s_DesktopWidth = 1920, s_DesktopHeight = 1080;

// Fixture that installs a ScalingEngine as the global engine and a desktop size the tests choose.
// UseProfile and FullScreen only prepare the inputs; the code under test acts when a test calls
// UpdateScreenScaling.
class ScreenScaling : public testing::Test {
 protected:
  void SetUp() override {
    engine = RecordingEngine::Install<ScalingEngine>();
    g_Engine = engine;
    SetDesktopSizeSource(+[](int* w, int* h) {
      *w = s_DesktopWidth;
      *h = s_DesktopHeight;
      return true;
    });
    InstallScreenScaling();
    g_ViewTransform = CViewTransform();
  }
  void TearDown() override {
    // The scaling code works on globals, so they are all put back to the 1024x768 state without
    // scale or bars before the engine goes.
    g_ProfileManager.Clear();
    g_GameParams.default_window_width = g_GameParams.default_window_height = 0;
    g_NullDeltaX = g_Force1280x800 = false;
    SetDesktopSizeSource(nullptr);
    g_SystemCursorQuery = nullptr;
    g_ViewTransform = CViewTransform();
    g_ScreenWidth = g_LogicalScreenWidth = 1024;
    g_ScreenHeight = g_LogicalScreenHeight = 768;
    g_ScreenScaleX = g_ScreenScaleY = 1.0f;
    g_LeftBar = g_RightBar = TScreenBar();
    g_Engine = nullptr;
    // Last, once g_Engine no longer points at the engine.
    RecordingEngine::Uninstall(engine);
  }
  // The one profile, current, with the screen options.
  static void UseProfile(bool fullScreen, bool wide, bool systemCursor) {
    TProfile profile;
    profile.name = u"player";
    profile.options.full_screen = fullScreen;
    profile.options.wide_screen = wide;
    profile.options.system_cursor = systemCursor;
    // Adds to the list, so tests that change options call Clear first to keep this the one
    // profile.
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"player");
  }
  // Full screen on a desktop: the engine is no longer windowed.
  void FullScreen(int width, int height, bool wide = false, bool systemCursor = false) {
    s_DesktopWidth = width;
    s_DesktopHeight = height;
    UseProfile(true, wide, systemCursor);
    // The profile option alone does not make the engine full screen; both have to agree for the
    // transform to be used.
    engine->windowed = false;
  }

  ScalingEngine* engine = nullptr;
};

TEST_F(ScreenScaling, WindowSizeFromTheGameParameters) {
  struct Case {
    int paramWidth, paramHeight;
    int width, height;
  };
  // The parameters count only when both are non-zero: 800 by 0 gives 1024x768, not 800x768.
  const Case cases[] = {
      {0, 0, 1024, 768}, {800, 600, 800, 600}, {800, 0, 1024, 768}, {0, 600, 1024, 768}};
  UseProfile(false, false, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paramWidth << "x" << c.paramHeight);
    g_GameParams.default_window_width = c.paramWidth;
    g_GameParams.default_window_height = c.paramHeight;
    engine->applied = 0;
    UpdateScreenScaling();
    EXPECT_EQ(engine->screenWidth, c.width);
    EXPECT_EQ(engine->screenHeight, c.height);
    EXPECT_EQ(g_ScreenWidth, c.width);
    EXPECT_EQ(g_ScreenHeight, c.height);
    // The size must be applied once per update, after the counter was reset for this case.
    EXPECT_EQ(engine->applied, 1);
    int w = 0, h = 0;
    GetDefaultWindowSize(&w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    // Windowed: no transform, no bars.
    EXPECT_EQ(engine->transform, (std::array<float, 7>{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(g_ScreenScaleX, 1.0f);
    EXPECT_EQ(g_LeftBar, TScreenBar());
    // In a window the logical view follows the window size, so 800x600 gives a view 800 wide.
    EXPECT_EQ(g_ViewTransform.width, c.width);
    EXPECT_EQ(g_ViewTransform.extent, float(c.width));
  }
  // Without a profile the parameters do not count and the screen is the desktop.
  g_ProfileManager.Clear();
  int w = 0, h = 0;
  GetDefaultWindowSize(&w, &h);
  EXPECT_EQ(w, 1024);
  // With no profile the desktop size is taken even though the engine is still windowed.
  ApplyScreenSize();
  EXPECT_EQ(g_ScreenWidth, s_DesktopWidth);
  EXPECT_EQ(g_ScreenHeight, s_DesktopHeight);
}

TEST_F(ScreenScaling, FullScreenTransformAndBars) {
  struct Case {
    int desktopWidth, desktopHeight;
    bool wide;
    float scaleX, scaleY, barPixels;
    int logicalWidth;
  };
  // Height sets the scale on wide desktops: 1080/768 is 1.40625, the picture is 1024 * 1.40625 =
  // 1440 pixels wide, and (1920 - 1440) / 2 leaves bars of 240. With the wide option the logical
  // screen is 1280x800: 1080/800 is 1.35, the picture 1728 wide, the bars 416. At 1280x1024 the
  // axes are scaled separately, 1.25 across and 1.333 down, so the picture fills the screen
  // without bars.
  const Case cases[] = {
      {1920, 1080, false, 1.40625f, 1.40625f, 240.0f, 1024},
      {1280, 1024, false, 1.25f, 1024.0f / 768.0f, 0.0f, 1024},
      {2560, 1080, true, 1.35f, 1.35f, 416.0f, 1280},
      {1024, 768, false, 1.0f, 1.0f, 0.0f, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.desktopWidth << "x" << c.desktopHeight);
    g_ProfileManager.Clear();
    FullScreen(c.desktopWidth, c.desktopHeight, c.wide);
    UpdateScreenScaling();
    EXPECT_EQ(g_ScreenWidth, c.desktopWidth);
    EXPECT_EQ(g_ScreenHeight, c.desktopHeight);
    EXPECT_EQ(g_LogicalScreenWidth, c.logicalWidth);
    EXPECT_NEAR(g_ScreenScaleX, c.scaleX, 1e-5f);
    EXPECT_NEAR(g_ScreenScaleY, c.scaleY, 1e-5f);
    const std::array<float, 7>& t = engine->transform;
    EXPECT_EQ(t[0], 0.0f);
    EXPECT_EQ(t[1], 0.0f);
    // The shift is in desktop pixels, whereas the bar rectangles below are in logical units.
    EXPECT_NEAR(t[2], c.barPixels, 1e-3f);
    EXPECT_EQ(t[3], 0.0f);
    EXPECT_EQ(t[4], 0.0f);
    EXPECT_NEAR(t[5], c.scaleX, 1e-5f);
    EXPECT_NEAR(t[6], c.scaleY, 1e-5f);
    if (c.barPixels == 0.0f) {
      EXPECT_EQ(g_LeftBar, TScreenBar());
      EXPECT_EQ(g_RightBar, TScreenBar());
      continue;
    }
    // Dividing by the scale turns pixels into logical units: 240 / 1.40625 is 170.667, so the left
    // bar runs from -170.667 to 0 and the right one from 1024 to 1194.667.
    const float lw = float(c.logicalWidth), bar = c.barPixels / c.scaleX;
    EXPECT_NEAR(g_LeftBar.x1, -bar, 1e-3f);
    EXPECT_EQ(g_LeftBar.x2, 0.0f);
    EXPECT_EQ(g_LeftBar.y2, 1024.0f);
    EXPECT_EQ(g_RightBar.x1, lw);
    EXPECT_NEAR(g_RightBar.x2, lw + bar, 1e-3f);
  }

  // 1920x1080 as the issue gives it: bars from -170.67 and to 1194.67.
  g_ProfileManager.Clear();
  FullScreen(1920, 1080);
  UpdateScreenScaling();
  EXPECT_NEAR(g_LeftBar.x1, -170.667f, 1e-2f);
  EXPECT_NEAR(g_RightBar.x2, 1194.667f, 1e-2f);
}

TEST_F(ScreenScaling, SwitchesTurnTheTransformOff) {
  // Either flag alone must switch the transform off, so each is set, tested and cleared in turn.
  for (bool* flag : {&g_NullDeltaX, &g_Force1280x800}) {
    g_ProfileManager.Clear();
    // The system cursor is on so that the mouse would be scaled if the flag had no effect: 300
    // would then read as (300 - 240) / 1.40625, about 42.7.
    FullScreen(1920, 1080, false, true);
    *flag = true;
    UpdateScreenScaling();
    EXPECT_EQ(engine->transform, (std::array<float, 7>{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(g_ScreenScaleX, 1.0f);
    EXPECT_EQ(g_LeftBar, TScreenBar());
    // The mouse is divided by 1.0 only.
    engine->input.mouseX = 300.0f;
    engine->input.mouseY = 200.0f;
    float x = 0, y = 0;
    GetMousePos(&x, &y);
    EXPECT_EQ(x, 300.0f);
    EXPECT_EQ(y, 200.0f);
    *flag = false;
  }
}

TEST_F(ScreenScaling, MouseInLogicalCoordinates) {
  FullScreen(1920, 1080, false, true);
  UpdateScreenScaling();
  // With the system cursor desktop pixels are scaled back.
  engine->input.mouseX = 240.0f;
  engine->input.mouseY = 1080.0f;
  float x = -1, y = -1;
  GetMousePos(&x, &y);
  EXPECT_NEAR(x, 0.0f, 1e-3f);
  EXPECT_NEAR(y, 768.0f, 1e-3f);
  GetMousePos(nullptr, &y);  // nothing happens

  // Set then get gives the point back, in bars too.
  for (float px = -150.0f; px <= 1180.0f; px += 133.0f)
    for (float py = 0.0f; py <= 768.0f; py += 96.0f) {
      // Copies, because SetMousePos takes pointers and the loop variables must keep their values
      // for the comparison.
      float sx = px, sy = py;
      SetMousePos(&sx, &sy);
      // The reverse of reading: add the bar in logical units, then scale. For px = -150 that is
      // 20.667 * 1.40625, about 29.06 pixels, a point inside the left bar.
      EXPECT_NEAR(engine->input.mouseX, (px + 170.6667f) * 1.40625f, 1e-2f);
      float gx = 0, gy = 0;
      GetMousePos(&gx, &gy);
      EXPECT_NEAR(gx, px, 1e-3f);
      EXPECT_NEAR(gy, py, 1e-3f);
    }

  // The drawn cursor, or a window: the engine position is the logical one.
  g_ProfileManager.Clear();
  // Still full screen, but with the drawn cursor no scaling applies in either direction.
  UseProfile(true, false, false);
  engine->input.mouseX = 240.0f;
  GetMousePos(&x, &y);
  EXPECT_EQ(x, 240.0f);
  float sx = 10.0f, sy = 20.0f;
  SetMousePos(&sx, &sy);
  EXPECT_EQ(engine->input.mouseX, 10.0f);
  g_ProfileManager.Clear();
  UseProfile(true, false, true);
  // The profile still asks for full screen with the system cursor; the engine being windowed is
  // enough to turn the conversion off. The 10 read back is the value set just above.
  engine->windowed = true;
  GetMousePos(&x, &y);
  EXPECT_EQ(x, 10.0f);
}

TEST_F(ScreenScaling, BarsKeepTheirScreenPlaceUnderTheCamera) {
  FullScreen(1920, 1080);
  UpdateScreenScaling();
  struct View {
    float offsetX, offsetY, scale;
  };
  // The expected corners do not depend on the view, so the drawing has to cancel both camera
  // offset and zoom. Otherwise the bars would wander off the edges as the scene scrolls.
  for (const View& v : {View{0, 0, 1}, View{350, -120, 1}, View{75.5f, -33, 1.5f}}) {
    SCOPED_TRACE(testing::Message() << v.offsetX << " " << v.offsetY << " " << v.scale);
    g_ViewTransform.offsetX = v.offsetX;
    g_ViewTransform.offsetY = v.offsetY;
    g_ViewTransform.scale = v.scale;
    // Drops the quad of the previous view, so that index 0 is the one just drawn.
    engine->quads.clear();
    DrawBorderBars(g_LeftBar.x1, g_LeftBar.y1, g_LeftBar.x2, g_LeftBar.y2);
    ASSERT_EQ(engine->quads.size(), 1u);
    const engQuadPrim& q = engine->quads[0];
    // Corners go top left, top right, bottom right, bottom left; only the left edge depends on the
    // desktop.
    const float expected[4][2] = {{g_LeftBar.x1, 0}, {0, 0}, {0, 1024}, {g_LeftBar.x1, 1024}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(q.v[i].x, expected[i][0], 1e-3f);
      EXPECT_NEAR(q.v[i].y, expected[i][1], 1e-3f);
      EXPECT_EQ(q.v[i].colour, 0xFF000000u);
      EXPECT_EQ(q.v[i].z, 0.5f);
    }
    EXPECT_EQ(q.blend, 2);
  }
}

TEST_F(ScreenScaling, BackLayerZoomsAboutTheLogicalCentreInFullScreen) {
  FullScreen(1920, 1080);
  UpdateScreenScaling();
  const engTextureHandle texture = engine->AddTexture(0, {64, 32, 64, 32});
  {
    engQuadSprite background(texture, 0, 0, 64, 32);
    // The scene is marked ready with full fade alpha before drawing; the ready mark is a global
    // and is put back to 0 at the end.
    g_SceneReady = 1;
    g_SceneFadeAlpha = 255.0f;
    CBackLayer layer;
    layer.Setup(&background, nullptr, 1, nullptr);
    layer.zoom = 2.0f;
    layer.Render(false);
    ASSERT_EQ(engine->quads.size(), 1u);
    // Zooming by 2 about the logical centre (512, 384) moves the corner at 0 to 512 - 2 * 512 =
    // -512 and 384 - 2 * 384 = -384. The desktop centre of 960 by 540 would give other numbers.
    EXPECT_NEAR(engine->quads[0].v[0].x, -512.0f, 1e-3f);
    EXPECT_NEAR(engine->quads[0].v[0].y, -384.0f, 1e-3f);
    g_SceneReady = 0;
  }
}

}  // namespace
