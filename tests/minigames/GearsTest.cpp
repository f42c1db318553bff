// The gears: a dropped gear takes the nearest free axle where it fits (no
// other pin under it, no gear overlapped beyond points' y) or goes back; a
// meshing chain from the first axle to the last solves, a gap does not; a
// loop of meshing gears away from the last axle ends the search; only the
// release drops.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TurningBench.h"
#include "minigames/Gears.h"

namespace {

class Gears : public TurningBench {
 public:
  // Axles (pins of radius 10) at the points, then gears of radius 50 (the
  // 100-wide box about its middle) at theirs; points (2, 12).
  std::unique_ptr<CGears> Make(const std::vector<engVector>& axles,
                               const std::vector<engVector>& gears) {
    std::vector<TSpriteStates> elements;
    for (const engVector& at : axles) elements.push_back(Piece(CGears::kAxle, at, "pivot_patch"));
    for (const engVector& at : gears) elements.push_back(Piece(CGears::kGear, at, "pivot_box"));
    return MakeWith<CGears>(elements, Points({{2, 12}}));
  }
  // The gear pressed at its middle, carried and released at the point.
  void Drag(CGears& game, engVector from, engVector to) {
    Press(game, from);
    Hold(game, (from + to) * 0.5f);
    Hold(game, to);
    Release(game, to);
  }
  static engVector At(CGears& game, int element) {
    return game.desc.Sprites_Desc_States[static_cast<size_t>(element)].position;
  }
};

TEST_F(Gears, AGearDroppedOutOfReachOfEveryFreeAxleGoesBack) {
  auto game = Make({{100, 100}}, {{100, 1300}});
  Drag(*game, {100, 1300}, {100, 1101});  // 1001 from the axle
  EXPECT_EQ(At(*game, 1), engVector(100, 1300));
  EXPECT_TRUE(game->desc.Sprites_Desc_States[1].shown);
  Drag(*game, {100, 1300}, {130, 180});
  EXPECT_EQ(At(*game, 1), engVector(100, 100));
}

TEST_F(Gears, GearsMeshWithinPointsAndAnOverlapBeyondItIsRefused) {
  // Axles 95 and 85 from the first one's gear.
  auto game = Make({{100, 100}, {195, 100}, {100, 185}}, {{100, 100}, {400, 400}});
  Drag(*game, {400, 400}, {100, 185});  // overlap 15 there: refused, 95 away is the next best
  EXPECT_EQ(At(*game, 4), engVector(195, 100));
  auto other = Make({{100, 100}, {100, 185}}, {{100, 100}, {400, 400}});
  Drag(*other, {400, 400}, {100, 185});
  EXPECT_EQ(At(*other, 3), engVector(400, 400)) << "no axle fits";
}

TEST_F(Gears, AGearCoveringAnotherPinIsNotPlaced) {
  // The first two pins 55 apart: a gear of radius 50 on either covers the
  // other's pin (radius 10); the third axle, further off, takes it.
  auto game = Make({{100, 100}, {155, 100}, {400, 100}}, {{400, 400}});
  Drag(*game, {400, 400}, {100, 100});
  EXPECT_EQ(At(*game, 3), engVector(400, 100));
}

TEST_F(Gears, AMeshingChainFromTheFirstAxleToTheLastSolves) {
  auto game = Make({{100, 100}, {195, 100}, {290, 100}}, {{100, 100}, {195, 100}, {600, 400}});
  EXPECT_FALSE(game->IsChainFrom(0, 0));
  Drag(*game, {600, 400}, {290, 100});
  EXPECT_TRUE(game->IsCompleted());

  auto gap = Make({{100, 100}, {195, 100}, {310, 100}}, {{100, 100}, {195, 100}, {600, 400}});
  Drag(*gap, {600, 400}, {310, 100});
  EXPECT_EQ(At(*gap, 5), engVector(310, 100));
  EXPECT_FALSE(gap->IsCompleted());
}

TEST_F(Gears, ALoopOfMeshingGearsAwayFromTheLastAxleEndsTheSearch) {
  // A triangle of axles 95 apart with a gear each; the last axle far off.
  const std::vector<engVector> loop = {{100, 100}, {195, 100}, {147.5f, 182.27f}};
  auto game = Make({loop[0], loop[1], loop[2], {800, 800}}, loop);
  EXPECT_FALSE(game->IsChainFrom(0, 0));
  EXPECT_FALSE(game->IsChainFrom(1, 0));
}

TEST_F(Gears, OnlyTheReleaseDrops) {
  auto game = Make({{100, 100}}, {{400, 400}});
  Press(*game, {400, 400});
  Hold(*game, {100, 100}, 10);
  EXPECT_EQ(game->drag_state, CGears::kHolding);
  EXPECT_FALSE(game->desc.Sprites_Desc_States[1].shown);
  EXPECT_EQ(At(*game, 1), engVector(400, 400));
  Release(*game, {100, 100});
  EXPECT_EQ(At(*game, 1), engVector(100, 100));
}

}  // namespace
