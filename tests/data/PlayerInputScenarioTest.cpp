// What a player does with the mouse and keys, through the real start-up on
// the bundled data: Escape and Enter over the dialogs of the main menu,
// quick taps on every menu button, and the settings of the paused game.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/player/ProfileManager.h"
#include "games/CurrentGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "media/GuiEventRegistry.h"
#include "world/WorldObjectRegistry.h"

namespace {

constexpr int kEnter = 13;

class PlayerInput : public ScenarioTest {
 protected:
  // Runs the script from start-up on; true when every step came true.
  void Run(std::vector<TStep> steps) {
    CScript script(std::move(steps));
    self = &script;
    options.frameObserver = script.Observer(frame);
    EXPECT_EQ(RunGame(options), 0);
    self = nullptr;
    EXPECT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  }

  // The main menu with a player: the first step of every script.
  TStep MainMenu() {
    return {"main menu",
            [this] {
              SkipToMenu(frame);
              return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play");
            },
            [] {
              ASSERT_TRUE(g_ProfileManager.AddProfile(u"Tester", ""));
              g_ProfileManager.SetCurrentProfile(u"Tester");
            }};
  }

  void ClickOn(CBaseGui* control) {
    ASSERT_NE(control, nullptr);
    const engVector at = control->GetCenter();
    self->Click(at.x, at.y, frame);
  }

  CScript* self = nullptr;
  int frame = 0;
};

// Help and the achievements open over the menu; Escape closes the one seen
// instead of opening the leave question under it, where Enter would have
// confirmed it unseen. Enter goes to the dialog in sight only.
TEST_F(PlayerInput, EscapeClosesTheDialogOnTopAndEnterGoesOnlyToOneInSight) {
  std::vector<TStep> steps = {MainMenu()};
  for (const auto& [button, dialog] :
       {std::pair{"Help", "help_global"}, std::pair{"Achievments", "achievements_dialog"}}) {
    const std::string name = dialog;
    steps.push_back({std::string("open ") + button, [] { return !HasModalDialogs(); },
                     [this, button = button] { ClickOn(Control(GL_MAIN_MENU, button)); }});
    steps.push_back({name + " shown",
                     [name] { return ChildShown(GL_MAIN_MENU, name.c_str(), "ok"); },
                     [this] { self->Key(kEscape, frame); }});
    steps.push_back({name + " closed by Escape",
                     [name] { return !Shown(GL_MAIN_MENU, name.c_str()); },
                     [this] {
                       EXPECT_FALSE(HasModalDialogs()) << GetTopModalDialogName();
                       self->Key(kEnter, frame);
                     }});
    steps.push_back({"Enter after " + name, [] { return true; },
                     [] {
                       EXPECT_FALSE(HasModalDialogs()) << GetTopModalDialogName();
                       EXPECT_TRUE(InLayer(GL_MAIN_MENU));
                     }});
  }
  steps.push_back({"help again", [] { return !HasModalDialogs(); },
                   [this] { ClickOn(Control(GL_MAIN_MENU, "Help")); }});
  steps.push_back({"help shown again", [] { return ChildShown(GL_MAIN_MENU, "help_global", "ok"); },
                   [this] { self->Key(kEnter, frame); }});
  steps.push_back({"help closed by Enter", [] { return !Shown(GL_MAIN_MENU, "help_global"); },
                   [this] { self->Key(kEscape, frame); }});
  // With nothing open Escape asks whether to leave, on top and in sight.
  steps.push_back({"leave question", [] { return Shown(GL_MAIN_MENU, "exit_dialog"); },
                   [this] {
                     EXPECT_EQ(GetTopVisibleModalDialog(), Control(GL_MAIN_MENU, "exit_dialog"));
                     self->Key(kEscape, frame);
                   }});
  steps.push_back(
      {"leave question gone", [] { return !HasModalDialogs(); }, [] { RequestQuit(); }});
  Run(std::move(steps));
}

// Touchpad taps: a press and its release in one frame (with the mouse
// arriving in it too, or resting there already), or a frame apart. Each tap
// on each menu button the player can press fires it once, and the dialog it
// opens is then left (Escape; the difficulty offer, which only a choice
// leaves, is closed by the script).
TEST_F(PlayerInput, QuickTapsOnEveryMenuButtonFireItOnce) {
  struct TTapKind {
    const char* name;
    bool moveWithPress, releaseNextFrame;
  };
  const TTapKind kinds[] = {{"0 ms, the mouse arriving with it", true, false},
                            {"1 ms", false, false},
                            {"12 ms", false, true}};
  const char* const kButtons[] = {"Play",   "FreePlay", "MGames",     "Achievments", "History",
                                  "Rating", "Settings", "ch_profile", "Help",        "Exit"};
  std::map<const void*, int> fired, expected;
  std::vector<std::string> tapped;
  const GuiEventCallback count = [](void* sender, void* counts) {
    ++(*static_cast<std::map<const void*, int>*>(counts))[sender];
  };

  std::vector<TStep> steps = {MainMenu()};
  steps.push_back({"buttons counted", [] { return true; },
                   [&] {
                     for (const char* name : kButtons)
                       if (CBaseGui* button = Control(GL_MAIN_MENU, name))
                         g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, button,
                                                      &fired, count);
                   }});
  for (const TTapKind& kind : kinds) {
    for (const char* name : kButtons) {
      const std::string label = std::string(name) + " (" + kind.name + ")";
      steps.push_back({"tap " + label, [] { return !HasModalDialogs() && InLayer(GL_MAIN_MENU); },
                       [&, name, kind] {
                         CBaseGui* button = Control(GL_MAIN_MENU, name);
                         // FreePlay waits for the story's end.
                         if (!button || !Shown(GL_MAIN_MENU, name)) return;
                         tapped.push_back(name);
                         ++expected[button];
                         const engVector at = button->GetCenter();
                         self->Tap(at.x, at.y, frame, kind.moveWithPress, kind.releaseNextFrame);
                       }});
      steps.push_back({label + " answered",
                       [&, name] {
                         const CBaseGui* button = Control(GL_MAIN_MENU, name);
                         return fired[button] >= expected[button] &&
                                (expected[button] == 0 || GetTopVisibleModalDialog());
                       },
                       [&] {
                         EXPECT_EQ(fired, expected);
                         CXDialog* top = GetTopVisibleModalDialog();
                         if (!top) return;
                         if (top->GetName() == "offer_dialog")
                           top->Close(true);
                         else
                           self->Key(kEscape, frame);
                       }});
    }
  }
  steps.push_back({"done", [] { return !HasModalDialogs(); }, [] { RequestQuit(); }});
  Run(std::move(steps));
  g_GuiEventRegistry.UnsubscribeAll(&fired);
  EXPECT_EQ(fired, expected);
  // Every button but FreePlay, by each kind of tap.
  EXPECT_EQ(tapped.size(), 3u * 9u);
}

