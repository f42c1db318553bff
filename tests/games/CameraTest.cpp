// The camera's scroll: edge mode with the follow speed set by the first
// step, arrow and drag mode, the clamps, and the cases where nothing moves.
#include <gtest/gtest.h>

#include <memory>

#include "app/ScreenScaling.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "games/Camera.h"
#include "games/CameraControl.h"
#include "games/CurrentGame.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "xml/GameParams.h"

namespace {

constexpr int kLeftButton = 1, kRightButton = 2;

class Match3Game : public CBaseGame {
 public:
  bool IsMatch3Game() const override { return true; }
  bool GetScrollSnap(engVector* delta) override {
    if (!correction) return false;
    *delta = *correction;
    return true;
  }
  const engVector* correction = nullptr;
};

class Camera : public testing::Test {
 protected:
  void SetUp() override {
    TProfile profile;
    profile.name = u"player";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"player");
    g_ViewTransform = CViewTransform();
    g_ViewTransform.width = 1024;
    g_ViewTransform.height = 768;
    g_ViewTransform.boundX = 3000.0f;
    g_ViewTransform.boundY = 768.0f;
    g_CurrentGame = &game;
    g_CameraSpeed = 1.0f;
    kit.Engine().frameDelta = 1.0f / 60.0f;
  }
  void TearDown() override {
    g_CurrentGame = nullptr;
    g_CameraLocked = 0;
    g_CameraEnabled = 1;
    g_SceneZoom = 1.0f;
    g_ModalDialogs.clear();
    g_GameParams.edge_field_mask = TEdgeFieldMask();
    g_ProfileManager.Clear();
    g_ViewTransform = CViewTransform();
    SetDesktopSizeSource(nullptr);
    g_ScreenWidth = g_LogicalScreenWidth = 1024;
    g_ScreenHeight = g_LogicalScreenHeight = 768;
    g_ScreenScaleX = g_ScreenScaleY = 1.0f;
    g_LeftBar = g_RightBar = TScreenBar();
  }
  // One frame with the mouse at (x, y) and the buttons held.
  void Frame(float x, float y, std::set<int> held = {}) {
    kit.Engine().input.mouseX = x;
    kit.Engine().input.mouseY = y;
    kit.Engine().input.held = std::move(held);
    camera.Update();
  }
  // Frames in the middle of the screen until the camera has rested.
  void Rest() {
    Frame(500, 400);
    Frame(500, 400);
    ASSERT_EQ(g_CameraSpeed, 0.0f);
  }
  float OffsetX() const { return g_ViewTransform.offsetX; }
  float OffsetY() const { return g_ViewTransform.offsetY; }

  GuiTestKit kit;
  Match3Game game;
  CCamera camera;
};

TEST_F(Camera, EdgeModeFollowsAtTheSpeedOfTheFirstStep) {
  struct Case {
    float dt;
    float from, to;  // x before and at the first update in the margin
    float perFrame;  // what each later update scrolls
  };
  const Case cases[] = {
      {1.0f / 60, 990, 1000, 333.0f / 60},  // 10 pixels: speed 1
      {0.001f, 800, 1000, 20 * 0.333f},     // 200 pixels: speed 20
      {0.001f, 500, 1010, 20 * 0.333f},     // 510 pixels count as 200
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    g_ViewTransform.offsetX = 0.0f;
    kit.Engine().frameDelta = c.dt;
    Rest();
    Frame(c.from, 400);
    Frame(c.to, 400);  // the first update in the margin moves nothing
    EXPECT_EQ(OffsetX(), 0.0f);
    EXPECT_EQ(camera.moved, 1);
    Frame(c.to, 400);
    EXPECT_NEAR(OffsetX(), c.perFrame, 1e-3f);
    Frame(c.to, 400);
    EXPECT_NEAR(OffsetX(), 2 * c.perFrame, 1e-3f);
    EXPECT_EQ(camera.lastDelta.x, 10.0f);
  }
}

TEST_F(Camera, MouseRestingInTheMarginScrollsNothing) {
  g_CurrentGame = nullptr;  // no board yet: the mouse rests in the margin
  Frame(1010, 5);
  Frame(1010, 5);
  g_CurrentGame = &game;
  g_ViewTransform.boundY = 2000.0f;
  for (int i = 0; i < 10; ++i) Frame(1010, 5);
  EXPECT_EQ(OffsetX(), 0.0f);
  EXPECT_EQ(OffsetY(), 0.0f);
}

TEST_F(Camera, ClampsToTheWorld) {
  g_ViewTransform.boundX = 1024.0f;  // exactly the screen's width
  Rest();
  for (float x = 1000; x < 1020; x += 2) Frame(x, 400);
  EXPECT_EQ(OffsetX(), 0.0f);
  EXPECT_FALSE(camera.CanScrollX());
  EXPECT_FALSE(camera.IsOffsetXPositive());

  g_ViewTransform.boundX = 1100.0f;
  kit.Engine().frameDelta = 0.1f;
  for (float x = 1000; x < 1020; x += 2) Frame(x, 400);
  EXPECT_EQ(OffsetX(), 76.0f);  // bound x - logical width
  EXPECT_TRUE(camera.IsOffsetXPositive());
  g_ViewTransform.offsetX = 40.0f;
  EXPECT_TRUE(camera.CanScrollX());
  // Vertically the world is as high as the screen.
  for (float y = 740; y < 760; y += 2) Frame(500, y);
  EXPECT_EQ(OffsetY(), 0.0f);
  EXPECT_FALSE(camera.CanScrollY());
  EXPECT_FALSE(camera.IsOffsetYNegative());
}

