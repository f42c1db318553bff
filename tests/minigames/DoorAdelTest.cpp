// The door of dials: the target windows (across the rightward direction
// too), a drag round the centre across that direction, the pointer carried
// at the grab radius, picks by still presses and releases, the swap at
// 10 rad/s, cancelled picks, and the angles saved.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TurningBench.h"
#include "minigames/DoorAdel.h"
#include "platform/window/PlatWindow.h"

namespace {

// Builds a row of dials and turns them by pointer, checking the angle each ends at and whether it
// lies in its target window. Make gives whole-degree targets in angles, while the live angle is in
// radians, so Round and Degrees convert between the two. A press that moves becomes a drag, and
// one that stays still becomes a pick; two picks start a timed swap. The cursor observer is shared
// by the whole process, so TearDown removes it.
class DoorAdel : public TurningBench {
 public:
  static constexpr float kPi = 3.1415927f;
  void TearDown() override {
    // A test may install an observer that refers to its own local vector, which is gone by now; no
    // later warp may reach it.
    platSetCursorWarpObserver(nullptr);
    TurningBench::TearDown();
  }
  // Dials (horizontal bars about their centres) at (100 + 200 i, 100),
  // with the target angles, tolerance (-10, 10).
  std::unique_ptr<CDoorAdel> Make(const std::vector<int>& targets) {
    std::vector<TSpriteStates> dials;
    for (size_t i = 0; i < targets.size(); ++i) {
      dials.push_back(Piece(CDoorAdel::kDial, Centre(i)));
      dials.back().angles = targets[i];
    }
    dials.push_back(Piece(3, {0, 300}, "el_c"));  // decoration
    return MakeWith<CDoorAdel>(dials, Points({{-10, 10}}));
  }
  static engVector Centre(size_t i) { return {100.0f + 200.0f * float(i), 100.0f}; }
  static engVector Round(size_t i, float degrees, float r = 40.0f) {
    const float a = degrees * kPi / 180.0f;
    return Centre(i) + engVector(r * std::cos(a), r * std::sin(a));
  }
  static float Degrees(float radians) { return radians * 180.0f / kPi; }
};

TEST_F(DoorAdel, WindowsReachAcrossTheRightwardDirection) {
  auto game = Make({0});
  TSpriteStates& dial = game->desc.Sprites_Desc_States[0];
  struct Row {
    float degrees;
    bool right;
  };
  // Around target 0 the window runs from 350 to 10 degrees, so 355 counts as -5 and is right,
  // while 349 counts as -11 and is not. 10.5 is still accepted, as a reading cut to whole degrees
  // would be.
  for (const Row& row : {Row{355, true}, Row{5, true}, Row{15, false}, Row{349, false},
                         Row{10.5f, true}, Row{340, false}}) {
    dial.angle = row.degrees * kPi / 180.0f;
    EXPECT_EQ(game->DialsRight(), row.right) << row.degrees;
  }
  game->desc.points.clear();
  dial.angle = 0.0f;
  EXPECT_FALSE(game->DialsRight()) << "no window";
}

TEST_F(DoorAdel, AWindowPastTheRightwardDirectionTakesNoReadingBeforeIt) {
  auto game = Make({20});
  TSpriteStates& dial = game->desc.Sprites_Desc_States[0];
  // Target 20 gives a window from 10 to 30. 355 is 25 degrees short of the target and must stay
  // outside.
  for (const float degrees : {15.0f, 25.0f, 300.0f, 330.0f, 355.0f}) {
    dial.angle = degrees * kPi / 180.0f;
    EXPECT_EQ(game->DialsRight(), degrees < 100.0f) << degrees;
  }
}

TEST_F(DoorAdel, ADragAcrossTheRightwardDirectionTurnsTheShortWayAndCarriesThePointer) {
  std::vector<std::pair<int, int>> warps;
  platSetCursorWarpObserver([&](int x, int y) { warps.emplace_back(x, y); });
  auto game = Make({15});
  TSpriteStates& dial = game->desc.Sprites_Desc_States[0];
  // Taken 8 to the right of the centre, on the bar.
  Press(*game, Centre(0) + engVector(8, 0));
  ASSERT_EQ(game->held, &dial);
  // The pointer goes from direction 0 to 350, which must count as 10 degrees back, not 350
  // forward.
  Hold(*game, Round(0, 350));
  const float before = dial.angle;
  EXPECT_NEAR(Degrees(before), -10.0f, 0.01f);
  // Drops the warps made so far, so that exactly the four moves below are counted.
  warps.clear();
  for (float d = 355; d <= 370; d += 5) Hold(*game, Round(0, d));
  EXPECT_NEAR(Degrees(dial.angle - before), 20.0f, 0.01f);
  // Each move put the pointer back on the dial, 8 out in its direction
  // (whole pixels, cut towards zero).
  ASSERT_EQ(warps.size(), 4u);
  for (size_t i = 0; i < warps.size(); ++i) {
    const float a = (355.0f + 5.0f * float(i)) * kPi / 180.0f;
    // Cutting to whole pixels loses between 0 and 1 from x, so the expected value is shifted by
    // half a pixel and allowed half a pixel each way.
    EXPECT_NEAR(float(warps[i].first), 100.0f + 8.0f * std::cos(a) - 0.5f, 0.51f) << i;
    EXPECT_NEAR(float(warps[i].second), 100.0f + 8.0f * std::sin(a), 1.0f) << i;
  }
  Release(*game, Round(0, 10));
  EXPECT_NEAR(Degrees(dial.angle), 10.0f, 0.6f);
  EXPECT_GE(dial.angle, 0.0f);
  EXPECT_TRUE(game->IsCompleted()) << "9 degrees within 15 (-10, 10)";
}

TEST_F(DoorAdel, StillClicksPickAndTwoPickedDialsSwapInTwoTenthsOfASecond) {
  auto game = Make({0, 0});
  auto& dials = game->desc.Sprites_Desc_States;
  dials[0].angle = 0.5f;
  dials[1].angle = 2.5f;
  // A press held long without a move is a click.
  Press(*game, Centre(0));
  Hold(*game, Centre(0), 60);
  Release(*game, Centre(0));
  EXPECT_EQ(game->first_pick, &dials[0]);
  Click(*game, Centre(1));
  ASSERT_EQ(game->mode, CDoorAdel::kSwapping);
  // The angles differ by 2 rad, which takes 0.2 s or 12 frames at 10 rad/s: 10 frames are too few,
  // 13 are enough.
  for (int i = 0; i < 10; ++i) Frame(*game);
  EXPECT_EQ(game->mode, CDoorAdel::kSwapping) << "1/6 s";
  for (int i = 0; i < 3; ++i) Frame(*game);
  EXPECT_EQ(game->mode, CDoorAdel::kIdle) << "0.217 s";
  // Exact equality: the swap must end on the other dial's very angle, not on a sum of steps close
  // to it.
  EXPECT_EQ(dials[0].angle, 2.5f);
  EXPECT_EQ(dials[1].angle, 0.5f);
  EXPECT_EQ(game->first_pick, nullptr);
}

TEST_F(DoorAdel, ADragOrTheSameDialTwiceCancelsThePick) {
  auto game = Make({0, 0});
  auto& dials = game->desc.Sprites_Desc_States;
  Click(*game, Centre(0));
  ASSERT_EQ(game->first_pick, &dials[0]);
  Press(*game, Centre(1) + engVector(8, 0));
  Hold(*game, Round(1, 30));
  Release(*game, Round(1, 30));
  EXPECT_EQ(game->first_pick, nullptr);
  EXPECT_EQ(game->mode, CDoorAdel::kIdle);
  const float turned = dials[1].angle;
  EXPECT_NEAR(Degrees(turned), 30.0f, 0.6f);

  Click(*game, Centre(0));
  Click(*game, Centre(0));
  // One more frame, so that a swap wrongly begun by the second click would show.
  Frame(*game);
  EXPECT_EQ(game->mode, CDoorAdel::kIdle);
  EXPECT_EQ(game->first_pick, nullptr);
  EXPECT_EQ(dials[0].angle, 0.0f);
  EXPECT_EQ(dials[1].angle, turned);
}

TEST_F(DoorAdel, AnglesRoundTripExactly) {
  auto game = Make({0, 90});
  auto& dials = game->desc.Sprites_Desc_States;
  dials[0].angle = 0.1f;
  // The saved text needs enough digits to give back the same float; 1.5708, for one, would read as
  // another value.
  dials[1].angle = 1.5707964f;
  bool restored = false;
  auto back = Restore<CDoorAdel>(game->SaveState(), &restored);
  EXPECT_TRUE(restored);
  EXPECT_EQ(back->desc.Sprites_Desc_States[0].angle, 0.1f);
  EXPECT_EQ(back->desc.Sprites_Desc_States[1].angle, 1.5707964f);
  EXPECT_EQ(back->SaveState(), game->SaveState());
}

}  // namespace
