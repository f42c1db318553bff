// Stones on lines: the lines lit by the stones (the meeting points light
// three each), the moves refused near another stone or past a segment's
// end, the jump guard that still pins, the end chosen at a meeting point
// (never an end the stone stands on), completion only at the release, and
// the refused descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TurningBench.h"
#include "minigames/StoneLines.h"
#include "platform/window/PlatWindow.h"

namespace {

// The figure: segments 0 (level), 3 (upright) and 6 (diagonal) cross at
// C (200, 200); 1, 2 and 7 meet at P13 (400, 200); 4, 5 and 8 at P10
// (200, 400).
const std::vector<engVector> kPoints = {
    {500, 200},  // P0
    {200, 100},  // P1
    {400, 300},  // P2
    {200, 500},  // P3
    {130, 130},  // P4
    {300, 400},  // P5
    {400, 100},  // P6
    {100, 400},  // P7
    {100, 200},  // P8
    {300, 200},  // P9
    {200, 400},  // P10
    {270, 270},  // P11
    {200, 300},  // P12
    {400, 200},  // P13
};
constexpr engVector kCentre{200, 200}, kP13{400, 200}, kP10{200, 400};
constexpr engVector kAway{600, 600};  // on no segment

class StoneLines : public TurningBench {
 public:
  void SetUp() override {
    TurningBench::SetUp();
    platSetCursorWarpObserver([this](int x, int y) { warps.emplace_back(x, y); });
  }
  void TearDown() override {
    platSetCursorWarpObserver(nullptr);
    TurningBench::TearDown();
  }
  // A stone: the patch (opaque 3 about its place), kept 20 (its mask's
  // height) from the others.
  static TSpriteStates Stone(engVector at) {
    TSpriteStates e = Piece(CStoneLines::kStone, at, "pivot_patch");
    e.mask_spt = "pivot_patch";
    return e;
  }
  // Nine lines, then the three stones, then a decoration.
  static std::vector<TSpriteStates> Layout(engVector a, engVector b, engVector c) {
    std::vector<TSpriteStates> elements;
    for (int k = 0; k < 9; ++k) elements.push_back(Piece(CStoneLines::kLine, {0, 0}, "el_a"));
    for (const engVector& at : {a, b, c}) elements.push_back(Stone(at));
    elements.push_back(Piece(5, {0, 600}, "el_c"));
    return elements;
  }
  std::unique_ptr<CStoneLines> Make(engVector a, engVector b = kAway, engVector c = kAway) {
    return MakeWith<CStoneLines>(Layout(a, b, c), Points(kPoints), "Puzzles/stones.xml");
  }
  static std::set<int> Lit(const CStoneLines& game) {
    std::set<int> lit;
    for (int k = 0; k < 9; ++k)
      if (game.segments[size_t(k)].lit) lit.insert(k);
    return lit;
  }
  // The pointer rests on stone i and presses it (grab offset 0).
  void Take(CStoneLines& game, int i) {
    const engVector at = game.stones[size_t(i)].position;
    Frame(game, {at.x, at.y, {}, {}, {}});
    Press(game, at);
    ASSERT_EQ(game.dragged, i);
  }
  // A held frame whose pointer moved by d from where the game pinned it.
  void Move(CStoneLines& game, engVector d) { Hold(game, game.previous_pointer + d); }
  engVector At(const CStoneLines& game, int i) const { return game.stones[size_t(i)].position; }

