// What the controller draws: the order of a game and its objects, the shade
// under a window, the hint arrow's place, the HUD counters, the hint-charge
// gauge and the skip-charge gauge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player/FrameFlags.h"
#include "app/RenderCallbacks.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/GameController.h"
#include "world/controller/HudDrawing.h"
#include "xml/GameParams.h"

namespace {

// Calls the controller's drawing steps one frame at a time and checks the kit's draw log, the GUI
// controls or the globals they change. DrawingHarness supplies sprites, a profile and restored
// parameters, and the derived fixtures call its SetUp first and then add their own layer or
// resources. The steps read globals such as g_WindowOpenness and g_HintCharge, so tests set these
// before drawing. Openness and skip charge carry over from frame to frame, which makes the order
// and number of calls part of what is tested.
class DrawingHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resource text must be in the engine's file table before a resource set is built from its
    // path.
    kit.Engine().files["Fixtures/shade.res"] =
        "Sprite spt_black { texture = \"Fixtures/spt_64x32.png\" }\n";
    g_MainResources = std::make_unique<engResourceSet>("Fixtures/shade.res");
    // The three sprites differ in width, so a width in the draw log can be matched to its sprite.
    kit.Engine().files["Fixtures/hud.res"] =
        "Sprite spt_64x32 { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
        "Sprite spt_100x50 { texture = \"Fixtures/spt_100x50.png\" rect = 0,0,100,50 }\n"
        "Sprite spt_200x100 { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,200,100 }\n";
    sprites = std::make_unique<engResourceSet>("Fixtures/hud.res");
    // Tests change charge times and speeds in the global parameters, so the whole set is saved
    // here and put back in TearDown.
    saved_params = g_GameParams;
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
  }
  void TearDown() override {
    g_GameParams = saved_params;
    g_ProfileManager.Clear();
    g_WindowOpenness = 0;
    g_HudDialog = nullptr;
    g_CurrentGame = nullptr;
    g_ViewTransform.Reset(1024, 768);
  }
  void Load(const std::string& body) { ASSERT_TRUE(kit.LoadLayer(2, GuiTestKit::GuiFile(body))); }

  GuiTestKit kit;
  std::unique_ptr<engResourceSet> sprites;
  TGameParams saved_params;
  CGameController controller;
};

// Game and object write into this one list, so it shows their order. It is global and has to be
// cleared before each pass.
std::vector<std::string> g_Drawn;

// Answers the match-3 question from a plain field, so one board can be drawn both ways.
class BoardGame : public CBaseGame {
 public:
  bool IsMatch3Game() const override { return match3; }
  void Render() override { g_Drawn.emplace_back("game"); }
  bool match3 = false;
};

class DrawnObject : public CWorldObject {
 public:
  void Render() override { g_Drawn.emplace_back("object"); }
  bool HitTest(float, float) override { return false; }
};

TEST_F(DrawingHarness, Match3BoardIsDrawnOverItsObjectsOtherGamesUnder) {
  BoardGame game;
  TWorldField field;
  field.rect = {0, 0, 100, 100};
  // The object goes into the registry's own field, which AddField ties to this game's address. The
  // fields are therefore deleted before the local game goes away.
  g_WorldObjectRegistry.AddField(field, &game)->objects.insert(std::make_unique<DrawnObject>());
  g_CurrentGame = &game;
  const float savedFade = g_CrossFade;
  // The fixture does not restore the cross-fade, so the test saves it and puts it back itself.
  g_CrossFade = 255.0f;
  for (const bool match3 : {false, true}) {
    game.match3 = match3;
    g_Drawn.clear();
    controller.RenderWorld();
    const std::vector<std::string> expected = match3 ? std::vector<std::string>{"object", "game"}
                                                     : std::vector<std::string>{"game", "object"};
    EXPECT_EQ(g_Drawn, expected);
  }
  g_CrossFade = savedFade;
  g_WorldObjectRegistry.DeleteAllFields();
  g_WorldObjectRegistry.Clear();
}

