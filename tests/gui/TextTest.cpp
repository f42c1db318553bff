// The label: where DrawLine puts a line for each alignment, scale, shift and
// row, its colour, and the typing effect (timing, start delay, line order,
// the emitter at the end, restarts), clones with emitters of their own.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"

namespace {

using TParams = std::map<std::string, std::string>;

// Tests a label through what it draws: rows go through DrawLine, and the logged text runs give
// back place, size and colour. Make sets the parameters before Init, which looks up the font, and
// places the label afterwards. The derived fixture adds the typing effect and its particle
// emitter. Frame runs one update and then draws the rows in order, each frame standing for 0.01 s,
// so the typing tests measure time by counting frames.
constexpr float kX = 100.0f, kY = 200.0f;
constexpr int kWidth = 200;

class TextTest : public testing::Test {
 protected:
  // A free-standing label at (kX, kY), kWidth x 40, in "fnt_test".
  std::unique_ptr<CText> Make(const TParams& params) {
    auto text = std::make_unique<CText>();
    text->SetType(GT_TEXT);
    text->SetParam("font_name", "fnt_test");
    for (const auto& [key, value] : params) text->SetParam(key, value);
    EXPECT_TRUE(text->Init());
    text->PlaceAt({kX, kY});
    text->SetRect(0, 0, kWidth, 40);
    return text;
  }
  // One frame of dt 0.01: the update, then each row drawn; the drawn text
  // runs at full alpha.
  std::vector<TDrawn> Frame(CText& text, const std::vector<std::u16string>& rows) {
    // The engine's frame delta and the dt passed to Update are separate inputs; they are kept
    // equal so that whichever one a step uses, a frame is 0.01 s.
    kit.Engine().frameDelta = 0.01f;
    kit.ClearDrawLog();
    text.Update(0.01f);
    for (size_t row = 0; row < rows.size(); ++row) text.DrawLine(rows[row], int(row));
    std::vector<TDrawn> runs;
    // The top byte of argb is the alpha. Runs below 0xFF are left out, so a character counts as
    // drawn here once it is fully opaque.
    for (const TDrawn& drawn : kit.DrawLog())
      if (drawn.text && (drawn.argb >> 24) == 0xFF) runs.push_back(drawn);
    return runs;
  }
  // The joined text of the runs.
  static std::string Shown(const std::vector<TDrawn>& runs) {
    std::string all;
    for (const TDrawn& run : runs) all += run.what;
    return all;
  }

