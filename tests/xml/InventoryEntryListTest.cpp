// Inventory list operations on small lists written as "name:count:pending".
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "xml/InventoryEntryList.h"

namespace {

// Checks the inventory list functions by running them on lists written as text. Parse turns such a
// text into entries, the steps of a case change that one list in order, and Print turns the result
// back into text for comparison. The arriving field has no place in the text, so the test that
// needs it sets and checks it on the entry itself. An entry needs both colons and two integers,
// since std::stoi throws when it finds no number.
TInventoryEntryList Parse(const std::string& text) {
  TInventoryEntryList list;
  std::istringstream in(text);
  std::string entry;
  while (in >> entry) {
    TInventoryItemState item;
    const size_t first = entry.find(':');
    const size_t second = entry.find(':', first + 1);
    item.name = entry.substr(0, first);
    item.count = std::stoi(entry.substr(first + 1, second - first - 1));
    item.leaving = std::stoi(entry.substr(second + 1));
    list.push_back(item);
  }
  return list;
}

// The space goes only between entries, so an empty list prints as an empty string, which is what a
// case with an empty after expects.
std::string Print(const TInventoryEntryList& list) {
  std::string text;
  for (const TInventoryItemState& item : list) {
    if (!text.empty()) text += ' ';
    text += item.name + ':' + std::to_string(item.count) + ':' + std::to_string(item.leaving);
  }
  return text;
}

enum class Op { Take, Remove, Move };

struct Step {
  Op op;
  const char* name;
  int index = 0;  // for Move
};

struct Case {
  const char* label;
  const char* before;
  std::vector<Step> steps;
  const char* after;
};

TEST(InventoryEntryList, Operations) {
  // A pending removal is used up before the count: taking from a:4:2 gives a:4:1, and removing
  // from a:5:1 gives a:5:0, so the entry goes only at the second remove. The rows treat the move
  // index as a bound on the list size, not as the entry's position: with four entries, 3 moves b
  // although b stands at 1, while 4 leaves the list alone.
  const Case cases[] = {
      {"take lowers the count", "a:3:0 b:1:0", {{Op::Take, "a"}}, "a:2:0 b:1:0"},
      {"the last take erases",
       "a:3:0 b:1:0",
       {{Op::Take, "a"}, {Op::Take, "a"}, {Op::Take, "a"}},
       "b:1:0"},
      {"a pending removal is taken first", "a:4:2", {{Op::Take, "a"}}, "a:4:1"},
      {"remove erases whatever the count", "x:1:0 a:5:0 y:1:0", {{Op::Remove, "a"}}, "x:1:0 y:1:0"},
      {"remove with a pending removal only lowers it", "a:5:1", {{Op::Remove, "a"}}, "a:5:0"},
      {"then the next remove erases", "a:5:1", {{Op::Remove, "a"}, {Op::Remove, "a"}}, ""},
      {"a count of 0 goes at the next take", "a:0:0 b:1:0", {{Op::Take, "a"}}, "b:1:0"},
      {"a negative count goes at the next take", "a:-2:0", {{Op::Take, "a"}}, ""},
      {"names are case-sensitive", "key:2:0", {{Op::Take, "Key"}, {Op::Remove, "KEY"}}, "key:2:0"},
      {"a missing name changes nothing", "a:1:0", {{Op::Take, "b"}, {Op::Move, "b", 0}}, "a:1:0"},
      {"only the first of two entries of one name is taken",
       "a:2:0 b:1:0 a:7:0",
       {{Op::Take, "a"}, {Op::Remove, "a"}},
       "b:1:0 a:7:0"},
      {"move to end keeps the others in order",
       "a:1:0 b:1:0 c:1:0 d:1:0",
       {{Op::Move, "a", 0}},
       "b:1:0 c:1:0 d:1:0 a:1:0"},
      {"move from the middle",
       "a:1:0 b:1:0 c:1:0 d:1:0",
       {{Op::Move, "b", 3}},
       "a:1:0 c:1:0 d:1:0 b:1:0"},
      {"move with an index past the list does nothing",
       "a:1:0 b:1:0 c:1:0 d:1:0",
       {{Op::Move, "a", 4}},
       "a:1:0 b:1:0 c:1:0 d:1:0"},
      {"move with a negative index moves", "a:1:0 b:1:0", {{Op::Move, "a", -1}}, "b:1:0 a:1:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TInventoryEntryList list = Parse(c.before);
    for (const Step& step : c.steps) {
      switch (step.op) {
        case Op::Take:
          TakeInventoryEntry(list, step.name, false);
          break;
        case Op::Remove:
          RemoveInventoryEntry(list, step.name);
          break;
        case Op::Move:
          MoveInventoryEntryToEnd(list, step.name, step.index);
          break;
      }
    }
    EXPECT_EQ(Print(list), c.after);
  }
}

TEST(InventoryEntryList, FindIsExactAndTakesTheFirst) {
  TInventoryEntryList list = Parse("key:1:0 Key:2:0 Key:3:0");
  ASSERT_NE(FindInventoryEntry(list, "Key"), nullptr);
  EXPECT_EQ(FindInventoryEntry(list, "Key")->count, 2);
  EXPECT_EQ(FindInventoryEntry(list, "KEY"), nullptr);
  EXPECT_EQ(FindInventoryEntry(list, "Ke"), nullptr);
}

TEST(InventoryEntryList, ARestoredListKeepsOneEntryPerNameAndNoNegativeCounts) {
  // b is raised to 0 and still wins over the later b:4:0, so the first entry of a name is kept
  // whatever its numbers. A zero count alone does not remove c.
  TInventoryEntryList list = Parse("a:2:0 b:-3:-1 a:9:0 c:0:0 b:4:0");
  // Index 1 is b before and after the call, because the dropped duplicates stand behind it.
  list[1].arriving = -5;
  NormalizeInventoryEntryList(list);
  EXPECT_EQ(Print(list), "a:2:0 b:0:0 c:0:0");
  EXPECT_EQ(list[1].arriving, 0);
}

}  // namespace
