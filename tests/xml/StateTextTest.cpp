// Mini-game state texts: their printed form and all-or-nothing reading.
#include <gtest/gtest.h>

#include "ExampleRecords.h"
#include "xml/StateText.h"

// A value whose binding refuses every write.
struct TUnwritable {
  // TPartlyWritable's defaulted comparison needs this one. With no members to compare, two values
  // are equal every time.
  bool operator==(const TUnwritable&) const = default;
};

// Only the write fails. The read reports success and leaves the value alone, so a failure seen
// with this type comes from WriteXml.
class UnwritableBinding final : public TiXmlBinding<TUnwritable> {
 public:
  [[nodiscard]] bool ReadXml(const TiXmlElement&, TUnwritable*, const TBindParams&) const override {
    return true;
  }
  [[nodiscard]] bool WriteXml(TiXmlElement*, const TUnwritable&,
                              const TBindParams&) const override {
    return false;
  }
};

// GetBinding finds the binding through this specialization, so it has to be declared before the
// first use that would instantiate the template for TUnwritable.
template <>
struct BindingOf<TUnwritable> {
  using type = UnwritableBinding;
};

namespace {

struct TCellState {
  std::vector<int> cells;
  bool operator==(const TCellState&) const = default;
  static void BindMembers(MemberTiXmlBinding<TCellState>& b) {
    b.Required("cells", &TCellState::cells);
  }
};

// Pins the exact layout: four spaces a level, the vector's length in the size attribute, and a
// line break after the closing tag.
TEST(StateText, PrintedForm) {
  TCellState state{{4, -1}};
  EXPECT_EQ(WriteStateText(state),
            "<?xml version=\"1.0\" ?>\n"
            "<Serialize>\n"
            "    <cells size=\"2\">\n"
            "        <param>4</param>\n"
            "        <param>-1</param>\n"
            "    </cells>\n"
            "</Serialize>\n");
}

TEST(StateText, PrintedFormOfAWholeVectorOfRecords) {
  std::vector<TExampleItem> items(2);
  items[0].name = "a & b <c>\t";
  items[0].count = 0;  // optional and zero: left out
  items[0].position = {1.5f, 0.0f};
  items[0].ids = {7};
  // The second item shows the other side of the zero rule: scale is now zero and drops out, while
  // count keeps its default of 1 and is written. The empty name is written all the same.
  items[1].scale = 0.0f;
  EXPECT_EQ(WriteStateText(items),
            "<?xml version=\"1.0\" ?>\n"
            "<Serialize size=\"2\">\n"
            "    <item>\n"
            "        <name>a &amp; b &lt;c&gt;&#x09;</name>\n"
            "        <scale>1</scale>\n"
            "        <position>\n"
            "            <x>1.5</x>\n"
            "            <y>0</y>\n"
            "        </position>\n"
            "        <ids size=\"1\">\n"
            "            <param>7</param>\n"
            "        </ids>\n"
            "    </item>\n"
            "    <item>\n"
            "        <name></name>\n"
            "        <count>1</count>\n"
            "    </item>\n"
            "</Serialize>\n");
}

TEST(StateText, RoundTripOfRecordAndOfWholeVector) {
  TCellState state{{1, 2, 3}};
  TCellState back;
  EXPECT_TRUE(ReadStateText(WriteStateText(state).c_str(), &back));
  EXPECT_EQ(back, state);

  std::vector<TMixed> items{{1, 2, 3}, {4, 5, 6}};
  std::string text = WriteStateText(items);
  // A bare vector has no member tag to carry its length, so the size goes on the root element
  // itself.
  EXPECT_NE(text.find("<Serialize size=\"2\">"), std::string::npos) << text;
  std::vector<TMixed> itemsBack;
  EXPECT_TRUE(ReadStateText(text.c_str(), &itemsBack));
  EXPECT_EQ(itemsBack, items);
}

TEST(StateText, RejectedTextsLeaveTheStateUntouched) {
  const char* texts[] = {
      nullptr,
      "",
      "<?xml version=\"1.0\" ?>",
      "<Serialize><cells size=\"1\"><param>1</param></cells>",  // does not parse
      "<serialize><cells><param>1</param></cells></serialize>",
      "<Serialized><cells><param>1</param></cells></Serialized>",
      "<Serialize><other/></Serialize>",  // required member missing
  };
  for (const char* text : texts) {
    // A fresh state for each text, so a change made by one case cannot carry over into the next.
    // The 9 appears in none of the texts.
    TCellState state{{9}};
    EXPECT_FALSE(ReadStateText(text, &state)) << (text ? text : "null");
    EXPECT_EQ(state.cells, std::vector<int>{9});
  }
}

TEST(StateText, PartlyReadRecordIsNotApplied) {
  // The read fills "first" and then fails at the required "middle".
  TMixed state{1, 2, 3};
  EXPECT_FALSE(ReadStateText("<Serialize><first>5</first><last>6</last></Serialize>", &state));
  EXPECT_EQ(state, (TMixed{1, 2, 3}));
  // The same rule for a whole vector: the first item has its "middle" and reads well, the second
  // is empty and fails, and the 8 already read must not show.
  std::vector<TMixed> items{{1, 2, 3}};
  EXPECT_FALSE(ReadStateText(
      "<Serialize size=\"2\"><mixed><middle>8</middle></mixed><mixed/></Serialize>", &items));
  EXPECT_EQ(items, (std::vector<TMixed>{{1, 2, 3}}));
}

TEST(StateText, FreshRecordIsFilled) {
  // Members the text leaves out come from a default record, not the old state.
  TExampleItem state;
  // 50 differs from the default count of 1, so the check below can tell a fresh record from the
  // old state.
  state.count = 50;
  EXPECT_TRUE(ReadStateText("<Serialize><name>n</name></Serialize>", &state));
  EXPECT_EQ(state.name, "n");
  EXPECT_EQ(state.count, 1);
}

// The member that fails is bound first, so that "after" can show whether the write goes on past a
// failure.
struct TPartlyWritable {
  TUnwritable first;
  int after = 7;
  bool operator==(const TPartlyWritable&) const = default;
  static void BindMembers(MemberTiXmlBinding<TPartlyWritable>& b) {
    b.Required("first", &TPartlyWritable::first);
    b.Required("after", &TPartlyWritable::after);
  }
};

TEST(StateText, AMemberThatCannotBeWrittenFailsTheWrite) {
  TiXmlElement element("r");
  // The binding reports the failure but leaves its partial output in the element. WriteStateText,
  // below, turns the same failure into an empty string, so a caller has to treat "" as a failed
  // write.
  EXPECT_FALSE(GetBinding<TPartlyWritable>()->WriteXml(&element, TPartlyWritable{}, TBindParams{}));
  // The members after it are still written.
  ASSERT_NE(element.FirstChildElement("after"), nullptr);
  EXPECT_STREQ(element.FirstChildElement("after")->GetText(), "7");
  // A state that cannot be written whole gives no text at all.
  EXPECT_EQ(WriteStateText(TPartlyWritable{}), "");
}

}  // namespace
