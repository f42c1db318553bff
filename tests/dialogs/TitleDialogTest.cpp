// The title card: the wrap of its texts, its layout file and what a missing
// part of it does, and that it is not drawn under another modal dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/TitleGame.h"
#include "dialogs/TitleLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/XDialog.h"
#include "support/GuiTestKit.h"

namespace {

// Both fonts name the same fixture. The fractional 12.9 is there to show how a character limit is
// read, and the limit of 20 shapes the body lines in the drawing test.
const char* const kLayout =
    "<title><font_title>Fixtures/fnt_test.fnt</font_title><title_x>100</title_x>"
    "<title_y>20</title_y><font_text>Fixtures/fnt_test.fnt</font_text>"
    "<simbol_title>12.9</simbol_title><indent_title>30</indent_title><text_x>10</text_x>"
    "<text_y>80</text_y><simbol_text>20</simbol_text><indent_text>18</indent_text></title>";

// WrapTitleText takes a limit in characters and breaks only at spaces. With the limit 5, "aaa bbb"
// has 7 characters and is cut after "aaa", while "bbb cc" has 6 and fits on a later line. An empty
// text gives no lines at all, not one empty line.
TEST(TitleWrap, CutsAtSpacesByCharacters) {
  struct Case {
    const char* text;
    int limit;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {"aaa bbb ccc", 5, {u"aaa", u"bbb", u"ccc"}},
      // Later lines hold one more than the first.
      {"aaa bbb cc dd", 5, {u"aaa", u"bbb cc", u"dd"}},
      {"short", 5, {u"short"}},
      // A first word longer than the limit stands alone, without empty lines.
      {"lanternmaker of the hill", 5, {u"lanternmaker", u"of the", u"hill"}},
      // Two bytes a letter: Cyrillic wraps at the width of Latin.
      {"ааа ббб ввв", 5, {u"ааа", u"ббб", u"ввв"}},
      {"ааа ббб вв гг", 5, {u"ааа", u"ббб вв", u"гг"}},
      {"", 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapTitleText(c.text, c.limit), c.lines);
  }
}

// Both fonts are required and the numbers are optional. The layout is filled as the text is read,
// so a failed read can leave it partly changed.
TEST(TitleLayoutFile, ReadsWhatIsThereAndFailsWithoutAFont) {
  TTitleLayout layout;
  ASSERT_TRUE(ReadTitleLayout(kLayout, layout));
  EXPECT_EQ(layout.font_title, "Fixtures/fnt_test.fnt");
  EXPECT_EQ(layout.simbol_title, 12);  // truncated
  EXPECT_EQ(layout.indent_text, 18.0f);

  struct Case {
    const char* what;
    const char* text;
    bool read;
    const char* fontTitle;  // what the title part kept
  };
  // The title part is read before the text part. A missing text font therefore leaves "f" in the
  // title font, while a missing title font leaves it empty even though the text font is there.
  const Case cases[] = {
      {"not XML", "<title", false, ""},
      {"another root", "<layout><font_title>f</font_title></layout>", false, ""},
      {"no title font", "<title><font_text>t</font_text></title>", false, ""},
      {"no text font", "<title><font_title>f</font_title><title_x>4</title_x></title>", false, "f"},
      {"fonts only", "<title><font_title>f</font_title><font_text>t</font_text></title>", true,
       "f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new layout for each case, so that the title font can only come from the text just read.
    TTitleLayout read;
    EXPECT_EQ(ReadTitleLayout(c.text, read), c.read);
    EXPECT_EQ(read.font_title, c.fontTitle);
  }
}

// Loads the title dialog together with a plain dialog named "other", which a test can show over
// it. Each test calls Load first, because title is null until then.
class TitleDialogTest : public testing::Test {
 protected:
  // The layout file is added only on request and before the layer is loaded. Without it the dialog
  // is still created, just without fonts.
  void Load(bool withLayout) {
    if (withLayout) kit.AddFile(kTitleLayoutFile, kLayout);
    kit.AddFile("Gui/title.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>BackGround</type><name>BgBackGround</name>"
                                    "<width>400</width><height>300</height><sprites>"
                                    "<spt>spt_200x100</spt></sprites></ctrl></ctrls>"));
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile(
            "<ctrls><ctrl><class_name>CTitleGame</class_name><type>Dialog</type>"
            "<name>title_game_dialog</name><visible>0</visible><enable>0</enable>"
            "<ext_path>Gui/title.xml</ext_path></ctrl>"
            "<ctrl><type>Dialog</type><name>other</name><visible>0</visible><enable>0</enable>"
            "</ctrl></ctrls>")));
    title = dynamic_cast<CTitleGame*>(g_GuiManager.GetDialog(GL_HIDING, "title_game_dialog"));
  }
  // Searches the recorded drawing for the title as one whole text. That works because "The
  // Workshop" has 12 characters, exactly the limit 12.9 is cut to, so it is not wrapped. The log
  // must hold the latest frame alone, since a test expects false after a frame that did draw the
  // title.
  bool TitleDrawn() const {
    for (const TDrawn& drawn : kit.DrawLog())
      if (drawn.text && drawn.what == "The Workshop") return true;
    return false;
  }

  GuiTestKit kit;
  CTitleGame* title = nullptr;
};

// The same title is drawn alone, hidden under the other dialog and drawn again once that one is
// closed. It stays visible throughout, so being covered only suspends its drawing.
TEST_F(TitleDialogTest, DrawsItsTextsUnlessAnotherModalDialogIsOverIt) {
  Load(true);
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->HasFonts());
  EXPECT_EQ(title->GetZOrder(), 50);
  title->SetTitleText("The Workshop");
  title->SetBodyText("Light the first lantern of the village");
  title->SetBodyText("");  // an empty text keeps the lines
  // The limit is 20. "Light the first" has 15 characters and would reach 23 with "lantern";
  // "lantern of the" has 14 and would reach 22 with "village", one more than the 21 a later line
  // may hold.
  EXPECT_EQ(title->GetBodyLines(),
            (std::vector<std::u16string>{u"Light the first", u"lantern of the", u"village"}));
  title->Show();
  kit.RunFrame({}, 1.0f);
  EXPECT_TRUE(TitleDrawn());
  auto* other = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "other"));
  other->Show();
  kit.RunFrame({}, 1.0f);
  EXPECT_FALSE(TitleDrawn());
  other->Close(true);
  kit.RunFrame({}, 1.0f);
  EXPECT_TRUE(TitleDrawn());
}

// Setting a text, showing, drawing and closing must all work without fonts. Only the drawn title
// is absent.
TEST_F(TitleDialogTest, WithoutTheLayoutFileThereAreNoFontsAndNothingBreaks) {
  Load(false);
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->HasFonts());
  title->SetTitleText("The Workshop");
  title->Show();
  kit.RunFrame({}, 1.0f);
  EXPECT_FALSE(TitleDrawn());
  title->Close(false);
  EXPECT_FALSE(title->IsVisible());
}

}  // namespace
