// The keys code: the lamps lit press by press, the code checked against
// points' x values cut toward zero, the one-second fail display when every
// lamp is lit without the code (restarted by a press during it, and run
// without a fail lamp too), and an empty code solving at the first press.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/Keys.h"

namespace {

class Keys : public TurningBench {
 public:
  // Keys 1-5 at (100 + 60 k, 100), four lamps of two pictures at
  // (100 + 60 n, 300) and, when asked, the fail lamp.
  std::unique_ptr<CKeys> Make(const std::vector<float>& code, bool failLamp = true) {
    std::vector<TSpriteStates> elements;
    for (int key = 1; key <= 5; ++key) {
      elements.push_back(Piece(key, Key(key), "pivot_patch"));
      elements.back().press_sound = "click";
    }
    for (int n = 1; n <= 4; ++n) {
      TSpriteStates lamp = Piece(CKeys::kDecoration + n, {100.0f + 60.0f * float(n), 300.0f});
      lamp.States = {"pivot_patch", "pivot_bar"};
      elements.push_back(lamp);
    }
    if (failLamp) {
      elements.push_back(Piece(CKeys::kFailLamp, {500, 400}, "pivot_patch"));
      elements.back().press_sound = "chime";
    }
    std::vector<engVector> points;
    for (float x : code) points.push_back({x, 0.0f});
    return MakeWith<CKeys>(elements, points.empty() ? "" : Points(points));
  }
  static engVector Key(int key) { return {100.0f + 60.0f * float(key), 100.0f}; }
  void Press_(CKeys& game, const std::vector<int>& keys) {
    for (int key : keys) Click(game, Key(key));
  }
  static int LitLamps(CKeys& game) {
    int lit = 0;
    for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
      if (e.mutex > CKeys::kDecoration && e.mutex != CKeys::kFailLamp && e.state_index > 0) ++lit;
    return lit;
  }
  static bool FailLampShown(CKeys& game) {
    for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
      if (e.mutex == CKeys::kFailLamp) return e.shown;
    return false;
  }
  void Wait(CKeys& game, int frames) {
    for (int i = 0; i < frames; ++i) Frame(game);
  }
};

TEST_F(Keys, TheCodeSolvesAtItsLastPressAndAWrongOneFailsWhenTheLampsAreLit) {
  struct Row {
    std::vector<float> code;
    std::vector<int> presses;
    bool solved;
  };
  const Row rows[] = {
      {{3, 1, 4}, {3, 1, 4}, true}, {{3, 1, 4}, {3, 1, 5}, false},
      {{2.9f, 1}, {2, 1}, true},                      // x cut toward zero
      {{2.9f, 1}, {3, 1}, false},   {{}, {4}, true},  // an empty code at the first press
  };
  for (const Row& row : rows) {
    auto game = Make(row.code);
    EXPECT_EQ(game->lamp_count, 5);
    EXPECT_FALSE(FailLampShown(*game));
    Press_(*game, row.presses);
    EXPECT_EQ(game->IsCompleted(), row.solved) << row.presses.back();
    EXPECT_EQ(LitLamps(*game), static_cast<int>(row.presses.size()));
    EXPECT_FALSE(game->IsFailShown());
  }
  // 3, 1, 5: the fourth press lights the last lamp and fails; each key
  // clicks, the fail lamp chimes.
  auto game = Make({3, 1, 4});
  Press_(*game, {3, 1, 5, 2});
  const std::vector<std::string> sounds = bench.Sounds();
  ASSERT_GE(sounds.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(sounds.end() - 5, sounds.end()),
            (std::vector<std::string>{"click", "click", "click", "click", "chime"}));
  EXPECT_FALSE(game->IsCompleted());
  EXPECT_TRUE(game->IsFailShown());
  EXPECT_TRUE(FailLampShown(*game));
}

TEST_F(Keys, TheFailDisplayLastsASecondThenEveryLampIsDarkAndThePressesRestart) {
  auto game = Make({3, 1, 4});
  Press_(*game, {1, 1, 1, 1});
  ASSERT_TRUE(game->IsFailShown());
  Wait(*game, 55);  // under a second since the fourth press
  EXPECT_EQ(LitLamps(*game), 4);
  Wait(*game, 10);
  EXPECT_FALSE(game->IsFailShown());
  EXPECT_FALSE(FailLampShown(*game));
  EXPECT_EQ(LitLamps(*game), 0);
  EXPECT_EQ(game->counter, 1);
  EXPECT_TRUE(game->pressed.empty());
  Press_(*game, {3, 1, 4});
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(Keys, APressDuringTheDisplayRestartsIt) {
  auto game = Make({3, 1, 4});
  Press_(*game, {1, 1, 1, 1});
  Wait(*game, 40);
  Press_(*game, {2});  // reaches the lamp count again
  Wait(*game, 40);     // past a second since the first fail, not the second
  EXPECT_TRUE(game->IsFailShown());
  EXPECT_EQ(LitLamps(*game), 4);
  Wait(*game, 25);
  EXPECT_FALSE(game->IsFailShown());
  EXPECT_EQ(LitLamps(*game), 0);
}

TEST_F(Keys, WithoutAFailLampTheDisplayRunsAndResetsAllTheSame) {
  auto game = Make({3, 1, 4, 1, 5}, false);
  EXPECT_EQ(game->lamp_count, 4);
  Press_(*game, {3, 1, 4});  // the counter reaches the four lamps
  EXPECT_TRUE(game->IsFailShown());
  Wait(*game, 65);
  EXPECT_FALSE(game->IsFailShown());
  EXPECT_EQ(LitLamps(*game), 0);
  EXPECT_EQ(game->counter, 1);
}

TEST_F(Keys, LampsAndDecorationTakeNoPress) {
  auto game = Make({3});
  Click(*game, {160, 300});  // the first lamp
  Click(*game, {500, 400});  // the hidden fail lamp's place
  EXPECT_TRUE(game->pressed.empty());
  EXPECT_EQ(game->counter, 1);
}

}  // namespace
