// The swap neighbours: the same glass twice and non-neighbours put back,
// a right-then-left pick moving on the left slot's curve, glasses jumping
// without a bend vector, the pairs test, the 300 ms rest, an exchange as
// long at 30 as at 120 updates a second, and the row's order restored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/GameSwapObject.h"
#include "xml/SerializeArrays.h"
#include "xml/StateText.h"

namespace {

// Drives CGameSwapObject through clicks and frames and checks the picks, the row and the chime.
// Row gives each glass its starting index as first_state, and Order reads these back slot by slot,
// so a changed row shows which glass went where. An exchange starts at the second click, runs over
// later frames and is over when state is 0 again; only then do the tests read the new order. Since
// clicks soon after the load pick nothing, Row runs the rest out first unless told not to.
class SwapObject : public TurningBench {
 public:
  // Glasses of the pair numbers at (100 i, 100), first_state i, with the
  // bend vectors and coeff_swap; past the 300 ms rest when asked.
  std::unique_ptr<CGameSwapObject> Row(const std::vector<int>& pairs,
                                       const std::vector<engVector>& bends = Bends(6),
                                       float coeff = 0.0f, bool rested = true) {
    std::vector<TSpriteStates> glasses;
    for (size_t i = 0; i < pairs.size(); ++i) {
      // The pair number goes into mutex, which the solved test goes by and which must travel with
      // the glass.
      TSpriteStates glass = Piece(pairs[i], Slot(i), "patch");
      glass.States = {"patch", "patch", "patch", "patch"};
      glass.first_state = int(i);
      glass.user_sound1 = "chime";
      glasses.push_back(glass);
    }
    auto game = MakeWith<CGameSwapObject>(
        glasses, Points(bends) + "<coeff_swap>" + Number(coeff) + "</coeff_swap>");
    if (rested)
      for (int i = 0; i < 19; ++i) Frame(*game);
    return game;
  }
  static std::vector<engVector> Bends(size_t n) {
    std::vector<engVector> bends;
    // Each vector differs, so a curve built with another slot's bend would miss the expected
    // points: slot 1 has (5, 30), slot 2 (10, 40).
    for (size_t i = 0; i < n; ++i) bends.emplace_back(5.0f * float(i), 20.0f + 10.0f * float(i));
    return bends;
  }
  static engVector Slot(size_t i) { return {100.0f * float(i), 100.0f}; }
  static engVector Over(size_t i) { return Slot(i) + engVector(10, 10); }
  // Only for neighbours, in a game past its rest. A failed ASSERT here leaves just this helper,
  // and the calling test runs on.
  void Exchange(CGameSwapObject& game, size_t a, size_t b) {
    Click(game, Over(a));
    Click(game, Over(b));
    ASSERT_EQ(game.state, CGameSwapObject::kExchanging) << a << b;
    // Waiting for state 0 lets the next click start a new pick; the limit of 200 frames keeps a
    // stuck exchange from hanging the test.
    ASSERT_TRUE(bench.FramesUntil(
        game, [&] { return game.state == 0; }, 200));
  }
  static std::vector<int> Order(const CGameSwapObject& game) {
    std::vector<int> order;
    for (const TSpriteStates& e : game.desc.Sprites_Desc_States) order.push_back(e.first_state);
    return order;
  }
};

TEST_F(SwapObject, TheSameGlassTwiceAndTwoNonNeighboursArePutBack) {
  auto game = Row({2, 1, 1, 3, 3, 2});
  // Slot 2 with itself, then slots 1 and 3, which have one glass between them.
  for (const auto& [a, b] : {std::pair<size_t, size_t>{2, 2}, {1, 3}}) {
    Click(*game, Over(a));
    EXPECT_EQ(game->desc.Sprites_Desc_States[a].state_number, CGameSwapObject::kPicked);
    Click(*game, Over(b));
    EXPECT_EQ(game->first, -1) << a << b;
    EXPECT_EQ(game->second, -1);
    EXPECT_EQ(game->state, 0);
    EXPECT_NE(game->desc.Sprites_Desc_States[a].state_number, CGameSwapObject::kPicked);
  }
  EXPECT_EQ(Order(*game), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(bench.Sounds().empty()) << "no exchange, no chime";
}

TEST_F(SwapObject, RightThenLeftMovesOnTheLeftSlotsCurves) {
  auto game = Row({2, 1, 1, 3, 3, 2});
  Click(*game, Over(2));
  Click(*game, Over(1));
  // The picks are put in slot order, though slot 2 was clicked first; the curves below depend on
  // it.
  ASSERT_EQ(game->first, 1);
  ASSERT_EQ(game->second, 2);
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"chime"});
  Frame(*game);
  // Taking the game's own t checks the shape of the path without fixing its speed.
  const float t = game->t;
  // Here m is (150, 100) and v is (5, 30), so the left glass bends through (145, 70) and (155,
  // 70), the right one through (155, 130) and (145, 130).
  const engVector a = Slot(1), b = Slot(2), m = (a + b) * 0.5f, v = Bends(6)[1];
  const auto& row = game->desc.Sprites_Desc_States;
  const engVector left = CGameSwapObject::BezierPoint(t, a, m - v, {m.x + v.x, m.y - v.y}, b);
  const engVector right = CGameSwapObject::BezierPoint(t, b, m + v, {m.x - v.x, m.y + v.y}, a);
  EXPECT_NEAR(row[1].position.x, left.x, 0.001f);
  EXPECT_NEAR(row[1].position.y, left.y, 0.001f);
  EXPECT_NEAR(row[2].position.x, right.x, 0.001f);
  EXPECT_NEAR(row[2].position.y, right.y, 0.001f);
  EXPECT_LT(row[1].position.y, 100.0f) << "the curves part";
  ASSERT_TRUE(bench.FramesUntil(
      *game, [&] { return game->state == 0; }, 200));
  EXPECT_EQ(Order(*game), (std::vector<int>{0, 2, 1, 3, 4, 5}));
  // The entries have changed places in the row, yet each slot keeps its position.
  EXPECT_EQ(row[1].position, Slot(1));
  EXPECT_EQ(row[2].position, Slot(2));
}

