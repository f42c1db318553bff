// The rank table read through the virtual file system, and the rank a score
// earns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player/PlayerFolderFixture.h"
#include "app/player/ProfileManager.h"

namespace {

using RanksTest = PlayerFolderTest;

// Loads rank files through the manager and checks the resulting table and the rank that UpdateRank
// takes from it. The table is sorted by threshold, equal ones keep their file order, and the last
// one not above the score wins: 11 gives First, 12 gives Twelve, 500 gives MidB and not MidA, and
// -5 reaches none, so the old name stays. Entries lacking a name or a score are dropped, and "
// 12abc" reads as 12. Ranks must be loaded before UpdateRank, which looks them up in
// g_ProfileManager.
TEST_F(RanksTest, RanksAreSortedAndTheHighestReachedThresholdWins) {
  WriteRanks(
      "<?xml version=\"1.0\"?><Other/><Ranks>"
      "<Rank><Name>Top</Name><MinScores>1000</MinScores></Rank>"
      "<Rank><Name>First</Name><MinScores>0</MinScores></Rank>"
      "<Rank><Name>MidA</Name><MinScores>500</MinScores></Rank>"
      "<Rank><Name>MidB</Name><MinScores>500</MinScores></Rank>"
      "<Rank><Name>Twelve</Name><MinScores> 12abc</MinScores></Rank>"
      "<Rank><Name>NoScore</Name></Rank>"
      "<Rank><MinScores>7</MinScores></Rank>"
      "</Ranks>");
  ASSERT_TRUE(g_ProfileManager.LoadRanks("Data/Scripts/Game/RankProfiles.xml"));
  std::vector<std::string> order;
  for (const TRankDesc& rank : g_ProfileManager.GetRanks())
    order.push_back(rank.Name + ":" + std::to_string(rank.MinScores));
  EXPECT_EQ(order,
            (std::vector<std::string>{"First:0", "Twelve:12", "MidA:500", "MidB:500", "Top:1000"}));

  struct Case {
    int32_t score;
    const char* rank;
  };
  const Case cases[] = {{0, "First"},  {11, "First"}, {12, "Twelve"}, {500, "MidB"},
                        {999, "MidB"}, {1000, "Top"}, {-5, "Old"}};
  for (const Case& c : cases) {
    TProfile profile;
    profile.rank_name = "Old";
    profile.score = c.score;
    profile.UpdateRank();
    EXPECT_EQ(profile.GetRankName(), c.rank) << c.score;
  }
}

TEST_F(RanksTest, UnreadableRankFilesLeaveNoRanks) {
  WriteRanks("<Ranks><Rank><Name>A</Name><MinScores>0</MinScores></Rank></Ranks>");
  ASSERT_TRUE(g_ProfileManager.LoadRanks("Data/Scripts/Game/RankProfiles.xml"));
  // Read through the file system module only: a name it cannot serve fails.
  EXPECT_FALSE(g_ProfileManager.LoadRanks((Root() / "Data/Scripts/Game/RankProfiles.xml").c_str()));
  // A failed load also drops the table that the successful one before it had filled.
  EXPECT_TRUE(g_ProfileManager.GetRanks().empty());
  EXPECT_FALSE(g_ProfileManager.LoadRanks(nullptr));
  WriteRanks("<Levels/>");
  EXPECT_FALSE(g_ProfileManager.LoadRanks("Data/Scripts/Game/RankProfiles.xml"));
  EXPECT_TRUE(Logged("no \"Ranks\" element"));

  TProfile profile;
  profile.rank_name = "Kept";
  profile.score = 100;
  // With no ranks loaded there is nothing to choose from, so the stored name stays whatever the
  // score.
  profile.UpdateRank();
  EXPECT_EQ(profile.GetRankName(), "Kept");
}

}  // namespace