  GuiTestKit kit;
};

TEST_F(TextTest, InitFailsWithoutAKnownFont) {
  // Init fails both with no font name set and with a name that cannot be found.
  CText text;
  EXPECT_FALSE(text.Init());
  text.SetParam("font_name", "fnt_missing");
  EXPECT_FALSE(text.Init());
}

struct TLineCase {
  int align;
  float scale;
  int shiftLeft, shiftTop, shiftRight;
  int deltaH, row;
  float x, y;  // of the drawn "abcd" (32 px wide at scale 1)
};

TEST_F(TextTest, DrawLinePlacesTheText) {
  // align 0 is left, 1 right and 2 centred. The room for the text is width * scale - shift_left +
  // shift_right: shifts 10 and -20 leave 170, so right-aligned text starts at 10 + 170 - 32 = 148
  // from kX. Rows advance by (16 + delta_h) * scale while the shifts stay unscaled: row 2 at scale
  // 0.5 with shift_top 3 lies at 3 + 2 * 20 * 0.5 = 23.
  const TLineCase cases[] = {
      {0, 1.0f, 0, 0, 0, 0, 0, kX, kY},
      {0, 0.5f, 0, 0, 0, 0, 0, kX, kY},
      {0, 1.0f, 10, 5, 0, 0, 0, kX + 10, kY + 5},
      {1, 1.0f, 0, 0, 0, 0, 0, kX + 200 - 32, kY},
      {1, 0.5f, 0, 0, 0, 0, 0, kX + 100 - 16, kY},
      {1, 1.0f, 10, 0, -20, 0, 0, kX + 10 + 170 - 32, kY},
      {2, 1.0f, 0, 0, 0, 0, 0, kX + 100 - 16, kY},
      // Centred within half the width from the shifted left edge.
      {2, 0.5f, 10, 0, 0, 0, 0, kX + 10 + 45 - 8, kY},
      {0, 1.0f, 0, 0, 0, 4, 2, kX, kY + 40},
      {0, 0.5f, 0, 3, 0, 4, 2, kX, kY + 3 + 20},
  };
  for (const TLineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "align " << c.align << " scale " << c.scale << " shifts "
                                    << c.shiftLeft << "," << c.shiftTop << "," << c.shiftRight
                                    << " delta_h " << c.deltaH << " row " << c.row);
    auto text = Make({{"align", std::to_string(c.align)},
                      {"shift_left", std::to_string(c.shiftLeft)},
                      {"shift_top", std::to_string(c.shiftTop)},
                      {"shift_right", std::to_string(c.shiftRight)},
                      {"delta_h", std::to_string(c.deltaH)}});
    text->SetScale(c.scale);
    // Draws all rows up to the one under test, so the last run is the one to compare.
    const std::vector<TDrawn> runs =
        Frame(*text, std::vector<std::u16string>(size_t(c.row) + 1, u"abcd"));
    ASSERT_EQ(runs.size(), size_t(c.row) + 1);
    EXPECT_EQ(runs.back().what, "abcd");
    EXPECT_FLOAT_EQ(runs.back().x, c.x);
    EXPECT_FLOAT_EQ(runs.back().y, c.y);
    EXPECT_FLOAT_EQ(runs.back().width, 32.0f * c.scale);
    // The rectangle is only measured scaled for the call.
    EXPECT_EQ(text->GetRect().width, kWidth);
  }
}

TEST_F(TextTest, TheControlAlphaReplacesTheColourAlpha) {
  auto text = Make({{"text_dx", "3"}, {"text_dy", "-2"}});
  // The colour's own alpha 0x20 gives way to the control's 128, which is 0x80, and 112233 is kept.
  // The line is drawn without Frame, which would filter out a run below full alpha.
  text->SetColor(0x20112233u);
  text->SetAlpha(128);
  kit.ClearDrawLog();
  text->DrawLine(u"ab", 0);
  const std::vector<TDrawn> log = kit.DrawLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].argb, 0x80112233u);
  EXPECT_FLOAT_EQ(log[0].x, kX + 3);
  EXPECT_FLOAT_EQ(log[0].y, kY - 2);
}

TEST_F(TextTest, TextRectAndTextA) {
  auto text = Make({{"shift_left", "4"}, {"shift_top", "6"}, {"shift_right", "-8"},
                    {"shift_bottom", "-2"}, {"default_text", "h\xC3\xA9"}});
  // Left and top shifts move the corner and also shrink the size: 200 - 4 - 8 = 188 wide and 40 -
  // 6 - 2 = 32 high.
  EXPECT_EQ(text->GetTextRect(), (TGuiRect{4, 6, kWidth - 12, 40 - 8}));
  // default_text is read as UTF-8: the two bytes C3 A9 become the single character U+00E9.
  EXPECT_EQ(text->GetText(), u"h\u00E9");
  // The narrow text is stored apart from the wide one, so setting it leaves GetText alone; a null
  // pointer clears it to an empty string.
  text->SetTextA("narrow");
  EXPECT_EQ(text->GetTextA(), "narrow");
  EXPECT_EQ(text->GetText(), u"h\u00E9");
  text->SetTextA(nullptr);
  EXPECT_EQ(text->GetTextA(), "");
}

