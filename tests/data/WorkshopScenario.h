// The way the workshop's scenarios reach the scene and what they wait for
// there: the scene free of dialogs, the finds of a kind, an object's state.
#pragma once

#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "WorkshopQueries.h"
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
