// The frame, render, focus and device callbacks on the GUI test kit's
// recording engine with a recording scene shell: the Escape table, the
// developer keys, Alt+Enter, the loading regime, the resolution notice, the
// dimming, the drawing order, focus and device loss, the cursor styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameCallback.h"
#include "app/LoaderThread.h"
#include "app/RenderCallbacks.h"
#include "app/SceneShellRecorder.h"
#include "app/StartupGlobals.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/MainResources.h"
#include "app/player/ProfileManager.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/SceneState.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "media/RenderConditionListener.h"
#include "platform/particles/Emitter.h"
#include "platform/window/PlatEvent.h"
#include "platform/window/PlatWindow.h"
#include "support/GuiTestKit.h"
#include "world/controller/LevelMode.h"
#include "xml/GameParams.h"

namespace {

constexpr int kEscape = 27, kReturn = 13, kAlt = 18, kF4 = 115, kF5 = 116, kF7 = 118;

// A top-level dialog of a layer file.
std::string Dialog(const std::string& name, bool visible, bool enabled) {
  return "<ctrl><type>Dialog</type><name>" + name + "</name><unique_name>" + name +
         "_u</unique_name><pos x=\"100\" y=\"50\"/><width>200</width><height>100</height>"
         "<sprites><spt>spt_200x100</spt></sprites><visible>" +
         (visible ? "1" : "0") + "</visible><enable>" + (enabled ? "1" : "0") + "</enable></ctrl>";
}

class CallbacksTest : public testing::Test {
 protected:
  CallbacksTest() {
    g_SceneReady = 1;
    g_HasFocus = true;
    g_DimAlpha = 0.0f;
  }
  ~CallbacksTest() override {
    g_ProfileManager.Clear();
    g_CheatsOn = false;
    g_DevKeyF4 = g_DevKeyF5 = g_DevToggleF7 = g_DevKeysLatched = false;
    g_ResolutionNoticeShown = false;
    g_DesktopWidth = g_DesktopHeight = 0;
    g_LevelMode = 0;
    g_DimOverlay = nullptr;
    g_SceneReady = 1;
    g_SceneLoaded = false;
    g_HasFocus = true;
    platClearEvents();
  }

  CXDialog* Find(int layer, const char* name) {
    return dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(layer, name));
  }
  void Load(int layer, const std::string& controls) {
    ASSERT_TRUE(kit.LoadLayer(layer, GuiTestKit::GuiFile("<ctrls>" + controls + "</ctrls>")));
  }
  // One frame callback with this input.
  void Frame(const TFrameInput& input = {}) {
    RecordingEngine::InputState& state = kit.Engine().input;
    state = {};
    state.mouseOver = true;
    state.mouseX = input.mouseX;
    state.mouseY = input.mouseY;
    state.wentDown = input.wentDown;
    state.wentUp = input.wentUp;
    state.held = input.held;
    state.key = input.key;
    state.chr = input.chr;
    kit.Engine().frameDelta = 0.1f;
    FrameFunc();
  }
  TProfile& AddProfile() {
    TProfile profile;
    profile.name = u"tester";
    TProfile& added = g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"tester");
    return added;
  }

  GuiTestKit kit;
  SceneShellRecorder shell;
};

TEST_F(CallbacksTest, EscapeClosesTheFirstOpenDialogOfTheList) {
  Load(GL_MAIN_MENU, Dialog("records", true, true) + Dialog("exit_dialog", false, false));
  Frame({.wentDown = {kEscape}});
  EXPECT_FALSE(Find(GL_MAIN_MENU, "records")->IsVisible());
  EXPECT_FALSE(Find(GL_MAIN_MENU, "exit_dialog")->IsEnabled());  // not in the same frame
  Frame({.wentDown = {kEscape}});
  EXPECT_TRUE(Find(GL_MAIN_MENU, "exit_dialog")->IsEnabled());
}

TEST_F(CallbacksTest, EscapeInTheHiddenObjectSceneShowsTheMenuInFront) {
  Load(GL_HIDING, Dialog("exit_dialog", false, false) + Dialog("setting_dialog", false, false) +
                      Dialog("menu_dialog", false, false));
  Frame({.wentDown = {kEscape}});
  EXPECT_TRUE(Find(GL_HIDING, "menu_dialog")->IsEnabled());
  EXPECT_EQ(Find(GL_HIDING, "menu_dialog")->GetZOrder(), 100);
}

