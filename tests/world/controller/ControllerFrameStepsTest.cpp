// The controller's frame around the phase machine: the hint button after
// its animation, the notepad's animation and developer pages, the
// false-click effect, the inventory under the tutorial splash, the global
// map's fade, the player value running down and the developer finish.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/player/DeveloperFlags.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GlobalHelpDialog.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/FalseClickEffect.h"
#include "gui/BaseListBox.h"
#include "gui/GuiContainer.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "gui/hud/InventoryWidget.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/controller/GameController.h"
#include "xml/GameParams.h"

namespace {

constexpr int kKeyF5 = 0x74, kKeyF6 = 0x75;

// A game that counts what the controller sets of its completion.
class FlagGame : public CBaseGame {
 public:
  void SetCompleted(bool on) override { completions += on ? 1 : 0; }
  int completions = 0;
};

// An inventory strip that counts its updates.
class CountingInventory : public CInventory {
 public:
  explicit CountingInventory(const char* name) { SetName(name); }
  void Update(float) override { ++updates; }
  int updates = 0;
};

std::string Control(const char* type, const char* name, const std::string& extra = "") {
  return std::string("<ctrl><type>") + type + "</type><name>" + name + "</name><unique_name>" +
         name + "_u</unique_name><visible>0</visible><sprites><spt>spt_64x32</spt></sprites>" +
         extra + "</ctrl>";
}

class ControllerFrameSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    game.SetGameDesc(&record);
    g_CurrentGame = &game;
    g_CurrentGameDesc = &record;
    g_PlayHeld = false;
    m_SavedParams = g_GameParams;
  }
  void TearDown() override {
    static_cast<void>(g_AnimationLibrary.Release(g_HintAnim, false));
    g_HintAnimIdle = true;
    g_GameParams = m_SavedParams;
    g_CheatsOn = false;
    g_InventoryInLayer = false;
    g_HudDialog = nullptr;
    g_CurrentGame = nullptr;
    g_CurrentGameDesc = nullptr;
    g_CurrentLocation = TLocation();
    g_LevelScore = 0;
    g_ProfileManager.Clear();
  }
  TProfile& Profile() { return *g_ProfileManager.GetCurrentProfile(); }
  // Layer 2 of these controls, "right_menu" (with the HUD's children) among them.
  void LoadLayer(const std::string& hud, const std::string& controls) {
    kit.AddFile("Gui/hud.xml", GuiTestKit::GuiFile("<ctrls>" + hud + "</ctrls>"));
    ASSERT_TRUE(kit.LoadLayer(
        2, GuiTestKit::GuiFile("<ctrls>" +
                               Control("Dialog", "right_menu", "<ext_path>Gui/hud.xml</ext_path>") +
                               controls + "</ctrls>")));
    g_HudDialog = dynamic_cast<CXDialog*>(Layer2("right_menu"));
    ASSERT_NE(g_HudDialog, nullptr);
  }
  CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(2, name); }
  // Frames of 0.01 s until done, at most three seconds.
  void UpdateUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 300 && !done(); ++frame) controller.Update(0.01f);
    ASSERT_TRUE(done());
  }

  GuiTestKit kit;
  TGame record;
  FlagGame game;
  CGameController controller;

 private:
  TGameParams m_SavedParams;
};

// Once a window has been opened over the game its entry stays, and the end
// of the hint animation no longer brings the hint button back.
TEST_F(ControllerFrameSteps, TheHintAnimationsEndLeavesTheButtonOffOnceAWindowWasOpened) {
  LoadLayer(Control("Button", "ButtonHint"), "");
  CBaseGui* hint = g_HudDialog->FindChild("ButtonHint");
  ASSERT_NE(hint, nullptr);
  TGame closed;  // a window that was open and is closed: no game
  for (const bool entry : {false, true}) {
    SCOPED_TRACE(entry ? "a closed window's entry" : "no window yet");
    record.open_windows.clear();
    if (entry) record.open_windows[4] = &closed;
    hint->SetVisible(false);
    hint->SetEnabled(false);
    static_cast<void>(g_AnimationLibrary.Release(g_HintAnim, false));
    g_HintAnim = g_AnimationLibrary.Create("anim_test");
    ASSERT_TRUE(g_AnimationLibrary.Play(g_HintAnim, true, true, false));
    g_HintAnimIdle = false;
    UpdateUntil([] { return g_HintAnimIdle; });
    EXPECT_EQ(hint->IsEnabled(), !entry);
    EXPECT_EQ(hint->IsVisible(), !entry);
  }
}

