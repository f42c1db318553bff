// The edit field: scripts of characters and keys against the typed text,
// the caret, the drawn text and the events; Enter inside a dialog, a held
// click outside, "auto_edit" and the focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/EditField.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/XDialog.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"

namespace {

// One step of a script: a character, or a virtual key.
struct TStep {
  // True sends the code to OnKey, false to OnChar. The flag is needed because the numbers overlap:
  // 46 is the delete key but also the character code of a full stop.
  bool key;
  int code;
};
TStep Chr(int c) { return {false, c}; }
TStep Key(int k) { return {true, k}; }
constexpr int kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46;

// The fields here stand alone, without a layer, and are driven by direct calls; the derived
// fixture below puts one in a dialog and uses frames.
class EditFieldTest : public testing::Test {
 protected:
  std::unique_ptr<CEditField> Make(const std::string& limit) {
    auto field = std::make_unique<CEditField>();
    field->SetType(GT_EDIT);
    field->SetParam("font_name", "fnt_test");
    // The bar is allowed on purpose: the caret is also shown as a bar, and the tests must tell the
    // two apart.
    field->SetParam("available_chars", "abc|");
    // An empty limit leaves the parameter unset, so the field keeps its own default.
    if (!limit.empty()) field->SetParam("char_count", limit);
    EXPECT_TRUE(field->Init());
    return field;
  }
  std::vector<int> EventsOf(const void* sender) const {
    // Only events sent by the given object are kept, so the field's and the dialog's can be
    // checked apart, in the order they were posted.
    std::vector<int> found;
    for (const TPostedEvent& posted : kit.events)
      if (posted.sender == sender && posted.channel == GUI_CHANNEL_INTERFACE)
        found.push_back(posted.event);
    return found;
  }

  GuiTestKit kit;
};

TEST_F(EditFieldTest, Scripts) {
  struct TCase {
    const char* what;
    std::u16string start;
    std::string limit;
    std::vector<TStep> script;
    // The typed text leaves out the caret, while the drawn text has it as long as the field is
    // being edited.
    std::u16string typed;
    int caret;
    std::u16string drawn;
    std::vector<int> events;
  };
  // Editing begins with the caret at the end, and a step that changes nothing posts no event. In
  // the insert row three lefts on "ab" move twice, to 0; the "c" gives "cab" with the caret at 1;
  // three rights then move twice, to 3. Escape and Enter end the edit, so those rows draw no
  // caret, and the "b" after Enter is dropped.
  const TCase cases[] = {
      {"char_count 8 refuses the ninth", u"", "8", std::vector<TStep>(9, Chr('a')), u"aaaaaaaa", 8,
       u"aaaaaaaa|", std::vector<int>(8, GE_CHAR_ADDED)},
      {"characters not allowed", u"", "", {Chr('z'), Chr('A'), Chr(0x10000)}, u"", 0, u"|", {}},
      {"backspace at 0", u"ab", "", {Key(kHome), Chr(8)}, u"ab", 0, u"|ab", {GE_CARET_MOVED}},
      {"backspace with only the caret", u"", "", {Chr(8)}, u"", 0, u"|", {}},
      {"backspace", u"abc", "", {Chr(8)}, u"ab", 2, u"ab|", {GE_CHAR_DELETED}},
      {"home and end on an empty field", u"", "", {Key(kHome), Key(kEnd)}, u"", 0, u"|", {}},
      {"left, right and insert",
       u"ab",
       "",
       {Key(kLeft), Key(kLeft), Key(kLeft), Chr('c'), Key(kRight), Key(kRight), Key(kRight)},
       u"cab",
       3,
       u"cab|",
       {GE_CARET_MOVED, GE_CARET_MOVED, GE_CHAR_ADDED, GE_CARET_MOVED, GE_CARET_MOVED}},
      {"home then end",
       u"ab",
       "",
       {Key(kHome), Key(kEnd), Key(kEnd)},
       u"ab",
       2,
       u"ab|",
       {GE_CARET_MOVED, GE_CARET_MOVED}},
      {"delete after the caret",
       u"abc",
       "",
       {Key(kHome), Key(kDelete), Key(kEnd), Key(kDelete)},
       u"bc",
       2,
       u"bc|",
       {GE_CARET_MOVED, GE_CHAR_DELETED, GE_CARET_MOVED}},
      {"a typed bar is kept",
       u"a",
       "",
       {Chr('|'), Chr('b')},
       u"a|b",
       3,
       u"a|b|",
       {GE_CHAR_ADDED, GE_CHAR_ADDED}},
      {"escape keeps the text",
       u"a",
       "",
       {Chr('b'), Chr(27)},
       u"ab",
       2,
       u"ab",
       {GE_CHAR_ADDED, GE_EDIT_CANCEL}},
      {"enter accepts", u"a", "", {Chr(13), Chr('b')}, u"a", 1, u"a", {GE_EDIT_ACCEPT}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto field = Make(c.limit);
    field->SetText(c.start);
    field->BeginEdit();
    // A field being edited takes the place of the active dialog; EndEdit must give it up again.
    EXPECT_EQ(g_GuiManager.GetActiveDialog(), field.get());
    kit.events.clear();
    for (const TStep& step : c.script) {
      if (step.key)
        field->OnKey(step.code);
      else
        field->OnChar(step.code);
    }
    EXPECT_EQ(field->GetTextWithoutCaret(), c.typed);
    EXPECT_EQ(field->GetCaret(), c.caret);
    EXPECT_EQ(field->GetText(), c.drawn);
    EXPECT_EQ(EventsOf(field.get()), c.events);
    // The Escape and Enter rows have already ended their edit, so for them this call must change
    // nothing.
    field->EndEdit();
    EXPECT_EQ(g_GuiManager.GetActiveDialog(), nullptr);
    EXPECT_EQ(field->GetText(), c.typed);
  }
}

TEST_F(EditFieldTest, ATypedBarSurvivesTheNextEdit) {
  auto field = Make("");
  field->BeginEdit();
  // With the caret at the end the field shows two bars, "a|b|". Ending the edit must take out only
  // the last one, or the second edit would start from "ab".
  for (int c : {'a', '|', 'b'}) field->OnChar(c);
  field->EndEdit();
  field->BeginEdit();
  EXPECT_EQ(field->GetTextWithoutCaret(), u"a|b");
  EXPECT_EQ(field->GetText(), u"a|b|");
  kit.ClearDrawLog();
  field->Render();
  const std::vector<TDrawn> log = kit.DrawLog();
  // The text and its caret are drawn as one string, so the log has a single entry.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].what, "a|b|");
}

// The field has "auto_edit" set and lies in an open dialog, so these tests cover who gets the
// mouse and Enter when both could take them.
class EditInDialogTest : public EditFieldTest {
 protected:
  // A shown dialog at (100, 50) with an OK button (id 1) and a 150 x 20
  // field "name" at (10, 10) within it.
  void SetUp() override {
    kit.AddFile(
        "Gui/dlg.xml",
        GuiTestKit::GuiFile(
            "<ctrls><ctrl><type>BackGround</type><name>bg</name><width>200</width>"
            "<height>100</height><sprites><spt>spt_200x100</spt></sprites></ctrl>"
            "<ctrl><type>Button</type><name>ok</name><id>1</id><pos x=\"10\" y=\"60\"/>"
            "<width>64</width><height>32</height><subtype>box</subtype>"
            "<sprites><spt>spt_64x32</spt></sprites></ctrl>"
            "<ctrl><type>Edit</type><name>name</name><id>3</id><pos x=\"10\" y=\"10\"/>"
            "<width>150</width><height>20</height><font_name>fnt_test</font_name>"
            "<available_chars>abc</available_chars><auto_edit>1</auto_edit></ctrl></ctrls>"));
    ASSERT_TRUE(kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile("<ctrls><ctrl><type>Dialog</type><name>dlg</name>"
                            "<pos x=\"100\" y=\"50\"/><width>200</width><height>100</height>"
                            "<visible>0</visible><ext_path>Gui/dlg.xml</ext_path>"
                            "<ok_id>1</ok_id></ctrl></ctrls>")));
    dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "dlg"));
    ASSERT_NE(dialog, nullptr);
    field = dynamic_cast<CEditField*>(dialog->FindChild("name"));
    ASSERT_NE(field, nullptr);
    dialog->Show();
    // A frame runs and the events are dropped, so the tests see only what they cause themselves.
    kit.RunFrame({});
    kit.events.clear();
  }
  // Both pointers are looked up in the loaded layer and are not owned here.
  CXDialog* dialog = nullptr;
  CEditField* field = nullptr;
};