size_t SceneObjectCount() {
  size_t count = 0;
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) count += field.objects.size();
  return count;
}

// The paused game's Settings open over the scene, which stays; the settings'
// buttons and Escape bring the paused menu back, and Resume the scene.
TEST_F(PlayerInput, SettingsOfThePausedGameOpenOverTheSceneAndComeBack) {
  int sceneFrames = 0;
  std::vector<TStep> steps = {
      MainMenu(),
      {"play", [] { return Shown(GL_MAIN_MENU, "Play"); },
       [this] { ClickOn(Control(GL_MAIN_MENU, "Play")); }},
      {"difficulty", [] { return ChildShown(GL_MAIN_MENU, "offer_dialog", "button_norm"); },
       [this] { ClickOn(Child(GL_MAIN_MENU, "offer_dialog", "button_norm")); }},
      // The start movie gives way to a click.
      {"village loaded",
       [this] {
         if (g_GuiManager.GetCurrentLayer() == GL_MAIN_MENU && frame % 30 == 0)
           self->Click(8.0f, 8.0f, frame);
         return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
       },
       [this] { ClickOn(Child(GL_HIDING, "global_map_dialog", "enter")); }},
      {"scene", [&] { return g_CurrentGame && SceneObjectCount() > 0 && ++sceneFrames > 90; },
       [this] { self->Key(kEscape, frame); }},
      {"paused menu", [] { return ChildShown(GL_HIDING, "menu_dialog", "button_settings"); },
       [this] { ClickOn(Child(GL_HIDING, "menu_dialog", "button_settings")); }},
      {"settings", [] { return ChildShown(GL_HIDING, "setting_dialog", "cancel"); },
       [this] {
         EXPECT_FALSE(Shown(GL_HIDING, "menu_dialog"));
         EXPECT_EQ(GetTopVisibleModalDialog(), Control(GL_HIDING, "setting_dialog"));
       }},
      // A while later the scene is still there under the settings.
      {"settings stay over the scene", [] { return true; },
       [this] {
         EXPECT_TRUE(InLayer(GL_HIDING));
         EXPECT_NE(g_CurrentGame, nullptr);
         EXPECT_TRUE(ChildShown(GL_HIDING, "setting_dialog", "cancel"));
         ClickOn(Child(GL_HIDING, "setting_dialog", "cancel"));
       }},
      {"paused menu after cancel",
       [] {
         return !Shown(GL_HIDING, "setting_dialog") &&
                ChildShown(GL_HIDING, "menu_dialog", "button_settings");
       },
       [this] { ClickOn(Child(GL_HIDING, "menu_dialog", "button_settings")); }},
      {"settings again", [] { return ChildShown(GL_HIDING, "setting_dialog", "ok"); },
       [this] { ClickOn(Child(GL_HIDING, "setting_dialog", "ok")); }},
      {"paused menu after ok",
       [] {
         return !Shown(GL_HIDING, "setting_dialog") &&
                ChildShown(GL_HIDING, "menu_dialog", "button_settings");
       },
       [this] { ClickOn(Child(GL_HIDING, "menu_dialog", "button_settings")); }},
      {"settings a third time", [] { return ChildShown(GL_HIDING, "setting_dialog", "ok"); },
       [this] { self->Key(kEscape, frame); }},
      {"paused menu after Escape",
       [] {
         return !Shown(GL_HIDING, "setting_dialog") &&
                ChildShown(GL_HIDING, "menu_dialog", "button_resume");
       },
       [this] { ClickOn(Child(GL_HIDING, "menu_dialog", "button_resume")); }},
      {"back in the scene", [] { return !Shown(GL_HIDING, "menu_dialog") && !HasModalDialogs(); },
       [] {
         EXPECT_TRUE(InLayer(GL_HIDING));
         EXPECT_NE(g_CurrentGame, nullptr);
         RequestQuit();
       }},
  };
  Run(std::move(steps));
}

}  // namespace
