// Mini-game state texts: every state form, golden texts, whole-or-nothing
// restores and bounded reading of garbled save data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "xml/Match3Serialize.h"
#include "xml/MemoryCellSave.h"
#include "xml/MiniGameState.h"
#include "xml/MiniGameWordsSerialize.h"
#include "xml/PairStrExVec.h"
#include "xml/SVecStringSerialize.h"
#include "xml/SerializeArrays.h"
#include "xml/SpriteFlower.h"

namespace {

// A filled value of every state form; floats are exact in six digits.
TSerializeIntArray Sample(TSerializeIntArray*) { return {{3, -7, 0, 2147483647}}; }
// -2.0f is written as "-2" and 640 as "640": whole floats carry no decimal point in the text, and
// the golden text for this type relies on that.
TSerializeEngVectorArray Sample(TSerializeEngVectorArray*) { return {{{1.5f, -2.0f}, {0, 640}}}; }
// 1e7f is the value that goes over to exponent form: it is written as "1e+07" and has to read back
// to the same float.
TSerializeFloatArray Sample(TSerializeFloatArray*) { return {{0.25f, -1.5f, 0.0f, 1e7f}}; }
TSerializePaletteFlower Sample(TSerializePaletteFlower*) { return {{{1, 4}}, 3}; }
// The name holds &, < and >, which must be escaped on writing and restored on reading. The second
// sprite is empty or zero throughout, so an empty name has to survive as an item member as well.
std::vector<TSpriteFlower> Sample(std::vector<TSpriteFlower>*) {
  return {{2, "rose & <lily>", {10.5f, 20}, -1, 1, 1.57f}, {0, "", {}, 0, 0, 0.0f}};
}
std::vector<TMiniGameFieldSerialize> Sample(std::vector<TMiniGameFieldSerialize>*) {
  return {{0, 0, 5}, {3, 2, -1}};
}
// The second index list is empty on purpose: it must come back as an empty entry, not vanish and
// leave one list instead of two.
TMiniGameWordsSerialize Sample(TMiniGameWordsSerialize*) {
  return {{{1, 2, 3}}, {"WORD", "ab"}, {{{0, 1, 2}}, {{}}}};
}
// The values follow the member order of the record: three int lists, the names, their ints, then
// 12 current clicks, 2 accepted counters and an empty open_hints list.
TMatch3Serialize Sample(TMatch3Serialize*) {
  return {{1, 2}, {0}, {4, 5, 6}, {"gem"}, {7}, 12, 2, {}};
}
// The empty string in the middle must keep its place; if it were dropped on reading, "third" would
// move to index 1.
TSVecStringSerialize Sample(TSVecStringSerialize*) { return {{"first", "", "third"}}; }
TPairStrExVec Sample(TPairStrExVec*) { return {2, {{10, -3}, {0, 4}}}; }
std::vector<TMemoryCellSave> Sample(std::vector<TMemoryCellSave>*) { return {{"key", 3}, {"", 0}}; }

// Picks the sample by type alone. The typed null pointer selects one of the overloads above, which
// leave their parameter unnamed and so cannot dereference it. A new state form needs its own
// overload before it can join the type lists below.
template <class T>
T Sample() {
  return Sample(static_cast<T*>(nullptr));
}

template <class T>
class EveryStateForm : public testing::Test {};

using StateForms =
    testing::Types<TSerializeIntArray, TSerializeEngVectorArray, TSerializeFloatArray,
                   TSerializePaletteFlower, std::vector<TSpriteFlower>,
                   std::vector<TMiniGameFieldSerialize>, TMiniGameWordsSerialize, TMatch3Serialize,
                   TSVecStringSerialize, TPairStrExVec, std::vector<TMemoryCellSave>>;
TYPED_TEST_SUITE(EveryStateForm, StateForms);

// Runs once per type in StateForms. It compares values after a write and a read, so it needs
// operator== on each form but knows nothing of the tags; the golden tests further down pin those.
TYPED_TEST(EveryStateForm, RoundTripsAndRestoresOnlyWhole) {
  const TypeParam state = Sample<TypeParam>();
  const std::string text = WriteStateText(state);
  TypeParam back{};
  ASSERT_TRUE(ReadMiniGameState(text.c_str(), &back)) << text;
  EXPECT_EQ(back, state) << text;

  // A default state round-trips too (empty lists, "size" 0).
  TypeParam empty{};
  // Starts filled, not empty, so the comparison fails if a successful read merely adds to the old
  // contents or leaves them in place.
  TypeParam emptyBack = state;
  ASSERT_TRUE(ReadMiniGameState(WriteStateText(empty).c_str(), &emptyBack));
  EXPECT_EQ(emptyBack, empty);

  // The root is compared exactly.
  std::string lower = text;
  // Changes the opening and the closing root tag alike, so the text stays well formed and only the
  // comparison of the name can refuse it. Searching again from the same position ends, because the
  // changed word no longer matches.
  for (std::size_t at = lower.find("Serialize"); at != std::string::npos;
       at = lower.find("Serialize", at))
    lower[at] = 's';
  TypeParam kept = state;
  EXPECT_FALSE(ReadMiniGameState(lower.c_str(), &kept));
  EXPECT_EQ(kept, state);
}

// Cuts the text at every length and garbles it in many places: each read
// fails or succeeds without touching memory it must not (the sanitizer
// watches), and a failed one leaves the state as it was.
TYPED_TEST(EveryStateForm, TruncatedAndGarbledTextsFailCleanly) {
  const TypeParam original = Sample<TypeParam>();
  const std::string text = WriteStateText(original);
  // Each call works on a fresh copy of the sample. Success is not judged, since an edited text can
  // still be valid: a digit may have become another digit. Only a failed read has a fixed outcome,
  // the untouched state.
  auto check = [&](const std::string& input) {
    TypeParam state = original;
    if (!ReadMiniGameState(input.c_str(), &state)) {
      EXPECT_EQ(state, original) << input;
    }
  };
  // The longest cut drops just the final newline, which leaves a complete document, so not every
  // shortened text has to fail.
  for (std::size_t length = 0; length < text.size(); ++length) check(text.substr(0, length));

  static const char kNoise[] = "<>/=\"'&;# x0-9\n";
  // The seed is fixed, so a failing round comes back when the same build is run again.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on; a signed
    // type would overflow.
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator are poor. With both constants odd the lowest one simply
    // alternates, so a choice like next() % 4 would follow a short pattern without the shift.
    return seed >> 8;
  };
  for (int round = 0; round < 400; ++round) {
    std::string garbled = text;
    int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits; ++e) {
      // The modulo needs a text that is not empty, which the last step of this loop guarantees for
      // the next edit.
      std::size_t at = next() % garbled.size();
      switch (next() % 3) {
        case 0:
          // The size less one leaves out the terminating zero; a zero put into the text would end
          // it early for c_str().
          garbled[at] = kNoise[next() % (sizeof(kNoise) - 1)];
          break;
        case 1:
          // Removes 1 to 8 characters; std::string stops at the end of the text when fewer are
          // left.
          garbled.erase(at, 1 + next() % 8);
          break;
        default:
          // Copies 1 to 16 characters from elsewhere in the text, which can double or misplace
          // tags. substr makes a separate string, so inserting it into its own source is well
          // defined.
          garbled.insert(at, garbled.substr(next() % garbled.size(), 1 + next() % 16));
          break;
      }
      if (garbled.empty()) garbled += '<';
    }
    check(garbled);
  }
}