TEST_F(EditInDialogTest, AutoEditAndTheHeldClickOutside) {
  // The field covers (110, 60) to (260, 80) on the screen: the dialog's (100, 50) plus (10, 10),
  // then 150 by 20. This press lies inside and starts the edit without waiting for the release.
  kit.RunFrame({.mouseX = 115, .mouseY = 65, .wentDown = {1}, .held = {1}});
  ASSERT_TRUE(field->IsEditing());
  EXPECT_EQ(g_GuiManager.GetActiveDialog(), field);
  kit.RunFrame({.mouseX = 115, .mouseY = 65, .wentUp = {1}});
  kit.RunFrame({.mouseX = 115, .mouseY = 65, .chr = 'a'});
  EXPECT_EQ(field->GetText(), u"a|");
  // Held outside for three frames: accepted once.
  kit.RunFrame({.mouseX = 600, .mouseY = 600, .wentDown = {1}, .held = {1}});
  kit.RunFrame({.mouseX = 600, .mouseY = 600, .held = {1}});
  kit.RunFrame({.mouseX = 600, .mouseY = 600, .held = {1}});
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ(field->GetText(), u"a");
  // The button stays down outside for three frames, but the accept event may come only once.
  EXPECT_EQ(EventsOf(field), (std::vector<int>{GE_CHAR_ADDED, GE_EDIT_ACCEPT}));
  EXPECT_NE(g_GuiManager.GetActiveDialog(), field);
}

TEST_F(EditInDialogTest, EnterAcceptsWithoutClosingTheDialog) {
  ASSERT_EQ(g_GuiManager.GetActiveDialog(), dialog);  // Enter alone would close it
  field->BeginEdit();
  // The mouse is outside the dialog with no button held, so Enter alone ends the edit.
  kit.RunFrame({.mouseX = 500, .mouseY = 500, .chr = 13});
  EXPECT_EQ(EventsOf(field), std::vector<int>{GE_EDIT_ACCEPT});
  EXPECT_FALSE(field->IsEditing());
  EXPECT_TRUE(dialog->IsVisible());
  // The field uses up the Enter; had it also reached the dialog, a close event would be found
  // here.
  EXPECT_TRUE(EventsOf(dialog).empty());
}

}  // namespace
