/*
 * Runs a bitmap font against an engine that records instead of drawing. A test puts a font text
 * into the engine's files and constructs the font, which reads it at once and asks for its
 * textures; the results are then read from the engine's log, texture loads, freed textures and
 * quads. These records add up over a test, so the loops clear the one they check before each
 * round. The cases cover reading the font file, the ownership of textures and glyphs, and the
 * measuring and placing of text.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/BitmapFont.h"
#include "engine/RecordingEngine.h"

namespace {

// Puts the ending after the last line too. A longer ending such as "\n\r\n" places a blank line
// after each one, which the reader has to skip.
std::string Lines(std::initializer_list<std::string> lines, const char* end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Adds one texture and one small font to the recording engine. The font's glyphs differ in width
// and spacing, so a wrong advance shows up in the positions.
class BitmapFontTest : public RecordingEngineTest {
 protected:
  // The base class has to go first, as engine is used right after it. The texture gets the number
  // 0, which FakeTexture(0) stands for later, and the size 256 x 128 that texture coordinates are
  // divided by.
  void SetUp() override {
    RecordingEngineTest::SetUp();
    engine->AddTextureFile("Fonts\\glyphs.png", 0, {256, 128, 256, 128});
  }

  // A: 10 wide, pre 1, post 2 (13 in all); B: 12 wide, post 3 (15 in all);
  // Cyrillic Zhe: 14 wide; all 20 high.
  void WriteSmallFont() {
    // The number after Char is the code in hexadecimal, so 41 is A and 42 is B; a quoted character
    // works as well. Then come x, y, width, height, pre and post.
    engine->files["Fonts\\small.fnt"] = Lines({
        "[ENGINEFONT]",
        "Bitmap = glyphs.png",
        "Char = 41, 0, 0, 10, 20, 1, 2",
        "Char = 42, 16, 0, 12, 20, 0, 3",
        "Char = \"Ж\", 32, 0, 14, 20, 0, 0",
    });
  }

  // First corner x of each quad drawn.
  std::vector<float> DrawnX() const {
    // The corner already includes the glyph's pre, so for A it lies one unit right of the pen. A
    // character without a glyph adds no entry.
    std::vector<float> xs;
    for (const engQuadPrim& q : engine->quads) xs.push_back(q.v[0].x);
    return xs;
  }
};

}  // namespace

// One file mixes accepted and refused lines after a byte order mark. Most of the refused glyphs
// are 99 high, so accepting one of them would show in the font height. They fail for a lower-case
// keyword, a missing equals sign, too few numbers, a bad digit, an unclosed quote, or the code
// 100, which is hexadecimal and lies past FF.
TEST_F(BitmapFontTest, ReadsTheFontFile) {
  engine->files["Fonts\\main.fnt"] =
      "\xEF\xBB\xBF" + Lines(
                           {
                               "[ENGINEFONT] glyphs of the main font",
                               "",
                               "Bitmap main.png",  // no equals sign: not a bitmap line
                               "Bitmap = glyphs.png",
                               "Char = 41, 0, 0, 10, 20, 1, 2",
                               "Char=\"B\",10,0,12,24,0,3",
                               "Char = \"Ж\" , 20 , 0 , 14 , 22 , -1 , 1",
                               "Char = \"=\", 30, 0, 5, 5, 0, 0",
                               "Chars = 44, 40, 0, 6, 6, 0, 0",  // any line starting Cha
                               "Char = 47 , 50 , 0 , 8 , 30 , 0 , 0 and more",
                               "Char = , 60, 0, 1, 1, 0, 0",  // no digits: code 0
                               "Char = 100, 0, 0, 9, 99, 0, 0",
                               "char = 43, 0, 0, 9, 99, 0, 0",
                               "Char 45, 0, 0, 9, 99, 0, 0",
                               "Char = 46, 0, 0, 9, 99, 0",
                               "Char = 4g, 0, 0, 9, 99, 0, 0",
                               "Char = \"Q",
                               "Char = \"",
                               "Cyr = \"Я\", 0, 0, 9, 99, 0, 0",
                           },
                           "\n\r\n");
  engBitmapFont font("Fonts\\main.fnt", true);
  EXPECT_TRUE(engine->log.empty());
  // Exactly one load, so the bitmap line without an equals sign asked for nothing.
  ASSERT_EQ(engine->textureLoads.size(), 1u);
  EXPECT_EQ(engine->textureLoads[0].name, "Fonts\\glyphs.png");
  EXPECT_TRUE(engine->textureLoads[0].mipmaps);

  struct Expected {
    char16_t code;
    float x, y, w, h, pre, post;
  };
  const Expected glyphs[] = {
      {u'A', 0, 0, 10, 20, 1, 2}, {u'B', 10, 0, 12, 24, 0, 3}, {u'Ж', 20, 0, 14, 22, -1, 1},
      {u'=', 30, 0, 5, 5, 0, 0},  {u'D', 40, 0, 6, 6, 0, 0},   {u'G', 50, 0, 8, 30, 0, 0},
      {u'\0', 60, 0, 1, 1, 0, 0},
  };
  for (const Expected& e : glyphs) {
    SCOPED_TRACE(static_cast<int>(e.code));
    const engQuadSprite* glyph = font.GetGlyph(e.code);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->texX, e.x);
    EXPECT_EQ(glyph->texY, e.y);
    EXPECT_EQ(glyph->width, e.w);
    EXPECT_EQ(glyph->height, e.h);
    EXPECT_EQ(font.GetPre(e.code), e.pre);
    EXPECT_EQ(font.GetPost(e.code), e.post);
    EXPECT_TRUE(glyph->quad.tex == font.GetTexture());
    EXPECT_EQ(glyph->texWidth, 256.0f);
  }
  for (char16_t missing : {u'\u0100', u'C', u'E', u'F', u'Q', u'"', u'Я'}) {
    EXPECT_EQ(font.GetGlyph(missing), nullptr) << static_cast<int>(missing);
  }
  // The height is that of the tallest glyph, here the 30 of G.
  EXPECT_EQ(font.height, 30.0f);
  // A glyph built for a refused line and kept would raise this count even if GetGlyph did not
  // return it.
  EXPECT_EQ(RecordingEngine::Users(), 8);  // the font and its seven glyphs
}

// The bitmap name is appended to the font's folder. The folder ends at the last backslash if there
// is one, and otherwise at the last slash, which is why "fonts/" is lost in the mixed path. A font
// without a folder uses the bitmap name as it is.
TEST_F(BitmapFontTest, TexturePathFollowsTheFontFolder) {
  struct Case {
    const char* font;
    const char* bitmap;
    const char* path;
  };
  const Case cases[] = {
      {"Fonts\\main.fnt", "glyphs.png", "Fonts\\glyphs.png"},
      {"data/fonts/main.fnt", "glyphs.png", "data/fonts/glyphs.png"},
      {"data\\fonts/main.fnt", "glyphs.png", "data\\glyphs.png"},  // backslash first
      {"main.fnt", "glyphs.png", "glyphs.png"},
      {"Fonts/main.fnt", "шрифт.png", "Fonts/шрифт.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    // The engine lives on through the loop, so the load of the previous case has to go before the
    // count of one can hold.
    engine->textureLoads.clear();
    engine->files[c.font] = Lines({"[ENGINEFONT]", std::string("Bitmap = ") + c.bitmap});
    engBitmapFont font(c.font);
    ASSERT_EQ(engine->textureLoads.size(), 1u);
    EXPECT_EQ(engine->textureLoads[0].name, c.path);
    EXPECT_FALSE(engine->textureLoads[0].mipmaps);
  }
}

// The header must stand at the very start in capitals; a blank line before it is enough for a
// refusal. A refused file logs one message and gives no glyphs, even when valid glyph lines
// follow.
TEST_F(BitmapFontTest, RejectsFilesWithoutTheHeader) {
  const std::string glyphs = Lines({"Bitmap = glyphs.png", "Char = 41, 0, 0, 10, 20, 1, 2"});
  // The header with its line feed takes 13 characters, so the spaces fill the text to 8047 and the
  // last line feed makes 8048. Cutting it back to 8047 gives the longest file that is accepted,
  // and adding "x" gives 8049, which is refused.
  const std::string tooLong = "[ENGINEFONT]\n" + std::string(8047 - 13, ' ') + "\n";
  struct Case {
    const char* name;
    std::string contents;
    bool rejected;
  };
  // The text with a zero character is built with its length of 14, as a plain C string would end
  // after "[ENGINE".
  const Case cases[] = {
      {"plain.fnt", "[ENGINEFONT]\n" + glyphs, false},
      {"lower.fnt", "[enginefont]\n" + glyphs, true},
      {"second.fnt", "\n[ENGINEFONT]\n" + glyphs, true},
      {"empty.fnt", "", true},
      {"longest.fnt", tooLong.substr(0, 8047), false},
      {"toolong.fnt", tooLong + "x", true},
      {"nul.fnt", std::string("[ENGINE\0FONT]\n", 14) + glyphs, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->log.clear();
    engine->files[c.name] = c.contents;
    engBitmapFont font(c.name);
    if (c.rejected) {
      ASSERT_EQ(engine->log.size(), 1u);
      EXPECT_EQ(engine->log[0], std::string("Font ") + c.name + " has incorrect format.");
      EXPECT_EQ(font.GetGlyph(u'A'), nullptr);
    } else {
      EXPECT_TRUE(engine->log.empty());
    }
  }
}

// A missing file and a name that is too long both give an empty font without a message, unlike a
// bad header. Such a font can still be measured and drawn: the width is 0 and no quad is made.
TEST_F(BitmapFontTest, UnreadableFileGivesAnEmptyFontQuietly) {
  engBitmapFont missing("Fonts\\none.fnt");
  // 251 letters and ".fnt" make 255 characters. The file does exist under that name, so it is the
  // length that stops the font.
  const std::string longName = std::string(251, 'x') + ".fnt";
  engine->files[longName] = Lines({"[ENGINEFONT]", "Char = 41, 0, 0, 10, 20, 1, 2"});
  engBitmapFont tooLong(longName.c_str());
  EXPECT_TRUE(engine->log.empty());
  EXPECT_EQ(tooLong.GetGlyph(u'A'), nullptr);
  EXPECT_EQ(missing.GetTextWidth(u"AAA"), 0.0f);
  missing.Render(0, 0, 0, u"AAA");
  EXPECT_TRUE(engine->quads.empty());
}

// The order of lines decides here. A comes before any bitmap line and is kept without a texture; B
// comes after a bitmap that could not be loaded and is dropped.
TEST_F(BitmapFontTest, GlyphsWithoutBitmapAndAfterAFailedTexture) {
  engine->files["Fonts\\broken.fnt"] = Lines({
      "[ENGINEFONT]",
      "Char = 41, 0, 0, 10, 20, 1, 2",
      "Bitmap = missing.png",
      "Char = 42, 16, 0, 12, 20, 0, 3",
  });
  engBitmapFont font("Fonts\\broken.fnt");
  EXPECT_EQ(engine->textureLoads.size(), 1u);
  ASSERT_NE(font.GetGlyph(u'A'), nullptr);
  EXPECT_FALSE(font.GetGlyph(u'A')->quad.tex);  // untextured: texels as coordinates
  // Without a texture size to divide by, the right edge stays at 10 texels instead of 10 / 256.
  EXPECT_EQ(font.GetGlyph(u'A')->quad.v[2].tx, 10.0f);
  EXPECT_EQ(font.GetGlyph(u'B'), nullptr);
}

// The second A replaces the first in full, its pre included, and raises the height to 40. The
// lines for B and C are padded with spaces to 255 and 256 characters, so 255 is the longest line
// that is still read.
TEST_F(BitmapFontTest, LaterGlyphLinesReplaceEarlierOnesAndLongLinesAreSkipped) {
  // The line for C has the same length as this one, so its padding can be worked out from this
  // size too.
  const std::string line = "Char = 42, 5, 0, 7, 20, 0, 0";
  engine->files["Fonts\\twice.fnt"] = Lines({
      "[ENGINEFONT]",
      "Char = 41, 0, 0, 10, 20, 1, 2",
      "Char = \"A\", 16, 0, 12, 40, 0, 3",
      line + std::string(255 - line.size(), ' '),
      "Char = 43, 5, 0, 7, 20, 0, 0" + std::string(256 - line.size(), ' '),
  });
  engBitmapFont font("Fonts\\twice.fnt");
  ASSERT_NE(font.GetGlyph(u'A'), nullptr);
  EXPECT_EQ(font.GetGlyph(u'A')->width, 12.0f);
  EXPECT_EQ(font.GetPre(u'A'), 0.0f);
  EXPECT_EQ(font.height, 40.0f);
  EXPECT_NE(font.GetGlyph(u'B'), nullptr);
  EXPECT_EQ(font.GetGlyph(u'C'), nullptr);
  EXPECT_EQ(RecordingEngine::Users(), 3);  // the replaced glyph is gone
}

// The inner braces end the font's life before the check. A font without a bitmap line owns no
// texture, so its end must leave the count at one.
TEST_F(BitmapFontTest, DestructionFreesTheTextureOnce) {
  WriteSmallFont();
  {
    engBitmapFont font("Fonts\\small.fnt");
    EXPECT_TRUE(engine->freedTextures.empty());
  }
  EXPECT_EQ(engine->freedTextures, std::vector{RecordingEngine::FakeTexture(0)});
  engine->files["Fonts\\bare.fnt"] = Lines({"[ENGINEFONT]", "Char = 41, 0, 0, 10, 20, 1, 2"});
  { engBitmapFont bare("Fonts\\bare.fnt"); }
  EXPECT_EQ(engine->freedTextures.size(), 1u);
}

// The font switches to a second bitmap between its glyphs. It has to remember the first page as
// well, or that one would be lost. The expected order is the newer page first.
TEST_F(BitmapFontTest, EveryBitmapPageIsFreedWithTheFont) {
  engine->AddTextureFile("Fonts\\second.png", 1, {256, 128, 256, 128});
  engine->files["Fonts\\two.fnt"] = Lines({
      "[ENGINEFONT]",
      "Bitmap = glyphs.png",
      "Char = 41, 0, 0, 10, 20, 1, 2",
      "Bitmap = second.png",
      "Char = 42, 16, 0, 12, 20, 0, 3",
  });
  { engBitmapFont font("Fonts\\two.fnt"); }
  EXPECT_EQ(engine->freedTextures,
            (std::vector{RecordingEngine::FakeTexture(1), RecordingEngine::FakeTexture(0)}));
}

// Tracking is added to a glyph's advance before scaling: A gives (13 + 1) * 2 = 28. Without the
// multiline flag the measuring stops at the first line feed; with it the widest line counts, here
// two A for 56.
TEST_F(BitmapFontTest, TextWidth) {
  WriteSmallFont();
  engBitmapFont font("Fonts\\small.fnt");
  font.tracking = 1;
  font.scale = 2;
  EXPECT_EQ(font.GetTextWidth(u"A\nAA"), 28.0f);
  EXPECT_EQ(font.GetTextWidth(u"A\nAA", true), 56.0f);
  struct Case {
    std::u16string text;
    bool multiline;
    float width;
  };
  // A is 14 with tracking, B 16, Zhe 15; scale 2, proportion 1.5.
  const Case cases[] = {
      {u"", false, 0},       {u"AB", false, 90},
      {u"A?\rB", false, 90},  // no glyph, no width; CR is an ordinary character
      {u"Ж", false, 45},     {u"\nAB", false, 0},
      {u"\nAB", true, 90},   {u"A\r\n\n\rBB\n", true, 96},
      {u"BB\nA", true, 96},
  };
  // From here the horizontal factor is 2 * 1.5 = 3, so AB is (14 + 16) * 3 = 90 and BB is 32 * 3 =
  // 96. A text that begins with a line feed is 0 wide unless multiline is set.
  font.proportion = 1.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " units, multiline " << c.multiline);
    EXPECT_FLOAT_EQ(font.GetTextWidth(c.text, c.multiline), c.width);
  }
}

// Alignment shifts the pen by the width of the line, and the glyph's pre is added after that. Half
// a width is cut to a whole number, so 15 gives 7. Bits above the alignment do not matter, as the
// case with 8 shows.
TEST_F(BitmapFontTest, AlignmentPlacesTheFirstGlyph) {
  WriteSmallFont();
  engBitmapFont font("Fonts\\small.fnt");
  struct Case {
    int align;
    std::u16string text;
    float x;
  };
  const Case cases[] = {
      {FONT_ALIGN_LEFT, u"AB", 101},   // pre of A
      {FONT_ALIGN_RIGHT, u"AB", 73},   // 100 - 28 + 1
      {FONT_ALIGN_CENTER, u"AB", 87},  // 100 - 14 + 1
      {FONT_ALIGN_CENTER, u"B", 93},   // 15 wide: 100 - 7
      {3, u"AB", 101},                 // neither right nor centred
      {8 | FONT_ALIGN_RIGHT, u"AB", 73},
      {FONT_ALIGN_RIGHT, u"A\nBBBB", 88},  // the first line only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "align " << c.align);
    engine->quads.clear();
    font.Render(100, 50, c.align, c.text);
    ASSERT_FALSE(engine->quads.empty());
    EXPECT_EQ(engine->quads[0].v[0].x, c.x);
    EXPECT_EQ(engine->quads[0].v[0].y, 50.0f);
  }
}

// The pen starts at 100 and A is drawn at 101, then it moves to 113. The question mark leaves it
// there, so the next A is at 114 and B, with no pre, at 126.
TEST_F(BitmapFontTest, PenAdvancesByGlyphSpacingTrackingAndScale) {
  WriteSmallFont();
  engBitmapFont font("Fonts\\small.fnt");
  font.Render(100, 50, FONT_ALIGN_LEFT, u"A?AB");
  EXPECT_EQ(DrawnX(), (std::vector<float>{101, 114, 126}));  // ? has no glyph

  engine->quads.clear();
  font.tracking = 1;
  font.scale = 2;
  font.proportion = 0.5f;  // horizontal scale 1, vertical 2
  font.Render(0, 0, FONT_ALIGN_LEFT, u"AAЖ");
  // A now advances by (13 + 1) * 1 = 14, which puts the pen at 0, 14 and 28; the pre of 1 is added
  // for the two A and not for Zhe.
  EXPECT_EQ(DrawnX(), (std::vector<float>{1, 15, 28}));
  const engQuadPrim& zhe = engine->quads[2];
  // Proportion acts on the width alone: 14 * 2 * 0.5 = 14 across, but 20 * 2 = 40 down.
  EXPECT_EQ(zhe.v[2].x - zhe.v[0].x, 14.0f);
  EXPECT_EQ(zhe.v[2].y - zhe.v[0].y, 40.0f);
  EXPECT_FLOAT_EQ(zhe.v[0].tx * 256, 32.0f);

  engine->quads.clear();
  font.scale = 1;
  font.proportion = 1;
  font.rotation = std::numbers::pi_v<float> / 2;
  font.Render(0, 0, FONT_ALIGN_LEFT, u"A");
  // The glyph turns about its own starting point at x = 1. Its right top corner, 10 units away,
  // therefore ends up 10 below that point.
  EXPECT_NEAR(engine->quads[0].v[1].x, 1.0f, 1e-5f);  // the glyph's top edge turns downwards
  EXPECT_NEAR(engine->quads[0].v[1].y, 10.0f, 1e-5f);
}

// One step is the font height times scale and spacing, cut to a whole number: 20 * 1.5 * 1.1 gives
// 33, and 20 * 0.99 = 19.8 gives 19. The third A follows three line feeds in total, one of them on
// an empty line, so it lies three steps down.
TEST_F(BitmapFontTest, LineFeedsMoveDownAndRealign) {
  WriteSmallFont();
  engBitmapFont font("Fonts\\small.fnt");
  struct Case {
    float scale, spacing, step;
  };
  const Case cases[] = {{1.0f, 1.0f, 20}, {1.5f, 1.0f, 30}, {1.5f, 1.1f, 33}, {1.0f, 0.99f, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.spacing);
    engine->quads.clear();
    font.scale = c.scale;
    font.spacing = c.spacing;
    font.Render(0, 10, FONT_ALIGN_LEFT, u"A\nA\r\n\nA");
    ASSERT_EQ(engine->quads.size(), 3u);
    EXPECT_EQ(engine->quads[1].v[0].y, 10 + c.step);
    EXPECT_EQ(engine->quads[2].v[0].y, 10 + 3 * c.step);  // CR draws nothing
    EXPECT_EQ(engine->quads[2].v[0].x, engine->quads[0].v[0].x);
  }
  font.scale = 1;
  font.spacing = 1;
  engine->quads.clear();
  // Each line is measured and aligned by itself: AB starts at 200 - 28 = 172, A at 200 - 13 = 187
  // and BB at 200 - 30 = 170. A is then drawn one further right because of its pre.
  font.Render(200, 0, FONT_ALIGN_RIGHT, u"AB\nA\nBB");
  EXPECT_EQ(DrawnX(), (std::vector<float>{173, 185, 188, 170, 185}));
}

// Drawing ends with the character at the index, so four of the five glyphs appear. Only the last
// of them is recoloured, to white with the given alpha, and the pen reported is the one after it.
TEST_F(BitmapFontTest, HighlightStopsAtTheIndexAndReportsThePen) {
  WriteSmallFont();
  engBitmapFont font("Fonts\\small.fnt");
  font.SetColor(0xFF102030);
  const int index = 3, alpha = 0x80;
  float penX = -1, penY = -1;
  font.Render(100, 50, FONT_ALIGN_LEFT, u"ABABA", &index, &alpha, &penX, &penY);
  ASSERT_EQ(engine->quads.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(engine->quads[i].v[0].colour, 0xFF102030u);
  for (const engVtx& v : engine->quads[3].v) EXPECT_EQ(v.colour, 0x80FFFFFFu);
  EXPECT_EQ(penX, 156.0f);  // 100 + 13 + 15 + 13 + 15
  EXPECT_EQ(penY, 50.0f);
  // The highlight must not stick to the glyph. B is shared by all later text and has to keep the
  // font's own colour.
  EXPECT_EQ(font.GetGlyph(u'B')->quad.v[0].colour, 0xFF102030u);

  // Without an alpha the colour stays; without pen pointers drawing still stops.
  engine->quads.clear();
  font.Render(100, 50, FONT_ALIGN_LEFT, u"ABABA", &index);
  ASSERT_EQ(engine->quads.size(), 4u);
  EXPECT_EQ(engine->quads[3].v[0].colour, 0xFF102030u);

  struct Case {
    int index;
    float x, y;
    size_t drawn;
  };
  // "AB\nA?A" from (100, 50): a line feed or a character without a glyph at
  // the index reports the pen after it.
  const Case cases[] = {{2, 100, 70, 2}, {4, 113, 70, 3}, {0, 113, 50, 1}, {9, -1, -1, 4}};
  // At index 2 the line feed has already moved the pen to (100, 70) with two glyphs drawn. At
  // index 4 the question mark leaves it at 113, after the second A. Index 9 is past the end, so
  // the whole text is drawn and the pen values are not written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    engine->quads.clear();
    // The value -1 cannot come from these positions, so finding it afterwards proves that nothing
    // was written.
    penX = penY = -1;
    font.Render(100, 50, FONT_ALIGN_LEFT, u"AB\nA?A", &c.index, &alpha, &penX, &penY);
    EXPECT_EQ(engine->quads.size(), c.drawn);
    EXPECT_EQ(penX, c.x);
    EXPECT_EQ(penY, c.y);
  }
}

// The first checks fix the defaults: opaque white, depth 0.5 and blend mode 2. The setters are
// called after loading, so they have to reach the glyphs that already exist, and the quads show
// what arrived at the engine.
TEST_F(BitmapFontTest, ColourDepthAndBlendReachEveryGlyph) {
  WriteSmallFont();
  engBitmapFont font("Fonts\\small.fnt");
  EXPECT_EQ(font.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(font.GetZ(), 0.5f);
  EXPECT_EQ(font.GetBlendMode(), 2);
  font.SetColor(0x40FF0000);
  font.SetZ(0.25f);
  font.SetBlendMode(0);
  font.Render(0, 0, FONT_ALIGN_LEFT, u"AЖ");
  ASSERT_EQ(engine->quads.size(), 2u);
  for (const engQuadPrim& q : engine->quads) {
    EXPECT_EQ(q.blend, 0);
    EXPECT_TRUE(q.tex == font.GetTexture());
    for (const engVtx& v : q.v) {
      EXPECT_EQ(v.colour, 0x40FF0000u);
      EXPECT_EQ(v.z, 0.25f);
    }
  }
}

// The limit is 8192: a height of 8193 is refused, while spacings of -8192 and 8192 are accepted. A
// negative x is refused too. In the first glyph, width and pre together would overflow a 32-bit
// integer. A refused glyph costs one message and the rest of the file is still read.
TEST_F(BitmapFontTest, GlyphsOutsideWhatATextureCanBeAreSkippedAndLogged) {
  engine->files["Fonts\\huge.fnt"] = Lines({
      "[ENGINEFONT]",
      "Bitmap = glyphs.png",
      "Char = 41, 0, 0, 2147483647, 20, 2147483647, 0",
      "Char = 42, 0, 0, 10, 8193, 0, 0",
      "Char = 43, -1, 0, 10, 20, 0, 0",
      "Char = 44, 0, 0, 10, 20, -8192, 8192",
  });
  engBitmapFont font("Fonts\\huge.fnt");
  EXPECT_EQ(font.GetGlyph(u'A'), nullptr);
  EXPECT_EQ(font.GetGlyph(u'B'), nullptr);
  EXPECT_EQ(font.GetGlyph(u'C'), nullptr);
  ASSERT_NE(font.GetGlyph(u'D'), nullptr);
  EXPECT_EQ(engine->log,
            std::vector<std::string>(
                3, "Font Fonts\\huge.fnt: a glyph's rectangle or spacing is out of range."));
  // Sums of the largest glyphs stay in the range drawing computes in.
  font.scale = 1000.0f;
  // D advances by -8192 + 10 + 8192 = 10, so the first line is 100 * 10 * 1000 = 1000000 wide.
  // Nothing is checked afterwards; the call has to get through the measuring, centring and line
  // step at this scale.
  font.Render(0, 0, FONT_ALIGN_CENTER, std::u16string(100, u'D') + u"\nD");
}
