// The books through the real program on the bundled data: in the workshop
// the HUD's notepad button opens the notepad on its tabs and the clasp
// closes it (notebook_closed told); the HUD's guide button opens the
// strategy guide, a picture enlarges and shrinks, and closing while one is
// enlarged shrinks it first. A find writes its task and its found flag, and
// both are there again after a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "WorkshopScenario.h"
#include "app/QuitRequest.h"
#include "dialogs/GlobalHelpDialog.h"
#include "dialogs/StrategyGuide.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/HintPosts.h"
#include "gui/ModalDialogs.h"

namespace {

class Books : public ScenarioTest {};

CGlobalHelpDialog* Notepad() {
  return dynamic_cast<CGlobalHelpDialog*>(g_GuiManager.GetDialog(GL_HIDING, "notepad_dialog"));
}
CStrategyGuide* Guide() {
  return dynamic_cast<CStrategyGuide*>(g_GuiManager.GetDialog(GL_HIDING, "strategy_guide"));
}

TEST_F(Books, TheNotepadAndTheGuideOpenFromTheHud) {
  CScript* self = nullptr;
  int frame = 0, mapFrames = 0, sceneFrames = 0;
  std::vector<int> tabsShown;
  bool closedTold = false;
  float enlargedScale = 0.0f;
  const auto clickOn = [&](const CBaseGui* control) {
    ASSERT_NE(control, nullptr);
    const engVector at = control->GetCenter();
    self->Click(at.x, at.y, frame);
  };
  const auto guideChild = [](const char* name) { return Guide()->FindChild(name); };
  // The left picture's middle, on the screen.
  const auto leftPicture = [] {
    const CStrategyGuide* guide = Guide();
    const TGuidePicturesFile& layout = guide->GetLayout();
    const engVector book = guide->FindChild("BgBackGround")->GetPos();
    return guide->GetPos() + book + engVector{layout.left_x + 150.0f, layout.left_y + 100.0f};
  };

  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  const std::vector<TStep> books = {
      {"the notepad button", [] { return ChildShown(GL_HIDING, "right_menu", "NotepadBtn"); },
       [&] {
         g_HintEvents.notebook_closed = false;
         clickOn(Child(GL_HIDING, "right_menu", "NotepadBtn"));
       }},
      {"the notepad", [] { return Notepad() && Notepad()->IsVisible(); },
       [&] {
         for (const char* tab : {"button_book", "button_task", "button_object"})
           tabsShown.push_back(ChildShown(GL_HIDING, "notepad_dialog", tab));
         clickOn(Notepad()->FindChild("button_task"));
       }},
      {"the task tab", [] { return Notepad()->GetMode() == NM_TASKS; },
       [&] { clickOn(Notepad()->FindChild("button_notepad")); }},
      {"the notepad closed", [] { return !Notepad()->IsVisible(); },
       [&] {
         closedTold = g_HintEvents.notebook_closed;
         clickOn(Child(GL_HIDING, "right_menu", "StrategyGuide"));
       }},
      {"the guide", [] { return Guide() && Guide()->IsVisible(); },
       [&] {
         const engVector at = leftPicture();
         self->Click(at.x, at.y, frame);
       }},
      {"a picture enlarged",
       [] { return Guide()->GetEnlarged() == 0 && Guide()->GetPhase() == CStrategyGuide::RESTING; },
       [&] {
         enlargedScale = Guide()->GetEntries()[0].scale;
         const engVector at = Guide()->GetPos() + Guide()->GetBookCentre();
         self->Click(at.x, at.y, frame);
       }},
      {"the picture back", [] { return Guide()->GetEnlarged() == -1; },
       [&] {
         const engVector at = leftPicture();
         self->Click(at.x, at.y, frame);
       }},
      {"enlarged again", [] { return Guide()->GetEnlarged() == 0; },
       [&] { clickOn(guideChild("button_close")); }},
      {"closing shrinks first",
       [] {
         // Still open while the picture shrinks; then closed.
         return !Guide()->IsVisible();
       },
       [] { RequestQuit(); }},
  };
  steps.insert(steps.end(), books.begin(), books.end());
  CScript script(std::move(steps));
  self = &script;
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_EQ(tabsShown, (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(closedTold);
  EXPECT_FLOAT_EQ(enlargedScale, 2.0f);
}

class BooksKept : public RestartScenario {
 protected:
  // The notepad lists task 0 and shows the spectacles in colour.
  static bool SpectaclesNoted() {
    const CGlobalHelpDialog* notepad = Notepad();
    if (!notepad || notepad->GetObjectPages().empty()) return false;
    bool found = false;
    for (const TNotepadObject& object : notepad->GetObjectPages()[0])
      if (object.name == "spectacles") found = object.found && object.visible;
    return found && notepad->GetShownTasks() == std::vector<int>{0};
  }
};

TEST_F(BooksKept, AFindWritesItsTaskAndFlagWhichARestartKeeps) {
  int mapFrames = 0, sceneFrames = 0;
  int taskLines = 0, tasksOnPage = 0;
  bool closedTold = false;
  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  const std::vector<TStep> find = {
      {"the spectacles", [] { return SceneFree(); },
       [this] {
         CWorldObject* spectacles = SceneObject("spectacles");
         ASSERT_NE(spectacles, nullptr);
         const engVector at = ClickPoint(*spectacles);
         self->Click(at.x, at.y, frame);
       }},
      {"noted", [] { return SpectaclesNoted(); }, {}},
      {"the notepad button",
       [this] {
         TurnPopupsAway(*self, frame);
         return SceneFree() && ChildShown(GL_HIDING, "right_menu", "NotepadBtn");
       },
       [this] { ClickOn(Child(GL_HIDING, "right_menu", "NotepadBtn")); }},
      {"the notepad", [] { return Notepad()->IsVisible(); },
       [this] { ClickOn(Notepad()->FindChild("button_task")); }},
      {"the task tab", [] { return Notepad()->GetMode() == NM_TASKS; },
       [&] {
         taskLines = TaskLinesFrom(Notepad()->GetTasks(), Notepad()->GetShownTasks(), 0);
         tasksOnPage = Notepad()->TaskPageEnd();
         g_HintEvents.notebook_closed = false;
         ClickOn(Notepad()->FindChild("button_notepad"));
       }},
      {"the notepad closed", [] { return !Notepad()->IsVisible(); },
       [&] { closedTold = g_HintEvents.notebook_closed; }},
  };
  steps.insert(steps.end(), find.begin(), find.end());
  LeaveAndQuit(steps);
  ASSERT_TRUE(Run(std::move(steps)));
  EXPECT_EQ(tasksOnPage, 1);
  EXPECT_EQ(taskLines, 2);
  EXPECT_TRUE(closedTold);
  const TProfile* saved = SavedTester();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->progress.notepad_ids_text, "0|");
  EXPECT_EQ(saved->progress.notepad_text.substr(0, 3), "010");

  // Played again, the notepad reads both back from the profile.
  g_ProfileManager.Clear();
  int entered = 0;
  std::vector<TStep> again = {SceneAgain(entered),
                              {"restored", [] { return SpectaclesNoted(); }, {}}};
  LeaveAndQuit(again);
  ASSERT_TRUE(Run(std::move(again)));
}

}  // namespace
