// The level list: reading the list file and the global map, and the
// neighbour and opened-so-far look-ups.
#include <gtest/gtest.h>

#include <string>

#include "../xml/FakeVfs.h"
#include "world/LevelList.h"

namespace {

TEST(LevelList, NextAndPrevious) {
  CLevelList list;
  // An empty list has no first level, so even the empty name, which otherwise leads to the first
  // level, gives nothing.
  EXPECT_EQ(list.GetNextName(""), "");
  EXPECT_EQ(list.GetPreviousName("forest"), "");
  EXPECT_EQ(list.GetFirst(), nullptr);
  list.Assign({{"village", false}, {"forest", true}, {"castle", false}});
  const struct {
    const char* name;
    const char* next;
    const char* previous;
  } cases[] = {
      {"village", "forest", ""},  // the first
      {"forest", "castle", "village"},
      {"castle", "", "forest"},  // the last: no next location
      {"Castle", "", ""},        // exact comparison
      {"lake", "", ""},
      {"", "village", ""},  // an empty name starts the story
  };
  // A name that is not found gives an empty text, the same answer as for a level without a
  // neighbour on that side.
  for (const auto& c : cases) {
    EXPECT_EQ(list.GetNextName(c.name), c.next) << c.name;
    EXPECT_EQ(list.GetPreviousName(c.name), c.previous) << c.name;
  }
  EXPECT_EQ(list.FindByName("forest")->mini_game, true);
  EXPECT_EQ(list.FindByName("fores"), nullptr);
  EXPECT_EQ(list.GetFirst()->name, "village");
}

TEST(LevelList, CollectOpenedUpTo) {
  CLevelList list;
  std::set<std::string> opened{"x"};
  // False on an empty list, since no level can match.
  EXPECT_FALSE(list.CollectOpenedUpTo("a", opened));
  list.Assign({{"a", false}, {"b", false}, {"c", false}});
  opened.clear();
  EXPECT_TRUE(list.CollectOpenedUpTo("b", opened));
  // The named level itself is included, and the ones after it are left out.
  EXPECT_EQ(opened, (std::set<std::string>{"a", "b"}));
  opened = {"z"};
  EXPECT_FALSE(list.CollectOpenedUpTo("unknown", opened));
  // For an unknown name the old content is still dropped and the first level alone counts as
  // opened, although the call returns false.
  EXPECT_EQ(opened, std::set<std::string>{"a"});
}

class LevelListFile : public DataRootTest {};

TEST_F(LevelListFile, ReadsLevelsSkipsNamelessAndTellsTheMissingMap) {
  // Four levels, one without a name, leave three entries. A mini_game of 2 counts as true and a
  // missing one as false.
  FakeVfs::files[kLevelListPath] =
      "<Levels><Level><mini_game>0</mini_game><name>village</name></Level>"
      "<Level><mini_game>1</mini_game></Level>"
      "<Level><mini_game>2</mini_game><name>forest</name></Level>"
      "<Level><name>castle</name></Level></Levels>";
  CLevelList list;
  // False here speaks of the map alone: the levels read before it stay in the list, as the next
  // checks show.
  EXPECT_FALSE(list.Load(kLevelListPath, kFakeVfs));  // no global map file
  ASSERT_EQ(list.Entries().size(), 3u);
  EXPECT_EQ(list.Entries()[1].name, "forest");
  EXPECT_TRUE(list.Entries()[1].mini_game);
  EXPECT_FALSE(list.Entries()[2].mini_game);

  // A wrong root is refused, and the three entries of the earlier read must not survive it.
  FakeVfs::files[kLevelListPath] = "<Maps><Level><name>a</name></Level></Maps>";
  EXPECT_FALSE(list.ReadLevelsFile(kLevelListPath, kFakeVfs));
  EXPECT_TRUE(list.Entries().empty());
  EXPECT_FALSE(list.ReadLevelsFile("missing.xml", kFakeVfs));
  EXPECT_FALSE(list.ReadLevelsFile(nullptr, kFakeVfs));
}

}  // namespace
