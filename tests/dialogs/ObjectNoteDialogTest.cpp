// The object note and the prompt window: the note's viewing time from its
// text, the click that hides it, a press held when it opens, a second show
// while it is up, an empty list and a picture entry; the prompt's position.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/HintObjectDialog.h"
#include "dialogs/PromtDialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/RichText.h"
#include "gui/Text.h"
#include "support/GuiTestKit.h"
#include "xml/GameParams.h"
#include "xml/Location.h"

namespace {

// Runs the note through its states, from IDLE over SLIDING_IN and VIEWING to SLIDING_OUT and back,
// with frame times chosen by the tests. Note() builds a description file, Open() stores it, has
// the dialog read it and then shows it, and SlideIn() steps frames until the slide ends. The
// fixture changes the global game parameters that govern viewing time and click-to-hide, and
// restores them afterwards. The prompt window test at the end stands apart, with its own kit and
// layer.
constexpr int kLeftButton = 1;
const char* const kPath = "Scripts/Notes/watch.xml";

// Slides from (-300, 100) to (50, 100).
std::string Note(const std::string& entries, float timeView = 3.0f) {
  // The entries are pasted in as raw XML, so callers pass whole t elements or an empty string. The
  // fractional width 180.7 is deliberate input for the check that the text control ends up 180
  // wide.
  return std::string("<Desc><Resources>") + GuiTestKit::kResources +
         "</Resources><Dialog><Sprite_Back>spt_200x100</Sprite_Back>"
         "<first_position><x>-300</x><y>100</y></first_position>"
         "<view_position><x>50</x><y>100</y></view_position>"
         "<interpolate_coeff>3</interpolate_coeff><time_view>" +
         std::to_string(timeView) +
         "</time_view><text_position><x>10</x><y>12</y></text_position>"
         "<width_text>180.7</width_text><height_text>80</height_text>"
         "<list_text>" +
         entries + "</list_text></Dialog></Desc>";
}

class ObjectNoteDialogTest : public testing::Test {
 protected:
  ObjectNoteDialogTest() {
    // Copied before the changes below, so the destructor can put back the whole set whatever a
    // test alters.
    saved = g_GameParams;
    g_GameParams.dialog_timeByText_coeff = 0.2f;
    g_GameParams.allow_hide_object_dialog_by_lbm = true;
    kit.AddFile(
        "Gui/note.xml",
        GuiTestKit::GuiFile("<ctrls><ctrl><type>BackGround</type><name>MainBackGround</name></ctrl>"
                            "<ctrl><type>RichText</type><name>text_desc</name><width>10</width>"
                            "<height>10</height><font_name>fnt_test</font_name></ctrl></ctrls>"));
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CHintObjectDialog</class_name>"
                            "<type>Dialog</type><name>hint_obj_dialog</name><visible>0</visible>"
                            "<enable>0</enable><ext_path>Gui/note.xml</ext_path></ctrl></ctrls>")));
    note = dynamic_cast<CHintObjectDialog*>(g_GuiManager.GetDialog(GL_HIDING, "hint_obj_dialog"));
    // The constructor runs on after a failed load, so a null note must not be dereferenced here.
    text = note ? dynamic_cast<CRichText*>(note->FindChild("text_desc")) : nullptr;
  }
  ~ObjectNoteDialogTest() override { g_GameParams = saved; }

  // Each call rewrites the same path, so a test can open several notes in turn. Show() runs after
  // a successful read; a refused file returns false with the dialog left unshown.
  bool Open(const std::string& file) {
    kit.AddFile(kPath, file);
    if (!note->ShowObjectDescription(kPath)) return false;
    note->Show();
    return true;
  }
  // Frames until the note is viewed; how many.
  int SlideIn(const TFrameInput& input = {}) {
    int frames = 0;
    // The cap of 200 frames, 10 s of simulated time, turns a note that never arrives into a failed
    // state check instead of an endless loop.
    while (note->GetState() == CHintObjectDialog::SLIDING_IN && frames < 200) {
      kit.RunFrame(input, 0.05f);
      ++frames;
    }
    return frames;
  }

  TGameParams saved;
  GuiTestKit kit;
  CHintObjectDialog* note = nullptr;
  CRichText* text = nullptr;
};

