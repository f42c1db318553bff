// Progress records: defaults, location states by player index, look-ups,
// adding and removing inventory items, moving on to the next location, and
// the option defaults of a new profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "xml/GameParams.h"

namespace {

// Checks the progress records and option defaults in memory, without a player folder. Most tests
// work on local records, but removing an item depends on g_CurrentPlayer, and InitOptions on
// g_GameParams and g_ProfileManager, so those tests put the globals back afterwards. Names joins
// each item's name and count, so that one comparison covers order and amounts: "a1b3c0" is one a,
// three b and a c with count 0.
std::string Names(const std::vector<TInventoryItemState>& items) {
  std::string text;
  for (const TInventoryItemState& item : items) text += item.name + std::to_string(item.count);
  return text;
}

TEST(Progress, Defaults) {
  const TProgress progress;
  EXPECT_EQ(progress.start_game_player0, -1);
  EXPECT_EQ(progress.start_game_player1, -1);
  EXPECT_EQ(progress.hints_enabled, 1);
  EXPECT_EQ(progress.money, 0);
  const TGameProgress record;
  EXPECT_EQ(record.game_number, -1);
  EXPECT_EQ(record.carried_number, -1);
  EXPECT_EQ(record.saved_float, 1000.0f);
  const TInventoryItemState item;
  EXPECT_EQ(item.count, 1);
  EXPECT_EQ(item.arriving, 0);
}

TEST(Progress, LocationStateIsInsertedOnceByPlayerIndex) {
  TProgress progress;
  TLocationState& state = progress.GetLocationState(7);
  EXPECT_EQ(state.player_index, 7);
  EXPECT_EQ(state.mood, 70);
  EXPECT_EQ(state.sub_location, -1);
  EXPECT_EQ(state.location_extra, -1);
  EXPECT_TRUE(state.items.empty());
  state.items.emplace_back();
  // The same address shows that the second call found the entry and did not add another, so the
  // item put in through the first reference is still there.
  EXPECT_EQ(&progress.GetLocationState(7), &state);
  EXPECT_EQ(progress.GetLocationState(7).items.size(), 1u);
  EXPECT_EQ(progress.location_states.size(), 1u);
}

TEST(Progress, AddInventoryItem) {
  std::vector<TInventoryItemState> items;
  // The arguments after the name are position, count and tag. Position -1 appends and count -1
  // means one, while a count of 0 is kept. Position 5 in a list of two is past the end, so c is
  // appended too.
  AddInventoryItem(items, "a", -1, -1, 0);
  AddInventoryItem(items, "b", -1, 3, 2);
  AddInventoryItem(items, "c", 5, 0, 0);
  EXPECT_EQ(Names(items), "a1b3c0");
  EXPECT_EQ(items[1].tag, 2);

  // Present: one more, whatever count is asked for, and nothing moves.
  AddInventoryItem(items, "b", 0, 5, 1);
  EXPECT_EQ(Names(items), "a1b4c0");
  // The tag asked for was 1, but an item already present keeps its own.
  EXPECT_EQ(items[1].tag, 2);

  // A position is an index into the list as it stands at that call: d goes before a, e at 4 lands
  // at the end of four items, and f at 2 goes between a and b.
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

TEST(Progress, FindGameStringInProgress) {
  TProgress progress;
  // The old text shows that a failed look-up empties the output instead of leaving it.
  std::string out = "stale";
  EXPECT_FALSE(progress.FindGameStringInProgress(3, 2, out));
  EXPECT_EQ(out, "");
  progress.sub_location_progress[3].game_texts[2] = "text";
  ASSERT_NE(progress.FindGameProgress(3), nullptr);
  EXPECT_EQ(progress.FindGameProgress(4), nullptr);
  out = "stale";
  // Here the record exists and only the text is missing, a second way to fail that must also empty
  // the output.
  EXPECT_FALSE(progress.FindGameStringInProgress(3, 5, out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(progress.FindGameStringInProgress(3, 2, out));
  EXPECT_EQ(out, "text");
}

TEST(Progress, ResetKeepsOnlyTheCollections) {
  TProgress progress;
  progress.money = 50;
  progress.location_name = "forest";
  progress.GetLocationState(0).items.emplace_back();
  progress.sub_location_progress[1].game_number = 2;
  progress.hints_enabled = 0;
  progress.achievements = {"a"};
  progress.global_object_finds["coin"] = {"gold"};
  progress.collection_ids = {3};
  progress.collection_initialized = 1;
  progress.saved_score = 90;
  progress.next_game_started = 1;
  progress.free_play_unlocked = 1;

  progress.ResetKeepingCollections();
  // Built from a fresh record plus the fields that survive, so the comparison also proves that the
  // others went back to their defaults: hints_enabled is 1 again, and the location states are
  // gone.
  TProgress expected;
  expected.achievements = {"a"};
  expected.global_object_finds["coin"] = {"gold"};
  expected.collection_ids = {3};
  expected.collection_initialized = 1;
  expected.saved_score = 90;
  expected.next_game_started = 1;
  expected.free_play_unlocked = 1;
  EXPECT_EQ(progress, expected);
}

TEST(Progress, RemoveInventoryObjectTakesFromTheCurrentPlayer) {
  TProfile profile;
  g_CurrentPlayer = 1;
  AddInventoryItem(profile.progress.GetLocationState(1).items, "key", -1, 2, 0);
  AddInventoryItem(profile.progress.GetLocationState(0).items, "key", -1, -1, 0);
  // Returns true only when the last one is taken and the entry disappears. With a count of 2 the
  // first call leaves 1 and returns false, the second returns true, and the third finds nothing
  // and returns false.
  EXPECT_FALSE(profile.RemoveInventoryObject("key"));
  EXPECT_EQ(profile.progress.location_states[1].items.at(0).count, 1);
  EXPECT_TRUE(profile.RemoveInventoryObject("key"));
  EXPECT_TRUE(profile.progress.location_states[1].items.empty());
  EXPECT_FALSE(profile.RemoveInventoryObject("key"));
  // The other player's key of the same name is untouched.
  EXPECT_EQ(profile.progress.location_states[0].items.size(), 1u);
  g_CurrentPlayer = 0;
}

// InitOptions reads two globals. Clearing both after each test keeps one test's profile or
// settings from becoming the next one's defaults.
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
  profile.options.relax_mode = 1;
  profile.InitOptions();
  EXPECT_EQ(profile.options.music_volume, 60);
  EXPECT_EQ(profile.options.sound_volume, 70);
  EXPECT_EQ(profile.options.full_screen, 1);
  EXPECT_EQ(profile.options.system_cursor, 1);
  EXPECT_EQ(profile.options.wide_screen, 1);
  // InitOptions has no source for this option and leaves the value set before the call.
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
  // No current name is set, so Ann is current by being the first profile. Her values differ from
  // the game parameters, which shows where the new ones come from.
  g_ProfileManager.AddProfile(current);

  TProfile profile;
  profile.InitOptions();
  EXPECT_EQ(profile.options.music_volume, 15);
  EXPECT_EQ(profile.options.sound_volume, 25);
  EXPECT_EQ(profile.options.full_screen, 0);
  EXPECT_EQ(profile.options.system_cursor, 1);
  EXPECT_EQ(profile.options.wide_screen, 0);
  // Difficulty is not passed on: Ann has 2, the new profile stays at 0.
  EXPECT_EQ(profile.options.difficulty, 0);
}

}  // namespace
