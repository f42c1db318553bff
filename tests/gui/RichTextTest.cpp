// The rich text: wrapping (space runs, "@", over-wide chunks), the wheel
// within the lines, typing of a scrolled text, a shortened text, the icon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player/MainResources.h"
#include "engine/ResourceSet.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/RichText.h"
#include "support/GuiTestKit.h"

namespace {

constexpr float kX = 100.0f, kY = 200.0f;

class RichTextTest : public testing::Test {
 protected:
  // A free-standing rich text at (kX, kY), 80 px (10 glyphs) wide and four
  // lines high, in "fnt_test".
  std::unique_ptr<CRichText> Make(const std::string& effect = "0") {
    auto text = std::make_unique<CRichText>();
    text->SetType(GT_RICHTEXT);
    text->SetParam("font_name", "fnt_test");
    text->SetParam("effect_on", effect);
    text->SetParam("coeff_fx", "100");
    EXPECT_TRUE(text->Init());
    text->PlaceAt({kX, kY});
    text->SetRect(0, 0, 80, 64);
    return text;
  }
  // Draws the text; the runs at full alpha.
  std::vector<TDrawn> Draw(CRichText& text) {
    kit.Engine().frameDelta = 0.01f;
    kit.ClearDrawLog();
    text.Update(0.01f);
    text.Render();
    std::vector<TDrawn> runs;
    for (const TDrawn& drawn : kit.DrawLog())
      if (!drawn.text || (drawn.argb >> 24) == 0xFF) runs.push_back(drawn);
    return runs;
  }
  static std::u16string Lines(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
      if (i) text += u'@';
      text += char16_t(u'a' + i);
    }
    return text;
  }

  GuiTestKit kit;
};

TEST_F(RichTextTest, Wrapping) {
  struct TCase {
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  const TCase cases[] = {
      {u"ab   cd", {u"ab cd "}},
      {u"  ab ", {u"ab "}},
      {u"a@b", {u"a ", u"b "}},
      {u"a @ b", {u"a ", u"b "}},
      {u"a@", {u"a ", u""}},
      {u"abcd efgh ij", {u"abcd efgh ", u"ij "}},
      // Over wide: stays on the line it was reached on; the next starts anew.
      {u"abcdefghijkl xy", {u"abcdefghijkl ", u"xy "}},
      {u"ab abcdefghijkl xy", {u"ab abcdefghijkl ", u"xy "}},
      {u"", {}},
  };
  auto text = Make();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    text->SetText(c.text);
    EXPECT_EQ(text->GetLines(), c.lines);
    EXPECT_FLOAT_EQ(text->GetTextHeight(), 16.0f * float(c.lines.size()));
  }
}

TEST_F(RichTextTest, TheWheelKeepsTheFirstLineWithinTheText) {
  ASSERT_TRUE(kit.LoadLayer(
      GL_HIDING,
      GuiTestKit::GuiFile("<ctrls><ctrl><type>RichText</type><name>rich</name>"
                          "<pos x=\"100\" y=\"200\"/><width>80</width><height>64</height>"
                          "<font_name>fnt_test</font_name></ctrl></ctrls>")));
  auto* text = dynamic_cast<CRichText*>(g_GuiManager.GetDialog(GL_HIDING, "rich"));
  ASSERT_NE(text, nullptr);
  text->SetText(Lines(10));
  std::vector<int> firsts;
  for (int wheel : {-1, -1, -3, -1, -1, -1, -1, -1, 1, 2, 1, 1, 1, 1, 1, 1}) {
    kit.RunFrame({.wheel = wheel});
    firsts.push_back(text->GetFirstLine());
  }
  EXPECT_EQ(firsts, (std::vector<int>{1, 2, 5, 6, 6, 6, 6, 6, 5, 3, 2, 1, 0, 0, 0, 0}));
  std::string drawn;
  for (const TDrawn& run : kit.DrawLog())
    if (run.text) drawn += run.what;
  EXPECT_EQ(drawn, "a b c d ");
}

TEST_F(RichTextTest, AScrolledTypingTextTypesTheLineItDraws) {
  auto text = Make("1");
  text->SetText(u"ab@cd@ef@gh@ij");
  // Line 0 typed out: line 1 becomes active.
  for (int frame = 0; frame < 200 && !text->GetEffectLines()[1].active; ++frame) (void)Draw(*text);
  ASSERT_TRUE(text->GetEffectLines()[1].active);
  text->Scroll(1);
  ASSERT_EQ(text->GetFirstLine(), 1);
  // Nothing of "cd " shown yet, and no other line's count shows it.
  std::vector<TDrawn> runs = Draw(*text);
  EXPECT_TRUE(runs.empty());
  for (int frame = 0; frame < 30; ++frame) runs = Draw(*text);
  EXPECT_EQ(text->GetEffectLines()[1].shown, 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].what, "c");
  EXPECT_FLOAT_EQ(runs[0].y, kY);
}

// Scrolled down before its first line is typed, the text types on from the
// first line drawn; the lines above count as typed.
TEST_F(RichTextTest, AScrolledTypingTextTypesOnBeforeItsFirstLinesFinish) {
  auto text = Make("1");
  text->SetText(u"ab@cd@ef@gh@ij");
  for (int frame = 0; frame < 5; ++frame) (void)Draw(*text);
  ASSERT_TRUE(text->IsEffectRunning());
  ASSERT_LT(text->GetEffectLines()[0].shown, 3) << "line 0 still typing";
  text->Scroll(1);
  ASSERT_EQ(text->GetFirstLine(), 1);
  for (int frame = 0; frame < 1000 && text->IsEffectRunning(); ++frame) (void)Draw(*text);
  EXPECT_FALSE(text->IsEffectRunning()) << "the typing reached the last line";
  for (const TTextEffectLine& line : text->GetEffectLines()) EXPECT_EQ(line.shown, line.Length());
  std::string drawn;
  for (const TDrawn& run : Draw(*text))
    if (run.text) drawn += run.what;
  EXPECT_EQ(drawn, "cd ef gh ij ");
}

TEST_F(RichTextTest, AShortenedTextDrawsOnlyItsLines) {
  auto text = Make();
  text->SetText(Lines(10));
  text->Scroll(6);
  ASSERT_EQ(text->GetFirstLine(), 6);
  text->SetText(u"a@b");
  for (const TDrawn& drawn : Draw(*text)) EXPECT_FALSE(drawn.text) << drawn.what;
}

TEST_F(RichTextTest, TheIconReplacesTheText) {
  auto text = Make();
  text->SetText(u"ab");
  ASSERT_TRUE(g_MainResources);
  text->SetIcon(g_MainResources->GetSprite("spt_select"));
  const std::vector<TDrawn> drawn = Draw(*text);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FALSE(drawn[0].text);
  EXPECT_FALSE(text->SetIconFromObject("spt_select"));  // no location loaded
  EXPECT_EQ(Draw(*text).size(), 1u);
  EXPECT_EQ(Draw(*text)[0].what, "ab ");
}

}  // namespace
