// The lift: the handle's one-axis move by the sector of the pointer motion,
// the path picture that refuses a step, the branch off the safe picture
// that drops the cabin (as long at any frame rate, resting on its start),
// the solving height, the game made inert by too few pictures, the pointer
// pinned to the handle with the cursor hidden, and the release without
// motion.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PinnedBench.h"
#include "engine/ResourceSet.h"
#include "gui/CursorSet.h"
#include "minigames/Lift.h"
#include "world/WorldObjectRegistry.h"

namespace {

class Lift : public PinnedBench {
 public:
  // A track 200 x 200 at (0, 0): its path picture holds a cross (columns
  // 90 to 109 and rows 90 to 109, the whole way) and a branch of rows 20
  // to 39 right of the column; its safe picture the same without the
  // branch's end (x 150 on).
  void SetUp() override {
    PinnedBench::SetUp();
    auto track = [](bool safe) {
      std::vector<uint32_t> pixels(200 * 200, 0x00FFFFFFu);
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
          const bool cross = (x >= 90 && x < 110) || (y >= 90 && y < 110);
          const bool branch = y >= 20 && y < 40 && x >= 110 && (!safe || x < 150);
          if (cross || branch) pixels[size_t(y * 200 + x)] = 0xFFFFFFFFu;
        }
      return pixels;
    };
    bench.kit.Engine().AddPixelTexture("Fixtures/track_path.png", 200, 200, track(false));
    bench.kit.Engine().AddPixelTexture("Fixtures/track_safe.png", 200, 200, track(true));
    std::string& script = bench.kit.Engine().files["Fixtures/puzzles.res"];
    for (const char* name : {"track", "track_path"})
      script += std::string("Sprite ") + name +
                " { texture = \"Fixtures/track_path.png\" rect = 0,0,200,200 }\n";
    script += "Sprite track_safe { texture = \"Fixtures/track_safe.png\" rect = 0,0,200,200 }\n";
    for (const char* name : {"handle", "handle_idle", "handle_held"})
      script += std::string("Sprite ") + name +
                " { texture = \"Fixtures/patch.png\" rect = 0,0,20,20 hotspot = 10,10 }\n";
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/puzzles.res");
  }

  static constexpr engVector kStart{100, 100}, kCabin{300, 100};
  static constexpr float kSolvedAbove = 10.0f;
  // Cabin, track (with its path and safe pictures unless cut to two) and
  // handle at the start.
  static std::vector<TSpriteStates> Layout(size_t trackPictures = 3) {
    std::vector<std::string> track = {"track", "track_path", "track_safe"};
    track.resize(trackPictures);
    TSpriteStates t = Element(0, 0, track);
    t.mutex = CLift::kTrack;
    TSpriteStates h = Element(kStart.x, kStart.y, {"handle", "handle_idle", "handle_held"});
    h.mutex = CLift::kHandle;
    h.min_height = kSolvedAbove;
    h.user_sound1 = "click";
    TSpriteStates cabin = Piece(CLift::kCabin, kCabin, "el_a");
    cabin.user_sound1 = "chime";
    return {cabin, t, h};
  }
  std::unique_ptr<CLift> Make(const std::vector<TSpriteStates>& elements = Layout(),
                              engVector origin = {}) {
    return MakeAt<CLift>(origin, elements, "", "Puzzles/lift.xml");
  }
  static TSpriteStates& Cabin(CLift& game) { return game.desc.Sprites_Desc_States[0]; }
  static TSpriteStates& Handle(CLift& game) { return game.desc.Sprites_Desc_States[2]; }

  // The pointer rests on the handle, then presses it.
  void Take(CLift& game, float dt = kFrame) {
    const engVector at = game.board.field_data.position + Handle(game).position;
    bench.Frame(game, {at.x, at.y, {}, {}, {}}, dt);
    bench.Frame(game, {at.x, at.y, {1}, {}, {1}}, dt);
  }
  // A held frame whose pointer moved by d from where the game pinned it.
  void Move(CLift& game, engVector d, float dt = kFrame) {
    const engVector at = game.last_pointer + d;
    bench.Frame(game, {at.x, at.y, {}, {}, {1}}, dt);
  }
  // Frames until the fall ends (at most ten seconds); seconds it took.
  float Fall(CLift& game, float dt) {
    float seconds = 0.0f;
    for (int i = 0; game.falling && i < int(10.0f / dt); ++i) {
      bench.Frame(game, {}, dt);
      seconds += dt;
    }
    return seconds;
  }
};

TEST_F(Lift, ThePointerMotionMovesTheHandleAlongTheAxisOfItsSector) {
  struct Row {
    engVector d, moved;
  };
  for (const Row& row : {Row{{20, 5}, {13, 0}}, Row{{5, -20}, {0, -13}}, Row{{10, 11}, {0, 11}},
                         Row{{-20, 3}, {-13, 0}}}) {
    auto game = Make();
    Take(*game);
    Move(*game, row.d);
    EXPECT_EQ(Handle(*game).position, kStart + row.moved) << row.d.x << ", " << row.d.y;
    EXPECT_EQ(Cabin(*game).position, engVector(kCabin.x, Handle(*game).position.y));
  }
}

TEST_F(Lift, AStepOffThePathIsRefused) {
  auto game = Make();
  Take(*game);
  Move(*game, {13, 0});
  ASSERT_EQ(Handle(*game).position, engVector(113, 100));
  Move(*game, {0, -13});  // (113, 87): beside the column, above the row
  EXPECT_EQ(Handle(*game).position, engVector(113, 100));
  EXPECT_FALSE(game->falling);
}

