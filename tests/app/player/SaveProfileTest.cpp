// A profile's .save on disk: what a save writes and changes in memory, the
// refusals, failed writes, the score and rank, and damaged files, which leave
// the profile as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "app/player/ControllerFlags.h"
#include "app/player/GoldenSave.h"
#include "app/player/PlayerFolderFixture.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"

namespace fs = std::filesystem;

namespace {

// Each test starts with a registered player whose progress is the golden one, then saves, reloads
// or damages that player's file and compares the file, the progress and the score.
// SaveOrLoad(false) is the saving direction and LoadSave reads the file back into the same
// profile. Free play, the failing step and the sub-game flag are globals that steer the code under
// test, so a test that changes one affects whatever runs after it until it is set back.
class SaveProfile : public PlayerFolderTest {
 protected:
  void SetUp() override {
    PlayerFolderTest::SetUp();
    ASSERT_TRUE(g_ProfileManager.AddProfile(u"Kim", "Novice"));
    kim = g_ProfileManager.FindProfileNoCase(u"Kim");
    kim->progress = GoldenProgress();
  }
  void TearDown() override {
    // TearDown runs even when an ASSERT ends a test early, so free play can't leak into the next
    // test and refuse its saves.
    g_FreePlayMode = false;
    PlayerFolderTest::TearDown();
  }
  fs::path SaveFile() const { return Profiles() / "Kim/Kim.save"; }

