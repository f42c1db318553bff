// Narrow formatting into per-thread rotating buffers, and narrowing UTF-16
// text by its low bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "engine/TextFormat.h"

namespace {

TEST(FormatText, SixteenBuffersRotate) {
  const char* first = FormatText("%d:%s", 1, "a");
  const char* second = FormatText("x");
  EXPECT_NE(first, second);
  // Fourteen more calls bring the total to sixteen, using each buffer once, so the next call has
  // to return to the first.
  for (int i = 2; i < 16; ++i) FormatText("%d", i);
  EXPECT_STREQ(first, "1:a");  // still valid through the next 15 calls
  const char* seventeenth = FormatText("again");
  EXPECT_EQ(seventeenth, first);
  EXPECT_STREQ(first, "again");
}

TEST(FormatText, LongResultsAreCutAt4095Bytes) {
  const std::string long_text(5000, 'z');
  const char* text = FormatText("%s", long_text.c_str());
  EXPECT_EQ(std::strlen(text), 4095u);
  EXPECT_EQ(std::string(text), long_text.substr(0, 4095));
}

// Twenty calls are more than one full turn of sixteen, so a ring shared between threads would hand
// out the main thread's buffer and overwrite it. The join comes before separate is read, which
// keeps that read free of a race.
TEST(FormatText, EachThreadHasItsOwnRing) {
  const char* main = FormatText("main");
  bool separate = true;
  std::thread([&] {
    for (int i = 0; i < 20; ++i) separate = separate && FormatText("%d", i) != main;
  }).join();
  EXPECT_TRUE(separate);
  EXPECT_STREQ(main, "main");
}

TEST(WideToNarrowTruncate, KeepsTheLowByteOfEveryUnit) {
  EXPECT_EQ(WideToNarrowTruncate(u"\u00E9"), "\xE9");
  EXPECT_EQ(WideToNarrowTruncate(u"\u0416"), "\x16");
  EXPECT_EQ(WideToNarrowTruncate(u""), "");
  // The explicit length of 3 carries the zero into the string; unlike the UTF-8 converters, this
  // one does not stop there.
  EXPECT_EQ(WideToNarrowTruncate(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