// An open exit or settings dialog is on the Escape list, so Escape closes it
// as a cancel and shows no menu in that frame.
TEST_F(CallbacksTest, EscapeWithTheExitOrSettingsDialogOpenClosesIt) {
  for (const char* open : {"exit_dialog", "setting_dialog"}) {
    SCOPED_TRACE(open);
    const std::string other = std::string(open) == "exit_dialog" ? "setting_dialog" : "exit_dialog";
    Load(GL_HIDING, Dialog(open, true, true) + Dialog(other, false, false) +
                        Dialog("menu_dialog", false, false));
    Frame({.wentDown = {kEscape}});
    EXPECT_FALSE(Find(GL_HIDING, open)->IsEnabled());
    EXPECT_FALSE(Find(GL_HIDING, "menu_dialog")->IsEnabled());
  }
}

// A closed dialog of the main menu whose buttons (children "b1", "b2", ...)
// have the ids given; ok_id 1 and cancel_id 2.
std::string DialogWithButtons(GuiTestKit& kit, const std::string& name, std::vector<int> ids) {
  std::string buttons;
  for (int id : ids)
    buttons += "<ctrl><type>Button</type><name>b" + std::to_string(id) + "</name><id>" +
               std::to_string(id) + "</id><pos x=\"100\" y=\"" + std::to_string(40 * id) +
               "\"/><width>64</width><height>32</height><sprites><spt>spt_64x32</spt></sprites>"
               "</ctrl>";
  kit.AddFile("Gui/" + name + ".xml", GuiTestKit::GuiFile("<ctrls>" + buttons + "</ctrls>"));
  return "<ctrl><type>Dialog</type><name>" + name +
         "</name><pos x=\"0\" y=\"0\"/><visible>0"
         "</visible><enable>0</enable><ok_id>1</ok_id><cancel_id>2</cancel_id><ext_path>Gui/" +
         name + ".xml</ext_path></ctrl>";
}