TEST_F(Camera, ArrowsAndDrag) {
  engResourceSet sprites(GuiTestKit::kResources);
  TEdgeFieldMask& mask = g_GameParams.edge_field_mask;
  mask.use = true;
  mask.camera_coeff = 1.0f;
  mask.left = sprites.GetSprite("spt_100x50");
  mask.pos_left = {0, 300};
  ASSERT_NE(mask.left, nullptr);
  g_ViewTransform.offsetX = 500.0f;
  kit.Engine().frameDelta = 0.1f;  // fast enough to reach the target each frame
  Rest();

  // The margin does nothing in arrow mode; the left arrow scrolls at most 10.
  Frame(5, 5);
  EXPECT_EQ(OffsetX(), 500.0f);
  Frame(10, 320, {kLeftButton});
  EXPECT_EQ(OffsetX(), 500.0f);  // the first step sets the pace
  for (int i = 1; i <= 3; ++i) {
    Frame(10, 320, {kLeftButton});
    EXPECT_EQ(OffsetX(), 500.0f - 10.0f * float(i));
  }
  // Off the arrow's opaque texels nothing is hit.
  Frame(150, 320, {kLeftButton});
  EXPECT_EQ(OffsetX(), 470.0f);

  // A right-button drag scrolls by one step per frame, and only once.
  Frame(600, 400);
  for (int i = 1; i <= 3; ++i) {
    Frame(600.0f + 30.0f * float(i), 400, {kRightButton});
    EXPECT_EQ(OffsetX(), 470.0f - 10.0f * float(i));
  }
  Frame(690, 400, {kRightButton});  // the mouse stopped: no drag
  EXPECT_EQ(OffsetX(), 440.0f);

  // With a modal dialog open neither arrows nor drag scroll.
  CXDialog dialog;
  g_ModalDialogs.push_back(&dialog);
  Frame(10, 320, {kLeftButton});
  Frame(10, 320, {kLeftButton});
  Frame(60, 350, {kRightButton});
  Frame(90, 380, {kRightButton});
  EXPECT_EQ(OffsetX(), 440.0f);
  g_ModalDialogs.clear();
}

TEST_F(Camera, NothingMovesWhenHeldBack) {
  CBaseGame plainGame;
  struct Case {
    const char* what;
    uint8_t locked, enabled;
    float zoom;
    CBaseGame* game;
    bool scrollAllowed = true;
  };
  const Case cases[] = {{"locked", 1, 1, 1.0f, &game},
                        {"disabled", 0, 0, 1.0f, &game},
                        {"zoomed", 0, 1, 1.5f, &game},
                        {"no match-3", 0, 1, 1.0f, &plainGame},
                        {"scrolling held by the controller", 0, 1, 1.0f, &game, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_ViewTransform.offsetX = 100.0f;
    Rest();
    g_CameraLocked = c.locked;
    g_CameraEnabled = c.enabled;
    g_SceneZoom = c.zoom;
    g_CurrentGame = c.game;
    g_CameraScrollAllowed = c.scrollAllowed;
    for (float x = 1000; x < 1020; x += 2) Frame(x, 400);
    for (float x = 20; x > 0; x -= 2) Frame(x, 400);
    EXPECT_EQ(OffsetX(), 100.0f);
    g_CameraLocked = 0;
    g_CameraEnabled = 1;
    g_SceneZoom = 1.0f;
    g_CurrentGame = &game;
    g_CameraScrollAllowed = true;
  }
}

TEST_F(Camera, GameCorrectionSnapsAtItsOwnSpeed) {
  g_GameParams.edge_field_mask.camera_coeff = 1.0f;
  Rest();
  const engVector correction(5, 0);
  game.correction = &correction;
  Frame(500, 400);
  EXPECT_EQ(camera.snapping, 1);
  EXPECT_EQ(g_CameraSpeed, 100.0f);
  EXPECT_EQ(OffsetX(), 5.0f);
}

TEST_F(Camera, FullScreenEdgesUseTheLogicalScreen) {
  static constexpr auto desktop = +[](int* w, int* h) {
    *w = 1920;
    *h = 1080;
    return true;
  };
  SetDesktopSizeSource(desktop);
  g_ProfileManager.GetCurrentProfile()->options.full_screen = 1;
  kit.Engine().System_SetStateBool(STATE_WINDOWED, false);
  UpdateScreenScaling();
  ASSERT_EQ(g_ViewTransform.width, 1920);
  g_ViewTransform.boundY = 2000.0f;
  kit.Engine().frameDelta = 0.1f;
  Rest();
  for (float x = 1000; x < 1020; x += 2) Frame(x, 750 + (x - 1000) / 2);
  EXPECT_GT(OffsetX(), 0.0f);
  EXPECT_LT(OffsetY(), 0.0f);
}

}  // namespace