TEST_F(DrawingHarness, ShadeFollowsTheWindowOpenness) {
  g_WindowOpenness = 0;
  kit.ClearDrawLog();
  controller.RenderCursorAndShade();
  EXPECT_TRUE(kit.DrawLog().empty());

  g_WindowOpenness = 255;
  controller.RenderCursorAndShade();
  const auto log = kit.DrawLog();
  ASSERT_EQ(log.size(), 1u);
  // Full openness gives half opacity: 255 / 2 is 127 after rounding down. The low 24 bits stay
  // white, so only the alpha changes.
  EXPECT_EQ(log[0].argb >> 24, 127u);
  EXPECT_EQ(log[0].argb & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(DrawingHarness, HintArrowStandsAtTheEdgeOfTheLogicalScreen) {
  struct Case {
    int width, height;
    engVector target;
    bool shown;
    engVector place;
  };
  // The arrow keeps 70 from the left and right edges and 90 from the top. At width 1024 a target
  // at x 1200 gives 1024 - 70 = 954 with y unchanged; at width 1280 the same target is on the
  // screen and no arrow is shown.
  const Case cases[] = {
      {1024, 768, {1200, 300}, true, {954, 300}},  {1024, 768, {-200, -300}, true, {70, 90}},
      {1024, 768, {500, 300}, false, {}},          {1280, 800, {1200, 300}, false, {}},
      {1280, 800, {1400, 300}, true, {1210, 300}},
  };
  for (const Case& c : cases) {
    g_LogicalScreenWidth = c.width;
    g_LogicalScreenHeight = c.height;
    engVector place;
    EXPECT_EQ(HintArrowPlace(c.target, &place), c.shown) << c.target.x << "," << c.target.y;
    // A target on the screen has no arrow, so there is no place to compare.
    if (!c.shown) continue;
    EXPECT_FLOAT_EQ(place.x, c.place.x);
    EXPECT_FLOAT_EQ(place.y, c.place.y);
  }
  // The logical size is global, and later tests expect the usual 1024 by 768.
  g_LogicalScreenWidth = 1024;
  g_LogicalScreenHeight = 768;
}

// Loads the HUD dialog from its own control file and publishes it through g_HudDialog, where the
// controller's HUD drawing finds it.
class HudHarness : public DrawingHarness {
 protected:
  void SetUp() override {
    DrawingHarness::SetUp();
    kit.AddFile("Gui/hud.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>Text</type><name>remaining_obj</name>"
                                    "<text>0</text></ctrl><ctrl><type>Text</type>"
                                    "<name>amount_obj</name><text>7</text></ctrl>"
                                    "<ctrl><type>Button</type><name>ButtonHint</name><sprites>"
                                    "<spt>spt_64x32</spt></sprites></ctrl></ctrls>"));
    Load(
        "<ctrls><ctrl><type>Dialog</type><name>right_menu</name><ext_path>Gui/hud.xml"
        "</ext_path></ctrl></ctrls>");
    g_HudDialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "right_menu"));
    // A fatal failure in SetUp keeps the test body from running, so the tests use the dialog
    // without checking it again.
    ASSERT_NE(g_HudDialog, nullptr);
  }
};

// The amount is loaded as 7 and the remaining count as 0, so an empty amount can only come from
// the call.
TEST_F(HudHarness, ZeroRemainingEmptiesTheAmount) {
  auto* amount = dynamic_cast<CText*>(g_HudDialog->FindChild("amount_obj"));
  ASSERT_NE(amount, nullptr);
  controller.RenderHudCounters();
  EXPECT_TRUE(amount->GetText().empty());
}