TEST_F(Lift, TheBranchDropsTheCabinToItsStartAndTakesNoInputMeanwhile) {
  auto game = Make();
  Take(*game);
  for (int i = 0; i < 5; ++i) Move(*game, {0, -13});
  ASSERT_EQ(Handle(*game).position, engVector(100, 35));
  for (int i = 0; i < 3; ++i) Move(*game, {13, 0});
  ASSERT_FALSE(game->falling) << "x 139 is still safe";
  Move(*game, {13, 0});  // x 152: on the path, off the safe picture
  EXPECT_TRUE(game->falling);
  EXPECT_EQ(Handle(*game).position, kStart);
  EXPECT_EQ(Handle(*game).states_sprites[0], Handle(*game).states_sprites[1]) << "idle look";
  EXPECT_EQ(game->held, -1);
  EXPECT_EQ(Cabin(*game).position.y, 35.0f);
  // A press on the handle during the fall takes nothing.
  warps.clear();
  Take(*game);
  Move(*game, {0, -13});
  EXPECT_EQ(game->held, -1);
  EXPECT_EQ(Handle(*game).position, kStart);
  EXPECT_TRUE(warps.empty());
  static_cast<void>(Fall(*game, kFrame));
  EXPECT_FALSE(game->falling);
  EXPECT_EQ(Cabin(*game).position, kCabin) << "at rest on its start";
}

TEST_F(Lift, TheFallTakesAsLongAt30AsAt120UpdatesASecond) {
  std::vector<float> seconds;
  for (const float dt : {1.0f / 30.0f, 1.0f / 120.0f}) {
    auto game = Make();
    Take(*game, dt);
    for (int i = 0; i < 5; ++i) Move(*game, {0, -13}, dt);
    for (int i = 0; i < 4; ++i) Move(*game, {13, 0}, dt);
    ASSERT_TRUE(game->falling);
    seconds.push_back(Fall(*game, dt));
    EXPECT_EQ(Cabin(*game).position, kCabin);
  }
  // 65 units at 120 a second: about 0.54 s either way, within a slow frame.
  EXPECT_NEAR(seconds[0], 65.0f / 120.0f, 1.0f / 30.0f);
  EXPECT_NEAR(seconds[0], seconds[1], 1.0f / 30.0f);
}

TEST_F(Lift, SolvedInTheFrameTheHandleRisesAboveItsMinHeight) {
  auto game = Make();
  Take(*game);
  for (int i = 0; i < 6; ++i) Move(*game, {0, -13});
  ASSERT_EQ(Handle(*game).position.y, 22.0f);
  EXPECT_FALSE(game->IsCompleted());
  Move(*game, {0, -13});
  EXPECT_EQ(Handle(*game).position.y, 9.0f);
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(Lift, ATrackOfTwoPicturesMakesTheGameInert) {
  auto game = Make(Layout(2));
  EXPECT_FALSE(game->active);
  Take(*game);
  Move(*game, {0, -13});
  EXPECT_EQ(Handle(*game).position, kStart);
  EXPECT_TRUE(warps.empty());
}

TEST_F(Lift, TheHeldHandlePinsThePointerWithTheCursorHidden) {
  const engVector origin{40, 30};
  auto game = Make(Layout(), origin);
  Take(*game);
  ASSERT_EQ(game->held, 2);
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), -1);
  EXPECT_EQ(Handle(*game).states_sprites[0], Handle(*game).states_sprites[2]) << "held look";
  warps.clear();
  Move(*game, {5, 0.5f});
  EXPECT_EQ(Handle(*game).position, engVector(105, 100));
  ASSERT_FALSE(warps.empty());
  EXPECT_EQ(warps.back(), std::make_pair(145, 130));
  EXPECT_EQ(game->last_pointer, engVector(145, 130));
}

TEST_F(Lift, AReleaseWithoutMotionLetsTheHandleGo) {
  auto game = Make();
  Take(*game);
  Move(*game, {0, 0});
  ASSERT_EQ(game->held, 2);
  bench.Frame(*game, {kStart.x, kStart.y, {}, {1}, {}}, kFrame);
  EXPECT_EQ(game->held, -1);
  EXPECT_EQ(Handle(*game).states_sprites[0], Handle(*game).states_sprites[1]) << "idle look";
  warps.clear();
  bench.Frame(*game, {kStart.x + 30, kStart.y, {}, {}, {}}, kFrame);
  EXPECT_TRUE(warps.empty()) << "the pointer is free again";
  EXPECT_EQ(Handle(*game).position, kStart);
}

TEST_F(Lift, ThePositionsAreRestored) {
  auto game = Make();
  Take(*game);
  for (int i = 0; i < 3; ++i) Move(*game, {0, -13});
  bool restored = false;
  auto back = Restore<CLift>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(Handle(*back).position, engVector(100, 61));
  EXPECT_EQ(Cabin(*back).position, engVector(kCabin.x, 61));
}

TEST_F(Lift, AGrabCreaksAsItFirstMovesAndTheFallThuds) {
  auto game = Make();
  Take(*game);
  EXPECT_TRUE(bench.Sounds().empty()) << "a grab without motion is silent";
  Move(*game, {0, -5});
  Move(*game, {0, -5});
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"click"});
  // Up to the branch's rows, then along it past the safe picture's end.
  for (int i = 0; i < 7; ++i) Move(*game, {0, -10});
  for (int i = 0; i < 6; ++i) Move(*game, {10, 0});
  ASSERT_TRUE(game->falling);
  EXPECT_EQ(bench.Sounds(), (std::vector<std::string>{"click", "chime"}));
}

}  // namespace