  TProfile* kim = nullptr;
};

TEST_F(SaveProfile, SaveWritesTheGoldenFileAndTheScoreFollows) {
  // A stale score shows that saving sets it: 5 becomes the 1234 that belongs to the golden
  // progress.
  kim->score = 5;
  ASSERT_TRUE(kim->SaveOrLoad(false));
  EXPECT_EQ(ReadFileText(SaveFile()), GoldenSaveBytes().bytes);
  EXPECT_EQ(kim->score, 1234);
  // A second save must give the same bytes, so the first one may not change the progress in a way
  // that alters the file.
  ASSERT_TRUE(kim->SaveOrLoad(false));
  EXPECT_EQ(ReadFileText(SaveFile()), GoldenSaveBytes().bytes);

  // A fresh profile needs only its name to find the file, so all it holds afterwards came from
  // disk.
  TProfile read;
  read.name = u"Kim";
  ASSERT_TRUE(read.LoadSave());
  EXPECT_EQ(read.progress, GoldenProgress());
  EXPECT_EQ(read.score, 1234);
}

TEST_F(SaveProfile, ArrivingItemsAreStoredInTheirCount) {
  TInventoryItemState& rope = kim->progress.location_states[0].items[0];
  rope.count = 2;
  rope.arriving = 1;
  ASSERT_TRUE(kim->SaveOrLoad(false));
  // The file now holds 2 + 1 = 3, but memory keeps the count at 2 with arriving cleared; the 3
  // appears only after a reload.
  EXPECT_EQ(rope.count, 2);
  EXPECT_EQ(rope.arriving, 0);
  ASSERT_TRUE(kim->LoadSave());
  // The item is looked up again because loading may rebuild the list and leave the earlier
  // reference dangling.
  EXPECT_EQ(kim->progress.location_states[0].items[0].count, 3);
}

TEST_F(SaveProfile, RefusedSavesTouchNothing) {
  ASSERT_TRUE(kim->SaveOrLoad(false));
  // Score and money now differ from the saved ones, so a save that went through by mistake would
  // show in the file or in the score.
  kim->score = 55;
  kim->progress.money = 1;
  kim->progress.location_name.clear();
  EXPECT_FALSE(kim->SaveOrLoad(false));
  EXPECT_EQ(ReadFileText(SaveFile()), GoldenSaveBytes().bytes);
  EXPECT_EQ(kim->score, 55);

  // With the location name back in place, free play is the only remaining reason for a refusal.
  kim->progress.location_name = "forest";
  g_FreePlayMode = true;
  kim->Save();
  EXPECT_FALSE(kim->SaveOrLoad(false));
  EXPECT_EQ(ReadFileText(SaveFile()), GoldenSaveBytes().bytes);
  EXPECT_EQ(kim->score, 55);
  // Loading is not affected by free play.
  EXPECT_TRUE(kim->LoadSave());
  EXPECT_EQ(kim->progress.money, 150);
}

// The hook is a plain function that can't capture anything, so the step to fail is passed through
// this global.
SafeWriteStep g_FailingStep = SafeWriteStep::Create;
bool FailAtStep(SafeWriteStep step) { return step == g_FailingStep; }

TEST_F(SaveProfile, AFailedWriteKeepsTheOldFileAndTheProfile) {
  ASSERT_TRUE(kim->SaveOrLoad(false));
  kim->progress.money = 999;
  kim->progress.saved_score = 2000;
  // A successful save would clear arriving and move the score to the new value. Both staying put
  // shows that memory changes only once the file has been written.
  kim->progress.location_states[0].items[0].arriving = 4;
  kim->score = 7;
  const TProfile before = *kim;
  SetSafeWriteFaultHook(&FailAtStep);
  for (SafeWriteStep step :
       {SafeWriteStep::Create, SafeWriteStep::Write, SafeWriteStep::Sync, SafeWriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    g_FailingStep = step;
    // Clearing the log ties the messages checked below to this step and not to an earlier one.
    m_Log.lines.clear();
    EXPECT_FALSE(kim->SaveOrLoad(false));
    EXPECT_TRUE(Logged("Can't write"));
    EXPECT_TRUE(Logged("Kim.save"));
    EXPECT_EQ(ReadFileText(SaveFile()), GoldenSaveBytes().bytes);
    EXPECT_EQ(kim->progress, before.progress);
    EXPECT_EQ(kim->score, 7);
  }
}

TEST_F(SaveProfile, SavesAndLoadsSetOnlyTheirOwnProfilesScore) {
  ASSERT_TRUE(kim->SaveOrLoad(false));
  ASSERT_TRUE(g_ProfileManager.AddProfile(u"Ann", "Novice"));
  // Ann is made current while Kim is saved and loaded, so a score written to the current profile
  // instead of the one being handled would show up in Ann's 40.
  g_ProfileManager.SetCurrentProfile(u"Ann");
  TProfile* ann = g_ProfileManager.GetCurrentProfile();
  ann->score = 40;
  // The profile is looked up again after the list has grown, as the earlier pointer may no longer
  // be valid.
  kim = g_ProfileManager.FindProfileNoCase(u"Kim");
  kim->score = 0;

  ASSERT_TRUE(kim->LoadSave());
  EXPECT_EQ(kim->score, 1234);
  EXPECT_EQ(ann->score, 40);
  ASSERT_TRUE(kim->SaveOrLoad(false));
  EXPECT_EQ(ann->score, 40);
}

TEST_F(SaveProfile, TheRankFollowsTheSavedScore) {
  WriteRanks(
      "<Ranks><Rank><Name>Novice</Name><MinScores>0</MinScores></Rank>"
      "<Rank><Name>Seeker</Name><MinScores>1000</MinScores></Rank></Ranks>");
  ASSERT_TRUE(g_ProfileManager.LoadRanks("Data/Scripts/Game/RankProfiles.xml"));
  // The golden score of 1234 passes the 1000 needed for Seeker, so the save itself lifts the rank
  // from Novice.
  ASSERT_TRUE(kim->SaveOrLoad(false));
  EXPECT_EQ(kim->rank_name, "Seeker");
  TProfile read;
  // Reading the file into an empty profile proves that the save also wrote the new rank to disk.
  ASSERT_TRUE(read.ReadPrf(Profiles() / "Kim/Kim.prf"));
  EXPECT_EQ(read.rank_name, "Seeker");
}

TEST_F(SaveProfile, AMissingFileFailsQuietly) {
  const TProfile before = *kim;
  m_Log.lines.clear();
  // Nothing has been saved yet in this test, so there is no file. That is a normal state and logs
  // nothing, unlike a damaged file, which must be reported.
  EXPECT_FALSE(kim->LoadSave());
  EXPECT_EQ(kim->progress, before.progress);
  EXPECT_TRUE(m_Log.lines.empty());
}

TEST_F(SaveProfile, DamagedLengthsAndCountsFailAndLeaveTheProfile) {
  const GoldenBytes golden = GoldenSaveBytes();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Besides negative and huge values, the rows hold numbers that are plausible in themselves, such
  // as 70 or 100, but don't fit this file.
  const struct {
    const char* field;  // where the value goes, and the field the log names
    int32_t value;
  } cases[] = {
      {"location_name", -1},
      {"location_name", kMax},
      {"location_name", 100000},
      {"palette_entries", -5},
      {"palette_entries", kMax},
      {"palette_entries", 1000},
      {"object_name_pairs[0].value", 70},
      {"location_states", kMax},
      {"location_states[0].items", -1},
      {"location_states[0].items", 100},
      {"sub_location_progress", 3},
      {"sub_location_progress[0].game_texts", kMax},
      {"sub_location_progress[0].game_texts[0].value", -2},
      {"sub_location_progress[0].game_texts[0].value", kMax},
  };
  // The starting progress differs from the golden one, with money 3 instead of 150, so even a
  // partly applied load would be noticed.
  kim->progress = TProgress{};
  kim->progress.money = 3;
  kim->progress.achievements = {"kept"};
  kim->score = 9;
  const TProfile before = *kim;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
    std::string bytes = golden.bytes;
    const size_t at = golden.Offset(c.field);
    // Exactly four bytes are swapped in a fresh copy, so each case has one fault and all other
    // offsets stay true.
    bytes.replace(at, 4, Le32(c.value));
    WriteProfileFile("Kim/Kim.save", bytes);
    m_Log.lines.clear();
    EXPECT_FALSE(kim->LoadSave());
    EXPECT_EQ(kim->progress, before.progress);
    EXPECT_EQ(kim->score, 9);
    EXPECT_TRUE(Logged("Kim.save refused: field '" + std::string(c.field) + "' at offset " +
                       std::to_string(at) + ": "))
        << (m_Log.lines.empty() ? "" : m_Log.lines.back());
  }
}

TEST_F(SaveProfile, SubGameRecordsFollowTheControllerFlags) {
  TGameProgress child;
  child.sub_location_number = 1003;
  child.game_number = 5;
  child.caption = "child";
  kim->progress.sub_location_progress = {{1003, child}};
  ASSERT_TRUE(kim->SaveOrLoad(false));
  TGameProgress parent;
  parent.sub_location_number = 3;
  parent.game_number = 1;
  parent.is_sub_game = 1;
  // The child now exists only in the file, and the parent at 3 is a sub-game, which a plain 1003
  // may not replace without the flag.
  kim->progress.sub_location_progress = {{3, parent}};

  ASSERT_TRUE(kim->LoadSave());
  EXPECT_EQ(kim->progress.sub_location_progress.at(3).caption, "");
  g_ReturningFromSubGame = true;
  const bool loaded = kim->LoadSave();
  // The flag is reset before the result is asserted, so a failed load can't leave it set for later
  // tests.
  g_ReturningFromSubGame = false;
  ASSERT_TRUE(loaded);
  EXPECT_EQ(kim->progress.sub_location_progress.at(3).caption, "child");
}

}  // namespace