TEST_F(SwapObject, WithoutABendVectorTheGlassesJumpAtTheEnd) {
  // One vector serves slot 0 alone, so the exchange of slots 3 and 4 finds none.
  auto game = Row({2, 1, 1, 3, 3, 2}, Bends(1));
  Click(*game, Over(3));
  Click(*game, Over(4));
  for (int i = 0; i < 30; ++i) {
    Frame(*game);
    // Past this point the entry in slot 3 may already be the other glass, so the check for
    // standing still ends here.
    if (game->state != CGameSwapObject::kExchanging || game->first < 0) break;
    ASSERT_EQ(game->desc.Sprites_Desc_States[3].position, Slot(3)) << i;
  }
  ASSERT_TRUE(bench.FramesUntil(
      *game, [&] { return game->state == 0; }, 200));
  EXPECT_EQ(Order(*game), (std::vector<int>{0, 1, 2, 4, 3, 5}));
  EXPECT_EQ(game->desc.Sprites_Desc_States[3].position, Slot(3));
}

TEST_F(SwapObject, SolvedWhenThePairsStandTogether) {
  const struct {
    std::vector<int> pairs;
    bool together;
  } cases[] = {{{2, 1, 1, 3, 3, 2}, false},
               {{1, 1, 2, 2, 3, 3}, true},
               {{1, 1, 2, 2, 3}, true},
               {{1, 2, 1, 2}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(Row(c.pairs, Bends(6), 0.0f, false)->ArePairsTogether(), c.together)
        << c.pairs.size();

  auto game = Row({2, 1, 1, 3, 3, 2});
  // The pair numbers go from 2 1 1 3 3 2 to 1 2 1 3 3 2, 1 1 2 3 3 2, 1 1 2 3 2 3 and at last 1 1
  // 2 2 3 3, so only the fourth exchange solves.
  for (const auto& [a, b] : {std::pair<size_t, size_t>{0, 1}, {1, 2}, {4, 5}, {3, 4}}) {
    EXPECT_FALSE(game->IsCompleted()) << a << b;
    Exchange(*game, a, b);
  }
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(SwapObject, InputRests300msAfterTheLoad) {
  auto game = Row({2, 1, 1, 3, 3, 2}, Bends(6), 0.0f, false);
  for (int i = 0; i < 16; ++i) Frame(*game);
  Click(*game, Over(0));
  EXPECT_EQ(game->first, -1) << "0.3 s not yet passed";
  Frame(*game);
  // Had the early click picked the glass, this one would put it back and first would be -1.
  Click(*game, Over(0));
  EXPECT_EQ(game->first, 0);
}

TEST_F(SwapObject, AnExchangeLastsAsLongAt30AsAt120UpdatesASecond) {
  float seconds[2] = {};
  int n = 0;
  for (const int rate : {30, 120}) {
    auto game = Row({2, 1, 1, 3, 3, 2}, Bends(6), 30.0f);
    Click(*game, Over(0));
    Click(*game, Over(1));
    ASSERT_EQ(game->state, CGameSwapObject::kExchanging);
    const float dt = 1.0f / float(rate);
    int frames = 0;
    // first drops to -1 when the exchange is done; the frame limit ends the loop if it never does.
    while (game->first >= 0 && frames < 1000) {
      bench.Frame(*game, {}, dt);
      ++frames;
    }
    seconds[n++] = float(frames) * dt;
  }
  // Time is counted in whole frames, so the two rates may differ by up to one slow frame.
  EXPECT_NEAR(seconds[0], seconds[1], 1.0f / 30.0f);
  EXPECT_LT(seconds[0], 0.5f) << "coeff_swap shortens it";
}

TEST_F(SwapObject, TheRowIsRestoredInTheSavedOrder) {
  auto game = Row({2, 1, 1, 3, 3, 2});
  Exchange(*game, 0, 1);
  Exchange(*game, 4, 5);
  const std::vector<int> order = Order(*game);
  bool restored = false;
  auto back = Restore<CGameSwapObject>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(Order(*back), order);
  const auto& row = back->desc.Sprites_Desc_States;
  for (size_t i = 0; i < row.size(); ++i) {
    EXPECT_EQ(row[i].position, Slot(i)) << i;
    EXPECT_EQ(row[i].mutex, game->desc.Sprites_Desc_States[i].mutex) << i;
  }
  EXPECT_FALSE(back->IsCompleted());
  for (int i = 0; i < 19; ++i) Frame(*back);
  // The saved pairs stand as 1 2 1 3 2 3; these two exchanges make them 1 1 2 2 3 3.
  Exchange(*back, 1, 2);
  Exchange(*back, 3, 4);
  EXPECT_TRUE(back->IsCompleted());
}

TEST_F(SwapObject, AListThatIsNoPermutationOfTheGlassesIsRefused) {
  auto game = Row({2, 1, 1, 3, 3, 2});
  // In turn: 0 twice, an index past the last glass, one entry too few, and no entries.
  const std::vector<int> lists[] = {{0, 0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 9}, {0, 1, 2, 3, 4}, {}};
  for (const auto& list : lists) {
    TSerializeIntArray state;
    state.int_array = list;
    EXPECT_FALSE(game->LoadState(WriteStateText(state).c_str())) << list.size();
    // The same game takes every list, so a refused one must leave the row untouched.
    EXPECT_EQ(Order(*game), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  }
}

}  // namespace
