// The lock gate: the dial readings click by click (rounded whole degrees),
// the gate opening on the release of the click that sets both targets, a
// click beside the dials turning and testing nothing, a gate without a
// second dial never open, and the dial angles saved and restored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/LockGate.h"

namespace {

class LockGate : public TurningBench {
 public:
  // Dials (the centred patch) of the groups at (100 + 200 i, 100), and a
  // decoration of no group over the first.
  std::unique_ptr<CLockGate> Make(const std::vector<int>& groups, engVector targets = {0, 45}) {
    std::vector<TSpriteStates> dials;
    for (size_t i = 0; i < groups.size(); ++i)
      dials.push_back(Piece(groups[i], Dial(i), "pivot_patch"));
    dials.push_back(Piece(0, {0, 300}, "pivot_box"));
    return MakeWith<CLockGate>(dials, Points({targets}));
  }
  static engVector Dial(size_t i) { return {100.0f + 200.0f * float(i), 100.0f}; }
  void Clicks(CLockGate& game, size_t dial, int n) {
    for (int i = 0; i < n; ++i) Click(game, Dial(dial));
  }
};

TEST_F(LockGate, EachClickReadsTheNextEighthInWholeDegrees) {
  auto game = Make({1, 2});
  const TSpriteStates& dial = game->desc.Sprites_Desc_States[0];
  const int reads[] = {0, 45, 90, 135, 180, 225, 270, 315, 0, 45};
  for (int clicks = 0; clicks < 10; ++clicks) {
    EXPECT_EQ(CLockGate::Degrees(dial.angle), reads[clicks]) << clicks;
    Clicks(*game, 0, 1);
  }
}

TEST_F(LockGate, TheGateOpensOnTheReleaseOfTheClickThatSetsBothDials) {
  auto game = Make({1, 2});
  Clicks(*game, 0, 2);
  EXPECT_FALSE(game->IsCompleted());
  Press(*game, Dial(1));
  EXPECT_FALSE(game->IsCompleted()) << "before the release";
  Release(*game, Dial(1));
  EXPECT_TRUE(game->IsCompleted());

  // Four clicks on the first dial and one on the second leave it shut; the
  // fifth (225 degrees) opens it.
  auto second = Make({1, 2}, {45, 45});
  Clicks(*second, 0, 4);
  Clicks(*second, 1, 1);
  EXPECT_FALSE(second->IsCompleted());
  Clicks(*second, 0, 1);
  EXPECT_TRUE(second->IsCompleted());
}

TEST_F(LockGate, AClickBesideTheDialsTurnsAndTestsNothing) {
  auto game = Make({1, 2});
  auto& e = game->desc.Sprites_Desc_States;
  e[0].angle = 2.0f * CLockGate::kStep;
  e[1].angle = CLockGate::kStep;
  Click(*game, {100, 300});
  Click(*game, Dial(0) + engVector(50, 50));
  EXPECT_FALSE(game->IsCompleted());
  EXPECT_EQ(e[0].angle, 2.0f * CLockGate::kStep);
  EXPECT_EQ(e[1].angle, CLockGate::kStep);
  EXPECT_EQ(e[2].angle, 0.0f);
}

TEST_F(LockGate, WithoutASecondDialTheGateNeverOpens) {
  auto game = Make({1, 1}, {0, 0});
  Clicks(*game, 0, 8);
  Clicks(*game, 1, 8);
  EXPECT_EQ(CLockGate::Degrees(game->desc.Sprites_Desc_States[0].angle), 0);
  EXPECT_FALSE(game->IsCompleted());
  EXPECT_FALSE(game->IsOpen());
}

TEST_F(LockGate, TheDialAnglesAreSavedAndRestored) {
  auto game = Make({1, 2});
  Clicks(*game, 0, 2);
  Clicks(*game, 1, 2);
  bool restored = false;
  auto back = Restore<CLockGate>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  const auto& e = back->desc.Sprites_Desc_States;
  EXPECT_EQ(e[0].angle, game->desc.Sprites_Desc_States[0].angle);
  EXPECT_EQ(e[1].angle, game->desc.Sprites_Desc_States[1].angle);
  EXPECT_FALSE(back->IsCompleted());
  // Restored one click short, the next click opens it.
  Clicks(*back, 1, 1);
  EXPECT_TRUE(back->IsCompleted());
  auto open = Restore<CLockGate>(back->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_TRUE(open->IsCompleted()) << "restored open";
}

}  // namespace
