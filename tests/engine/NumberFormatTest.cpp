/*
 * Checks four formatters that turn an int into UTF-16 text: grouped thousands, two digits, hours
 * with minutes and seconds, and minutes with seconds. Each test hands one formatter and a table of
 * values to ExpectAll, which compares row by row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/NumberFormat.h"

namespace {

struct Case {
  int value;
  std::u16string expected;
};

// Takes a plain function pointer, so a formatter must keep the signature int to std::u16string to
// be tested here. A failing row prints its value and the rest still run.
void ExpectAll(std::u16string (*format)(int), const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(format(c.value), c.expected) << c.value;
}

}  // namespace

TEST(NumberFormat, Thousands) {
  ExpectAll(FormatThousands, {
                                 {0, u"0"},
                                 {100, u"100"},
                                 {999, u"999"},
                                 {1000, u"1,000"},
                                 {100000, u"100,000"},
                                 {1000000, u"1,000,000"},
                                 {1234567, u"1,234,567"},
                                 {2147483647, u"2,147,483,647"},
                             });
}

TEST(NumberFormat, NegativeThousandsKeepTheSignApart) {
  // The sign must not count as a digit when grouping, or -100000 would come out as "-,100,000".
  // The lowest int has no positive counterpart in int, so negating it first would overflow.
  ExpectAll(FormatThousands, {
                                 {-1, u"-1"},
                                 {-999, u"-999"},
                                 {-1000, u"-1,000"},
                                 {-100000, u"-100,000"},
                                 {-2147483647 - 1, u"-2,147,483,648"},
                             });
}

TEST(NumberFormat, TwoDigits) {
  // Two is the least width, not a limit: 7 is padded, while 123 keeps all its digits.
  ExpectAll(FormatTwoDigits,
            {{0, u"00"}, {7, u"07"}, {9, u"09"}, {10, u"10"}, {42, u"42"}, {123, u"123"}});
}

TEST(NumberFormat, Hms) {
  // 3725 is 1 * 3600 + 2 * 60 + 5. Hours neither wrap at 24 nor stop at two digits, so 360000
  // gives 100.
  ExpectAll(FormatHms, {
                           {0, u"00:00:00"},
                           {59, u"00:00:59"},
                           {3599, u"00:59:59"},
                           {3725, u"01:02:05"},
                           {86400, u"24:00:00"},
                           {360000, u"100:00:00"},
                       });
}

TEST(NumberFormat, MsKeepsWholeHoursAsMinutes) {
  // Minutes run on past 59: 7384 is 123 * 60 + 4.
  ExpectAll(FormatMs, {
                          {0, u"00:00"},
                          {59, u"00:59"},
                          {61, u"01:01"},
                          {3599, u"59:59"},
                          {3600, u"60:00"},
                          {3725, u"62:05"},
                          {7384, u"123:04"},
                      });
}
