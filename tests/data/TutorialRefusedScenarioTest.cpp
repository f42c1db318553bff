// A new player refuses the workshop's guide, through the real program on the
// bundled data: "No" on the welcome turns the player's hints off in the
// .save, and after a restart the workshop shows no pop-up at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/RunGame.h"
#include "app/SceneManager.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/CurrentGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"

namespace {

class TutorialRefused : public ScenarioTest {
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
  // By the in-game menu back to the main menu, where the game is stored,
  // then quit.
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
  static int HintsEnabledInTheSave() {
    TProfile* profile = g_ProfileManager.FindProfileNoCase(u"Tester");
    if (!profile || !profile->LoadSave()) return -1;
    return profile->progress.hints_enabled;
  }

  CScript* self = nullptr;
  int frame = 0;
};

TEST_F(TutorialRefused, NoTurnsTheGuideOffForGood) {
  int sceneFrame = 0;
  int welcomeFrames = 0;
  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  steps.push_back({"the map's way in", [] { return true; },
                   [this] { ClickOn(Child(GL_HIDING, "global_map_dialog", "enter")); }});
  steps.push_back({"the scene", [] { return InScene(); }, [&] { sceneFrame = frame; }});
  // Answered once the workshop's talk and title card, which take the input
  // while open, are gone.
  steps.push_back(
      {"the welcome",
       [] { return ChildShown(GL_HIDING, "hint_splash", "button_no") && !HasModalDialogs(); },
       [&] {
         welcomeFrames = frame - sceneFrame;
         const engVector at = ChildCenter(GL_HIDING, "hint_splash", "button_no");
         self->Click(at.x, at.y, frame);
       }});
  steps.push_back({"the welcome closed", [] { return !Shown(GL_HIDING, "hint_splash"); }, {}});
  LeaveAndQuit(steps);
  ASSERT_TRUE(Run(std::move(steps)));
  EXPECT_EQ(HintsEnabledInTheSave(), 0);

  // Played again, the scene stays free of pop-ups for well beyond the time
  // the welcome took to come.
  g_ProfileManager.Clear();
  const int quiet = std::max(60, 3 * welcomeFrames);
  bool popUp = false;
  std::vector<TStep> again = {
      // A press that lands while the menu settles may open another of its
      // dialogs: it is closed, and Play pressed again.
      {"the scene again",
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
       [&] { sceneFrame = frame; }},
      {"no pop-up",
       [&] {
         popUp = popUp || Shown(GL_HIDING, "hint_splash");
         return frame - sceneFrame > quiet;
       },
       {}},
  };
  LeaveAndQuit(again);
  ASSERT_TRUE(Run(std::move(again)));
  EXPECT_FALSE(popUp);
  EXPECT_EQ(HintsEnabledInTheSave(), 0);
}

}  // namespace