TEST_F(ObjectNoteDialogTest, ViewTimeGrowsWithTheText) {
  ASSERT_NE(note, nullptr);
  struct Case {
    float coeff;
    std::u16string text;
    float time;
  };
  // The rows depend on their order. 25 characters at 0.2 s give 5.0 and at 0.1 s give 2.5; the
  // empty text must then leave that 2.5 in place, where a plain product would give 0.
  const Case cases[] = {
      {0.2f, u"abcdefghijklmnopqrstuvwxy", 5.0f},  // 25 characters
      {0.0f, u"abcdefghijklmnopqrstuvwxy", 2.5f},  // 0 stands for 0.1
      {0.2f, u"", 2.5f},                           // an empty text keeps the time
  };
  for (const Case& c : cases) {
    g_GameParams.dialog_timeByText_coeff = c.coeff;
    note->SetViewTimeFromText(c.text);
    EXPECT_FLOAT_EQ(note->GetViewTime(), c.time);
  }
}

TEST_F(ObjectNoteDialogTest, SlidesInStaysForItsTextAndSlidesOut) {
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(Open(Note("<t>abcdefghijklmnopqrstuvwxy</t>")));
  EXPECT_EQ(note->GetPos(), (engVector{-300.0f, 100.0f}));
  EXPECT_EQ(text->GetText(), u"abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(text->GetPos(), (engVector{10.0f, 12.0f}));
  EXPECT_EQ(text->GetRect().width, 180);
  // 25 characters at 0.2 s replace the 3 s written in the file.
  EXPECT_FLOAT_EQ(note->GetViewTime(), 5.0f);
  SlideIn();
  EXPECT_EQ(note->GetState(), CHintObjectDialog::VIEWING);
  EXPECT_EQ(note->GetPos(), (engVector{50.0f, 100.0f}));
  // Half-second steps add up exactly in floating point: nine make 4.5 s, and the tenth reaches 5.0
  // without rounding.
  for (int i = 0; i < 9; ++i) kit.RunFrame({}, 0.5f);
  EXPECT_EQ(note->GetState(), CHintObjectDialog::VIEWING);  // 4.5 s of 5
  kit.RunFrame({}, 0.5f);
  EXPECT_EQ(note->GetState(), CHintObjectDialog::SLIDING_OUT);
  for (int i = 0; i < 200 && note->IsVisible(); ++i) kit.RunFrame({}, 0.05f);
  EXPECT_FALSE(note->IsVisible());
  EXPECT_EQ(note->GetState(), CHintObjectDialog::IDLE);
}

TEST_F(ObjectNoteDialogTest, AClickHidesItOnlyWhenAllowedAndNotAPressHeldAtShow) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    g_GameParams.allow_hide_object_dialog_by_lbm = allowed;
    // Three characters at 0.2 s give about 0.6 s of viewing, not the 3 s in the file. The two
    // frames of 0.01 s below stay far under that, so a slide out there comes from the click and
    // not from the time running out.
    ASSERT_TRUE(Open(Note("<t>abc</t>", 3.0f)));
    // Held since before the show: not a click.
    const TFrameInput held{.held = {kLeftButton}};
    SlideIn(held);
    EXPECT_EQ(note->GetState(), CHintObjectDialog::VIEWING);
    // A frame with the button up separates the old hold from the new press.
    kit.RunFrame({}, 0.01f);
    kit.RunFrame({.wentDown = {kLeftButton}, .held = {kLeftButton}}, 0.01f);
    EXPECT_EQ(note->GetState(),
              allowed ? CHintObjectDialog::SLIDING_OUT : CHintObjectDialog::VIEWING);
    // With clicks disallowed the viewing time has to run out first. The note must be hidden before
    // the next round, because a show while it is visible would not start from the first position.
    for (int i = 0; i < 400 && note->IsVisible(); ++i) kit.RunFrame({}, 0.05f);
    EXPECT_FALSE(note->IsVisible());
  }
}

TEST_F(ObjectNoteDialogTest, AShowWhileVisibleKeepsThePosition) {
  ASSERT_TRUE(Open(Note("<t>first</t>")));
  kit.RunFrame({}, 0.05f);
  const engVector midway = note->GetPos();
  // Without proof that the note has moved, the position check after the second show would also
  // pass for a note reset to its start.
  ASSERT_GT(midway.x, -300.0f);
  ASSERT_TRUE(Open(Note("<t>second</t>")));
  EXPECT_EQ(note->GetPos(), midway);
  EXPECT_EQ(text->GetText(), u"second");
  SlideIn();
  EXPECT_EQ(note->GetPos(), (engVector{50.0f, 100.0f}));
}

