// Progress records: location states by player index, adding inventory
// items, and the option defaults of a new profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Profile.h"
#include "app/ProfileManager.h"
#include "xml/GameParams.h"

namespace {

// Joins each item's name and count in list order, so one string checks contents, counts and
// positions together: item a with count 1 gives "a1".
std::string Names(const std::vector<TInventoryItemState>& items) {
  std::string text;
  for (const TInventoryItemState& item : items) text += item.name + std::to_string(item.count);
  return text;
}

TEST(Progress, LocationStateIsInsertedOnceByPlayerIndex) {
  TProgress progress;
  TLocationState& state = progress.GetLocationState(7);
  EXPECT_EQ(state.player_index, 7);
  EXPECT_TRUE(state.items.empty());
  // The item added through the first reference must show up in the second lookup, which proves
  // that the lookup finds the stored record instead of making a new one.
  state.items.emplace_back();
  EXPECT_EQ(&progress.GetLocationState(7), &state);
  EXPECT_EQ(progress.GetLocationState(7).items.size(), 1u);
  EXPECT_EQ(progress.location_states.size(), 1u);
}

TEST(Progress, AddInventoryItem) {
  std::vector<TInventoryItemState> items;
  // The numbers after the name are position, count and tag. Position -1 appends, and so does one
  // past the end, such as 5 in a list of two. Count -1 means one item, while 0 is kept as 0.
  AddInventoryItem(items, "a", -1, -1, 0);
  AddInventoryItem(items, "b", -1, 3, 2);
  AddInventoryItem(items, "c", 5, 0, 0);
  EXPECT_EQ(Names(items), "a1b3c0");
  EXPECT_EQ(items[1].tag, 2);

  // Present: one more, whatever count is asked for, and nothing moves.
  AddInventoryItem(items, "b", 0, 5, 1);
  EXPECT_EQ(Names(items), "a1b4c0");
  EXPECT_EQ(items[1].tag, 2);

  // The position is where the new item ends up, and later items move back. From a b c, d at 0
  // gives d a b c, e at 4 equals the size and is appended, and f at 2 goes in between a and b.
  AddInventoryItem(items, "d", 0, -1, 0);
  AddInventoryItem(items, "e", 4, -1, 0);
  AddInventoryItem(items, "f", 2, -1, 0);
  EXPECT_EQ(Names(items), "d1a1f1b4c0e1");
  // Names are compared exactly.
  AddInventoryItem(items, "D", -1, -1, 0);
  EXPECT_EQ(Names(items), "d1a1f1b4c0e1D1");
  EXPECT_EQ(items.back().leaving, 0);
  EXPECT_EQ(items.back().arriving, 0);
}

// InitOptions reads the shared profile manager and game parameters, so both are emptied after each
// test to keep one test's values out of the next.
class ProfileOptions : public testing::Test {
 protected:
  void TearDown() override {
    g_ProfileManager.Clear();
    g_GameParams = TGameParams{};
  }
};

TEST_F(ProfileOptions, FirstProfileTakesTheGameParameters) {
  g_GameParams.default_settings = {60, 70, true, true, true};
  TProfile profile;
  // The game parameters have no say in relax mode, so a value set before InitOptions must survive
  // it.
  profile.options.relax_mode = 1;
  profile.InitOptions();
  EXPECT_EQ(profile.options.music_volume, 60);
  EXPECT_EQ(profile.options.sound_volume, 70);
  EXPECT_EQ(profile.options.full_screen, 1);
  EXPECT_EQ(profile.options.system_cursor, 1);
  EXPECT_EQ(profile.options.wide_screen, 1);
  EXPECT_EQ(profile.options.relax_mode, 1);
}

TEST_F(ProfileOptions, LaterProfilesTakeTheCurrentProfilesChoices) {
  g_GameParams.default_settings = {60, 70, true, true, true};
  TProfile current;
  current.name = u"Ann";
  current.options.music_volume = 15;
  current.options.sound_volume = 25;
  current.options.full_screen = 0;
  current.options.system_cursor = 1;
  current.options.wide_screen = 0;
  current.options.difficulty = 2;
  // No current name is set, so the manager falls back to its only profile. Its volumes, 15 and 25,
  // differ from the parameters' 60 and 70, which shows where the new profile's values come from.
  g_ProfileManager.AddProfile(current);

  TProfile profile;
  profile.InitOptions();
  EXPECT_EQ(profile.options.music_volume, 15);
  EXPECT_EQ(profile.options.sound_volume, 25);
  EXPECT_EQ(profile.options.full_screen, 0);
  EXPECT_EQ(profile.options.system_cursor, 1);
  EXPECT_EQ(profile.options.wide_screen, 0);
  // Difficulty is not carried over: the current profile has 2, the new one keeps 0.
  EXPECT_EQ(profile.options.difficulty, 0);
}

}  // namespace