// The notepad's opening animation releases a notepad that waits for it;
// otherwise its end brings the notepad button back.
TEST_F(ControllerFrameSteps, TheOpeningAnimationsEndReleasesAWaitingNotepad) {
  LoadLayer(Control("Button", "NotepadBtn"),
            Control("Dialog", "notepad_dialog", "<class_name>CGlobalHelpDialog</class_name>"));
  auto* notepad = dynamic_cast<CGlobalHelpDialog*>(Layer2("notepad_dialog"));
  CBaseGui* button = g_HudDialog->FindChild("NotepadBtn");
  ASSERT_TRUE(notepad && button);
  for (const bool waits : {true, false}) {
    SCOPED_TRACE(waits ? "waiting" : "not waiting");
    notepad->waits_for_opening = waits;
    notepad->opening_ended = false;
    button->SetVisible(false);
    controller.notepad_open_anim = g_AnimationLibrary.Create("anim_test");
    ASSERT_TRUE(g_AnimationLibrary.Play(controller.notepad_open_anim, true, true, false));
    controller.notepad_anim_kind = 3;
    controller.notepad_anim_playing = true;
    UpdateUntil([this] { return !controller.notepad_anim_playing; });
    EXPECT_EQ(notepad->opening_ended, waits);
    EXPECT_EQ(button->IsVisible(), !waits);
    static_cast<void>(g_AnimationLibrary.Release(controller.notepad_open_anim, false));
  }
}

// With the developer switch, F6 gives the profile every page the notepad
// has, each once.
TEST_F(ControllerFrameSteps, DeveloperF6AddsTheNotepadsMissingPages) {
  kit.AddFile("Data/Scripts/Notepad/pages.xml",
              std::string("<pages><resources>") + GuiTestKit::kResources +
                  "</resources><page><name>spt_4x4</name></page><page><name>spt_64x32</name>"
                  "</page><page><name>spt_100x50</name></page></pages>");
  LoadLayer("", Control("Dialog", "notepad_dialog", "<class_name>CGlobalHelpDialog</class_name>"));
  auto* notepad = dynamic_cast<CGlobalHelpDialog*>(Layer2("notepad_dialog"));
  ASSERT_NE(notepad, nullptr);
  ASSERT_EQ(notepad->GetPageCount(), 3);
  Profile().notepad_pages = {1};
  kit.Engine().input.wentDown = {kKeyF6};
  controller.Update(0.01f);
  EXPECT_EQ(Profile().notepad_pages, (std::vector<int32_t>{1}));  // not without the switch
  g_CheatsOn = true;
  controller.Update(0.01f);
  controller.Update(0.01f);
  EXPECT_EQ(Profile().notepad_pages, (std::vector<int32_t>{1, 0, 2}));
}

// The false-click effect runs on the controller's frame: a stopped one
// without particles ends there.
TEST_F(ControllerFrameSteps, TheFalseClickEffectAdvancesWithTheFrame) {
  int id = g_ParticleManager.Create("fx_test");
  ASSERT_NE(id, -1);
  g_ParticleManager.Start(id);
  g_ParticleManager.Stop(id, false);
  ASSERT_TRUE(g_ParticleManager.IsAlive(id));
  g_FalseClickEmitter = id;
  controller.Update(0.05f);
  EXPECT_FALSE(g_ParticleManager.IsAlive(id));
  g_FalseClickEmitter = -1;
  g_ParticleManager.Delete(id);
}

