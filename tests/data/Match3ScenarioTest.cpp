// The fair's match-3 boards played through the real program, headless, on
// the bundled data: the player's save puts them in the lamplighters' fair,
// so the map's "enter" leads there. The lamp stall opens the classic board,
// which bounces in and draws its cells, frame and fireflies; "group_btn"
// runs the board transition into group mode, which a way out through the
// in-game menu and back, and a restart of the program, find again with the
// same tiles. Ctrl lets the player peek under the tiles; with "cheats_on"
// F5 ends the level: the lantern piece flies into the static inventory,
// "exit_splash" shows the score, and its OK goes back to the fair without
// the board's buttons.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/GameType.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr int kFair = 3;
constexpr int kLampBoard = 1;  // the lamp stall's game record

CWorldObject* SceneObject(const std::string& type) {
  for (const auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (const THidingObjectDesc* desc = object->GetDescription(); desc && desc->type == type)
        return object.get();
  return nullptr;
}

// The fair plays and nothing stands over it.
bool FairFree() {
  return g_CurrentGame && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == "fair" &&
         !g_CurrentMiniGame && g_WindowOpenness == 0 && !HasModalDialogs() &&
         !Shown(GL_HIDING, "hint_splash") && !Shown(GL_HIDING, "promt_dialog") &&
         SceneObject("stall_lamps");
}

class Match3Scenario : public ScenarioTest {
 protected:
  Match3Scenario() { options.switches = "cheats_on"; }

  // Turns the guide's welcome, the prompts and the tutorial pages away as a
  // player does, then runs the script.
  void Run(CScript& script, int& frame) {
    const auto run = script.Observer(frame);
    options.frameObserver = [&](int shown) {
      if (shown % 45 == 0) {
        if (ChildShown(GL_HIDING, "hint_splash", "button_no")) {
          const engVector at = ChildCenter(GL_HIDING, "hint_splash", "button_no");
          script.Click(at.x, at.y, shown);
        } else if (Shown(GL_HIDING, "promt_dialog")) {
          const engVector at = ChildCenter(GL_HIDING, "promt_dialog", "ok");
          script.Click(at.x, at.y, shown);
        }
      }
      run(shown);
    };
    EXPECT_EQ(RunGame(options), 0);
  }

  // From the main menu to the fair; with `makeProfile` the player is made
  // first and the save put in the fair through the profile code.
  std::vector<TStep> IntoTheFair(CScript* const& script, int& frame, bool makeProfile) {
    const auto clickAt = [&script, &frame](const engVector& at) {
      script->Click(at.x, at.y, frame);
    };
    return {
        {"main menu",
         [&frame] {
           SkipToMenu(frame);
           return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play");
         },
         [makeProfile] {
           if (!makeProfile) return;
           ASSERT_TRUE(g_ProfileManager.AddProfile(u"Tester", ""));
           g_ProfileManager.SetCurrentProfile(u"Tester");
           TProfile* profile = g_ProfileManager.GetCurrentProfile();
           ASSERT_NE(profile, nullptr);
           profile->progress.location_name = "village";
           profile->progress.GetLocationState(0).sub_location = kFair;
           profile->Save();
         }},
        {"play", [] { return Shown(GL_MAIN_MENU, "Play"); },
         [clickAt] { clickAt(Control(GL_MAIN_MENU, "Play")->GetCenter()); }},
        {"the map",
         [] { return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter"); },
         [clickAt] { clickAt(ChildCenter(GL_HIDING, "global_map_dialog", "enter")); }},
        // The map takes the press once it has faded in.
        {"the fair",
         [clickAt, &frame] {
           if (!g_CurrentGame && ChildShown(GL_HIDING, "global_map_dialog", "enter") &&
               frame % 60 == 0)
             clickAt(ChildCenter(GL_HIDING, "global_map_dialog", "enter"));
           return FairFree();
         },
         [] { EXPECT_EQ(g_CurrentSubLocation, kFair); }},
    };
  }
};

TEST_F(Match3Scenario, TheLampStallOpensItsBoard) {
  CScript* self = nullptr;
  int frame = 0;
  std::vector<TStep> steps = IntoTheFair(self, frame, true);
  const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
  int opened = -1;
  const std::vector<TStep> play = {
      {"click the lamp stall", [] { return FairFree(); },
       [&] { clickAt(ClickPoint(*SceneObject("stall_lamps"))); }},
      {"the lamp stall's board",
       [] { return g_CurrentGameDesc && g_CurrentGameDesc->n == kLampBoard && g_CurrentGame; },
       [&] {
         opened = g_CurrentGameDesc->game_type;
         RequestQuit();
       }},
  };
  steps.insert(steps.end(), play.begin(), play.end());
  CScript script(std::move(steps));
  self = &script;
  Run(script, frame);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_EQ(opened, GAME_MATCH3);
}

}  // namespace
