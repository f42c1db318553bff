// The way the workshop's scenarios reach the scene and what they wait for
// there: the scene free of dialogs, the finds of a kind, an object's state.
#pragma once

#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "WorkshopQueries.h"
#include "app/QuitRequest.h"
#include "app/SceneManager.h"
#include "gui/BaseGui.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"

inline int Found(const std::string& type) {
  const CFindObject* game = Workshop();
  if (!game) return 0;
  const auto it = game->found_counts.find(type);
  return it == game->found_counts.end() ? 0 : it->second;
}

inline bool SceneFree() {
  return Workshop() && FindInventoryStrip() && !HasModalDialogs() &&
         !Shown(GL_HIDING, "promt_dialog") && !Shown(GL_HIDING, "promt_dialog1") &&
         !Shown(GL_HIDING, "Get_Object") && !Shown(GL_HIDING, "hint_obj_dialog");
}

inline int StateOf(CWorldObject* object) { return object ? object->current_state : -1; }

// The workbench opens once over the map after the workshop's search: closed
// as a player closes it. True once it is not shown.
inline bool WorkbenchClosed(CScript* self, int frame) {
  if (!Shown(GL_HIDING, "laboratory_dialog")) return true;
  if (frame % 30 == 0) {
    const engVector at = ChildCenter(GL_HIDING, "laboratory_dialog", "button_close");
    self->Click(at.x, at.y, frame);
  }
  return false;
}

// The way into the workshop, the guide declined, until the scene is free.
inline std::vector<TStep> IntoTheWorkshop(CScript* const& self, const int& frame, int& mapFrames,
                                          int& sceneFrames) {
  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  steps.push_back({"global map", [&mapFrames] { return ++mapFrames > 150; },
                   [&self, &frame] {
                     const engVector at = ChildCenter(GL_HIDING, "global_map_dialog", "enter");
                     self->Click(at.x, at.y, frame);
                   }});
  steps.push_back({"the scene",
                   [&self, &frame, &sceneFrames] {
                     if (ChildShown(GL_HIDING, "hint_splash", "button_no")) {
                       // Not while the title card takes the input: the
                       // click would land on the scene later.
                       if (frame % 30 == 0 && !HasModalDialogs()) {
                         const engVector at = ChildCenter(GL_HIDING, "hint_splash", "button_no");
                         self->Click(at.x, at.y, frame);
                       }
                       return false;
                     }
                     if (Shown(GL_HIDING, "hint_splash") || !SceneFree()) return false;
                     return ++sceneFrames > 90;
                   },
                   {}});
  return steps;
}

// Runs of the program one after the other on the same player folder: into
// the workshop, back to the main menu (where the game is stored) and out.
class RestartScenario : public ScenarioTest {
 protected:
  bool Run(std::vector<TStep> steps) {
    CScript script(std::move(steps));
    self = &script;
    options.frameObserver = script.Observer(frame);
    EXPECT_EQ(RunGame(options), 0);
    EXPECT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
    return script.Finished();
  }
  void ClickOn(const CBaseGui* control) {
    const engVector at = control->GetCenter();
    self->Click(at.x, at.y, frame);
  }
  static bool InScene() { return g_CurrentGame && InLayer(GL_HIDING); }
  // By the in-game menu back to the main menu, then quit.
  void LeaveAndQuit(std::vector<TStep>& steps) {
    steps.push_back({"the in-game menu", [] { return Shown(GL_HIDING, "right_menu"); },
                     [this] { ClickOn(Child(GL_HIDING, "right_menu", "ButtonMenu")); }});
    steps.push_back({"to the main menu",
                     [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
                     [this] { ClickOn(Child(GL_HIDING, "menu_dialog", "button_menu")); }});
    steps.push_back({"back in the main menu",
                     [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); },
                     [] { RequestQuit(); }});
  }
  // A run after the first: from the start, Play, the map's way in, until the
  // scene shows; `entered` then keeps the frame.
  TStep SceneAgain(int& entered) {
    // A press that lands while the menu settles may open another of its
    // dialogs: it is closed, and Play pressed again.
    return {"the scene again",
            [this] {
              SkipToMenu(frame);
              if (frame % 30 != 0) return InScene() && !Shown(GL_HIDING, "global_map_dialog");
              if (InLayer(GL_MAIN_MENU) && !g_ModalDialogs.empty())
                self->Key(kEscape, frame);
              else if (ChildShown(GL_MAIN_MENU, "offer_dialog", "button_norm"))
                ClickOn(Child(GL_MAIN_MENU, "offer_dialog", "button_norm"));
              else if (ChildShown(GL_HIDING, "global_map_dialog", "enter"))
                ClickOn(Child(GL_HIDING, "global_map_dialog", "enter"));
              else if (InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play") &&
                       g_SceneManager.GetRequestedId() == SCENE_MAIN_MENU)
                ClickOn(Control(GL_MAIN_MENU, "Play"));
              return false;
            },
            [this, &entered] { entered = frame; }};
  }
  // The player "Tester" as the .save on disk has it; null without.
  static TProfile* SavedTester() {
    TProfile* profile = g_ProfileManager.FindProfileNoCase(u"Tester");
    return profile && profile->LoadSave() ? profile : nullptr;
  }

  CScript* self = nullptr;
  int frame = 0;
};