// The saved form of the samples above, written out in the file's tags and
// item names: a game's state must read from it and write as it.
const char* Literal(TSerializeEngVectorArray*) {
  return R"(<?xml version="1.0" ?>
<Serialize>
    <eng_vec_array size="2">
        <eng_vector>
            <x>1.5</x>
            <y>-2</y>
        </eng_vector>
        <eng_vector>
            <x>0</x>
            <y>640</y>
        </eng_vector>
    </eng_vec_array>
</Serialize>
)";
}
const char* Literal(TSerializeFloatArray*) {
  return R"(<?xml version="1.0" ?>
<Serialize>
    <float_array size="4">
        <param>0.25</param>
        <param>-1.5</param>
        <param>0</param>
        <param>1e+07</param>
    </float_array>
</Serialize>
)";
}
// The disabled member is an int array record of its own, so its list sits one level deeper, inside
// int_array, and does not hang directly under disabled.
const char* Literal(TSerializePaletteFlower*) {
  return R"(<?xml version="1.0" ?>
<Serialize>
    <disabled>
        <int_array size="2">
            <param>1</param>
            <param>4</param>
        </int_array>
    </disabled>
    <current>3</current>
</Serialize>
)";
}
// A bare list has no member tag: the root itself carries the size and the items are its direct
// children. An empty string is written as an opening and a closing tag, unlike an empty list,
// which closes itself.
const char* Literal(std::vector<TSpriteFlower>*) {
  return R"(<?xml version="1.0" ?>
<Serialize size="2">
    <level_sprite>
        <spt_number>2</spt_number>
        <spt_name>rose &amp; &lt;lily&gt;</spt_name>
        <coord>
            <x>10.5</x>
            <y>20</y>
        </coord>
        <coormove>-1</coormove>
        <activflower>1</activflower>
        <angle>1.57</angle>
    </level_sprite>
    <level_sprite>
        <spt_number>0</spt_number>
        <spt_name></spt_name>
        <coord>
            <x>0</x>
            <y>0</y>
        </coord>
        <coormove>0</coormove>
        <activflower>0</activflower>
        <angle>0</angle>
    </level_sprite>
</Serialize>
)";
}
const char* Literal(std::vector<TMiniGameFieldSerialize>*) {
  return R"(<?xml version="1.0" ?>
<Serialize size="2">
    <coords>
        <x>0</x>
        <y>0</y>
        <i>5</i>
    </coords>
    <coords>
        <x>3</x>
        <y>2</y>
        <i>-1</i>
    </coords>
</Serialize>
)";
}
// The tag indicies appears on two levels: the outer list holds iv items, and each iv holds its own
// indicies list of ints. The empty one is still written, with size 0.
const char* Literal(TMiniGameWordsSerialize*) {
  return R"(<?xml version="1.0" ?>
<Serialize>
    <fields size="1">
        <coords>
            <x>1</x>
            <y>2</y>
            <i>3</i>
        </coords>
    </fields>
    <findings size="2">
        <action>WORD</action>
        <action>ab</action>
    </findings>
    <indicies size="2">
        <iv>
            <indicies size="3">
                <param>0</param>
                <param>1</param>
                <param>2</param>
            </indicies>
        </iv>
        <iv>
            <indicies size="0" />
        </iv>
    </indicies>
</Serialize>
)";
}
const char* Literal(TMatch3Serialize*) {
  return R"(<?xml version="1.0" ?>
<Serialize>
    <iteration_matrix size="2">
        <param>1</param>
        <param>2</param>
    </iteration_matrix>
    <bonus_iteration_matrix size="1">
        <param>0</param>
    </bonus_iteration_matrix>
    <objects_matrix size="3">
        <param>4</param>
        <param>5</param>
        <param>6</param>
    </objects_matrix>
    <counters_finding size="1">
        <action>gem</action>
    </counters_finding>
    <counters_finding_int size="1">
        <param>7</param>
    </counters_finding_int>
    <current_clicks>12</current_clicks>
    <accepted_counters>2</accepted_counters>
    <open_hints size="0" />
</Serialize>
)";
}
const char* Literal(TSVecStringSerialize*) {
  return R"(<?xml version="1.0" ?>
<Serialize>
    <serialize_string size="3">
        <action>first</action>
        <action></action>
        <action>third</action>
    </serialize_string>
</Serialize>
)";
}

