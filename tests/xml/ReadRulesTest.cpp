// How a record read matches child elements to members.
#include <gtest/gtest.h>

#include "ExampleRecords.h"
#include "XmlTestUtil.h"

namespace {

struct ThreeOptionalCase {
  const char* label;
  const char* xml;
  TThreeOptional start;
  TThreeOptional expected;
};

class ThreeOptionalRead : public testing::TestWithParam<ThreeOptionalCase> {};

TEST_P(ThreeOptionalRead, MatchesByPosition) {
  const ThreeOptionalCase& c = GetParam();
  TThreeOptional record = c.start;
  EXPECT_TRUE(ReadText(c.xml, &record));
  EXPECT_EQ(record.a, c.expected.a);
  EXPECT_EQ(record.b, c.expected.b);
  EXPECT_EQ(record.c, c.expected.c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreeOptionalRead,
    testing::Values(
        ThreeOptionalCase{"AllPresentTrailingIgnored",
                          "<r><A>1</A><B>0.5</B><C>x</C><D>9</D><A>4</A></r>",
                          {},
                          {1, 0.5f, "x"}},
        // Members before the last listed one are reset to zero, those after it
        // keep what they had.
        ThreeOptionalCase{"OnlyMiddleListed", "<r><B>4</B></r>", {}, {0, 4.0f, "default"}},
        ThreeOptionalCase{"OnlyLastListed", "<r><C>z</C></r>", {}, {0, 0.0f, "z"}},
        ThreeOptionalCase{"OnlyFirstListed", "<r><A>3</A></r>", {}, {3, 2.5f, "default"}},
        // C then A: A and B are reset, C reads, the trailing A is ignored.
        ThreeOptionalCase{"WrongOrder", "<r><C>c</C><A>5</A></r>", {}, {0, 0.0f, "c"}},
        // Two elements with one tag: the second is offered to B and C and
        // matches neither.
        // An element naming no member, between members: every member after it
        // is reset and every element after it ignored.
        ThreeOptionalCase{"UnknownInMiddle", "<r><A>1</A><Z>2</Z><C>c</C></r>", {}, {1, 0.0f, ""}},
        ThreeOptionalCase{"DuplicateTag", "<r><A>1</A><A>2</A></r>", {}, {1, 0.0f, ""}},
        ThreeOptionalCase{"TagCaseIgnored", "<r><a>8</a><b>1</b><c>y</c></r>", {}, {8, 1.0f, "y"}},
        ThreeOptionalCase{"NonElementsSkipped",
                          "<r>text<!-- note --><A>2</A>more<C>q</C></r>",
                          {},
                          {2, 0.0f, "q"}},
        ThreeOptionalCase{"EmptyElementKeepsAll", "<r/>", {1, 2.0f, "s"}, {1, 2.0f, "s"}},
        ThreeOptionalCase{"TextOnlyKeepsAll", "<r>hello</r>", {1, 2.0f, "s"}, {1, 2.0f, "s"}}),
    [](const testing::TestParamInfo<ThreeOptionalCase>& info) { return info.param.label; });

TEST(RecordRead, UnknownElementResetsFollowingOptionalsAndFailsAtRequired) {
  TMixed record;
  record.first = 1;
  record.last = 3;
  EXPECT_FALSE(ReadText("<r><zzz/><middle>5</middle><last>6</last></r>", &record));
  EXPECT_EQ(record.first, 0);    // misnamed optional: reset
  EXPECT_EQ(record.middle, 22);  // misnamed required: unchanged, read fails
  EXPECT_EQ(record.last, 3);     // never reached
}

TEST(RecordRead, RequiredMissingAtEndFailsAndKeepsWhatWasRead) {
  TMixed record;
  EXPECT_FALSE(ReadText("<r><first>9</first></r>", &record));
  EXPECT_EQ(record.first, 9);
  EXPECT_EQ(record.middle, 22);
  EXPECT_EQ(record.last, 33);
}

TEST(RecordRead, EmptyElementFailsWithRequiredMember) {
  TMixed record;
  EXPECT_FALSE(ReadText("<r/>", &record));
  EXPECT_EQ(record, TMixed{});
}

TEST(RecordRead, RequiredMemberMatchedIgnoringCase) {
  TMixed record;
  EXPECT_TRUE(ReadText("<r><MIDDLE>4</MIDDLE></r>", &record));
  EXPECT_EQ(record.first, 0);
  EXPECT_EQ(record.middle, 4);
  EXPECT_EQ(record.last, 33);
}

TEST(RecordRead, OptionalNestedRecordFailingKeepsValueAndOffersElementOnward) {
  // "mixed" lacks its required member: the member keeps its previous value,
  // and the same element is then offered to "items" and "tail".
  TExampleList list;
  list.mixed = {1, 2, 3};
  list.tail = 77;
  EXPECT_TRUE(
      ReadText("<r><version>4</version><mixed><first>8</first></mixed><tail>6</tail></r>", &list));
  EXPECT_EQ(list.version, 4);
  EXPECT_EQ(list.mixed, (TMixed{1, 2, 3}));
  EXPECT_TRUE(list.items.empty());
  EXPECT_EQ(list.tail, 0);  // misnamed ("mixed" offered to it): reset
}

TEST(RecordRead, ScalarMemberStartsFromZeroNotFromPreviousValue) {
  TThreeOptional record;
  EXPECT_TRUE(ReadText("<r><A>abc</A><B></B></r>", &record));
  EXPECT_EQ(record.a, 0);
  EXPECT_EQ(record.b, 0.0f);
  EXPECT_EQ(record.c, "default");
}

TEST(VectorRead, ListWithFailingItemIsDroppedWhole) {
  TExampleList list;
  list.items = {NamedItem("old")};
  const char* xml =
      "<r><version>1</version><items size='2'>"
      "<item><name>ok</name></item><item><count>3</count></item>"
      "</items><tail>8</tail></r>";
  EXPECT_TRUE(ReadText(xml, &list));
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].name, "old");
  // The failed "items" element is offered to "tail", which resets.
  EXPECT_EQ(list.tail, 0);
}