class TypingTest : public TextTest {
 protected:
  std::unique_ptr<CText> Typing(const std::string& effectOn = "1", const std::string& delay = "0") {
    auto text = Make({{"effect_on", effectOn},
                      {"coeff_fx", "10"},
                      {"fx_particle", "fx_test"},
                      {"start_fx_time", delay}});
    // Gives the effect one line of two characters. A test with more rows replaces it through
    // BuildEffectLines.
    text->SetText(u"ab");
    return text;
  }
  // Frames until the first line shows one more character; -1 when that
  // takes more than limit frames.
  int FramesToNextCharacter(CText& text, const std::vector<std::u16string>& rows, size_t line,
                            int limit = 400) {
    // Watches the effect line given by the index, which must exist. The count returned includes
    // the frame in which the character appeared.
    const int before = text.GetEffectLines()[line].shown;
    for (int frame = 1; frame <= limit; ++frame) {
      (void)Frame(text, rows);
      if (text.GetEffectLines()[line].shown != before) return frame;
    }
    return -1;
  }
};

TEST_F(TypingTest, OneCharacterEveryTwoPointFiftyFiveSeconds) {
  auto text = Typing();
  ASSERT_TRUE(text->IsEffectRunning());
  ASSERT_NE(text->GetEffectEmitter(), -1);
  EXPECT_TRUE(g_ParticleManager.IsAlive(text->GetEffectEmitter()));
  // 255 frames of 0.01 s make the 2.55 s, well within the limit of 400.
  EXPECT_EQ(FramesToNextCharacter(*text, {u"ab"}, 0), 255);
  EXPECT_EQ(Shown(Frame(*text, {u"ab"})), "a");
  EXPECT_EQ(FramesToNextCharacter(*text, {u"ab"}, 0), 254);  // one frame drawn above
  // The last character shown: the typing ends and the emitter is parked.
  (void)Frame(*text, {u"ab"});
  EXPECT_FALSE(text->IsEffectRunning());
  engVector at;
  // The emitter is not destroyed at the end but moved far off the label, so its id still answers.
  g_ParticleManager.GetPosition(text->GetEffectEmitter(), at);
  EXPECT_FLOAT_EQ(at.x, -1000.0f);
  EXPECT_FLOAT_EQ(at.y, -1000.0f);
  EXPECT_EQ(Shown(Frame(*text, {u"ab"})), "ab");
}

TEST_F(TypingTest, NothingIsDrawnBeforeTheStartDelay) {
  auto text = Typing("1", "1.5");
  engVector start{-5.0f, -5.0f};
  // A marker position: if the label moved its emitter during the delay, the check in the loop
  // would see it leave -5.
  g_ParticleManager.SetPosition(text->GetEffectEmitter(), &start, true);
  // 1.5 s is 150 frames, so the first 149 must draw nothing.
  for (int frame = 1; frame < 150; ++frame) {
    ASSERT_TRUE(Frame(*text, {u"ab"}).empty()) << frame;
    engVector at;
    g_ParticleManager.GetPosition(text->GetEffectEmitter(), at);
    ASSERT_FLOAT_EQ(at.x, -5.0f) << frame;
  }
  // Three frames carry the time past the delay even if the float sum falls slightly short at frame
  // 150. The first character needs 255 more, so its count is still 0.
  for (int frame = 0; frame < 3; ++frame) (void)Frame(*text, {u"ab"});
  engVector at;
  g_ParticleManager.GetPosition(text->GetEffectEmitter(), at);
  EXPECT_GE(at.x, kX);  // on the character being typed
  EXPECT_EQ(text->GetEffectLines()[0].shown, 0);
}

TEST_F(TypingTest, TheNextLineStartsAfterTheLastCharacter) {
  auto text = Typing();
  const std::vector<std::u16string> rows = {u"a", u"b"};
  // Replaces the single line made by SetText with one line for each row.
  text->BuildEffectLines(rows);
  ASSERT_EQ(text->GetEffectLines().size(), 2u);
  EXPECT_FALSE(text->GetEffectLines()[1].active);
  EXPECT_EQ(FramesToNextCharacter(*text, rows, 0), 255);
  EXPECT_FALSE(text->GetEffectLines()[1].active);
  EXPECT_EQ(Shown(Frame(*text, rows)), "a");  // the first line completes here
  EXPECT_TRUE(text->GetEffectLines()[1].active);
  EXPECT_TRUE(text->IsEffectRunning());
  EXPECT_EQ(FramesToNextCharacter(*text, rows, 1), 254);
}