// Covers the forms that have a Literal overload; adding a type to LiteralForms without one does
// not compile.
template <class T>
class LiteralStateForm : public testing::Test {};

using LiteralForms =
    testing::Types<TSerializeEngVectorArray, TSerializeFloatArray, TSerializePaletteFlower,
                   std::vector<TSpriteFlower>, std::vector<TMiniGameFieldSerialize>,
                   TMiniGameWordsSerialize, TMatch3Serialize, TSVecStringSerialize>;
TYPED_TEST_SUITE(LiteralStateForm, LiteralForms);

// Checks reading and writing separately against fixed text. A tag misspelled the same way in
// reader and writer would pass the round trip but fails here.
TYPED_TEST(LiteralStateForm, ReadsAndWritesTheFileForm) {
  const char* literal = Literal(static_cast<TypeParam*>(nullptr));
  TypeParam state{};
  ASSERT_TRUE(ReadMiniGameState(literal, &state));
  EXPECT_EQ(state, Sample<TypeParam>());
  EXPECT_EQ(WriteStateText(Sample<TypeParam>()), literal);
}

TEST(MiniGameState, GoldenRecordForm) {
  EXPECT_EQ(WriteStateText(Sample<TPairStrExVec>()),
            "<?xml version=\"1.0\" ?>\n"
            "<Serialize>\n"
            "    <mode>2</mode>\n"
            "    <vector size=\"2\">\n"
            "        <pairs>\n"
            "            <first>10</first>\n"
            "            <second>-3</second>\n"
            "        </pairs>\n"
            "        <pairs>\n"
            "            <first>0</first>\n"
            "            <second>4</second>\n"
            "        </pairs>\n"
            "    </vector>\n"
            "</Serialize>\n");
}

TEST(MiniGameState, GoldenBareList) {
  EXPECT_EQ(WriteStateText(Sample<std::vector<TMemoryCellSave>>()),
            "<?xml version=\"1.0\" ?>\n"
            "<Serialize size=\"2\">\n"
            "    <block>\n"
            "        <type_obj>key</type_obj>\n"
            "        <index>3</index>\n"
            "    </block>\n"
            "    <block>\n"
            "        <type_obj></type_obj>\n"
            "        <index>0</index>\n"
            "    </block>\n"
            "</Serialize>\n");
  // With no items the root closes itself yet still carries its size.
  EXPECT_EQ(WriteStateText(std::vector<TSpriteFlower>{}),
            "<?xml version=\"1.0\" ?>\n<Serialize size=\"0\" />\n");
}

