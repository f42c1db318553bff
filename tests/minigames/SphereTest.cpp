// The turning segments: whole steps read in degrees after clicks (a full
// turn as 0, the ninth click as one step), a start angle below half a step
// as none, the topmost segment and its mask taking the click, the point
// turned back with the segment, a zero step never aligned, and the angles
// saved exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/Sphere.h"

namespace {

class Segments : public TurningBench {
 public:
  static constexpr engVector kCentre{100, 100};

  // A segment about the centre with the picture, start and target degrees.
  static TSpriteStates Segment(float rotate, int need, const char* picture = "pivot_patch") {
    TSpriteStates e = Piece(0, kCentre, picture);
    e.rotate = rotate;
    e.need_state = need;
    return e;
  }
  std::unique_ptr<CSphere> Make(const std::vector<TSpriteStates>& segments, float step = 45.0f) {
    return MakeWith<CSphere>(segments, Points({{step, 0.0f}}));
  }
  void Clicks(CSphere& game, int n, engVector at = kCentre) {
    for (int i = 0; i < n; ++i) Click(game, at);
  }
};

TEST_F(Segments, ClicksReadWholeStepsInDegrees) {
  struct Row {
    float step, rotate;
    int clicks, reads;
  };
  for (const Row& row : {Row{45, 0, 2, 90}, Row{45, 0, 8, 0}, Row{45, 0, 9, 45}, Row{30, 10, 0, 0},
                         Row{90, 0, 3, 270}, Row{45, 20, 1, 45}, Row{45, 25, 1, 90}}) {
    auto game = Make({Segment(row.rotate, row.reads)}, row.step);
    Clicks(*game, row.clicks);
    Release(*game, {0, 0});
    EXPECT_TRUE(game->IsCompleted()) << row.step << " " << row.rotate << " " << row.clicks;
    game->desc.Sprites_Desc_States[0].need_state = row.reads + 45;
    EXPECT_FALSE(game->AreSegmentsAligned()) << row.step << " " << row.rotate << " " << row.clicks;
  }
  auto game = Make({Segment(0, 0)});
  Clicks(*game, 9);
  EXPECT_NEAR(game->desc.Sprites_Desc_States[0].angle, 0.782f, 1e-3f);
}

TEST_F(Segments, TheTopmostSegmentTakesTheClickThroughItsMaskTurnedWithIt) {
  std::vector<TSpriteStates> segments = {Segment(0, 0), Segment(0, 0, "pivot_bar")};
  auto game = Make(segments);
  auto& s = game->desc.Sprites_Desc_States;
  Clicks(*game, 1);
  EXPECT_EQ(s[0].angle, 0.0f);
  EXPECT_EQ(s[1].angle, 0.785f) << "drawn on top";
  // The bar turned to 90 degrees holds points above and below the centre,
  // no longer those beside it.
  Clicks(*game, 1);
  Clicks(*game, 1, kCentre + engVector(0, 8));
  EXPECT_EQ(s[1].angle, 3.0f * 0.785f);
  Clicks(*game, 1, kCentre + engVector(8, 0));
  EXPECT_EQ(s[1].angle, 3.0f * 0.785f);

  // A mask narrower than the picture is what the click must find.
  TSpriteStates masked = Segment(0, 0, "pivot_box");
  masked.mask_spt = "pivot_patch";
  auto maskedGame = Make({masked});
  Clicks(*maskedGame, 1, kCentre + engVector(20, 0));
  EXPECT_EQ(maskedGame->desc.Sprites_Desc_States[0].angle, 0.0f);
  Clicks(*maskedGame, 1);
  EXPECT_EQ(maskedGame->desc.Sprites_Desc_States[0].angle, 0.785f);
}

TEST_F(Segments, AZeroStepOrNoPointsIsNeverAligned) {
  auto game = Make({Segment(0, 0)}, 0.0f);
  Clicks(*game, 2);
  EXPECT_EQ(game->desc.Sprites_Desc_States[0].angle, 0.0f);
  EXPECT_FALSE(game->IsCompleted());
  EXPECT_FALSE(game->AreSegmentsAligned());

  auto none = MakeWith<CSphere>({Segment(0, 0)}, "");
  EXPECT_EQ(none->step, 0.0f);
  Clicks(*none, 1);
  EXPECT_FALSE(none->IsCompleted());
}

TEST_F(Segments, AStepBeyondATurnIsRefused) {
  ServeWords("Puzzles/wide.xml",
             "<Sprites_Desc_States><Sprite><States><i>pivot_patch</i>"
             "</States><position><x>0</x><y>0</y></position></Sprite>"
             "</Sprites_Desc_States>" +
                 Points({{720.0f, 0.0f}}));
  CSphere game;
  EXPECT_FALSE(game.LoadDescription("Puzzles/wide.xml"));
  EXPECT_TRUE(Logged("Puzzles/wide.xml", "step"));
}

TEST_F(Segments, AnglesRestoreExactly) {
  auto game = Make({Segment(10, 0), Segment(270, 0, "pivot_bar")});
  Clicks(*game, 3);
  bool restored = false;
  auto back = Restore<CSphere>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(back->desc.Sprites_Desc_States[i].angle, game->desc.Sprites_Desc_States[i].angle);
  EXPECT_EQ(back->SaveState(), game->SaveState());
}

}  // namespace