TEST_F(HudHarness, HintGaugeHidesWhenChargedAndGrowsWhileCharging) {
  CBaseGame game;
  g_CurrentGame = &game;
  controller.hint_button = g_HudDialog->FindChild("ButtonHint");
  controller.hint_gray_sprite = sprites->GetSprite("spt_64x32");
  controller.hint_green_sprite = sprites->GetSprite("spt_100x50");
  controller.hint_text_sprite = sprites->GetSprite("spt_200x100");
  g_HintAnim = -1;
  // The green part starts at the first time and is full at the second, so charges from 10 to 20
  // map to fractions from 0 to 1.
  g_GameParams.first_hint_charge_time = 10.0f;
  g_GameParams.hint_charge_time = 20.0f;

  // The sprites drawn, and the green part's width when it is drawn.
  auto draw = [&](float charge) {
    g_HintCharge = charge;
    kit.ClearDrawLog();
    controller.RenderHintGauge();
    const auto log = kit.DrawLog();
    // Three draws mean gray, green and text in that order, so entry 1 is the green part. With any
    // other count there is no green part and -1 is returned.
    return std::make_pair(log.size(), log.size() == 3 ? log[1].width : -1.0f);
  };
  EXPECT_EQ(draw(20.0f).first, 0u);  // charged, no animation: hidden
  EXPECT_EQ(draw(5.0f).first, 2u);   // before the first charge time: no green part
  // (15 - 10) / (20 - 10) is 0.5, so half of the 100 wide sprite is drawn; 17.5 gives 0.75 and a
  // width of 75.
  EXPECT_FLOAT_EQ(draw(15.0f).second, 50.0f);
  EXPECT_FLOAT_EQ(draw(17.5f).second, 75.0f);
  EXPECT_FLOAT_EQ(controller.hint_green_sprite->width, 100.0f);  // restored after drawing
}

TEST(HintGauge, EqualChargeTimesGiveAFullGreenPart) {
  EXPECT_FLOAT_EQ(HintGaugeFraction(15.0f, 10.0f, 20.0f), 0.5f);
  // Equal times would divide zero by zero, so the fraction is taken as full. In the next check 20
  // / 10 would give 2, which is held at 1.
  EXPECT_FLOAT_EQ(HintGaugeFraction(10.0f, 10.0f, 10.0f), 1.0f);
  EXPECT_FLOAT_EQ(HintGaugeFraction(30.0f, 10.0f, 20.0f), 1.0f);
}

// Prepares the skip button, a hidden menu dialog that a test can open to stop the charging, and a
// fixed frame time of half a second.
class SkipHarness : public DrawingHarness {
 protected:
  void SetUp() override {
    DrawingHarness::SetUp();
    Load(
        "<ctrls><ctrl><type>Button</type><name>SkipMiniWindowBtn</name><sprites><spt>spt_64x32"
        "</spt></sprites></ctrl><ctrl><type>Dialog</type><name>menu_dialog</name><visible>0"
        "</visible></ctrl></ctrls>");
    controller.skip_back_sprite = sprites->GetSprite("spt_64x32");
    controller.skip_line_sprite = sprites->GetSprite("spt_100x50");
    g_GameParams.procent_line_int = 10.0f;
    g_GameParams.norm_level_skip_coeff = 2.0f;
    g_HasFocus = true;
    // Both values are global and build up over frames, so they start from zero for each test.
    g_SkipLineTimer = 0.0f;
    g_SkipCharge = 0.0f;
    kit.Engine().frameDelta = 0.5f;
  }
};

TEST_F(SkipHarness, SkipGaugeFillsByModeAndStopsUnderASystemDialog) {
  g_ProfileManager.GetCurrentProfile()->options.difficulty = 0;
  controller.RenderSkipGauge();
  // 10 a second over half a second adds 5. With difficulty 1 the factor 2 applies, so the next
  // frame adds 10 and reaches 15.
  EXPECT_FLOAT_EQ(g_SkipCharge, 5.0f);
  g_ProfileManager.GetCurrentProfile()->options.difficulty = 1;
  controller.RenderSkipGauge();
  EXPECT_FLOAT_EQ(g_SkipCharge, 15.0f);

  g_GuiManager.GetDialog(2, "menu_dialog")->SetVisible(true);
  // An open system dialog holds the charge at 15 and also disables the skip button.
  controller.RenderSkipGauge();
  EXPECT_FLOAT_EQ(g_SkipCharge, 15.0f);
  EXPECT_FALSE(g_GuiManager.GetDialog(2, "SkipMiniWindowBtn")->IsEnabled());
}

}  // namespace