TEST(MiniGameState, PaletteFlowerWithoutCurrentFailsWhole) {
  // The text below holds a good list of two before the read finds current missing. Seeing 9 and 5
  // afterwards proves that the list already read was not handed over.
  TSerializePaletteFlower state{{{9}}, 5};
  const TSerializePaletteFlower before = state;
  EXPECT_FALSE(ReadMiniGameState(
      "<?xml version=\"1.0\" ?>\n"
      "<Serialize><disabled><int_array size=\"2\"><param>1</param><param>2</param>"
      "</int_array></disabled></Serialize>",
      &state));
  EXPECT_EQ(state, before);
}

TEST(MiniGameState, RefusedTexts) {
  const char* texts[] = {
      nullptr,
      "",
      "<?xml version=\"1.0\" ?>",
      "<serialize><int_array size=\"1\"><param>1</param></int_array></serialize>",
      "<SERIALIZE><int_array size=\"1\"><param>1</param></int_array></SERIALIZE>",
      "<Serialize><int_array size=\"1\"><param>1</param></int_array>",  // unfinished
      "<Serialize><other/></Serialize>",                                // member missing
  };
  for (const char* text : texts) {
    // Set up anew for each text, so 42 shows that this very read left the state alone.
    TSerializeIntArray state{{42}};
    EXPECT_FALSE(ReadMiniGameState(text, &state)) << (text ? text : "null");
    EXPECT_EQ(state.int_array, std::vector<int>{42});
  }
}

// The list is built from the elements present: a size of 7 with three items gives three ints,
// whatever the items are called.
TEST(MiniGameState, ItemNamesAndCountAreNotCompared) {
  TSerializeIntArray state;
  ASSERT_TRUE(ReadMiniGameState(
      "<Serialize><int_array size=\"7\"><a>1</a><param>2</param><b>3</b></int_array>"
      "</Serialize>",
      &state));
  EXPECT_EQ(state.int_array, (std::vector<int>{1, 2, 3}));
}

TEST(MiniGameState, FailedMemoryCardStartsWithNoCard) {
  // The read stops at the item lacking its index; that item holds index -1.
  TiXmlDocument document;
  document.Parse(
      "<Serialize><block><type_obj>a</type_obj><index>2</index></block>"
      "<block><type_obj>b</type_obj></block></Serialize>");
  std::vector<TMemoryCellSave> cells;
  // Calls the element reader directly, because ReadMiniGameState leaves the caller's state
  // unchanged on failure and would hide the partly read list.
  EXPECT_FALSE(ReadFromElement(*document.FirstChildElement(), &cells));
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1].type_obj, "b");
  EXPECT_EQ(cells[1].index, -1);
}

// Writes no size attribute, so the limit can only be found by counting the items themselves.
std::string IntArrayText(std::size_t items) {
  std::string text = "<Serialize><int_array>";
  for (std::size_t i = 0; i < items; ++i) text += "<param>1</param>";
  return text + "</int_array></Serialize>";
}

TEST(MiniGameState, ListsAreCapped) {
  TSerializeIntArray state;
  EXPECT_TRUE(ReadMiniGameState(IntArrayText(kMaxStateListItems).c_str(), &state));
  EXPECT_EQ(state.int_array.size(), kMaxStateListItems);
  // One item above the limit refuses the whole text instead of cutting the list short; the size
  // still seen afterwards is the one from the read before.
  EXPECT_FALSE(ReadMiniGameState(IntArrayText(kMaxStateListItems + 1).c_str(), &state));
  EXPECT_EQ(state.int_array.size(), kMaxStateListItems);

  std::vector<TMemoryCellSave> cells;
  std::string bare = "<Serialize>";
  // The <= makes one item more than the limit, this time for a list held directly by the root.
  for (std::size_t i = 0; i <= kMaxStateListItems; ++i)
    bare += "<block><type_obj/><index>1</index></block>";
  EXPECT_FALSE(ReadMiniGameState((bare + "</Serialize>").c_str(), &cells));
  EXPECT_TRUE(cells.empty());
}

TEST(MiniGameState, DeepNestingIsRefusedBeforeParsing) {
  // Deep enough to exhaust the stack of a recursive parser.
  std::string text = "<Serialize>";
  // Each step opens an element and closes none. The "/>" inside the quoted attribute looks like a
  // self-closing tag, so a depth count that ignores quotes would stay near 1 where the real depth
  // passes 200000.
  for (int i = 0; i < 200000; ++i) text += "<a b=\"/>\">";
  TSerializeIntArray state{{1}};
  EXPECT_FALSE(ReadMiniGameState(text.c_str(), &state));
  EXPECT_EQ(state.int_array, std::vector<int>{1});
}

}  // namespace