TEST_F(ObjectNoteDialogTest, AnEmptyListKeepsTheFilesTimeAndAPictureShowsAlone) {
  ASSERT_TRUE(Open(Note("<t>some words</t>")));
  // The note before it got 2.0 s from its ten characters, so 7.0 shows that the time is read anew
  // and not left over.
  ASSERT_TRUE(Open(Note("", 7.0f)));
  EXPECT_FLOAT_EQ(note->GetViewTime(), 7.0f);  // the file's time_view
  EXPECT_EQ(text->GetText(), u"");

  // The picture entry: its sprite is the icon and no earlier text stays.
  ASSERT_TRUE(Open(Note("<t>some words</t>")));
  EXPECT_EQ(text->GetText(), u"some words");
  ASSERT_TRUE(Open(Note("<t>watch_picture|spt_64x32</t>")));
  EXPECT_EQ(text->GetText(), u"");
  EXPECT_EQ(note->GetDescription().Dialog.pictures, std::vector<std::string>{"spt_64x32"});
  kit.RunFrame({}, 0.01f);
  bool icon = false;
  // The note's back uses spt_200x100, so spt_64x32 in the draw log can be put down to the icon.
  for (const TDrawn& drawn : kit.DrawLog()) icon |= drawn.what == "spt_64x32";
  EXPECT_TRUE(icon);
}

TEST_F(ObjectNoteDialogTest, NotesOutsideTheDataRootOrUnreadableAreRefused) {
  // In turn: no path, a climb out of the root, an absolute path, and a path inside the root with
  // no file.
  for (const char* path : {"", "../outside.xml", "/etc/passwd", "Scripts/Notes/none.xml"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(note->ShowObjectDescription(path));
  }
  // This file exists and is well formed, but its root element is not Desc.
  kit.AddFile("Scripts/Notes/other.xml", "<Other/>");
  EXPECT_FALSE(note->ShowObjectDescription("Scripts/Notes/other.xml"));
  EXPECT_EQ(note->GetState(), CHintObjectDialog::IDLE);
}

TEST(PromptDialogTest, APromptWithoutCaptionStillMovesToItsPosition) {
  GuiTestKit kit;
  // The second round leaves the caption control out of the layout while the record still carries a
  // caption, so SetPromt() has to get past the missing control and still set text and position.
  for (bool caption : {true, false}) {
    SCOPED_TRACE(caption);
    const std::string captionCtrl =
        caption ? "<ctrl><type>Text</type><name>caption_text</name><width>200</width>"
                  "<height>16</height><font_name>fnt_test</font_name></ctrl>"
                : "";
    kit.AddFile("Gui/promt.xml",
                GuiTestKit::GuiFile("<ctrls>" + captionCtrl +
                                    "<ctrl><type>Text</type><name>desc_text</name><width>200"
                                    "</width><height>16</height><font_name>fnt_test</font_name>"
                                    "</ctrl></ctrls>"));
    ASSERT_TRUE(kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CPromtDialog</class_name><type>Dialog"
                            "</type><name>promt_dialog</name><visible>0</visible>"
                            "<ext_path>Gui/promt.xml</ext_path></ctrl></ctrls>")));
    auto* prompt = dynamic_cast<CPromtDialog*>(g_GuiManager.GetDialog(GL_HIDING, "promt_dialog"));
    ASSERT_NE(prompt, nullptr);
    TPromt record;
    record.caption = "A brass key!";
    record.text = "Keys open what is locked.";
    record.position = {232.0f, 202.0f};
    prompt->SetPromt(record);
    EXPECT_EQ(prompt->GetPos(), (engVector{232.0f, 202.0f}));
    auto* desc = dynamic_cast<CText*>(prompt->FindChild("desc_text"));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->GetText(), u"Keys open what is locked.");
    // Null in the round without the control, where there is no title to compare.
    if (auto* title = dynamic_cast<CText*>(prompt->FindChild("caption_text"))) {
      EXPECT_EQ(title->GetText(), u"A brass key!");
    }
    // Drops this round's layer so that the next load builds the dialog from the rewritten layout;
    // prompt must not be used after this.
    g_GuiManager.ReleaseCurrentLayer();
  }
}

}  // namespace
