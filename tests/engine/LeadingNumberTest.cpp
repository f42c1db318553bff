// atoi- and atof-like reads of data texts: leading numbers, no undefined
// cases.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/LeadingNumber.h"

namespace {

TEST(LeadingNumber, IntsReadTheirLeadingDigits) {
  struct Case {
    const char* text;
    int value;
  };
  // Reading stops at the first character that cannot continue the integer, so "1e3" is 1, and a
  // blank between sign and digits gives 0. Values beyond int stop at its limits instead of
  // wrapping.
  const Case cases[] = {
      {" 12abc", 12},
      {"\t\n-7", -7},
      {"+5", 5},
      {"abc", 0},
      {"", 0},
      {"- 3", 0},
      {"1e3", 1},
      {"2147483647", 2147483647},
      {"99999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN},
      {nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingInt(c.text), c.value) << (c.text ? c.text : "null");
}

TEST(LeadingNumber, FloatsReadTheirLeadingNumber) {
  struct Case {
    const char* text;
    float value;
  };
  // Unlike the integer read, an exponent counts here. The finite values are exact in binary, so
  // plain equality works; 1e300 is too large for a float and becomes infinity.
  const Case cases[] = {
      {" 1.5px", 1.5f}, {"-2.25", -2.25f}, {"3e2", 300.0f}, {".5", 0.5f},
      {"x1", 0.0f},     {"", 0.0f},        {nullptr, 0.0f}, {"1e300", INFINITY},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LeadingFloat(c.text), c.value) << (c.text ? c.text : "null");
}

}  // namespace
