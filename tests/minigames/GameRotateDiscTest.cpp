// The rotating discs: the snap table, the drag's turn across the rightward
// direction, partners turned the same way or the other and snapped only at
// the glide's end, presses that begin off a disc, the 300 ms rest after the
// load, a disc naming itself as partner, a grid of no steps refused, and
// the angles saved.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/GameRotateDisc.h"
#include "minigames/MagicCircles.h"
#include "minigames/SuperMagicCircles.h"

namespace {

class RotateDisc : public TurningBench {
 public:
  static constexpr float kPi = 3.1415927f;
  static constexpr float kQuarterTurn = 1.5707964f;

  // Discs (boxes 100 x 50 about their centres) at (100 + 200 i, 100), each
  // of the given steps a turn, no partner.
  static std::vector<TSpriteStates> Discs(const std::vector<int>& steps) {
    std::vector<TSpriteStates> discs;
    for (size_t i = 0; i < steps.size(); ++i) {
      discs.push_back(Piece(-1, Centre(i), "pivot_box"));
      discs.back().angles = steps[i];
    }
    return discs;
  }
  std::unique_ptr<CGameRotateDisc> Make(const std::vector<TSpriteStates>& discs,
                                        float speed = 10.0f) {
    auto game = MakeWith<CGameRotateDisc>(discs, "<coeff_swap>" + Number(speed) + "</coeff_swap>");
    // Past the rest after the load.
    for (int i = 0; i < 19; ++i) Frame(*game);
    return game;
  }
  static engVector Centre(size_t i) { return {100.0f + 200.0f * float(i), 100.0f}; }
  static engVector Round(size_t i, float degrees, float r = 20.0f) {
    const float a = degrees * kPi / 180.0f;
    return Centre(i) + engVector(r * std::cos(a), r * std::sin(a));
  }
  // A press on disc i at from degrees round its centre, moves in steps of 5
  // degrees to the end, and the release there; the glide is left running.
  void Drag(CGameRotateDisc& game, size_t i, float from, float to) {
    Press(game, Round(i, from));
    const float step = to > from ? 5.0f : -5.0f;
    for (float d = from + step; step > 0 ? d < to : d > to; d += step) Hold(game, Round(i, d));
    Hold(game, Round(i, to));
    Release(game, Round(i, to));
  }
  void Glide(CGameRotateDisc& game) {
    for (int i = 0; i < 600 && game.mode != CGameRotateDisc::kIdle; ++i) Frame(game);
    EXPECT_EQ(game.mode, CGameRotateDisc::kIdle);
  }
};

TEST_F(RotateDisc, SnapsHalfStepsAwayFromZero) {
  TSpriteStates disc;
  disc.angles = 4;
  struct Row {
    float angle, snapped;
  };
  for (const Row& row : {Row{0.80f, kQuarterTurn}, Row{0.78f, 0.0f}, Row{6.2f, 6.2831855f},
                         Row{-0.8f, -kQuarterTurn}, Row{kQuarterTurn, kQuarterTurn}}) {
    disc.angle = row.angle;
    EXPECT_FLOAT_EQ(CGameRotateDisc::SnapAngleToStep(disc), row.snapped) << row.angle;
  }
  float wrapped = 6.2831855f;
  CGameRotateDisc::NormalizeAngle(wrapped);
  EXPECT_EQ(wrapped, 0.0f);
}

TEST_F(RotateDisc, AReleasedDiscGlidesToItsNearestStepAndAFullTurnCountsAsZero) {
  struct Row {
    float released, stored;
    bool solved;
  };
  for (const Row& row : {Row{0.80f, 1.57f, false}, Row{0.78f, 0.0f, true}, Row{6.2f, 0.0f, true}}) {
    auto game = Make(Discs({4}));
    TSpriteStates& disc = game->desc.Sprites_Desc_States[0];
    disc.angle = row.released;
    Click(*game, Centre(0));
    ASSERT_EQ(game->mode, CGameRotateDisc::kGliding) << row.released;
    Glide(*game);
    EXPECT_NEAR(disc.angle, row.stored, 1e-6f) << row.released;
    EXPECT_EQ(game->IsCompleted(), row.solved) << row.released;
  }
}

TEST_F(RotateDisc, TheDragTurnsTheShortWayAcrossTheRightwardDirection) {
  auto game = Make(Discs({8}));
  const TSpriteStates& disc = game->desc.Sprites_Desc_States[0];
  struct Row {
    float from, to, turn;
  };
  for (const Row& row :
       {Row{350, 10, 20}, Row{10, 350, -20}, Row{30, 60, 30}, Row{200, 170, -30}, Row{80, 100, 20}})
    EXPECT_NEAR(game->DragAngleDelta(disc, Round(0, row.to), Round(0, row.from)) * 180.0f / kPi,
                row.turn, 0.01f)
        << row.from << " to " << row.to;
}

TEST_F(RotateDisc, APartnerTurnsByAcceptGoodStateAndSnapsOnlyWhenTheGlideEnds) {
  for (const bool same : {true, false}) {
    std::vector<TSpriteStates> discs = Discs({8, 6});
    discs[0].mutex = 1;
    discs[0].accept_good_state = same;
    auto game = Make(discs, 1.0f);
    auto& d = game->desc.Sprites_Desc_States;
    Drag(*game, 0, 0, 30);
    // The released disc normalised to two decimals, its partner as turned.
    EXPECT_NEAR(d[0].angle, 0.52f, 1e-6f) << same;
    EXPECT_NEAR(d[1].angle, (same ? 30.0f : -30.0f) * kPi / 180.0f, 1e-3f) << same;
    // The held disc glides to 45 degrees, carrying its partner off its grid.
    Frame(*game);
    ASSERT_EQ(game->mode, CGameRotateDisc::kGliding);
    EXPECT_NEAR(d[1].angle, (same ? 1.0f : -1.0f) * (30.0f * kPi / 180.0f + kFrame), 1e-3f);
    Glide(*game);
    EXPECT_NEAR(d[0].angle, 0.78f, 1e-6f) << same;
    // 45 (same way) or -45 (the other) degrees on a grid of 60: one step
    // on, or five once normalised.
    EXPECT_NEAR(d[1].angle, same ? 1.04f : 6.2831855f - 1.04f, 1e-6f) << same;
  }
}

TEST_F(RotateDisc, APressBegunOffADiscPicksNothingAndInputRestsAfterTheLoad) {
  auto game = MakeWith<CGameRotateDisc>(Discs({8}), "");
  const TSpriteStates& disc = game->desc.Sprites_Desc_States[0];
  Press(*game, Centre(0));
  EXPECT_EQ(game->mode, CGameRotateDisc::kIdle) << "within 300 ms of the load";
  Release(*game, Centre(0));
  for (int i = 0; i < 17; ++i) Frame(*game);

  Press(*game, Centre(0) + engVector(0, 200));
  for (float d = 0; d <= 90; d += 10) Hold(*game, Round(0, d));
  Release(*game, Round(0, 90));
  EXPECT_EQ(game->mode, CGameRotateDisc::kIdle);
  EXPECT_EQ(disc.angle, 0.0f);
  Press(*game, Centre(0));
  EXPECT_EQ(game->held, &disc);
}

TEST_F(RotateDisc, ADiscNamingItselfHasNoPartner) {
  for (const bool same : {true, false}) {
    std::vector<TSpriteStates> discs = Discs({8});
    discs[0].mutex = 0;
    discs[0].accept_good_state = same;
    auto game = Make(discs);
    Drag(*game, 0, 0, 30);
    EXPECT_NEAR(game->desc.Sprites_Desc_States[0].angle, 0.52f, 1e-6f) << same;
  }
}

// The circles share the refusal.
TEST_F(RotateDisc, AGridOfNoStepsIsRefused) {
  const std::string piece =
      "<Sprite><States><i>pivot_box</i></States><position><x>0</x><y>0</y>"
      "</position>";
  ServeWords("Puzzles/nosteps.xml", "<Sprites_Desc_States>" + piece + "</Sprite>" + piece +
                                        "<angles>0</angles></Sprite></Sprites_Desc_States>");
  CGameRotateDisc discs;
  EXPECT_FALSE(discs.LoadDescription("Puzzles/nosteps.xml"));
  EXPECT_TRUE(Logged("Puzzles/nosteps.xml", "disc 1"));
  CMagicCircles circles;
  EXPECT_FALSE(circles.LoadDescription("Puzzles/nosteps.xml"));
  CSuperMagicCircles moon;
  EXPECT_FALSE(moon.LoadDescription("Puzzles/nosteps.xml"));
  EXPECT_TRUE(Logged("Puzzles/nosteps.xml", "circle 1"));
}

TEST_F(RotateDisc, AllDiscsAtZeroSolveAndTheAnglesRoundTrip) {
  std::vector<TSpriteStates> discs = Discs({8, 8});
  discs[1].first_angle = 1;
  auto game = Make(discs);
  auto& d = game->desc.Sprites_Desc_States;
  EXPECT_NEAR(d[1].angle, 0.7853982f, 1e-6f);
  bool restored = false;
  auto back = Restore<CGameRotateDisc>(game->SaveState(), &restored);
  EXPECT_TRUE(restored);
  EXPECT_EQ(back->SaveState(), game->SaveState());

  Drag(*game, 1, 0, -40);
  Glide(*game);
  EXPECT_EQ(d[1].angle, 0.0f);
  EXPECT_TRUE(game->IsCompleted());
}

}  // namespace
