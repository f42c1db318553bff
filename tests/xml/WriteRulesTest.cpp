// What a record write leaves out, item names, and round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ExampleRecords.h"
#include "XmlTestUtil.h"

namespace {

// One optional and one required member of the same type.
template <class M>
struct TPair {
  M optional{};
  M required{};
  bool operator==(const TPair&) const = default;
  static void BindMembers(MemberTiXmlBinding<TPair>& b) {
    b.Optional("o", &TPair::optional);
    b.Required("q", &TPair::required);
  }
};

template <class M>
std::string WritePair(const M& value) {
  TPair<M> pair;
  pair.optional = value;
  pair.required = value;
  return WriteCompact(pair);
}

TEST(RecordWrite, OptionalZeroValuesAreLeftOutRequiredOnesWritten) {
  EXPECT_EQ(WritePair(0), "<r><q>0</q></r>");
  EXPECT_EQ(WritePair(0.0f), "<r><q>0</q></r>");
  EXPECT_EQ(WritePair(-0.0f), "<r><q>-0</q></r>");
  EXPECT_EQ(WritePair(false), "<r><q>0</q></r>");
  EXPECT_EQ(WritePair(std::uint32_t{0}), "<r><q>00000000</q></r>");
  EXPECT_EQ(WritePair(std::string()), "<r><q></q></r>");
  EXPECT_EQ(WritePair(std::vector<int>()), "<r><q size=\"0\" /></r>");
  EXPECT_EQ(WritePair(engVector{0.0f, -0.0f}), "<r><q><x>0</x><y>-0</y></q></r>");
  EXPECT_EQ(WritePair(TRECT{}),
            "<r><q><left>0</left><top>0</top><right>0</right><bottom>0</bottom></q></r>");
}

TEST(RecordWrite, NonZeroOptionalValuesAreWritten) {
  EXPECT_EQ(WritePair(std::numeric_limits<float>::quiet_NaN()), "<r><o>nan</o><q>nan</q></r>");
  EXPECT_EQ(WritePair(engVector{0.0f, 1.0f}),
            "<r><o><x>0</x><y>1</y></o><q><x>0</x><y>1</y></q></r>");
  EXPECT_EQ(WritePair(std::vector<int>{0}),
            "<r><o size=\"1\"><param>0</param></o><q size=\"1\"><param>0</param></q></r>");
}

TEST(RecordWrite, RecordEqualsZeroOnlyWhenEveryFieldDoes) {
  // The runtime field is not written but takes part in the comparison.
  TPair<TExampleItem> pair;
  pair.optional.sprite = &pair;
  pair.required.name = "r";
  std::string written = WriteCompact(pair);
  EXPECT_EQ(written.rfind("<r><o><name></name><count>1</count>", 0), 0u) << written;
  pair.optional.sprite = nullptr;
  written = WriteCompact(pair);
  EXPECT_EQ(written.rfind("<r><q><name>r</name>", 0), 0u) << written;
}

TEST(RecordWrite, TagsWrittenAsDeclaredInDeclaredOrder) {
  TThreeOptional record{1, 2.0f, "c"};
  EXPECT_EQ(WriteCompact(record), "<r><A>1</A><B>2</B><C>c</C></r>");
}

TEST(VectorWrite, ItemNamesBelongToTheElementType) {
  EXPECT_EQ(WriteCompact(std::vector<int>{1, 2, 3}),
            "<r size=\"3\"><param>1</param><param>2</param><param>3</param></r>");
  EXPECT_EQ(WriteCompact(std::vector<std::string>{"a"}), "<r size=\"1\"><action>a</action></r>");
  EXPECT_EQ(WriteCompact(std::vector<engVector>{{1, 2}}),
            "<r size=\"1\"><eng_vector><x>1</x><y>2</y></eng_vector></r>");
  EXPECT_EQ(
      WriteCompact(std::vector<TRECT>{{}}),
      "<r "
      "size=\"1\"><rect><left>0</left><top>0</top><right>0</right><bottom>0</bottom></rect></r>");
}

TEST(VectorWrite, BlankLedItemNameIsWrittenValidAndReadsBack) {
  std::vector<TBlankNamed> items{{4}, {5}};
  std::string written = WriteCompact(items);
  EXPECT_EQ(written,
            "<r size=\"2\"><states><value>4</value></states><states><value>5</value></states></r>");
  TiXmlDocument document;
  document.Parse(written.c_str());
  EXPECT_FALSE(document.Error());
  std::vector<TBlankNamed> back;
  EXPECT_TRUE(ReadText(written, &back));
  EXPECT_EQ(back, items);
}

TEST(RoundTrip, RecordIntoZeroValuesGivesEveryBoundMember) {
  TExampleList list;
  list.version = 0;
  // A nested record is read into a default record, so its last member is
  // non-zero here to be written.
  list.mixed = {0, 0, 5};
  TExampleItem first;
  first.name = "first";
  first.count = 0;
  first.scale = 0.1f;
  first.hidden = true;
  first.color = 0x80FFFFFF;
  first.position = {12.5f, -7.0f};
  first.rect = {-1, 2, -3, 4};
  first.ids = {5, 6};
  first.sprite = &list;
  list.items = {first, NamedItem("second")};
  list.tail = 0;

  std::string written = WriteCompact(list);
  TExampleList back;
  back.mixed = {0, 0, 0};
  back.tail = 0;
  EXPECT_TRUE(ReadText(written, &back));
  first.sprite = nullptr;  // unbound: neither written nor read
  list.items[0] = first;
  EXPECT_EQ(back, list);
}

TEST(RoundTrip, OmittedZeroComesBackAsDefaultOnlyAfterTheLastWrittenElement) {
  // a and c are zero and so left out; b is written.
  TThreeOptional written{0, 4.0f, ""};
  TThreeOptional back;
  EXPECT_TRUE(ReadText(WriteCompact(written), &back));
  EXPECT_EQ(back.a, 0);  // before the written element: reset to zero
  EXPECT_EQ(back.b, 4.0f);
  EXPECT_EQ(back.c, "default");  // after it: the constructor default survives
}

}  // namespace
