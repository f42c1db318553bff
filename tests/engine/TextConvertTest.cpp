/*
 * Checks conversions between UTF-8, UTF-16 and the ANSI form, wide lower-casing and string
 * splitting, mostly by running tables of input and expected output through one call. The
 * converters fill a string passed by the caller and report success even where malformed input had
 * to be repaired with U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TextConvert.h"

using namespace std::string_literals;

TEST(TextConvert, Utf8ToWideTable) {
  struct Case {
    std::string source;
    std::u16string expected;
  };
  // The s suffix keeps the bytes after the zero in the source, so it is the converter that stops
  // there. "a\xFF" and "b" are separate literals because a hex escape would take the b as another
  // digit. The overlong and surrogate rows expect one U+FFFD for each bad byte: two for C0 AF,
  // three for ED A0 80.
  const std::vector<Case> cases = {
      {"", u""},
      {"plain", u"plain"},
      {"Ключ é", u"Ключ é"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // four bytes: a surrogate pair
      {"ab\0cd"s, u"ab"},                   // a zero ends the text
      {"a\xFF"
       "b",
       u"a\uFFFD"
       "b"},                                    // not a lead byte
      {"a\xC3", u"a\uFFFD"},                    // cut short at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
  };
  for (const Case& c : cases) {
    // Starting with text in the result shows that a conversion replaces it, even when the source
    // is empty.
    std::u16string result = u"old contents";
    EXPECT_TRUE(Utf8ToWide(c.source, result));
    EXPECT_EQ(result, c.expected) << c.source;
  }
}

TEST(TextConvert, WideToUtf8Table) {
  struct Case {
    std::u16string source;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {u"", ""},
      {u"Ключ é", "Ключ é"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"ab\0cd"s, "ab"},
      {u"x\xD800y", "x\xEF\xBF\xBDy"},  // lone surrogate
      {u"\xDC00", "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    std::string result = "old contents";
    EXPECT_TRUE(WideToUtf8(c.source, result));
    EXPECT_EQ(result, c.expected);
  }
}

TEST(TextConvert, LongTextIsNeverCut) {
  // Longer than any fixed working buffer: kept whole in every direction.
  const std::string ascii(5000, 'q');
  std::u16string wide;
  Utf8ToWide(ascii, wide);
  EXPECT_EQ(wide, std::u16string(5000, u'q'));

  std::string cyrillic;
  for (int i = 0; i < 3000; ++i) cyrillic += "Ж";  // two bytes each
  std::u16string wideCyrillic;
  Utf8ToWide(cyrillic, wideCyrillic);
  EXPECT_EQ(wideCyrillic.size(), 3000u);
  std::string back;
  WideToUtf8(wideCyrillic, back);
  EXPECT_EQ(back, cyrillic);
  std::string ansi;
  Utf8ToAnsi(cyrillic, ansi);
  EXPECT_EQ(ansi, cyrillic);
  std::string utf8;
  AnsiToUtf8(ansi, utf8);
  EXPECT_EQ(utf8, cyrillic);
}

TEST(TextConvert, AnsiIsUtf8EndedAtZeroAndRepaired) {
  std::string result;
  EXPECT_TRUE(Utf8ToAnsi("Привет\0tail"s, result));
  EXPECT_EQ(result, "Привет");
  EXPECT_TRUE(AnsiToUtf8("a\xFF", result));
  EXPECT_EQ(result, "a\xEF\xBF\xBD");
}

TEST(TextConvert, ToLowerWideLowersLatinAndCyrillicCapitals) {
  struct Case {
    std::u16string text, lowered;
  };
  // The rows probe the edges of each range: C0 to DE rises by 0x20 except D7, 0400 to 040F by
  // 0x50, and 0410 to 042F by 0x20. U+0100 and U+03A9 have lower-case forms but stay unchanged.
  const Case cases[] = {
      {u"AZ@[az`{", u"az@[az`{"},
      // Latin-1: the multiplication sign and the sharp s stay.
      {u"\u00C0\u00C4\u00D6\u00D7\u00D8\u00DE\u00DF\u00E4",
       u"\u00E0\u00E4\u00F6\u00D7\u00F8\u00FE\u00DF\u00E4"},
      {u"ЖЁЙЯАж", u"жёйяаж"},
      {u"\u0400\u040F\u0410\u042F\u0430", u"\u0450\u045F\u0430\u044F\u0430"},
      {u"\u00BF\u0100\u03A9", u"\u00BF\u0100\u03A9"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToLowerWide(c.text), c.lowered);
}

TEST(TextConvert, SplitStringTable) {
  struct Case {
    std::string text;
    std::string delimiters;
    std::vector<std::string> pieces;
  };
  // Each character of the delimiter string separates by itself. Leading delimiters are skipped and
  // a run counts as one, but a trailing one leaves an empty last piece, and text without any piece
  // still gives one empty string.
  const std::vector<Case> cases = {
      {"a,,b", ",", {"a", "b"}}, {",a", ",", {"a"}},   {"a,", ",", {"a", ""}},
      {"", ",", {""}},           {"a,b", "", {"a,b"}}, {"x y;z", " ;", {"x", "y", "z"}},
      {",,,", ",", {""}},
  };
  for (const Case& c : cases) {
    // SplitString appends, so the entry already present must stay in front.
    std::vector<std::string> pieces = {"kept"};
    SplitString(pieces, c.text, c.delimiters);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(pieces, expected) << '"' << c.text << '"';
  }
}
