/*
 * Checks a printf-like formatter for UTF-16 text. FormatWideString takes a va_list and returns a
 * string, while FormatWideText takes the arguments directly and returns a pointer into one of
 * sixteen buffers used in turn. Most cases are tables of results and expected texts that ExpectAll
 * compares one by one; the rest look at long results, the reuse of buffers and limits on widths
 * and precisions.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <string>

#include "engine/WideFormat.h"

namespace {

// Packs a plain argument list into the va_list that FormatWideString needs. The arguments carry no
// type information, so each must have the very type its conversion reads, which is why the tables
// spell out 1LL, 5L or size_t{12}.
std::u16string F(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string text = FormatWideString(format, args);
  va_end(args);
  return text;
}

struct Case {
  std::u16string got;
  std::u16string expected;
};

// The results in the table are computed while it is being built, before this function runs, so any
// state they depend on has to be set up ahead of the call.
void ExpectAll(const std::vector<Case>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
  }
}

}  // namespace

TEST(WideFormat, Integers) {
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int. With %hd
  // only the low 16 bits count, so 65537 gives 1. A negative width passed for a star means left
  // alignment.
  ExpectAll({
      {F(u"%d", 0), u"0"},
      {F(u"%d", -42), u"-42"},
      {F(u"%i", 2147483647), u"2147483647"},
      {F(u"%d", -2147483647 - 1), u"-2147483648"},
      {F(u"%u", 4294967295u), u"4294967295"},
      {F(u"%x", 0xBEEFu), u"beef"},
      {F(u"%X", 0xBEEFu), u"BEEF"},
      {F(u"%#x", 255u), u"0xff"},
      {F(u"%o", 8u), u"10"},
      {F(u"%5d|", 42), u"   42|"},
      {F(u"%-5d|", 42), u"42   |"},
      {F(u"%05d", -42), u"-0042"},
      {F(u"%+d", 7), u"+7"},
      {F(u"% d", 7), u" 7"},
      {F(u"%.3d", 7), u"007"},
      {F(u"%*d", 4, 7), u"   7"},
      {F(u"%*d|", -4, 7), u"7   |"},
      {F(u"%.*d", 3, 7), u"007"},
      {F(u"%ld", -5L), u"-5"},
      {F(u"%lld", 1LL << 40), u"1099511627776"},
      {F(u"%llu", 18446744073709551615ull), u"18446744073709551615"},
      {F(u"%zu", size_t{12}), u"12"},
      {F(u"%hd", 65537), u"1"},
      {F(u"%02d:%02d", 3, 4), u"03:04"},
      {F(u"%d%%", 50), u"50%"},
  });
}

TEST(WideFormat, FloatingPointUsesThePointWhateverTheLocale) {
  // A user locale with a decimal comma must not leak into display text.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // If this locale is not installed, setlocale returns null and changes nothing. The cases must
  // still pass then, but they no longer prove anything about the comma. The earlier name was
  // copied into a string because a later setlocale call may overwrite the text it returned.
  const bool commaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  // Ties round to the even digit: 2.25 gives 2.2 and 2.5 gives 2, both values being exact in
  // binary. The product in the last case overflows to infinity.
  ExpectAll({
      {F(u"%f", 1.5), u"1.500000"},
      {F(u"%.2f", 3.14159), u"3.14"},
      {F(u"%8.3f|", -2.5), u"  -2.500|"},
      {F(u"%-8.1f|", 2.25), u"2.2     |"},
      {F(u"%g", 0.0001), u"0.0001"},
      {F(u"%g", 1e20), u"1e+20"},
      {F(u"%G", 1e-10), u"1E-10"},
      {F(u"%e", 12345.678), u"1.234568e+04"},
      {F(u"%.0f", 2.5), u"2"},
      {F(u"%lf", 0.25), u"0.250000"},
      {F(u"%Lf", 0.5L), u"0.500000"},
      {F(u"%.1f", 1e300 * 1e10), u"inf"},
  });
  // The locale belongs to the whole process and would otherwise affect the tests that follow.
  std::setlocale(LC_NUMERIC, previous.c_str());
  if (!commaLocale) GTEST_LOG_(INFO) << "no decimal-comma locale installed";
}

TEST(WideFormat, StringsAndCharacters) {
  // %s and %ls take UTF-16 text, %S and %hs UTF-8 text, %c a UTF-16 unit.
  const char16_t* wide = u"Ключ";
  // Precision counts UTF-16 units. The emoji takes two, so a limit of 1 yields nothing and a limit
  // of 2 the whole character.
  ExpectAll({
      {F(u"%s", wide), u"Ключ"},
      {F(u"%ls", wide), u"Ключ"},
      {F(u"%lS", wide), u"Ключ"},
      {F(u"%S", "Ключ"), u"Ключ"},
      {F(u"%hs", "a\xC3\xA9"), u"aé"},
      {F(u"%ls/%ls.prf", u"Profiles", u"Anna"), u"Profiles/Anna.prf"},
      {F(u"%ls №%d", u"cup", 3), u"cup №3"},
      {F(u"%6ls|", u"ab"), u"    ab|"},
      {F(u"%-6ls|", u"ab"), u"ab    |"},
      {F(u"%.2ls", u"abcd"), u"ab"},
      {F(u"%.1ls", u"\U0001F600x"), u""},  // never half a surrogate pair
      {F(u"%.2ls", u"\U0001F600x"), u"\U0001F600"},
      {F(u"%ls", static_cast<const char16_t*>(nullptr)), u"(null)"},
      {F(u"%S", static_cast<const char*>(nullptr)), u"(null)"},
      {F(u"%c", u'Ж'), u"Ж"},
      {F(u"%lc", u'Ж'), u"Ж"},
      {F(u"%C", 'z'), u"z"},
      {F(u"%hc", 'z'), u"z"},
      {F(u"%3c|", u'x'), u"  x|"},
      {F(u"%-3c|", u'x'), u"x  |"},
  });
}

TEST(WideFormat, UnknownAndUnfinishedConversionsAreCopied) {
  // The unknown %q is copied without taking an argument, so the 5 is still there for %d.
  ExpectAll({
      {F(u"100%"), u"100%"},
      {F(u"%q%d", 5), u"%q5"},
      {F(u"plain"), u"plain"},
      {F(u""), u""},
  });
  EXPECT_EQ(F(nullptr), u"");
}

TEST(WideFormat, LongResultsAreKeptWhole) {
  const std::u16string part(3000, u'x');
  const std::u16string text = FormatWideText(u"%ls-%ls-%5000d", part.c_str(), part.c_str(), 1);
  EXPECT_EQ(text.size(), 3000u + 1 + 3000 + 1 + 5000);
  // The padding of the last number stands on its left, so a text cut short would not end in 1.
  EXPECT_EQ(text.back(), u'1');
}

TEST(WideFormat, SixteenRotatingBuffers) {
  std::set<const char16_t*> buffers;
  const char16_t* first = FormatWideText(u"first %d", 1);
  buffers.insert(first);
  // Together with the first call this makes 16 distinct pointers. Only their difference counts, so
  // it does not matter where in the rotation earlier calls stopped.
  for (int i = 0; i < 15; ++i) buffers.insert(FormatWideText(u"%d", i));
  EXPECT_EQ(buffers.size(), 16u);
  EXPECT_EQ(std::u16string(first), u"first 1");  // still valid after 15 more calls
  // The 17th call reuses the first buffer; an argument taken from it is read
  // before the buffer is overwritten.
  EXPECT_EQ(std::u16string(FormatWideText(u"[%ls]", first)), u"[first 1]");
}

TEST(WideFormat, WidthsAndPrecisionsFromDataAreBounded) {
  // A format from data cannot ask for a result of gigabytes.
  EXPECT_EQ(FormatWideText(u"%2000000000d", 1), std::u16string(65535, u' ') + u"1");
  // The width is cut to 65536 units, that is 65535 blanks and the digit, and a width passed as an
  // argument falls under the same limit as one in the format.
  EXPECT_EQ(FormatWideText(u"%*d", 2000000000, 1), std::u16string(65535, u' ') + u"1");
  // The precision is cut to 65536 digits as well; the leading "0." makes 65538.
  EXPECT_EQ(std::u16string(FormatWideText(u"%.2000000000f", 0.5)).size(), 65538u);
}
