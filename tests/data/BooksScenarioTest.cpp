// The books through the real program on the bundled data: in the workshop
// the HUD's notepad button opens the notepad on its tabs and the clasp
// closes it (notebook_closed told); the HUD's guide button opens the
// strategy guide, a picture enlarges and shrinks, and closing while one is
// enlarged shrinks it first. Finds write their tasks, found flags and book
// pages; the tasks and flags are there again after a restart. The pocket
// watch's note slides in and out; a prompt shows once to a player, not again
// in a later run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "WorkshopScenario.h"
#include "app/QuitRequest.h"
#include "dialogs/GlobalHelpDialog.h"
#include "dialogs/HintObjectDialog.h"
#include "dialogs/StrategyGuide.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/HintPosts.h"
#include "gui/ModalDialogs.h"
#include "gui/RichText.h"
#include "gui/Text.h"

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
  // The notepad lists these tasks and shows the spectacles in colour.
  static bool Noted(const std::vector<int>& tasks) {
    const CGlobalHelpDialog* notepad = Notepad();
    if (!notepad || notepad->GetObjectPages().empty()) return false;
    bool found = false;
    for (const TNotepadObject& object : notepad->GetObjectPages()[0])
      if (object.name == "spectacles") found = object.found && object.visible;
    return found && notepad->GetShownTasks() == tasks;
  }
  void Click(const engVector& at) { self->Click(at.x, at.y, frame); }
  void ClickObject(const char* name) {
    CWorldObject* object = SceneObject(name);
    ASSERT_NE(object, nullptr) << name;
    Click(ClickPoint(*object));
  }
};

// The spectacles write task 0 and their flag; the chest, opened, writes
// task 2 and its sketch, the book's first page. The notepad opens on that
// page and lists both tasks; after a restart the tasks and flags are there
// again.
TEST_F(BooksKept, FindsWriteTasksFlagsAndPagesWhichARestartKeeps) {
  int mapFrames = 0, sceneFrames = 0;
  int taskLines = 0, tasksOnPage = 0, openedOn = -1;
  std::vector<int32_t> pagesListed;
  bool closedTold = false;
  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  const std::vector<TStep> finds = {
      {"the spectacles", [] { return SceneFree(); }, [this] { ClickObject("spectacles"); }},
      {"the spectacles noted", [] { return Noted({0}); }, {}},
      {"the chest", [] { return SceneFree(); }, [this] { ClickObject("chest"); }},
      // Its glass shows in the pick-up dialog, which takes the press once it
      // has come up.
      {"the chest's glass taken",
       [this] {
         if (ChildShown(GL_HIDING, "Get_Object", "ok") && frame % 45 == 0)
           Click(ChildCenter(GL_HIDING, "Get_Object", "ok"));
         return StateOf(SceneObject("chest")) == 1 && !Shown(GL_HIDING, "Get_Object");
       },
       {}},
      {"the notepad button",
       [this] {
         TurnPopupsAway(*self, frame);
         return Noted({0, 2}) && SceneFree() && ChildShown(GL_HIDING, "right_menu", "NotepadBtn");
       },
       [this] { ClickOn(Child(GL_HIDING, "right_menu", "NotepadBtn")); }},
      {"the notepad", [] { return Notepad()->IsVisible(); },
       [&] {
         openedOn = Notepad()->GetMode() == NM_BOOK ? Notepad()->GetCurrentPage() : -2;
         pagesListed = g_ProfileManager.GetCurrentProfile()->notepad_pages;
         ClickOn(Notepad()->FindChild("button_task"));
       }},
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
  steps.insert(steps.end(), finds.begin(), finds.end());
  LeaveAndQuit(steps);
  ASSERT_TRUE(Run(std::move(steps)));
  EXPECT_EQ(pagesListed, std::vector<int32_t>{0});  // the chest's sketch
  EXPECT_EQ(openedOn, 0);
  EXPECT_EQ(tasksOnPage, 2);
  EXPECT_EQ(taskLines, 2 + 1 + 1);  // two lines, a blank, one line
  EXPECT_TRUE(closedTold);
  const TProfile* saved = SavedTester();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->progress.notepad_ids_text, "0|2|");
  EXPECT_EQ(saved->progress.notepad_text.substr(0, 3), "010");

  // Played again, the notepad reads the tasks and flags back from the profile.
  g_ProfileManager.Clear();
  int entered = 0;
  std::vector<TStep> again = {SceneAgain(entered), {"restored", [] { return Noted({0, 2}); }, {}}};
  LeaveAndQuit(again);
  ASSERT_TRUE(Run(std::move(again)));
}

CHintObjectDialog* Note() {
  return dynamic_cast<CHintObjectDialog*>(g_GuiManager.GetDialog(GL_HIDING, "hint_obj_dialog"));
}

