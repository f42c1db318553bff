// Text forms of the scalar types, and that they do not follow the process locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

#include "ExampleRecords.h"
#include "XmlTestUtil.h"

namespace {

// Pins how scalar values turn into text and back. Parse hands StringToValue a chosen start value,
// so text that is refused shows up as that start coming back untouched; the parsing tables use
// starts such as -5 or 9 that differ from what other rows read. Later tests go through whole
// elements with ReadText and WriteCompact. The last test repeats reads and writes while a fixture
// holds the process in a decimal-comma locale, which it must put back afterwards.
template <class S>
S Parse(const char* text, S start = S{}) {
  S value = start;
  StringToValue(text, &value);
  return value;
}

// Leading white space and one sign are accepted and digits are read up to the first other
// character, so " 12abc" gives 12. Out-of-range numbers are refused rather than clamped:
// 2147483647 reads, 2147483648 leaves -5. Null text also leaves the start value.
TEST(ScalarText, IntParsing) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{" 12abc", 12},
               {"abc", -5},
               {"-7", -7},
               {"+9", 9},
               {"\t\n42", 42},
               {"2147483647", 2147483647},
               {"-2147483648", std::numeric_limits<int>::min()},
               {"2147483648", -5},
               {"-2147483649", -5},
               {"99999999999999999999", -5},
               {"+-3", -5},
               {"", -5},
               {"- 3", -5}};
  for (const auto& c : cases) EXPECT_EQ(Parse<int>(c.text, -5), c.expected) << c.text;
  EXPECT_EQ(Parse<int>(nullptr, -5), -5);
}

// The longest valid prefix counts: an exponent without digits is dropped, so "2e" is 2 and "1e+"
// is 1. Hex is not understood, hence "0x10" stops after its 0, while "inf" and "nan" keep the 9.
TEST(ScalarText, FloatParsing) {
  const struct {
    const char* text;
    float expected;
  } cases[] = {{"1.5e2", 150.0f}, {" 0.25xyz", 0.25f},
               {"-.5", -0.5f},    {"+3.", 3.0f},
               {"2e", 2.0f},      {"1e+", 1.0f},
               {"7E-1", 0.7f},    {"abc", 9.0f},
               {".", 9.0f},       {"0x10", 0.0f},
               {"inf", 9.0f},     {"nan", 9.0f},
               {"1,5", 1.0f},     {"2.5e+006", 2500000.0f},  // three exponent digits
               {"1E-005", 1e-5f}, {"2.5e06", 2500000.0f}};
  for (const auto& c : cases) EXPECT_EQ(Parse<float>(c.text, 9.0f), c.expected) << c.text;
}

// In the first three rows start and expected differ, which proves a write. In the last three they
// agree, as text beginning with neither 0 nor 1 leaves the flag alone.
TEST(ScalarText, BoolParsing) {
  const struct {
    const char* text;
    bool start;
    bool expected;
  } cases[] = {{"1", false, true},  {"0", true, false},     {" 1x", false, true},
               {"2", false, false}, {"true", false, false}, {"-1", true, true}};
  for (const auto& c : cases) EXPECT_EQ(Parse<bool>(c.text, c.start), c.expected) << c.text;
}

// The limit is on the value, not the digit count: "00000000FF" has ten digits and reads 255, but
// "100000000" needs 33 bits and keeps the 7.
TEST(ScalarText, OpaqueParsing) {
  const struct {
    const char* text;
    std::uint32_t expected;
  } cases[] = {{"ff", 255},        {"0xff", 255},       {"0XFF", 255},
               {" FFFFFFFF", ~0u}, {"100000000", 7},    {"zz", 7},
               {"0x", 0},          {"00000000FF", 255}, {"ffz", 255}};
  for (const auto& c : cases) EXPECT_EQ(Parse<std::uint32_t>(c.text, 7), c.expected) << c.text;
}