TEST(VectorRead, DirectReadKeepsItemsUpToAndIncludingTheFailedOne) {
  std::vector<TExampleItem> items{NamedItem("old")};
  EXPECT_FALSE(ReadText(
      "<items><a><name>one</name></a><b><count>4</count></b><c><name>three</name></c></items>",
      &items));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "one");
  EXPECT_EQ(items[1].name, "");
  EXPECT_EQ(items[1].count, 1);  // the read stopped at the missing required name
}

TEST(VectorRead, CountAttributeIsIgnoredAndItemNamesAreFree) {
  const struct {
    const char* xml;
    std::vector<int> expected;
  } cases[] = {{"<v size='5'><x>10</x>junk<y>20</y></v>", {10, 20}},
               {"<v size='1'><param>1</param><param>2</param><param>3</param></v>", {1, 2, 3}},
               {"<v size='0'><param>4</param></v>", {4}},
               {"<v size='-3'><param>5</param></v>", {5}},
               {"<v size='many'><param>6</param></v>", {6}},
               {"<v size='2'/>", {}},
               {"<v><param>-1</param></v>", {-1}}};
  for (const auto& c : cases) {
    std::vector<int> values{1, 2, 3, 4};
    EXPECT_TRUE(ReadText(c.xml, &values)) << c.xml;
    EXPECT_EQ(values, c.expected) << c.xml;
  }
}

TEST(VectorRead, EveryItemStartsFromZero) {
  std::vector<float> values;
  EXPECT_TRUE(ReadText("<v><param>1.5</param><param>bad</param></v>", &values));
  EXPECT_EQ(values, (std::vector<float>{1.5f, 0.0f}));
}

TEST(VectorRead, RecordItemsStartFromConstructorDefaults) {
  std::vector<TExampleItem> items;
  EXPECT_TRUE(ReadText("<v><item><name>n</name></item></v>", &items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].count, 1);
  EXPECT_EQ(items[0].scale, 1.0f);
}

TEST(RecordRead, RootNameIsNotExamined) {
  TMixed record;
  EXPECT_TRUE(ReadText("<anything><middle>1</middle></anything>", &record));
  EXPECT_EQ(record.middle, 1);
}

TEST(MemberHolder, RegistrationRecordAndFlags) {
  const auto& binding = static_cast<const MemberTiXmlBinding<TMixed>&>(*GetBinding<TMixed>());
  ASSERT_EQ(binding.Members().size(), 3u);
  EXPECT_STREQ(binding.Members()[1]->GetTag(0), "middle");
  EXPECT_EQ(binding.Members()[1]->GetTag(1), nullptr);
  EXPECT_EQ(binding.Members()[0]->Flags(), kMemberOptional);
  EXPECT_EQ(binding.Members()[1]->Flags(), 0u);
  EXPECT_FALSE(binding.Members()[0]->IsAttribute());
}

}  // namespace
