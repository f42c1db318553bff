// The mini-game list file: refused files leave the list empty, entries come
// in file order with their flags and numbers; and the last entry a story has
// reached by its location's place in the level list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../xml/FakeVfs.h"
#include "world/LevelList.h"
#include "world/MiniGameList.h"
#include "world/MiniGameListFile.h"

namespace {

class MiniGameListFileTest : public DataRootTest {
 protected:
  // A list that already holds an entry, to show a refusal empties it.
  MiniGameListFileTest() { list.entries.emplace_back("old.xml"); }
  CMiniGameList list;
};

std::string Entry(const std::string& body) { return "<entry>" + body + "</entry>"; }

TEST_F(MiniGameListFileTest, RefusedFilesLeaveTheListEmpty) {
  const struct {
    const char* what;
    const char* text;  // null: no file
  } cases[] = {
      {"missing file", nullptr},
      {"wrong root", "<Levels><entry><scene>a.xml</scene></entry></Levels>"},
      {"a level that is no number", "<MiniGames><entry><level>two</level></entry></MiniGames>"},
      {"a group with a tail", "<MiniGames><entry><group>1x</group></entry></MiniGames>"},
      {"a level that is not whole", "<MiniGames><entry><level>1.5</level></entry></MiniGames>"},
      {"a time that is no number", "<MiniGames><entry><time>soon</time></entry></MiniGames>"},
  };
  for (const auto& c : cases) {
    FakeVfs::files.erase(kMiniGameListPath);
    if (c.text) FakeVfs::files[kMiniGameListPath] = c.text;
    list.entries.emplace_back("old.xml");
    EXPECT_FALSE(ReadMiniGameListFile(kMiniGameListPath, list, kFakeVfs)) << c.what;
    EXPECT_TRUE(list.entries.empty()) << c.what;
  }
}

TEST_F(MiniGameListFileTest, EntriesInFileOrderFlaggedAndNot) {
  FakeVfs::files[kMiniGameListPath] =
      "<MiniGames>" +
      Entry(
          "<scene>dusk.xml</scene><resources>dusk.res</resources><time>90.5</time>"
          "<group_flag>1</group_flag><group>2</group><level>1</level>"
          "<help_sprite>spt_help</help_sprite><background_sprite>spt_back</background_sprite>"
          "<help_text>Find the lamps</help_text><level_text>Lane at dusk</level_text>") +
      Entry("<scene>night.xml</scene><level>3</level>") + "</MiniGames>";
  ASSERT_TRUE(ReadMiniGameListFile(kMiniGameListPath, list, kFakeVfs));
  ASSERT_EQ(list.entries.size(), 2u);
  const TMiniGameEntry& dusk = list.entries[0];
  EXPECT_EQ(dusk.scene_path, "dusk.xml");
  EXPECT_EQ(dusk.resource_script, "dusk.res");
  EXPECT_FLOAT_EQ(dusk.time, 90.5f);
  EXPECT_EQ(dusk.listed, 1);
  EXPECT_EQ(dusk.group, 2);
  EXPECT_EQ(dusk.level, 1);
  EXPECT_EQ(dusk.help_sprite, "spt_help");
  EXPECT_EQ(dusk.background_sprite, "spt_back");
  EXPECT_EQ(dusk.help_text, "Find the lamps");
  EXPECT_EQ(dusk.level_text, "Lane at dusk");
  const TMiniGameEntry& night = list.entries[1];
  EXPECT_EQ(night.scene_path, "night.xml");
  EXPECT_EQ(night.listed, 0);
  EXPECT_EQ(night.group, 0);
  EXPECT_EQ(night.level, 3);
}

TEST(LastReachedMiniGame, TheLastEntryOfAReachedLevel) {
  CLevelList levels;
  levels.Assign({{"village", false}, {"forest", false}, {"castle", false}});
  CMiniGameList list;
  for (int level : {1, 1, 2, 3, 2, 5}) list.entries.emplace_back().level = level;
  const struct {
    const char* location;
    int expected;  // index into the list, -1 none
  } cases[] = {
      {"", -1},        // a fresh player
      {"lake", -1},    // a location the level list does not hold
      {"village", 1},  // level 1: the last entry of level 1
      {"forest", 4},   // level 2: an entry after a later one still counts
      {"castle", 4},   // level 3 reaches entries of levels 1..3
  };
  for (const auto& c : cases) {
    const TMiniGameEntry* last = LastReachedMiniGame(c.location, levels, list);
    EXPECT_EQ(last ? list.IndexOf(last, false) : -1, c.expected) << c.location;
  }
  CMiniGameList empty;
  EXPECT_EQ(LastReachedMiniGame("castle", levels, empty), nullptr);
  EXPECT_EQ(LastReachedMiniGame("village", CLevelList(), list), nullptr);
}

}  // namespace
