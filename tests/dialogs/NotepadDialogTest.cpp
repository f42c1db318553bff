// The notepad: its profile texts of shown tasks and found flags, task pages
// (a task taller than a page gets a page of its own), the book's newest page
// and its turn lock, the buttons of each mode and what a close tells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player/ProfileManager.h"
#include "dialogs/BookFiles.h"
#include "dialogs/GlobalHelpDialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/HintPosts.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/TaskDisplay.h"

namespace {

TEST(NotepadTexts, TaskTextReadsTheNumbersFollowedByABar) {
  struct Case {
    const char* text;
    std::vector<int> tasks;
  };
  const Case cases[] = {
      {"3|7|", {3, 7}},
      {"3|7", {3}},  // a trailing piece without its bar
      {"", {}},
      {"3|x|7|", {3, 7}},  // a piece that is not a number names no task
      {"3|7x|12|", {3, 12}},
      {"||", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseTaskText(c.text), c.tasks);
  }
  EXPECT_EQ(FormatTaskText({3, 7}), "3|7|");
  EXPECT_EQ(ParseTaskText(FormatTaskText({0, 12, 5})), (std::vector<int>{0, 12, 5}));
}

TEST(NotepadTexts, FoundFlagsGoByPositionAndOnlyOneCounts) {
  struct Case {
    const char* text;
    std::vector<bool> before, after;
  };
  const Case cases[] = {
      {"10", {false, false, true}, {true, false, true}},  // shorter: the rest keep theirs
      {"1x01", {false, true, true, false}, {true, false, false, true}},
      {"", {true, false}, {true, false}},
      {"111", {false}, {true}},  // longer than the sub-objects
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseFoundText(c.text, c.before), c.after);
  }
  EXPECT_EQ(FormatFoundText({true, false, true}), "101");
}

// Tasks of one, two and five lines on pages of four: every page start going
// forward, and going back visits them in reverse.
TEST(NotepadTexts, TaskPagesForwardAndBackAreInverse) {
  const std::vector<TNotepadTask> tasks = {{"a"}, {"b1", "b2"}, {"c1", "c2", "c3", "c4", "c5"}};
  struct Case {
    std::vector<int> shown;
    std::vector<int> starts;
  };
  const Case cases[] = {
      {{0, 1, 2}, {0, 2}},     // 1 + blank + 2 fill the page; the tall task alone
      {{2, 0, 1}, {0, 1}},     // the tall task first
      {{0, 2, 1}, {0, 1, 2}},  // the tall task between
      {{1, 1, 1}, {0, 1, 2}},  // 2 + blank + 2 is five lines
      {{0, 0}, {0}},          {{0, 9, 1}, {0, 1, 2}},  // an index outside the tasks ends a page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.shown));
    std::vector<int> starts = {0};
    for (int end = TaskPageEnd(tasks, c.shown, 0, 4); end < int(c.shown.size());
         end = TaskPageEnd(tasks, c.shown, end, 4))
      starts.push_back(end);
    EXPECT_EQ(starts, c.starts);
    for (size_t i = starts.size() - 1; i > 0; --i)
      EXPECT_EQ(PrevTaskPageStart(tasks, c.shown, starts[i], 4), starts[i - 1]);
  }
  EXPECT_EQ(TaskLinesFrom(tasks, {0, 1, 2}, 0), 10);
  EXPECT_EQ(TaskLinesFrom(tasks, {0, 1, 2}, 2), 5);
}

const char* const kTasks =
    "<tasks><font>Fixtures/fnt_test.fnt</font><coord_x>20</coord_x><coord_y>30</coord_y>"
    "<simbol_column>4</simbol_column><indent>16</indent>"
    "<task><text>Find the key</text></task>"
    "<task><text>Open the</text><text>old chest</text></task>"
    "<task><text>L1</text><text>L2</text><text>L3</text><text>L4</text><text>L5</text></task>"
    "</tasks>";

std::string Objects() {
  return std::string("<objects><resources>") + GuiTestKit::kResources +
         "</resources><object>"
         "<subobject><name>watch</name><sprite_visible>spt_200x100</sprite_visible>"
         "<sprite_invisible>spt_4x4</sprite_invisible><x>10</x><y>20</y></subobject>"
         "<subobject><name>glasses</name><sprite_visible>spt_100x50</sprite_visible>"
         "<sprite_invisible>spt_4x4</sprite_invisible><x>40</x><y>20</y></subobject>"
         "</object><object><subobject><name>key</name><sprite_visible>spt_64x32"
         "</sprite_visible><x>10</x><y>10</y></subobject></object></objects>";
}

std::string Pages() {
  return std::string("<pages><resources>") + GuiTestKit::kResources +
         "</resources><page><name>spt_64x32</name></page><page><name>spt_100x50</name></page>"
         "<page><name>missing</name></page><page><name>spt_200x100</name></page></pages>";
}

