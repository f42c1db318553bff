// The hidden-object game on the action bench for the hint, tutorial,
// overlay and developer panel tests: a HUD with "ButtonHint" and
// "hint_splash", a 1024 x 768 screen, the toolbar's widgets recorded as the
// hint shows them, and a sub-location 0 of this game (number 0) and game 4
// whose scene is a text the test gives.
#pragma once

#include <string>
#include <vector>

#include "ActionBench.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "games/CurrentGame.h"
#include "games/GameHudQueries.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "world/ControllerState.h"
#include "xml/Game.h"
#include "xml/Location.h"

class HintBench : public ActionBench {
 public:
  // "toolbar <kind> <shown|hidden>" for every visibility change, and
  // "slide <kind>" for a slide home.
  static inline std::vector<std::string> s_Toolbar;

  void SetUp() override {
    ActionBench::SetUp();
    saved_width = g_LogicalScreenWidth;
    saved_height = g_LogicalScreenHeight;
    g_LogicalScreenWidth = 1024;
    g_LogicalScreenHeight = 768;
    g_ViewTransform.offsetX = 0.0f;
    g_ViewTransform.offsetY = 0.0f;
    g_HintEvents = THintEvents();
    ASSERT_TRUE(bench.LoadHud(bench.RightMenu(GameBench::Text("remaining_obj") +
                                              GameBench::Button("ButtonHint", 900.0f, 700.0f)) +
                              bench.ToolbarPanel() + GameBench::Dialog("hint_splash", nullptr) +
                              GameBench::Dialog("menu_dialog", nullptr)));
    s_Toolbar.clear();
    g_GameHudQueries.toolbarWidget = [](int kind) -> CBaseGui* {
      CBaseGui* panel = g_GuiManager.GetDialog(2, "toolbar_panel");
      if (!panel) return nullptr;
      return panel->FindChild(kind == 0 ? "inventory" : "list_game");
    };
    g_GameHudQueries.setToolbarWidgetVisible = [](int kind, bool visible, bool) {
      s_Toolbar.push_back("toolbar " + std::to_string(kind) + (visible ? " shown" : " hidden"));
      if (CBaseGui* widget = g_GameHudQueries.toolbarWidget(kind)) widget->SetVisible(visible);
    };
    g_GameHudQueries.slideBackToolbarWidget = [](int kind, bool) {
      s_Toolbar.push_back("slide " + std::to_string(kind));
    };
    desc.n = 0;
    desc.full_path = "self.xml";
    TSubLocation sub;
    sub.n = 0;
    sub.Games.push_back(desc);
    TGame other;
    other.n = 4;
    other.full_path = std::string(LocationFixture::kFolder) + "/other4.xml";
    sub.Games.push_back(other);
    g_CurrentLocation = TLocation();
    g_CurrentLocation.Location.push_back(sub);
    g_CurrentSubLocation = 0;
    g_CurrentSubLocationDesc = &g_CurrentLocation.Location.front();
  }
  void TearDown() override {
    ActionBench::TearDown();
    g_LogicalScreenWidth = saved_width;
    g_LogicalScreenHeight = saved_height;
    g_ViewTransform.offsetX = 0.0f;
    g_ViewTransform.offsetY = 0.0f;
    g_HintEvents = THintEvents();
    g_CurrentGameDesc = nullptr;
    g_WindowOpening = false;
    g_HintAnimRequested = false;
    g_CurrentLevelDesc = nullptr;
  }

  // The sub-location's record of that game.
  TGame& Record(int n) { return *g_CurrentLocation.Location.front().FindGame(n); }
  // Serves a scene file for game 4; SceneText(name, state) makes its text.
  void ServeOtherScene(const std::string& text) {
    const std::string path = Record(4).full_path;
    bench.kit.AddFile(path, text);
    bench.kit.Engine().files[path] = text;
  }
  static std::string SceneText(const char* name, int state) {
    return std::string(
               "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect>"
               "<left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>"
               "<objects><object><name>") +
           name +
           "</name><position><x>0</x><y>0</y></position><rotation>0</rotation><hide>0</hide>"
           "<type>1</type><current_state>" +
           std::to_string(state) + "</current_state></object></objects></field></fields></Scene>";
  }
  CBaseGui* Hud(const char* name) { return g_GuiManager.GetDialog(2, name); }

  int saved_width = 0, saved_height = 0;
};