TEST_F(TypingTest, HidingAndShowingRestartsTheTyping) {
  auto text = Typing();
  // Past the first character at 255 frames and well before the second at about 510, so exactly one
  // is shown.
  for (int frame = 0; frame < 300; ++frame) (void)Frame(*text, {u"ab"});
  ASSERT_EQ(text->GetEffectLines()[0].shown, 1);
  text->SetVisible(false);
  text->SetVisible(true);
  EXPECT_TRUE(text->IsEffectRunning());
  EXPECT_EQ(text->GetEffectLines()[0].shown, 0);
  EXPECT_TRUE(Frame(*text, {u"ab"}).empty());
}

TEST_F(TypingTest, OnlyEffectOnOneEnablesIt) {
  // The value is compared with 1 instead of being read as a flag: 2 leaves the effect off and the
  // whole text appears in the first frame.
  auto text = Typing("2");
  EXPECT_FALSE(text->IsEffectRunning());
  EXPECT_EQ(Shown(Frame(*text, {u"ab"})), "ab");
}

TEST_F(TypingTest, AnEmptyTextDrawsNothing) {
  auto text = Typing();
  text->SetText(u"");
  EXPECT_TRUE(text->GetEffectLines().empty());
  // Row 0 is still passed to DrawLine although no effect line belongs to it, so the missing entry
  // must be tolerated.
  for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(Frame(*text, {u""}).empty());
}

TEST_F(TypingTest, AClonesEmitterIsItsOwn) {
  auto text = Typing();
  std::unique_ptr<CBaseGui> out;
  // The clone comes back through out, which owns it; copy merely looks at it and is invalid after
  // the reset below.
  text->Clone("copy", out);
  auto* copy = dynamic_cast<CText*>(out.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "copy");
  EXPECT_EQ(copy->GetText(), u"ab");
  EXPECT_NE(copy->GetEffectEmitter(), -1);
  EXPECT_NE(copy->GetEffectEmitter(), text->GetEffectEmitter());
  out.reset();
  // With a shared emitter, destroying the copy would have released the source's as well.
  EXPECT_TRUE(g_ParticleManager.IsAlive(text->GetEffectEmitter()));
  (void)Frame(*text, {u"ab"});  // the source still updates and draws its emitter
}

TEST_F(TextTest, TheFactoryMakesLabels) {
  // Two ways to ask for a label: by type Text, or by class_name CText with no type given.
  ASSERT_TRUE(kit.LoadLayer(
      GL_HIDING, GuiTestKit::GuiFile("<ctrls><ctrl><type>Text</type><name>label</name>"
                                     "<pos x=\"10\" y=\"20\"/><width>100</width><height>20</height>"
                                     "<font_name>fnt_test</font_name><default_text>hi</default_text>"
                                     "</ctrl><ctrl><class_name>CText</class_name><name>second</name>"
                                     "<font_name>fnt_test</font_name></ctrl></ctrls>")));
  auto* label = dynamic_cast<CText*>(g_GuiManager.GetDialog(GL_HIDING, "label"));
  ASSERT_NE(label, nullptr);
  EXPECT_NE(dynamic_cast<CText*>(g_GuiManager.GetDialog(GL_HIDING, "second")), nullptr);
  // A frame without input is enough to update and draw the layer, which must show the default
  // text.
  kit.RunFrame({});
  bool drawn = false;
  for (const TDrawn& run : kit.DrawLog()) drawn = drawn || (run.text && run.what == "hi");
  EXPECT_TRUE(drawn);
}

}  // namespace