  std::vector<std::pair<int, int>> warps;
};

TEST_F(StoneLines, AStoneLightsTheSegmentsItLiesOnAndTheirLines) {
  struct Row {
    engVector at;
    std::set<int> lit;
  };
  for (const Row& row : {Row{kP13, {1, 2, 7}}, Row{kP10, {4, 5, 8}}, Row{kCentre, {0, 3, 6}},
                         Row{{250, 200}, {0}}, Row{kAway, {}}}) {
    auto game = Make(row.at);
    Frame(*game);
    EXPECT_EQ(Lit(*game), row.lit) << row.at.x << ", " << row.at.y;
    for (int k = 0; k < 9; ++k)
      EXPECT_EQ(game->desc.Sprites_Desc_States[size_t(k)].shown, row.lit.count(k) == 1) << k;
  }
}

TEST_F(StoneLines, AMoveWithinAnotherStonesReachIsRefused) {
  struct Row {
    float step;
    float after;
  };
  // The other stone at x 175; its mask is 20 high.
  for (const Row& row : {Row{6, 150}, Row{5, 150}, Row{4, 154}}) {
    auto game = Make({150, 200}, {175, 200});
    Take(*game, 0);
    Move(*game, {row.step, 0});
    EXPECT_EQ(At(*game, 0), engVector(row.after, 200)) << row.step;
  }
}

TEST_F(StoneLines, AMovePastASegmentsEndIsRefused) {
  auto game = Make({110, 200});
  Take(*game, 0);
  Move(*game, {-10.04f, 0});  // past P8 by 0.04: within the tolerance
  EXPECT_NEAR(At(*game, 0).x, 99.96f, 1e-3f);
  auto past = Make({110, 200});
  Take(*past, 0);
  Move(*past, {-10.5f, 0});
  EXPECT_EQ(At(*past, 0), engVector(110, 200));
}

TEST_F(StoneLines, AJumpOf30MovesNothingButPinsThePointer) {
  auto game = Make({150, 200});
  Take(*game, 0);
  warps.clear();
  Move(*game, {30, 0});
  EXPECT_EQ(At(*game, 0), engVector(150, 200));
  ASSERT_EQ(warps.size(), 1u);
  EXPECT_EQ(warps[0], std::make_pair(152, 200)) << "the stone + grab offset + (2, 0)";
  Move(*game, {29, 0});
  EXPECT_EQ(At(*game, 0), engVector(179, 200));
}

TEST_F(StoneLines, TheEndPointingMostNearlyTheMotionsWayWins) {
  struct Row {
    engVector from, d, to;
  };
  const std::vector<Row> rows = {
      {kCentre, {10, 0}, {210, 200}},                        // level, towards P9
      {kCentre, {7, 7}, {207, 207}},                         // diagonal, towards P11
      {kCentre, {-1, -10}, {200, 200 - std::sqrt(101.0f)}},  // upright, towards P1
      {kP13, {-5, 0}, {400, 195}},       // P13 ends 1, 2, 7: P6 (up) wins on the tie
      {{100, 200}, {5, 0}, {105, 200}},  // at P8, a first end: into segment 0
      {{300, 200}, {5, 0}, {300, 200}},  // at P9, a second end: no way on
  };
  for (const Row& row : rows) {
    auto game = Make(row.from);
    Take(*game, 0);
    Move(*game, row.d);
    EXPECT_NEAR(At(*game, 0).x, row.to.x, 1e-3f) << row.from.x << " by " << row.d.x;
    EXPECT_NEAR(At(*game, 0).y, row.to.y, 1e-3f) << row.from.y << " by " << row.d.y;
  }
}

TEST_F(StoneLines, CompleteOnlyAtTheRelease) {
  auto game = Make(kCentre, kP13, {200, 410});
  Take(*game, 2);
  Move(*game, {0, -10});
  ASSERT_EQ(At(*game, 2), kP10);
  EXPECT_EQ(Lit(*game).size(), 9u);
  EXPECT_FALSE(game->IsCompleted()) << "held";
  Release(*game, game->previous_pointer);
  EXPECT_TRUE(game->IsCompleted());

  auto fewer = Make(kCentre, kP13, {200, 410});
  Take(*fewer, 2);
  Move(*fewer, {0, 5});
  Release(*fewer, fewer->previous_pointer);
  EXPECT_EQ(Lit(*fewer).size(), 7u);
  EXPECT_FALSE(fewer->IsCompleted());
}

TEST_F(StoneLines, TheStonesAreRestored) {
  auto game = Make(kCentre);
  Take(*game, 0);
  Move(*game, {10, 0});
  Release(*game, game->previous_pointer);
  bool restored = false;
  auto back = Restore<CStoneLines>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  Frame(*back);
  EXPECT_EQ(At(*back, 0), engVector(210, 200));
  EXPECT_EQ(Lit(*back), std::set<int>{0});
}

TEST_F(StoneLines, DescriptionsOfOtherCountsAreRefused) {
  std::vector<TSpriteStates> noMask = Layout(kCentre, kAway, kAway);
  noMask[10].mask_spt.clear();
  std::vector<TSpriteStates> eightLines = Layout(kCentre, kAway, kAway);
  eightLines.erase(eightLines.begin());
  std::vector<TSpriteStates> twoStones = Layout(kCentre, kAway, kAway);
  twoStones.erase(twoStones.begin() + 11);
  struct Row {
    const char* name;
    std::vector<TSpriteStates> elements;
    std::vector<engVector> points;
    const char* logged;
  };
  const std::vector<Row> rows = {
      {"thirteen", Layout(kCentre, kAway, kAway), {kPoints.begin(), kPoints.end() - 1}, "14"},
      {"no-mask", noMask, kPoints, "element 10"},
      {"eight-lines", eightLines, kPoints, "nine lines"},
      {"two-stones", twoStones, kPoints, "three stones"},
  };
  for (const Row& row : rows) {
    const std::string path = std::string("Puzzles/stones-") + row.name + ".xml";
    ServeWords(path, ElementsXml(row.elements) + Points(row.points));
    CStoneLines game;
    static_cast<void>(game.Init());
    EXPECT_FALSE(game.LoadDescription(path.c_str())) << row.name;
    EXPECT_TRUE(Logged(path, row.logged)) << row.name;
    // Played all the same, nothing is read that is not there.
    Press(game, kCentre);
    Hold(game, kCentre + engVector(5, 0));
    Release(game, kCentre);
  }
}

}  // namespace