// Under the tutorial splash the strip that animates is the one the level
// start chose: the layer's for match-3 games, the toolbar's otherwise.
TEST_F(ControllerFrameSteps, TheTutorialSplashAnimatesTheStripWhereItStands) {
  LoadLayer("", Control("Dialog", "tutorial_hint_splash") +
                    Control("Dialog", "toolbar_panel", "<ext_path>Gui/hud.xml</ext_path>"));
  Layer2("tutorial_hint_splash")->SetVisible(true);
  auto* inLayer = static_cast<CountingInventory*>(g_GuiManager.GetLayerContainer(2)->AddControl(
      std::make_unique<CountingInventory>("inventory")));
  auto* inToolbar = static_cast<CountingInventory*>(
      Layer2("toolbar_panel")
          ->GetChildContainer()
          ->AddControl(std::make_unique<CountingInventory>("inventory")));
  for (const bool layer : {true, false}) {
    g_InventoryInLayer = layer;
    inLayer->updates = inToolbar->updates = 0;
    controller.Update(0.01f);
    EXPECT_EQ(inLayer->updates, layer ? 1 : 0);
    EXPECT_EQ(inToolbar->updates, layer ? 0 : 1);
  }
  Layer2("tutorial_hint_splash")->SetVisible(false);
  controller.Update(0.01f);
  EXPECT_EQ(inToolbar->updates, 1);
}

// While the global map fades out after a cancel the controller's veil follows it.
TEST_F(ControllerFrameSteps, TheControllersVeilFollowsTheMapsOwnFade) {
  LoadLayer("", Control("Dialog", "global_map_dialog",
                        "<class_name>CGlobalMapHidingDialog</class_name>"));
  auto* map = dynamic_cast<CGlobalMapHidingDialog*>(Layer2("global_map_dialog"));
  ASSERT_NE(map, nullptr);
  map->SetLevel(140.0f);
  controller.Update(0.01f);
  EXPECT_EQ(controller.fader.GetLevel(), 0.0f);
  map->Close(false);  // a cancel fades out from where the veil stands
  map->SetLevel(140.0f);
  controller.Update(0.01f);
  EXPECT_EQ(controller.fader.GetLevel(), 140.0f);
}

// The player's value runs down at 1000 a second, and only then ends.
TEST_F(ControllerFrameSteps, ThePlayerValueRunsDownAtAThousandASecond) {
  TPlayerBlockDesc block;
  block.player_index = 0;
  block.display_value = 1500.0f;
  g_CurrentLocation.Players_Desc_Blocks = {block};
  float& value = g_CurrentLocation.Players_Desc_Blocks[0].display_value;
  controller.player_value_fading = true;
  for (const float expected : {1000.0f, 500.0f, 0.0f}) {
    EXPECT_TRUE(controller.player_value_fading);
    controller.Update(0.5f);
    EXPECT_FLOAT_EQ(value, expected);
  }
  EXPECT_FALSE(controller.player_value_fading);
}

// F5 with the developer switch: points, the completion flag of the games
// that have one, and the finish itself only with a find list to finish.
TEST_F(ControllerFrameSteps, TheDeveloperFinishNeedsAFindListAndAGameWithItsFlag) {
  kit.AddFile("Gui/toolbar.xml",
              GuiTestKit::GuiFile("<ctrls><ctrl><type>ListBox</type><name>list_game</name>"
                                  "<width>300</width><height>60</height></ctrl></ctrls>"));
  LoadLayer("", Control("Dialog", "toolbar_panel", "<ext_path>Gui/toolbar.xml</ext_path>"));
  auto* list = dynamic_cast<CBaseListBox*>(Layer2("toolbar_panel")->FindChild("list_game"));
  ASSERT_NE(list, nullptr);
  g_CheatsOn = true;
  kit.Engine().input.held = {kKeyF5};
  struct Case {
    int game_type;
    bool lines;
    int completions;
    bool finished;
  };
  const Case cases[] = {{0, false, 1, false}, {5, true, 1, true}, {1, true, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game_type);
    record.game_type = c.game_type;
    list->Clear();
    if (c.lines) list->AddText(u"cup", 1, nullptr);
    game.completions = 0;
    controller.developer_finish = false;
    controller.phase = 2;
    controller.Update(0.01f);
    EXPECT_EQ(game.completions, c.completions);
    EXPECT_EQ(controller.phase, c.finished ? 4 : 2);
  }
}

}  // namespace
