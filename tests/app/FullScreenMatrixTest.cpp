// Full screen on the desktops players have: the sizes are set by the screen
// scaling itself, and what stands on the logical screen (the inventory's
// clip, the hint arrow, the cursor's hit test, scaled scene objects) must not
// follow the back buffer's size.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "app/ScreenScaling.h"
#include "app/player/FrameFlags.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "gui/Button.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/hud/InventoryFixture.h"
#include "world/SpriteWorldObject.h"
#include "world/controller/GameController.h"
#include "world/controller/HudDrawing.h"
#include "xml/HidingObjectDesc.h"

namespace {

struct TDesktop {
  int width, height;
  // The inventory fixture's strip (logical (110, 605), clip 300 x 100) in
  // back-buffer pixels.
  GuiTestEngine::TClip clip;
};

std::ostream& operator<<(std::ostream& out, const TDesktop& d) {
  return out << d.width << "x" << d.height;
}

TDesktop s_Desktop;

class FullScreenMatrix : public InventoryFixture, public testing::WithParamInterface<TDesktop> {
 protected:
  void SetUp() override {
    InventoryFixture::SetUp();
    s_Desktop = GetParam();
    SetDesktopSizeSource(+[](int* w, int* h) {
      *w = s_Desktop.width;
      *h = s_Desktop.height;
      return true;
    });
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    profile->options.full_screen = 1;
    profile->options.system_cursor = 1;
    kit.Engine().System_SetStateBool(STATE_WINDOWED, false);
    InstallScreenScaling();
    g_ViewTransform = CViewTransform();
    UpdateScreenScaling();
    ASSERT_EQ(g_ScreenWidth, s_Desktop.width);
    ASSERT_EQ(g_ScreenHeight, s_Desktop.height);
    ASSERT_EQ(LogicalScreenSize(), engVector(1024.0f, 768.0f));
  }
  void TearDown() override {
    SetDesktopSizeSource(nullptr);
    g_SystemCursorQuery = nullptr;
    g_ViewTransform = CViewTransform();
    g_ScreenWidth = g_LogicalScreenWidth = 1024;
    g_ScreenHeight = g_LogicalScreenHeight = 768;
    g_ScreenScaleX = g_ScreenScaleY = 1.0f;
    g_ScreenShiftX = 0.0f;
    g_LeftBar = g_RightBar = TScreenBar();
    g_MouseOverButton = false;
    InventoryFixture::TearDown();
  }
  // Puts the system mouse where the logical point is on the desktop
  // (SetMousePos converts the point in place).
  void MouseAtLogical(float x, float y) {
    SetMousePos(&x, &y);
    kit.Engine().input.mouseX = x;
    kit.Engine().input.mouseY = y;
  }
};

TEST_P(FullScreenMatrix, InventoryClipIsTheStripScaledOntoTheDesktop) {
  CInventory* widget = LoadInventory();
  Give("B");
  widget->Rebuild();
  widget->SetClipSize(300.0f, 100.0f);
  kit.Engine().clips.clear();
  widget->Render();
  EXPECT_EQ(kit.Engine().clips, (std::vector<GuiTestEngine::TClip>{GetParam().clip, {0, 0, 0, 0}}));
}

TEST_P(FullScreenMatrix, HintArrowKeepsToTheLogicalScreen) {
  struct Case {
    engVector target;
    bool shown;
    engVector place;
  };
  const Case cases[] = {
      {{1200, 300}, true, {954, 300}},
      {{-200, -300}, true, {70, 90}},
      {{1100, 900}, true, {954, 678}},
      {{500, 300}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
    engVector place;
    ASSERT_EQ(HintArrowPlace(c.target, &place), c.shown);
    if (!c.shown) continue;
    EXPECT_FLOAT_EQ(place.x, c.place.x);
    EXPECT_FLOAT_EQ(place.y, c.place.y);
  }
}

TEST_P(FullScreenMatrix, CursorResetsOverAControlAtTheLogicalMouse) {
  ASSERT_TRUE(kit.LoadLayer(
      GL_HIDING, GuiTestKit::GuiFile("<ctrls><ctrl><type>Button</type><name>corner</name>"
                                     "<pos x=\"900\" y=\"700\"/><width>100</width>"
                                     "<height>50</height><subtype>box</subtype>"
                                     "<sprites><spt>spt_4x4</spt></sprites></ctrl></ctrls>")));
  kit.RunFrame({.mouseX = 0.0f, .mouseY = 0.0f});
  CGameController controller;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // With the system cursor every choice reads as the system's own cursor, so
  // a game cursor is chosen without it to see whether the reset comes.
  const auto chooseGameCursor = [profile] {
    profile->options.system_cursor = 0;
    g_CursorSet.SetCursor(5);
    profile->options.system_cursor = 1;
  };
  struct Case {
    engVector mouse;
    bool buttonTookMouse;
    bool reset;
  };
  const Case cases[] = {
      {{950, 720}, false, true},   // over the control
      {{300, 300}, false, false},  // over nothing
      {{300, 300}, true, true},    // a button took the mouse this frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.mouse.x << "," << c.mouse.y << " button " << c.buttonTookMouse);
    chooseGameCursor();
    MouseAtLogical(c.mouse.x, c.mouse.y);
    g_MouseOverButton = c.buttonTookMouse;
    controller.RenderCursorAndShade();
    EXPECT_EQ(g_CursorSet.GetCurrentCursor() != 5, c.reset);
  }
  g_MouseOverButton = false;
}

TEST_P(FullScreenMatrix, LockedToolbarStaysOpaqueUnderTheLogicalMouse) {
  kit.AddFile("Gui/toolbar.xml",
              GuiTestKit::GuiFile("<ctrls><ctrl><type>Button</type><name>LockBtn</name>"
                                  "<subtype>box</subtype><sprites><spt>spt_4x4</spt></sprites>"
                                  "</ctrl></ctrls>"));
  ASSERT_TRUE(kit.LoadLayer(
      GL_HIDING,
      GuiTestKit::GuiFile("<ctrls><ctrl><type>Dialog</type><name>toolbar</name>"
                          "<pos x=\"0\" y=\"668\"/><width>1024</width><height>100</height>"
                          "<sprites><spt>spt_4x4</spt></sprites>"
                          "<ext_path>Gui/toolbar.xml</ext_path></ctrl></ctrls>")));
  CBaseGui* toolbar = g_GuiManager.GetDialog(GL_HIDING, "toolbar");
  ASSERT_NE(toolbar, nullptr);
  auto* lock = dynamic_cast<CButton*>(toolbar->FindChild("LockBtn"));
  ASSERT_NE(lock, nullptr);
  lock->SetButtonState(2);
  // The strip fades out only while the mouse is off it: at the bottom of the
  // logical screen it stays, wherever that is on the desktop.
  struct Case {
    engVector mouse;
    int fadeState;
  };
  for (const Case& c : {Case{{512, 700}, 2}, Case{{512, 300}, 1}}) {
    SCOPED_TRACE(testing::Message() << c.mouse.x << "," << c.mouse.y);
    CGameController controller;
    controller.toolbar = toolbar;
    controller.toolbar_alpha = 255.0f;
    controller.toolbar_fade_state = 2;
    MouseAtLogical(c.mouse.x, c.mouse.y);
    controller.UpdateToolbarFade();
    EXPECT_EQ(controller.toolbar_fade_state, c.fadeState);  // 1: fading out
  }
}

TEST_P(FullScreenMatrix, ScaledObjectsScaleAboutTheLogicalCentre) {
  engResourceSet resources{GuiTestKit::kResources};
  engQuadSprite* loaded = resources.GetSprite("spt_4x4");
  ASSERT_NE(loaded, nullptr);
  engQuadSprite image(loaded->quad.tex, 0.0f, 0.0f, 4.0f, 4.0f);
  THidingObjectDesc desc;
  desc.name = "vase";
  desc.states.resize(1);
  desc.states[0].sprite_image = &image;
  struct Case {
    engVector position, drawn;
  };
  // position * 1.3 - (centre * 1.3 - centre), centre (512, 384).
  const Case cases[] = {{{512, 384}, {512, 384}}, {{100, 100}, {-23.6f, 14.8f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y);
    CSpriteWorldObject object;
    ASSERT_TRUE(object.LoadFromDescription(&desc));
    object.SetPosition(c.position.x, c.position.y);
    object.scale = 1.3f;
    kit.ClearDrawLog();
    object.Render();
    const std::vector<TDrawn> log = kit.DrawLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NEAR(log[0].x, c.drawn.x, 1e-3f);
    EXPECT_NEAR(log[0].y, c.drawn.y, 1e-3f);
    EXPECT_EQ(object.position, c.position) << "the object keeps its place";
  }
}

// The clip goes through the transform the picture is drawn with: 1920x1080
// and 2560x1080 scale by 1080/768 beside bars of 240 and 560 pixels, 1600x1200
// by 1200/768 without bars, and 1280x1024 stretches 1.25 across and 4/3 down.
INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenMatrix,
                         testing::Values(TDesktop{1920, 1080, {154 + 240, 850, 421, 140}},
                                         TDesktop{1280, 1024, {137, 806, 375, 133}},
                                         TDesktop{1600, 1200, {171, 945, 468, 156}},
                                         TDesktop{2560, 1080, {154 + 560, 850, 421, 140}}),
                         [](const testing::TestParamInfo<TDesktop>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
