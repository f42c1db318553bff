// The bar gate: wrong bars rising back but for the last pressed, the
// presses it refuses, the combination (with a count that does not match),
// the restore setting displaced bars down, and the landing at any frame
// rate, exactly 48 below.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/BarnGate.h"

namespace {

class BarnGate : public TurningBench {
 public:
  // Bars (100 x 50 from their positions) 120 apart, and a decoration.
  static std::vector<TSpriteStates> Gate(int bars) {
    std::vector<TSpriteStates> elements;
    for (int i = 0; i < bars; ++i) elements.push_back(Piece(0, {120.0f * float(i), 0}, "el_a"));
    elements.push_back(Piece(7, {0, 300}, "el_b"));
    return elements;
  }
  std::unique_ptr<CBarnGate> Make(int bars, const std::vector<engVector>& points) {
    return MakeWith<CBarnGate>(Gate(bars), Points(points));
  }
  static engVector Centre(const CBarnGate& game, int bar) {
    return game.desc.Sprites_Desc_States[size_t(bar)].position + engVector(50, 25);
  }
  static float Y(const CBarnGate& game, int bar) {
    return game.desc.Sprites_Desc_States[size_t(bar)].position.y;
  }
  static std::vector<int> States(const CBarnGate& game) {
    std::vector<int> states;
    for (const CBarnGate::Bar& bar : game.bars) states.push_back(bar.state);
    return states;
  }
  // Frames until the condition holds, at most a second; true when it held.
  template <class Condition>
  bool Until(CBarnGate& game, Condition condition) {
    for (int i = 0; i < 60 && !condition(); ++i) Frame(game);
    return condition();
  }
  // A click on the bar, then frames until no bar moves (or the gate opened:
  // its bars then stay where they are).
  void Lower(CBarnGate& game, int bar) {
    Click(game, Centre(game, bar));
    EXPECT_TRUE(Until(game, [&] { return !game.IsMoving() || game.IsCompleted(); }))
        << "bar " << bar;
  }
};

constexpr int U = CBarnGate::kUp, D = CBarnGate::kDown, R = CBarnGate::kRising;
const std::vector<engVector> kOddBars = {{1, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}};

TEST_F(BarnGate, WrongBarsRiseBackButTheLastPressed) {
  auto game = Make(5, kOddBars);
  ASSERT_EQ(game->bars.size(), 5u) << "the decoration is no bar";
  Lower(*game, 1);
  Lower(*game, 3);
  EXPECT_EQ(States(*game), (std::vector<int>{U, D, U, D, U}));
  EXPECT_EQ(Y(*game, 1), 48.0f);
  Click(*game, Centre(*game, 0));
  ASSERT_TRUE(Until(*game, [&] { return game->bars[0].state != CBarnGate::kLowering; }));
  // The check runs as the third lands: the other two rise in that frame.
  EXPECT_EQ(States(*game), (std::vector<int>{D, R, U, R, U}));
  EXPECT_EQ(Y(*game, 1), 46.0f) << "2 a frame";
  ASSERT_TRUE(Until(*game, [&] { return !game->IsMoving(); }));
  EXPECT_EQ(States(*game), (std::vector<int>{D, U, U, U, U}));
  EXPECT_EQ(game->desc.Sprites_Desc_States[1].position, engVector(120, 0))
      << "snapped to its start";
  EXPECT_EQ(game->desc.Sprites_Desc_States[3].position, engVector(360, 0));
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(BarnGate, TheCombinationOpensAndItsBarsStayDown) {
  auto game = Make(5, kOddBars);
  for (const int bar : {4, 0, 2}) Lower(*game, bar);
  EXPECT_TRUE(game->IsCompleted());
  for (int i = 0; i < 40; ++i) Frame(*game);
  for (const int bar : {0, 2, 4}) EXPECT_EQ(Y(*game, bar), 48.0f) << bar;
}

TEST_F(BarnGate, FewerPointsThanBarsNeverPass) {
  auto game = Make(5, {{1, 0}, {0, 0}, {1, 0}, {0, 0}});
  for (const int bar : {0, 2, 4}) Lower(*game, bar);
  EXPECT_FALSE(game->CombinationPasses());
  EXPECT_FALSE(game->IsCompleted());
  EXPECT_EQ(States(*game), (std::vector<int>{U, U, U, U, D}));
}

TEST_F(BarnGate, NoPressWhileABarMovesOrWithTwoUp) {
  auto game = Make(4, {{1, 0}, {1, 0}, {1, 0}, {0, 0}});
  Press(*game, Centre(*game, 0));
  Release(*game, Centre(*game, 0));
  Click(*game, Centre(*game, 1));
  EXPECT_EQ(game->bars[1].state, U) << "bar 0 still lowering";
  ASSERT_TRUE(Until(*game, [&] { return !game->IsMoving(); }));
  Lower(*game, 1);
  Click(*game, Centre(*game, 2));
  EXPECT_EQ(States(*game), (std::vector<int>{D, D, U, U})) << "only two up";
}

TEST_F(BarnGate, HoldingOverADownBarMakesItTheLastPressedWithoutMovingIt) {
  auto game = Make(5, kOddBars);
  Lower(*game, 1);
  Lower(*game, 3);
  EXPECT_EQ(game->last_pressed, 3);
  Hold(*game, Centre(*game, 1));
  EXPECT_EQ(game->last_pressed, 1);
  EXPECT_EQ(States(*game), (std::vector<int>{U, D, U, D, U}));
  EXPECT_EQ(Y(*game, 1), 48.0f);
}

TEST_F(BarnGate, ARestoreSetsDisplacedBarsDown) {
  auto game = Make(5, kOddBars);
  Lower(*game, 2);
  Lower(*game, 4);
  bool restored = false;
  auto back = Restore<CBarnGate>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(States(*back), (std::vector<int>{U, U, D, U, D}));
  EXPECT_EQ(Y(*back, 4), 48.0f);
  // The last bar of the combination opens the restored gate.
  Lower(*back, 0);
  EXPECT_TRUE(back->IsCompleted());
}

TEST_F(BarnGate, ABarLandsInTheSameTimeAtAnyFrameRateExactly48Below) {
  for (const float rate : {30.0f, 120.0f}) {
    auto game = Make(5, kOddBars);
    const engVector at = Centre(*game, 1);
    const float dt = 1.0f / rate;
    bench.Frame(*game, {at.x, at.y, {1}, {}, {1}}, dt);
    float time = dt;
    while (game->bars[1].state == CBarnGate::kLowering && time < 2.0f) {
      bench.Frame(*game, {}, dt);
      time += dt;
    }
    EXPECT_NEAR(time, 0.4f, 0.001f) << rate << " updates a second";
    EXPECT_EQ(Y(*game, 1), 48.0f) << rate;
  }
}

}  // namespace