// The watch found, its note drops in to where it is read, stays, and goes
// back up out of view by itself.
TEST_F(BooksKept, ThePocketWatchsNoteSlidesInAndOut) {
  int mapFrames = 0, sceneFrames = 0;
  std::vector<int> states;  // each state the note passes through, once
  engVector readAt, goneAt;
  std::u16string text;
  int foundAfter = -1;
  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  const std::vector<TStep> note = {
      {"the pocket watch", [] { return SceneFree(); }, [this] { ClickObject("pocket_watch"); }},
      {"the note read", [] { return Note() && Note()->GetState() == CHintObjectDialog::VIEWING; },
       [&] {
         readAt = Note()->GetPos();
         if (const auto* desc = dynamic_cast<const CRichText*>(Note()->FindChild("text_desc")))
           text = desc->GetText();
       }},
      {"the note gone",
       [] { return !Shown(GL_HIDING, "hint_obj_dialog") && Note()->GetState() == 0; },
       [&] {
         goneAt = Note()->GetPos();
         foundAfter = Found("pocket_watch");
         RequestQuit();
       }},
  };
  steps.insert(steps.end(), note.begin(), note.end());
  CScript script(std::move(steps));
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    if (const CHintObjectDialog* dialog = Note(); dialog && dialog->IsVisible())
      if (states.empty() || states.back() != dialog->GetState())
        states.push_back(dialog->GetState());
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_EQ(states, (std::vector<int>{CHintObjectDialog::SLIDING_IN, CHintObjectDialog::VIEWING,
                                      CHintObjectDialog::SLIDING_OUT}));
  EXPECT_EQ(foundAfter, 1);  // the note does not keep the watch from being found
  EXPECT_FLOAT_EQ(readAt.x, 332.0f);
  EXPECT_FLOAT_EQ(readAt.y, 8.0f);
  EXPECT_FLOAT_EQ(goneAt.y, -220.0f);
  EXPECT_EQ(text.rfind(u"The master's pocket watch", 0), 0u);
}

// The workshop's "halfway" prompt (its fifth find) shows in the first run; in
// the next run on the same player its trigger fires again but nothing shows.
TEST_F(BooksKept, APromptShowsOncePerPlayer) {
  const auto halfway = [] {
    const auto* caption =
        dynamic_cast<const CText*>(Child(GL_HIDING, "promt_dialog", "caption_text"));
    return Shown(GL_HIDING, "promt_dialog") && caption && caption->GetText() == u"Halfway there";
  };
  // The count trigger taken from the game's list and its queue emptied.
  const auto countTriggerSpent = [] {
    if (!Workshop()) return false;
    const auto kind = Workshop()->prompt_triggers.find(2);
    return (kind == Workshop()->prompt_triggers.end() || kind->second.empty()) &&
           Workshop()->prompt_queue.empty();
  };
  int shows = 0;
  bool was = false;
  const auto runCounting = [&](std::vector<TStep> steps) {
    CScript script(std::move(steps));
    self = &script;
    const auto run = script.Observer(frame);
    options.frameObserver = [&](int shown) {
      const bool now = halfway();
      if (now && !was) ++shows;
      was = now;
      run(shown);
    };
    EXPECT_EQ(RunGame(options), 0);
    EXPECT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
    return script.Finished();
  };
  // Four finds counted as made; the listed type then makes the fifth. What
  // else stands over the play (the prompt too) is turned away as a player
  // does; the prompt is counted on every frame it shows.
  const auto fifthFind = [&](const char* type) {
    return std::vector<TStep>{
        {std::string("four finds, then the ") + type,
         [type] { return SceneFree() && SceneObject(type) != nullptr; },
         [this, type] {
           Workshop()->finds_made = 4;
           ClickObject(type);
         }},
        {"the fifth find's trigger spent",
         [&] {
           TurnPopupsAway(*self, frame);
           return countTriggerSpent() && SceneFree();
         },
         {}},
    };
  };

  int mapFrames = 0, sceneFrames = 0;
  std::vector<TStep> first = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  for (const TStep& step : fifthFind("candle")) first.push_back(step);
  LeaveAndQuit(first);
  ASSERT_TRUE(runCounting(std::move(first)));
  EXPECT_EQ(shows, 1);

  g_ProfileManager.Clear();
  shows = 0;
  int entered = 0;
  std::vector<TStep> again = {SceneAgain(entered)};
  for (const TStep& step : fifthFind("teapot")) again.push_back(step);
  LeaveAndQuit(again);
  ASSERT_TRUE(runCounting(std::move(again)));
  EXPECT_EQ(shows, 0);
}

}  // namespace