std::string Button(const char* name) {
  return std::string("<ctrl><type>Button</type><name>") + name +
         "</name><width>64</width><height>32</height><sprites><spt>spt_64x32</spt>"
         "<spt>spt_64x32</spt><spt>spt_64x32</spt><spt>spt_64x32</spt></sprites></ctrl>";
}

class NotepadDialogTest : public testing::Test {
 protected:
  NotepadDialogTest() {
    kit.AddFile(kNotepadTasksFile, kTasks);
    kit.AddFile(kNotepadObjectsFile, Objects());
    kit.AddFile(kNotepadPagesFile, Pages());
    TProfile profile;
    profile.name = u"Kim";
    profile.progress.notepad_ids_text = "1|";
    profile.progress.notepad_text = "01";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    g_HintEvents.notebook_closed = false;
    g_TaskDisplayHooks.play_notepad_open_animation = [] { ++s_CloseAnimations; };
    s_CloseAnimations = 0;
  }
  ~NotepadDialogTest() override {
    g_ProfileManager.Clear();
    g_HintEvents.notebook_closed = false;
    g_TaskDisplayHooks.play_notepad_open_animation = nullptr;
    g_HudDialog = nullptr;
  }

  void Load() {
    std::string children = "<ctrls>";
    for (const char* name : {"BgBackGround", "MainBackGround", "Back_Task", "Back_Object"})
      children += std::string("<ctrl><type>BackGround</type><name>") + name +
                  "</name><width>600</width><height>400</height></ctrl>";
    for (const char* name : {"button_next", "button_prev", "button_book", "button_task",
                             "button_object", "button_notepad"})
      children += Button(name);
    kit.AddFile("Gui/notepad.xml", GuiTestKit::GuiFile(children + "</ctrls>"));
    kit.AddFile("Gui/hud.xml", GuiTestKit::GuiFile("<ctrls>" + Button("NotepadBtn") + "</ctrls>"));
    ASSERT_TRUE(kit.LoadLayer(
        GL_HIDING, GuiTestKit::GuiFile(
                       "<ctrls><ctrl><class_name>CGlobalHelpDialog</class_name><type>Dialog</type>"
                       "<name>notepad_dialog</name><visible>0</visible><enable>0</enable>"
                       "<ext_path>Gui/notepad.xml</ext_path></ctrl>"
                       "<ctrl><type>Dialog</type><name>right_menu</name>"
                       "<ext_path>Gui/hud.xml</ext_path></ctrl></ctrls>")));
    notepad = dynamic_cast<CGlobalHelpDialog*>(g_GuiManager.GetDialog(GL_HIDING, "notepad_dialog"));
    ASSERT_NE(notepad, nullptr);
    g_HudDialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "right_menu"));
  }
  TProfile& Profile() { return *g_ProfileManager.GetCurrentProfile(); }
  bool Shown(const char* name) const {
    const CBaseGui* button = notepad->FindChild(name);
    return button && button->IsVisible() && button->IsEnabled();
  }
  void Click(const char* name) {
    g_GuiEventRegistry.Dispatch(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, notepad->FindChild(name));
  }
  std::vector<std::string> DrawnTexts() const {
    std::vector<std::string> texts;
    for (const TDrawn& drawn : kit.DrawLog())
      if (drawn.text) texts.push_back(drawn.what);
    return texts;
  }
  bool Drawn(const std::string& sprite) const {
    for (const TDrawn& drawn : kit.DrawLog())
      if (!drawn.text && drawn.what == sprite) return true;
    return false;
  }

  static inline int s_CloseAnimations = 0;
  GuiTestKit kit;
  CGlobalHelpDialog* notepad = nullptr;
};

TEST_F(NotepadDialogTest, LoadsItsFilesAndRestoresTasksAndFoundFlags) {
  Load();
  EXPECT_EQ(notepad->GetPageCount(), 3);  // the page without a sprite is skipped
  EXPECT_TRUE(notepad->HasTaskFont());
  EXPECT_EQ(notepad->GetTasks().size(), 3u);
  EXPECT_EQ(notepad->GetShownTasks(), std::vector<int>{1});
  const auto& pages = notepad->GetObjectPages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_FALSE(pages[0][0].found);
  EXPECT_TRUE(pages[0][1].found);
  EXPECT_EQ(pages[1][0].invisible, nullptr);  // kept with the sprite it lacks
}

TEST_F(NotepadDialogTest, ProfileTextsAreWrittenWhenTasksAndFindsChange) {
  Load();
  Profile().progress.notepad_ids_text = "untouched";
  notepad->AddTask(1);  // already shown
  notepad->AddTask(-1);
  EXPECT_EQ(Profile().progress.notepad_ids_text, "untouched");
  notepad->AddTask(0);
  EXPECT_EQ(Profile().progress.notepad_ids_text, "1|0|");
  // A removal is written at once: the removed task stays away after a reload.
  notepad->RemoveTask(1);
  EXPECT_EQ(Profile().progress.notepad_ids_text, "0|");
  EXPECT_EQ(notepad->GetShownTasks(), std::vector<int>{0});

  notepad->SetObjectFound("");
  notepad->SetObjectFound("nothing");
  EXPECT_EQ(Profile().progress.notepad_text, "01");
  notepad->SetObjectFound("key");
  EXPECT_EQ(Profile().progress.notepad_text, "011");

  // The next layer load reads them back.
  g_GuiManager.ReleaseCurrentLayer();
  Load();
  EXPECT_EQ(notepad->GetShownTasks(), std::vector<int>{0});
  EXPECT_TRUE(notepad->GetObjectPages()[1][0].found);
}

