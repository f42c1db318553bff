// A new player refuses the workshop's guide, through the real program on the
// bundled data: "No" on the welcome turns the player's hints off in the
// .save, and after a restart the workshop shows no pop-up at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WorkshopScenario.h"
#include "app/player/Profile.h"
#include "gui/GuiTypes.h"

namespace {

class TutorialRefused : public RestartScenario {
 protected:
  static int HintsEnabledInTheSave() {
    const TProfile* profile = SavedTester();
    return profile ? profile->progress.hints_enabled : -1;
  }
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
      SceneAgain(sceneFrame),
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