// Floats carry six significant digits, so 123456.7 becomes 123457. Unsigned values are padded to
// eight upper-case hex digits.
TEST(ScalarText, WrittenForms) {
  EXPECT_EQ(ValueToString(150.0f), "150");
  EXPECT_EQ(ValueToString(0.1f), "0.1");
  EXPECT_EQ(ValueToString(2500000.0f), "2.5e+06");
  EXPECT_EQ(ValueToString(0.00001f), "1e-05");
  EXPECT_EQ(ValueToString(0.0001f), "0.0001");  // exponent form starts below this
  EXPECT_EQ(ValueToString(999999.0f), "999999");
  EXPECT_EQ(ValueToString(1000000.0f), "1e+06");  // and from one million up
  EXPECT_EQ(ValueToString(-3e38f), "-3e+38");
  EXPECT_EQ(ValueToString(123456.7f), "123457");
  EXPECT_EQ(ValueToString(-0.5f), "-0.5");
  EXPECT_EQ(ValueToString(-17), "-17");
  EXPECT_EQ(ValueToString(true), "1");
  EXPECT_EQ(ValueToString(false), "0");
  EXPECT_EQ(ValueToString(std::uint32_t{255}), "000000FF");
  EXPECT_EQ(ValueToString(std::uint32_t{0xDEADBEEF}), "DEADBEEF");
  EXPECT_EQ(CountToString(3), "3");
}

// Starting from "keep" shows that an empty element overwrites the string instead of skipping it.
TEST(ScalarBinding, ElementWithoutTextReadsEmpty) {
  std::string text = "keep";
  EXPECT_TRUE(ReadText("<s/>", &text));
  EXPECT_EQ(text, "");
  int number = 0;
  EXPECT_TRUE(ReadText("<n><!-- c -->5</n>", &number));  // first child is not text
  EXPECT_EQ(number, 0);
}

TEST(ScalarBinding, StringEscapesRoundTrip) {
  const std::string value = "a & b < c > \"d\"";
  std::string written = WriteCompact(value);
  EXPECT_EQ(written, "<r>a &amp; b &lt; c &gt; &quot;d&quot;</r>");
  std::string back;
  EXPECT_TRUE(ReadText(written, &back));
  EXPECT_EQ(back, value);
}

// Switches the process to a locale that writes decimal commas, when one is installed.
class DecimalCommaLocale : public testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because later setlocale calls may overwrite the buffer this returns.
    m_OldC = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
      // The first installed name wins. Trying setlocale first matters, since std::locale throws
      // for a name the system lacks.
      if (std::setlocale(LC_ALL, name)) {
        m_OldGlobal = std::locale::global(std::locale(name));
        m_Switched = true;
        break;
      }
    }
    if (!m_Switched) GTEST_SKIP() << "no locale with decimal commas is installed";
    // snprintf follows the C locale, so this proves the switch took effect; otherwise the test
    // could pass without testing anything.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    ASSERT_STREQ(buffer, "1,5") << "the locale does not use a decimal comma";
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there is nothing to restore.
    if (!m_Switched) return;
    std::setlocale(LC_ALL, m_OldC.c_str());
    std::locale::global(m_OldGlobal);
  }

 private:
  std::string m_OldC;
  std::locale m_OldGlobal;
  bool m_Switched = false;
};

TEST_F(DecimalCommaLocale, RoundTripsIgnoreTheLocale) {
  EXPECT_EQ(ValueToString(1.5f), "1.5");
  EXPECT_EQ(ValueToString(2500000.0f), "2.5e+06");
  EXPECT_EQ(Parse<float>("1.5"), 1.5f);
  EXPECT_EQ(Parse<float>("1,5"), 1.0f);

  TExampleItem item;
  item.name = "n";
  item.count = -1234567;
  item.scale = 0.125f;
  item.color = 0xFF00AA10;
  item.position = {-3.5f, 1e-5f};
  item.rect = {1, -2, 300, 4000};
  item.ids = {1000000, -2};
  std::string written = WriteCompact(item);
  // The text is checked as well as the round trip, because a writer and reader that both used
  // commas would still agree with each other. The count of -1234567 would likewise reveal digit
  // grouping.
  EXPECT_NE(written.find("<scale>0.125</scale>"), std::string::npos) << written;
  EXPECT_NE(written.find("<x>-3.5</x><y>1e-05</y>"), std::string::npos) << written;
  TExampleItem back;
  EXPECT_TRUE(ReadText(written, &back));
  EXPECT_EQ(back, item);

  std::vector<float> floats{0.1f, -2.75f, 123456.0f};
  std::vector<float> floatsBack;
  EXPECT_TRUE(ReadText(WriteCompact(floats), &floatsBack));
  EXPECT_EQ(floatsBack, floats);
}

}  // namespace
