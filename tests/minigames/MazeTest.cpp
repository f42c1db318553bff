// The tilting maze: the switches of points entry 0 (buttons or drag), the
// button turn and its undo when the board would cover the points above
// the ball, the fall through a gap onto opaque pixels, the solving height
// and the reset, a button slid off shown again at the release, the ball
// and the angle restored, and the refused descriptions.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "engine/ResourceSet.h"
#include "minigames/Maze.h"
#include "world/WorldObjectRegistry.h"

namespace {

class Maze : public TurningBench {
 public:
  static constexpr float kStep = CMaze::kTurnStep;
  // The board "maze_board": 100 x 100 about its middle, opaque in its lower
  // half but for a gap of columns 40 to 59; placed at (300, 300) it holds
  // y 300 to 349 except x 290 to 309.
  void SetUp() override {
    TurningBench::SetUp();
    std::vector<uint32_t> pixels(100 * 100, 0x00FFFFFFu);
    for (int y = 50; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (x < 40 || x >= 60) pixels[size_t(y * 100 + x)] = 0xFFFFFFFFu;
    bench.kit.Engine().AddPixelTexture("Fixtures/maze.png", 100, 100, pixels);
    bench.kit.Engine().files["Fixtures/puzzles.res"] +=
        "Sprite maze_board { texture = \"Fixtures/maze.png\" rect = 0,0,100,100 hotspot = 50,50 "
        "}\n";
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/puzzles.res");
  }
  // The board, the ball at the point, the clockwise and anticlockwise
  // buttons and the reset (100 x 50 from (0, 0), (0, 100), (0, 200)).
  static std::vector<TSpriteStates> Layout(engVector ball) {
    return {Piece(CMaze::kBoard, {300, 300}, "maze_board"),
            Piece(CMaze::kBall, ball, "pivot_patch"), Piece(CMaze::kClockwise, {0, 0}, "el_a"),
            Piece(CMaze::kAnticlockwise, {0, 100}, "el_a"), Piece(CMaze::kReset, {0, 200}, "el_a")};
  }
  std::unique_ptr<CMaze> Make(engVector ball, engVector switches = {1, 1}) {
    return MakeWith<CMaze>(Layout(ball), Points({switches}));
  }
  static const TSpriteStates& Board(const CMaze& game) { return game.desc.Sprites_Desc_States[0]; }
  static const TSpriteStates& Ball(const CMaze& game) { return game.desc.Sprites_Desc_States[1]; }
  static constexpr engVector kClockwiseAt{50, 25}, kAnticlockwiseAt{50, 125}, kResetAt{50, 225};
  static constexpr engVector kFar{1000, 0};  // a ball nowhere near the board
  // Frames until the condition holds, at most five seconds; true when it
  // held.
  template <class Condition>
  bool Until(CMaze& game, Condition condition) {
    for (int i = 0; i < 300 && !condition(); ++i) Frame(game);
    return condition();
  }
  // A drag on the board: the pointer resting, pressed, moved clockwise
  // round the middle and released, a frame each.
  void DragOnBoard(CMaze& game) {
    Frame(game, {340, 320, {}, {}, {}});
    Press(game, {340, 320});
    Hold(game, {335, 330});
    Release(game, {335, 330});
  }
};

TEST_F(Maze, PointsSwitchTheButtonsAndTheDrag) {
  struct Row {
    engVector switches;
    bool buttons, drag;
  };
  for (const Row& row : {Row{{1, 0}, true, false}, Row{{0, 1}, false, true}}) {
    auto game = Make(kFar, row.switches);
    Hold(*game, kClockwiseAt, 2);
    Release(*game, kClockwiseAt);
    EXPECT_NEAR(Board(*game).angle, row.buttons ? 2 * kStep : 0.0f, 1e-5f) << row.switches.x;
    auto dragged = Make(kFar, row.switches);
    DragOnBoard(*dragged);
    // Pressed still (no step), then moved: one step.
    EXPECT_NEAR(Board(*dragged).angle, row.drag ? kStep : 0.0f, 1e-5f) << row.switches.y;
  }
}

TEST_F(Maze, TenFramesOfTheClockwiseButtonTurn03UnlessTheBallIsCovered) {
  auto game = Make(kFar);
  Hold(*game, kClockwiseAt, 10);
  EXPECT_NEAR(Board(*game).angle, 0.3f, 1e-5f);
  Hold(*game, kAnticlockwiseAt, 10);
  EXPECT_NEAR(Board(*game).angle, 0.0f, 1e-5f);

  // A ball resting left of the middle: turning clockwise lifts the board
  // under the points above it, and that step is undone.
  auto blocked = Make({270, 302});
  ASSERT_TRUE(blocked->IsOnBoard(Ball(*blocked).position));
  Hold(*blocked, kClockwiseAt, 10);
  const TSpriteStates& ball = Ball(*blocked);
  EXPECT_GT(Board(*blocked).angle, 0.0f);
  EXPECT_LT(Board(*blocked).angle, 0.3f - kStep / 2);
  EXPECT_FALSE(blocked->IsOnBoard({ball.position.x - 3, ball.position.y - 10}));
  EXPECT_FALSE(blocked->IsOnBoard({ball.position.x + 3, ball.position.y - 10}));

  // One slow frame of the same turn stops where the small frames stopped,
  // rather than carrying the board past the ball.
  auto slow = Make({270, 302});
  bench.Frame(*slow, {kClockwiseAt.x, kClockwiseAt.y, {}, {}, {1}}, 10.0f / 60.0f);
  EXPECT_NEAR(Board(*slow).angle, Board(*blocked).angle, 1e-5f);
}

// The ball falls between the turns of a slow frame as it would between
// small frames, so a gap passing under it is not skipped; a table of ball
// starts and turns, each a second of small frames against five slow ones.
TEST_F(Maze, SlowFramesFallAndTurnAsSmallFramesDo) {
  struct Row {
    engVector ball, button;
  };
  for (const Row& row : {Row{{270, 200}, kAnticlockwiseAt}, Row{{330, 200}, kClockwiseAt},
                         Row{{315, 280}, kClockwiseAt}, Row{{285, 296}, kAnticlockwiseAt}}) {
    auto small = Make(row.ball);
    Hold(*small, row.button, 60);
    auto slow = Make(row.ball);
    for (int i = 0; i < 5; ++i)
      bench.Frame(*slow, {row.button.x, row.button.y, {}, {}, {1}}, 12.0f / 60.0f);
    EXPECT_NEAR(Board(*slow).angle, Board(*small).angle, 1e-4f) << row.ball.x << "," << row.ball.y;
    EXPECT_NEAR(Ball(*slow).position.y, Ball(*small).position.y, 1e-3f)
        << row.ball.x << "," << row.ball.y;
  }
}

TEST_F(Maze, TheBallFallsThroughTheGapAndRestsOnOpaquePixels) {
  auto resting = Make({270, 200});
  Frame(*resting);
  EXPECT_EQ(Ball(*resting).position.y, 203.0f) << "3 a frame";
  ASSERT_TRUE(Until(*resting, [&] { return resting->IsOnBoard(Ball(*resting).position); }));
  const float rest = Ball(*resting).position.y;
  EXPECT_GE(rest, 300.0f);
  EXPECT_LT(rest, 303.0f);
  for (int i = 0; i < 5; ++i) Frame(*resting);
  EXPECT_EQ(Ball(*resting).position.y, rest);

  auto falling = Make({300, 200});
  ASSERT_TRUE(Until(*falling, [&] { return falling->IsCompleted(); }));
  EXPECT_GT(Ball(*falling).position.y, 700.0f);
  EXPECT_LT(Ball(*falling).position.y, 704.0f) << "solved as it passes 700";
  // The reset: the board straight, the ball at its start, not solved.
  Hold(*falling, kClockwiseAt, 3);
  Hold(*falling, kResetAt);
  EXPECT_EQ(Board(*falling).angle, 0.0f);
  EXPECT_EQ(Ball(*falling).position, engVector(300, 200));
  EXPECT_FALSE(falling->IsCompleted());
}

TEST_F(Maze, AButtonSlidOffIsShownAgainAtTheRelease) {
  auto game = Make(kFar);
  auto& buttons = game->desc.Sprites_Desc_States;
  Hold(*game, kClockwiseAt);
  EXPECT_FALSE(buttons[2].shown);
  Hold(*game, {200, 500});
  Hold(*game, kAnticlockwiseAt);
  EXPECT_FALSE(buttons[3].shown);
  Release(*game, {200, 500});
  EXPECT_TRUE(buttons[2].shown);
  EXPECT_TRUE(buttons[3].shown);
}

TEST_F(Maze, TheBallAndTheAngleAreRestored) {
  auto game = Make({270, 200});
  Hold(*game, kAnticlockwiseAt, 5);
  Release(*game, kAnticlockwiseAt);
  for (int i = 0; i < 10; ++i) Frame(*game);
  const engVector ball = Ball(*game).position;
  const float angle = Board(*game).angle;
  ASSERT_NE(ball, engVector(270, 200));
  ASSERT_NE(angle, 0.0f);
  bool restored = false;
  auto back = Restore<CMaze>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(Ball(*back).position, ball);
  EXPECT_EQ(Board(*back).angle, angle);
  EXPECT_EQ(back->SaveState(), game->SaveState());
}

TEST_F(Maze, DescriptionsWithoutABoardOrPointsAreRefused) {
  struct Row {
    const char* what;
    std::vector<TSpriteStates> elements;
    std::string members;
  };
  const std::vector<Row> rows = {
      {"no board", {Piece(CMaze::kBall, {0, 0}, "pivot_patch")}, Points({{1, 1}})},
      {"no points", Layout(kFar), ""}};
  for (const Row& row : rows) {
    const std::string path = std::string("Puzzles/maze-") + row.what + ".xml";
    ServeWords(path, ElementsXml(row.elements) + row.members);
    CMaze game;
    static_cast<void>(game.Init());
    EXPECT_FALSE(game.LoadDescription(path.c_str())) << row.what;
    EXPECT_TRUE(Logged(path, row.what == std::string("no board") ? "board" : "points")) << row.what;
    // Played all the same, nothing is read that is not there.
    Hold(game, kClockwiseAt, 2);
    Hold(game, {340, 320}, 2);
    Release(game, {340, 320});
  }
}

}  // namespace
