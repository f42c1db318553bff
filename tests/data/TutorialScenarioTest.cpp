// The workshop's guide through the real program on the bundled data, as a
// new player meets it: the welcome with its chime, "Yes", the note that
// names a thing of the list, the chest opened, each note closing in turn;
// and a player who leaves in the middle of it finds it where it stopped.
#include <gtest/gtest.h>

#include <vector>

#include "WorkshopScenario.h"
#include "app/player/Progress.h"
#include "dialogs/HintManager.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "media/SoundManager.h"

namespace {

// The index of the guide's step the note shows, -1 while none shows.
int ShownStep() {
  if (!Shown(GL_HIDING, "hint_splash") || g_HintManager.Blocks().empty()) return -1;
  return g_HintManager.Blocks().front().current_step;
}

// The guide has closed the step's note and moved on (the next note may
// already have come).
bool Passed(int step) {
  return !g_HintManager.Blocks().empty() && g_HintManager.Blocks().front().current_step > step;
}

// The welcome, answerable once the workshop's talk and title card, which
// take the input while open, are gone.
bool WelcomeShown() {
  return ShownStep() == 0 && ChildShown(GL_HIDING, "hint_splash", "button_yes") &&
         !HasModalDialogs();
}

class TutorialScenario : public RestartScenario {
 protected:
  void ClickObject(const char* name) {
    CWorldObject* object = SceneObject(name);
    ASSERT_NE(object, nullptr) << name;
    const engVector at = ClickPoint(*object);
    self->Click(at.x, at.y, frame);
  }
  void ClickChild(const char* dialog, const char* name) {
    const engVector at = ChildCenter(GL_HIDING, dialog, name);
    self->Click(at.x, at.y, frame);
  }
  // From the start into the workshop through the map's way in.
  std::vector<TStep> IntoTheWorkshop() {
    std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
      return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
    });
    steps.push_back({"the map's way in", [] { return true; },
                     [this] { ClickChild("global_map_dialog", "enter"); }});
    return steps;
  }
};

TEST_F(TutorialScenario, TheGuideWelcomesNamesAFindAndTheChest) {
  int chimes = 0;
  std::vector<TStep> steps = IntoTheWorkshop();
  const std::vector<TStep> guide = {
      {"welcome", [] { return WelcomeShown(); },
       [&] {
         chimes = g_SoundManager.PlayCount("hint_activate");
         ClickChild("hint_splash", "button_yes");
       }},
      {"the welcome closed", [] { return Passed(0); }, {}},
      // The candle is on the find list: a click on it finds it.
      {"the list names the candle", [] { return ShownStep() == 1; },
       [&] { ClickObject("candle"); }},
      {"the list's note closed", [] { return Passed(1); }, {}},
      {"the chest", [] { return ShownStep() == 2; }, [&] { ClickObject("chest"); }},
      {"the chest's note closed", [] { return Passed(2); }, [] { RequestQuit(); }},
  };
  steps.insert(steps.end(), guide.begin(), guide.end());
  ASSERT_TRUE(Run(std::move(steps)));
  EXPECT_EQ(chimes, 1) << "the welcome's chime";
}

TEST_F(TutorialScenario, AGuideLeftMidwayGoesOnAtItsStep) {
  std::vector<TStep> steps = IntoTheWorkshop();
  steps.push_back({"welcome", [] { return WelcomeShown(); },
                   [this] { ClickChild("hint_splash", "button_yes"); }});
  steps.push_back({"the list's note", [] { return ShownStep() == 1; }, {}});
  LeaveAndQuit(steps);
  ASSERT_TRUE(Run(std::move(steps)));
  const TProfile* saved = SavedTester();
  ASSERT_NE(saved, nullptr);
  const TGameProgress* workshop = saved->progress.FindGameProgress(0);
  ASSERT_NE(workshop, nullptr);
  EXPECT_EQ(workshop->game_counter, 1) << "the step stored with the workshop";

  // Played again, the welcome does not come back: the list's note does, and
  // the guide goes on from it.
  g_ProfileManager.Clear();
  int entered = 0;
  bool welcome = false;
  std::vector<TStep> again = {
      SceneAgain(entered),
      {"the list's note again",
       [&] {
         welcome = welcome || ChildShown(GL_HIDING, "hint_splash", "button_yes");
         // The workshop's talk and title card take the click while open.
         return ShownStep() == 1 && !HasModalDialogs();
       },
       [this] { ClickObject("candle"); }},
      {"the chest's note", [] { return ShownStep() == 2; }, {}},
  };
  LeaveAndQuit(again);
  ASSERT_TRUE(Run(std::move(again)));
  EXPECT_FALSE(welcome);
}

}  // namespace