namespace {

// The argument says hide, so it is inverted here and true in the field means the arrow is shown.
class ArrowGame : public CBaseGame {
 public:
  void ShowTranslateArrow(bool hide) override { shown = !hide; }
  bool shown = false;
};

class WindowDrawing : public DrawingHarness {
 protected:
  void SetUp() override {
    DrawingHarness::SetUp();
    kit.Engine().files["Fixtures/location.res"] =
        "Sprite spt_4x4 { texture = \"Fixtures/spt_4x4.png\" rect = 0,0,4,4 }\n";
    // The exit mask is given by sprite name, so the location's resources must hold that sprite
    // before the test asks for it.
    g_LocationResources = std::make_unique<engResourceSet>("Fixtures/location.res");
  }
  void TearDown() override {
    g_LocationResources.reset();
    g_CurrentGameDesc = nullptr;
    DrawingHarness::TearDown();
  }
};

TEST_F(WindowDrawing, ExitMaskHitsTheOpaqueHalfAndShowsTheArrowOnlyWhenOpen) {
  ArrowGame outer, window;
  TGame rec;
  rec.mask_exit = "spt_4x4";
  // With the mask at 100, x 100.5 falls in its first column, which is opaque, and 103.5 in its
  // fourth, which is not. At openness 200 the mask is still hit, but the arrow stays hidden.
  rec.mask_exit_pos = {100.0f, 100.0f};
  window.SetGameDesc(&rec);
  g_CurrentGame = &outer;
  struct Case {
    float x;
    int openness;
    bool hit, arrow;
  };
  // The fixture's left two columns are opaque.
  for (const Case& c : {Case{100.5f, 255, true, true}, Case{100.5f, 200, true, false},
                        Case{103.5f, 255, false, false}}) {
    kit.Engine().input.mouseX = c.x;
    kit.Engine().input.mouseY = 101.5f;
    g_WindowOpenness = c.openness;
    // Set before each call, so a false afterwards shows that the call itself hid the arrow.
    window.shown = true;
    EXPECT_EQ(controller.IsMouseOverExitMask(&window), c.hit) << c.x << " " << c.openness;
    EXPECT_EQ(window.shown, c.arrow) << c.x << " " << c.openness;
  }
}

TEST_F(WindowDrawing, Match3ModeButtonsFadeOutAsTheWindowFadesIn) {
  Load(
      "<ctrls><ctrl><type>Button</type><name>classic_btn</name><sprites><spt>spt_64x32</spt>"
      "</sprites></ctrl></ctrls>");
  CBaseGame board, window;
  TGame boardRec, windowRec, level;
  boardRec.game_type = 14;
  board.SetGameDesc(&boardRec);
  windowRec.n = 3;
  windowRec.window_game = &window;
  window.SetGameDesc(&windowRec);
  // The window is found through the level's list of open windows, and its description must also
  // name the game.
  level.open_windows[3] = &windowRec;
  g_CurrentGameDesc = &level;
  g_CurrentGame = &board;
  // 1000 a second over 0.1 s opens the window by 100 each frame.
  g_GameParams.mini_window_coeff_open = 1000.0f;
  kit.Engine().frameDelta = 0.1f;
  CBaseGui* button = g_GuiManager.GetDialog(2, "classic_btn");
  ASSERT_NE(button, nullptr);
  g_WindowOpenness = 0;
  controller.RenderMiniGameWindows();
  // The button takes its alpha from the openness before this frame's step, so it lags by one
  // frame: 255, 155, 55, then 0. The openness goes 100, 200 and then stops at 255, which is why
  // four calls are needed.
  EXPECT_EQ(button->GetAlpha(), 255);
  EXPECT_EQ(g_WindowOpenness, 100);
  controller.RenderMiniGameWindows();
  EXPECT_EQ(button->GetAlpha(), 155);
  controller.RenderMiniGameWindows();
  controller.RenderMiniGameWindows();
  EXPECT_EQ(button->GetAlpha(), 0);
  EXPECT_EQ(g_WindowOpenness, 255);
}

}  // namespace