// Escape in the main menu answers the dialog seen on top: one the player can
// leave by its own ok or cancel button closes as a cancel, one asking for a
// choice stays; the leave question opens only over no dialog.
TEST_F(CallbacksTest, EscapeInTheMainMenuActsOnTheDialogOnTop) {
  struct Case {
    const char* what;
    std::vector<int> buttons;
    bool closes;
  };
  const Case cases[] = {
      {"ok only (help)", {1}, true},
      {"ok and cancel", {1, 2}, true},
      {"cancel only", {2}, true},
      {"a choice (difficulty)", {3, 4, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(GL_MAIN_MENU,
         Dialog("exit_dialog", false, false) + DialogWithButtons(kit, "help_global", c.buttons));
    CXDialog* help = Find(GL_MAIN_MENU, "help_global");
    help->Show();
    kit.events.clear();
    Frame({.wentDown = {kEscape}});
    EXPECT_EQ(help->IsVisible(), !c.closes);
    EXPECT_FALSE(Find(GL_MAIN_MENU, "exit_dialog")->IsEnabled());
    if (!c.closes) continue;
    EXPECT_EQ(std::count(kit.events.begin(), kit.events.end(),
                         TPostedEvent{GUI_CHANNEL_INTERFACE, GE_DIALOG_CANCEL, help}),
              1);
    Frame({.wentDown = {kEscape}});
    EXPECT_TRUE(Find(GL_MAIN_MENU, "exit_dialog")->IsEnabled());
  }
}

// Enter confirms only the focused dialog the player sees: a hidden top
// dialog takes no Enter, the visible one does.
TEST_F(CallbacksTest, EnterGoesOnlyToTheFocusedDialogInSight) {
  Load(GL_MAIN_MENU, DialogWithButtons(kit, "exit_dialog", {1, 2}));
  CXDialog* exit = Find(GL_MAIN_MENU, "exit_dialog");
  exit->Show();
  exit->SetVisible(false);
  kit.events.clear();
  Frame({.key = kReturn, .chr = kReturn});
  EXPECT_TRUE(exit->IsEnabled());
  EXPECT_EQ(g_ModalDialogs.back(), exit);
  exit->SetVisible(true);
  Frame({.key = kReturn, .chr = kReturn});
  EXPECT_FALSE(exit->IsEnabled());
  EXPECT_EQ(std::count(kit.events.begin(), kit.events.end(),
                       TPostedEvent{GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, exit}),
            1);
}

TEST_F(CallbacksTest, EscapeBySplashIntroAndMiniGameLayers) {
  for (const int layer : {GL_SPLASH, GL_INTRO}) {
    Load(layer, "");
    shell.calls.clear();
    Frame({.wentDown = {kEscape}});
    EXPECT_EQ(shell.Count("RequestMainMenu"), 1);
  }
  Load(GL_BASE_GAME, "");
  Frame({.wentDown = {kEscape}});
  platEvent event;
  bool quit = false;
  while (platPeekEvent(&event)) quit = quit || event.type == platEventType::Quit;
  EXPECT_TRUE(quit);
}

TEST_F(CallbacksTest, DeveloperKeysActOncePerPress) {
  kit.SetHasPack(false);
  g_CheatsOn = true;
  std::vector<bool> f4;
  for (int i = 0; i < 5; ++i) {
    Frame({.held = {kF4}});
    f4.push_back(g_DevKeyF4);
  }
  EXPECT_EQ(f4, (std::vector<bool>{true, false, false, false, false}));
  Frame({.held = {kF4, kF5}});  // F5 while F4 is still held
  EXPECT_FALSE(g_DevKeyF5);
  Frame();
  for (int press = 0; press < 2; ++press) {
    Frame({.held = {kF7}});
    Frame({.held = {kF7}});
    EXPECT_EQ(g_DevToggleF7, press == 0);
    Frame();
  }
  // Nothing on packed data, and nothing without developer mode.
  kit.SetHasPack(true);
  Frame({.held = {kF4}});
  EXPECT_FALSE(g_DevKeyF4);
  kit.SetHasPack(false);
  g_CheatsOn = false;
  Frame();
  Frame({.held = {kF4}});
  EXPECT_FALSE(g_DevKeyF4);
}

// The developer text names the hovered control; a name of 16 bytes lives on
// the heap, where reading it as wide text ran past its end.
TEST_F(CallbacksTest, DeveloperTextNamesTheHoveredControl) {
  Load(GL_HIDING,
       "<ctrl><type>Text</type><name>text_debug_gui_int</name><pos x=\"0\" y=\"0\"/>"
       "<font_name>fnt_test</font_name></ctrl>"
       "<ctrl><type>Button</type><name>panel_sixteen_bt</name><pos x=\"12.7\" y=\"34.2\"/>"
       "<width>100</width><height>50</height><subtype>box</subtype>"
       "<sprites><spt>spt_4x4</spt></sprites></ctrl>");
  auto* text = dynamic_cast<CText*>(g_GuiManager.GetDialog(GL_HIDING, "text_debug_gui_int"));
  ASSERT_NE(text, nullptr);
  g_GuiManager.GetDialog(GL_HIDING, "panel_sixteen_bt")->Render();  // hit where last drawn
  Frame({.mouseX = 50.0f, .mouseY = 60.0f});
  EXPECT_TRUE(text->IsVisible());
  EXPECT_EQ(text->GetText(), u"Debug Gui: panel_sixteen_bt, coord X: 12, Y: 34");
  Frame({.mouseX = 500.0f, .mouseY = 500.0f});
  EXPECT_FALSE(text->IsVisible());
  EXPECT_FALSE(text->IsEnabled());
}

TEST_F(CallbacksTest, AltEnterFlipsFullScreenOncePerRelease) {
  Frame({.wentUp = {kReturn}, .held = {kAlt}});  // no profile: nothing
  TProfile& profile = AddProfile();
  Frame({.wentUp = {kReturn}, .held = {kAlt}});
  EXPECT_EQ(profile.options.full_screen, 1);
  Frame({.held = {kAlt, kReturn}});
  EXPECT_EQ(profile.options.full_screen, 1);
  Frame({.wentUp = {kReturn}, .held = {kAlt}});
  EXPECT_EQ(profile.options.full_screen, 0);
  Frame({.wentUp = {kReturn}});  // without Alt
  EXPECT_EQ(profile.options.full_screen, 0);
}

TEST_F(CallbacksTest, WhileASceneLoadsOnlyTheLoadingStepRuns) {
  Load(GL_MAIN_MENU, Dialog("exit_dialog", false, false));
  g_SceneReady = 0;
  g_LoaderThread.Start([] { g_SceneLoaded.store(true, std::memory_order_release); });
  while (!g_SceneLoaded.load(std::memory_order_acquire)) {
  }
  g_SceneLoaded = false;
  Frame({.wentDown = {kEscape}});
  EXPECT_EQ(shell.calls, std::vector<std::string>{"UpdateWhileLoading"});
  EXPECT_FALSE(Find(GL_MAIN_MENU, "exit_dialog")->IsEnabled());
  // The loader's completion makes the scene ready in the next frame.
  g_SceneLoaded = true;
  shell.calls.clear();
  Frame();
  EXPECT_EQ(g_SceneReady, 1);
  EXPECT_EQ(shell.Count("Update"), 1);
  g_LoaderThread.Stop();
}

TEST_F(CallbacksTest, TheResolutionNoticeShowsOnceInTheMainMenuOnly) {
  g_DesktopWidth = 800;
  g_DesktopHeight = 600;
  Load(GL_HIDING, Dialog("screen_resolution", false, false));
  Frame();
  EXPECT_FALSE(g_ResolutionNoticeShown);
  Load(GL_MAIN_MENU, Dialog("screen_resolution", false, false));
  Frame();
  EXPECT_TRUE(Find(GL_MAIN_MENU, "screen_resolution")->IsEnabled());
  Find(GL_MAIN_MENU, "screen_resolution")->Close(true);
  Frame();
  EXPECT_FALSE(Find(GL_MAIN_MENU, "screen_resolution")->IsEnabled());
}

TEST_F(CallbacksTest, DimmingFadesBehindModalDialogs) {
  g_GameParams.black_alpha = 128.0f;
  Load(GL_MAIN_MENU, Dialog("records", false, false) + Dialog("hint_obj_dialog", false, false));
  kit.Engine().frameDelta = 0.1f;
  auto render = [](int frames) {
    for (int i = 0; i < frames; ++i) RenderFunc();
    return g_DimAlpha;
  };
  CXDialog* records = Find(GL_MAIN_MENU, "records");
  records->Show();
  EXPECT_FLOAT_EQ(render(1), 50.0f);  // 500 a second
  EXPECT_FLOAT_EQ(render(5), 128.0f);
  records->Close(false);
  EXPECT_FLOAT_EQ(render(1), 78.0f);
  EXPECT_FLOAT_EQ(render(2), 0.0f);
  // A scene that asks for dimming, with a dialog open: 50 a second to 255.
  shell.wantsDimming = true;
  records->Show();
  EXPECT_FLOAT_EQ(render(1), 5.0f);
  // The controller's level mode 3 holds the alpha.
  g_LevelMode = 3;
  EXPECT_FLOAT_EQ(render(3), 5.0f);
  g_LevelMode = 0;
  // A visible hint dialog on top does not dim.
  Find(GL_MAIN_MENU, "hint_obj_dialog")->Show();
  EXPECT_FLOAT_EQ(render(1), 0.0f);
}

TEST_F(CallbacksTest, OneFrameIsDrawnInItsOrder) {
  shell.bars = true;
  RenderFunc();
  EXPECT_EQ(shell.calls, (std::vector<std::string>{
                             "UpdateScreenScaling", "RenderBack", "RenderMiddle", "RenderOverlay",
                             "RenderFront", "RenderBetweenGui", "DrawBorderBars", "RenderTop"}));
  EXPECT_EQ(kit.Engine().scenesEnded, 1);
  // While loading: the loading screen, the bars and the cursor only, and no
  // window mode update.
  AddProfile();
  shell.calls.clear();
  g_SceneReady = 0;
  RenderFunc();
  EXPECT_EQ(shell.calls,
            (std::vector<std::string>{"UpdateScreenScaling", "RenderLoading", "DrawBorderBars"}));
  g_SceneReady = 1;
  shell.calls.clear();
  RenderFunc();
  EXPECT_EQ(shell.calls.back(), "ApplyScreenSize");
}

TEST_F(CallbacksTest, TheVeilShowsWithoutFocus) {
  engQuadSprite veil(engTextureHandle(RecordingEngine::FakeTexture(0)), 0, 0, 4, 4);
  veil.SetColor(0xFF102030u);
  g_DimOverlay = &veil;
  FocusLostFunc();
  kit.ClearDrawLog();
  RenderFunc();
  ASSERT_FALSE(kit.Engine().quads.empty());
  EXPECT_EQ(kit.Engine().quads.back().v[0].colour, 0xAA102030u);
  FocusGainFunc();
  kit.ClearDrawLog();
  RenderFunc();
  EXPECT_TRUE(kit.Engine().quads.empty());
}

TEST_F(CallbacksTest, FocusLostInTheSceneShowsTheMenuAndFocusGainedKeepsIt) {
  Load(GL_HIDING, Dialog("setting_dialog", true, true) + Dialog("menu_dialog", false, false));
  FocusLostFunc();
  EXPECT_FALSE(g_HasFocus);
  EXPECT_EQ(kit.Engine().pauseAlls, 1);
  EXPECT_FALSE(Find(GL_HIDING, "setting_dialog")->IsEnabled());
  EXPECT_TRUE(Find(GL_HIDING, "menu_dialog")->IsEnabled());
  EXPECT_EQ(Find(GL_HIDING, "menu_dialog")->GetZOrder(), 100);
  FocusGainFunc();
  EXPECT_TRUE(g_HasFocus);
  EXPECT_EQ(kit.Engine().resumeAlls, 1);
  EXPECT_TRUE(Find(GL_HIDING, "menu_dialog")->IsEnabled());
}

// A real (headless) window as the engine's, for the window layer's cursor
// position; the cursor moves the program asks for are recorded.
class EngineWindow {
 public:
  explicit EngineWindow(RecordingEngine& engine) : m_Engine(engine) {
    if (!platStartVideo()) return;
    platWindowDesc desc;
    desc.width = 640;
    desc.height = 480;
    desc.procedure = [](const platEvent&) {};
    m_Window = platCreateWindow(desc);
    m_Previous = engine.m_System.window;
    engine.m_System.window = m_Window;
    platSetCursorWarpObserver([this](int x, int y) { warps.emplace_back(x, y); });
  }
  ~EngineWindow() {
    platSetCursorWarpObserver(nullptr);
    m_Engine.m_System.window = m_Previous;
    platDestroyWindow(m_Window);
    platStopVideo();
  }
  EngineWindow(const EngineWindow&) = delete;
  EngineWindow& operator=(const EngineWindow&) = delete;

  platWindow* Get() const { return m_Window; }
  std::vector<std::pair<int, int>> warps;

 private:
  RecordingEngine& m_Engine;
  platWindow* m_Window = nullptr;
  platWindow* m_Previous = nullptr;
};

TEST_F(CallbacksTest, FocusGainedKeepsTheCursorWhereItIsOverAMovedWindow) {
  EngineWindow window(kit.Engine());
  ASSERT_NE(window.Get(), nullptr);
  // Windowed and in full screen with the drawn cursor, wherever the window
  // stands: the mouse is put back at the client position it has.
  struct Case {
    int left, top;
    bool fullScreen;
    int x, y;
  };
  TProfile& profile = AddProfile();
  for (const Case& c : {Case{0, 0, false, 40, 30}, Case{300, 200, false, 40, 30},
                        Case{157, 61, false, 600, 5}, Case{0, 0, true, 320, 240}}) {
    SCOPED_TRACE(testing::Message() << "window at " << c.left << "," << c.top);
    profile.options.full_screen = c.fullScreen;
    SDL_SetWindowPosition(platGetSdlWindow(window.Get()), c.left, c.top);
    platWarpCursor(window.Get(), c.x, c.y);
    FocusLostFunc();
    window.warps.clear();
    FocusGainFunc();
    EXPECT_EQ(window.warps, (std::vector<std::pair<int, int>>{{c.x, c.y}}));
  }
}

TEST_F(CallbacksTest, ANewCursorStyleRestartsItsAnimationAndHandsTheTrailOver) {
  AddProfile();
  ASSERT_TRUE(g_CursorSet.Init(g_MainResources.get()));
  for (int style = 0; style < 2; ++style) {
    const int anim = g_AnimationLibrary.Create("anim_test");
    ASSERT_NE(anim, -1);
    ASSERT_TRUE(g_AnimationLibrary.Play(anim, true, false, false));
    g_StartupAnimations.push_back(anim);
    const int emitter = g_ParticleManager.Create("fx_test");
    ASSERT_NE(emitter, -1);
    g_StartupEmitters.push_back(emitter);
  }
  const auto frameOf = [](int anim) { return (*g_AnimationLibrary.GetPlayState(anim))->frame; };
  const auto state = [](int emitter) { return g_ParticleManager.Layer().GetState(emitter); };
  // One frame; a hovered control asks for the style through the pending
  // cursor (0: the default).
  const auto frame = [this](int pending) {
    Frame();
    g_PendingCursor = pending;
    RenderFunc();
  };

  frame(0);
  EXPECT_EQ(g_CursorAnimId, g_StartupAnimations[0]);
  EXPECT_EQ(g_CursorTrailEmitter, g_StartupEmitters[0]);
  EXPECT_EQ(state(g_StartupEmitters[0]), FX_PLAYING);
  EXPECT_EQ(state(g_StartupEmitters[1]), FX_STOPPED);
  // The styles' animations run in every frame, the unused one too.
  for (int i = 0; i < 20 && frameOf(g_StartupAnimations[1]) == 0; ++i) frame(0);
  ASSERT_NE(frameOf(g_StartupAnimations[1]), 0);

  frame(1);
  EXPECT_EQ(g_CursorAnimId, g_StartupAnimations[1]);
  EXPECT_EQ(frameOf(g_StartupAnimations[1]), 0);
  EXPECT_EQ(g_CursorTrailEmitter, g_StartupEmitters[1]);
  EXPECT_EQ(state(g_StartupEmitters[1]), FX_PLAYING);
  EXPECT_EQ(state(g_StartupEmitters[0]), FX_INTERRUPTED);  // its particles fade

  // Kept from frame to frame, the style is not restarted again.
  int moved = 0;
  for (int i = 0; i < 20 && moved == 0; ++i) {
    frame(1);
    moved = frameOf(g_StartupAnimations[1]);
  }
  EXPECT_NE(moved, 0);
  EXPECT_EQ(g_CursorTrailEmitter, g_StartupEmitters[1]);

  for (int& anim : g_StartupAnimations) (void)g_AnimationLibrary.Release(anim, false);
  for (int& emitter : g_StartupEmitters) g_ParticleManager.Delete(emitter);
  g_StartupAnimations.clear();
  g_StartupEmitters.clear();
  g_CursorAnimId = -1;
  g_CursorTrailEmitter = 0;
  g_CursorSet.Release();
}

class OrderListener : public CRenderConditionListener {
 public:
  OrderListener(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(name) {
    RegisterRenderConditionListener(this);
  }
  ~OrderListener() override { UnregisterRenderConditionListener(this); }
  void OnDeviceLost() override { m_Log.push_back(m_Name + " lost"); }
  void OnDeviceRestored() override { m_Log.push_back(m_Name + " restored"); }

 private:
  std::vector<std::string>& m_Log;
  std::string m_Name;
};

TEST_F(CallbacksTest, DeviceLossTellsEveryListenerOnceEachWayBeforeTheScene) {
  std::vector<std::string> log;
  OrderListener first(log, "first"), second(log, "second");
  EXPECT_TRUE(DeviceLostFunc());
  EXPECT_TRUE(GfxRestoreFunc());
  EXPECT_EQ(log, (std::vector<std::string>{"first lost", "second lost", "first restored",
                                           "second restored"}));
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"OnDeviceLost", "OnDeviceRestored"}));
}

}  // namespace