TEST_F(NotepadDialogTest, TaskPagesAndATaskTallerThanThePage) {
  Load();
  notepad->AddTask(0);
  notepad->AddTask(2);  // five lines on pages of four; shown: 1, 0, 2
  notepad->SetMode(NM_TASKS);
  notepad->Show();
  kit.RunFrame({});
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"Open the", "old chest", "Find the key"}));
  EXPECT_TRUE(Shown("button_next"));
  EXPECT_FALSE(Shown("button_prev"));
  Click("button_next");
  kit.RunFrame({});
  EXPECT_EQ(notepad->GetFirstTask(), 2);
  // The tall task alone on its page, cut at its foot; no further page.
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"L1", "L2", "L3", "L4"}));
  EXPECT_FALSE(Shown("button_next"));
  EXPECT_TRUE(Shown("button_prev"));
  Click("button_next");
  EXPECT_EQ(notepad->GetFirstTask(), 2);
  Click("button_prev");
  EXPECT_EQ(notepad->GetFirstTask(), 0);
  EXPECT_FALSE(Shown("button_prev"));
}

TEST_F(NotepadDialogTest, BookOpensOnTheNewestPageAndTurnsOnlyAfterTheLock) {
  Load();
  Profile().notepad_pages = {0, 1, 2};
  notepad->Show();
  EXPECT_EQ(notepad->GetCurrentPage(), 2);
  kit.RunFrame({});
  EXPECT_TRUE(Drawn("spt_200x100"));
  EXPECT_FALSE(Shown("button_next"));
  EXPECT_TRUE(Shown("button_prev"));
  Click("button_prev");
  Click("button_prev");  // the same frame: refused
  EXPECT_EQ(notepad->GetCurrentPage(), 1);
  kit.RunFrame({}, 0.3f);
  Click("button_prev");  // 0.3 s later: still locked
  EXPECT_EQ(notepad->GetCurrentPage(), 1);
  kit.RunFrame({}, 0.3f);
  Click("button_prev");
  EXPECT_EQ(notepad->GetCurrentPage(), 0);
  kit.RunFrame({}, 1.0f);
  Click("button_next");
  EXPECT_EQ(notepad->GetCurrentPage(), 1);

  // Reopened without new pages it stays where it was; a new page opens first.
  notepad->Close(true);
  notepad->Show();
  EXPECT_EQ(notepad->GetCurrentPage(), 1);
  notepad->Close(true);
  Profile().notepad_pages.push_back(1);
  notepad->Show();
  EXPECT_EQ(notepad->GetCurrentPage(), 3);
}

TEST_F(NotepadDialogTest, ButtonsFollowTheMode) {
  Load();
  Profile().notepad_pages = {0, 1};
  notepad->AddTask(0);
  notepad->Show();
  struct Case {
    const char* tab;
    bool next, prev;
  };
  const Case cases[] = {
      {"button_book", false, true},    // on the newest of two pages
      {"button_task", false, false},   // two short tasks fit one page
      {"button_object", true, false},  // the first of two object pages
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    Click(c.tab);
    kit.RunFrame({});
    EXPECT_EQ(Shown("button_next"), c.next);
    EXPECT_EQ(Shown("button_prev"), c.prev);
  }
  // The objects: a silhouette until found, then the picture.
  EXPECT_TRUE(Drawn("spt_4x4"));
  EXPECT_TRUE(Drawn("spt_100x50"));
  EXPECT_FALSE(Drawn("spt_200x100"));
  notepad->SetObjectFound("watch");
  kit.RunFrame({});
  EXPECT_TRUE(Drawn("spt_200x100"));
  Click("button_next");
  EXPECT_EQ(notepad->GetObjectPage(), 1);
  EXPECT_FALSE(Shown("button_next"));
  EXPECT_TRUE(Shown("button_prev"));
}

TEST_F(NotepadDialogTest, CloseTellsTheHintsAndHidesTheHudButton) {
  Load();
  CBaseGui* hudButton = g_HudDialog->FindChild("NotepadBtn");
  ASSERT_NE(hudButton, nullptr);
  notepad->notepad_button = true;
  notepad->Show();
  EXPECT_TRUE(Shown("button_notepad"));
  Click("button_notepad");
  EXPECT_FALSE(notepad->IsVisible());
  EXPECT_TRUE(g_HintEvents.notebook_closed);
  EXPECT_FALSE(hudButton->IsVisible());
  EXPECT_FALSE(hudButton->IsEnabled());
  EXPECT_FALSE(notepad->notepad_button);
  EXPECT_EQ(s_CloseAnimations, 1);
}

}  // namespace
