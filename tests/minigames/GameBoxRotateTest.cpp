// The rotating tiles: the quarter-turn groups on a 4 x 4 board (and no
// neighbour off a board of another size), four turns back to the start, the
// lockout after the load and outside the idle mode, the solved test once a
// turn, the looks after a state load, the same turning time at any frame
// rate, and a group finishing together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/GameBoxRotate.h"
#include "xml/SerializeArrays.h"
#include "xml/StateText.h"

namespace {

class BoxRotate : public TurningBench {
 public:
  // n tiles in rows of four, 120 apart (boxes 100 x 50 about their
  // middles), each with its drawn, normal and right looks, at orientation
  // first, right at need.
  static std::vector<TSpriteStates> Board(size_t n = 16, int first = 0, int need = 0) {
    std::vector<TSpriteStates> tiles;
    for (size_t i = 0; i < n; ++i) {
      TSpriteStates t = Element(120.0f * float(i % 4) + 60.0f, 120.0f * float(i / 4) + 60.0f,
                                {"pivot_box", "pivot_box_normal", "pivot_box_right"});
      t.first_state = first;
      t.need_state = need;
      tiles.push_back(t);
    }
    return tiles;
  }
  static engVector Centre(int row, int column) {
    return {120.0f * float(column) + 65.0f, 120.0f * float(row) + 65.0f};
  }
  // Past the 700 ms rest of the load.
  void Rest(CBaseGame& game) {
    for (int i = 0; i < 43; ++i) Frame(game);
  }
  // A click on the tile, then frames of dt until the turn is over; the
  // seconds it took from the click.
  float Turn(CGameBoxRotate& game, int row, int column, float dt = kFrame) {
    Click(game, Centre(row, column));
    EXPECT_NE(game.mode, CGameBoxRotate::kIdle);
    float seconds = 2.0f * kFrame;
    for (int i = 0; i < 1000 && game.mode != CGameBoxRotate::kIdle; ++i) {
      bench.Frame(game, {}, dt);
      seconds += dt;
    }
    EXPECT_EQ(game.mode, CGameBoxRotate::kIdle);
    return seconds;
  }
  static std::vector<int> Group(const CGameBoxRotate& game, int row, int column) {
    std::vector<int> group =
        game.CollectQuarterTurnGroup(&game.desc.Sprites_Desc_States[size_t(row * 4 + column)]);
    std::sort(group.begin(), group.end());
    return group;
  }
};

TEST_F(BoxRotate, GroupsTurnTowardsTheEdgesOfTheirQuadrant) {
  auto game = Make<CGameBoxRotate>(Board());
  EXPECT_EQ(Group(*game, 0, 0), (std::vector<int>{0}));
  EXPECT_EQ(Group(*game, 1, 1), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(Group(*game, 2, 2), (std::vector<int>{10, 11, 14}));
  EXPECT_EQ(Group(*game, 0, 3), (std::vector<int>{3}));
  EXPECT_EQ(Group(*game, 1, 2), (std::vector<int>{2, 6, 7}));
  // Boards of other sizes never name a tile they do not have.
  for (const size_t n : {size_t(1), size_t(3), size_t(17), size_t(20)}) {
    auto odd = Make<CGameBoxRotate>(Board(n), "Puzzles/odd" + std::to_string(n) + ".xml");
    for (const TSpriteStates& tile : odd->desc.Sprites_Desc_States)
      for (const int i : odd->CollectQuarterTurnGroup(&tile)) EXPECT_LT(size_t(i), n) << n;
  }
}

TEST_F(BoxRotate, FourTurnsComeBackToTheStartAQuarterAtATime) {
  auto game = Make<CGameBoxRotate>(Board(16, 1, 1));
  TSpriteStates& corner = game->desc.Sprites_Desc_States[0];
  EXPECT_FLOAT_EQ(corner.angle, 1.57f);
  Rest(*game);
  float expected = 1.57f;
  for (int turn = 1; turn <= 4; ++turn) {
    Turn(*game, 0, 0);
    expected += 1.57f;
    EXPECT_EQ(corner.first_state, (1 + turn) % 4) << turn;
    EXPECT_EQ(corner.angle, expected) << turn;
    EXPECT_EQ(corner.scale, 1.0f) << turn;
  }
  EXPECT_FLOAT_EQ(corner.angle, 1.57f + 6.28f);
  EXPECT_EQ(game->desc.Sprites_Desc_States[1].first_state, 1) << "the corner turns alone";
}

TEST_F(BoxRotate, ClicksWaitForTheRestAndForTheIdleMode) {
  auto game = Make<CGameBoxRotate>(Board());
  Click(*game, Centre(0, 0));
  EXPECT_EQ(game->mode, CGameBoxRotate::kIdle) << "resting after the load";
  Rest(*game);
  Click(*game, Centre(1, 1));
  ASSERT_NE(game->mode, CGameBoxRotate::kIdle);
  Click(*game, Centre(3, 3));
  for (int i = 0; i < 200 && game->mode != CGameBoxRotate::kIdle; ++i) Frame(*game);
  std::vector<int> states;
  for (const TSpriteStates& t : game->desc.Sprites_Desc_States) states.push_back(t.first_state);
  std::vector<int> expected(16, 0);
  expected[1] = expected[4] = expected[5] = 1;
  EXPECT_EQ(states, expected) << "the click during the turn was ignored";
}

TEST_F(BoxRotate, TheSolvedTestRunsWhenATurnEnds) {
  std::vector<TSpriteStates> tiles = Board();
  tiles[0].first_state = 3;
  auto game = Make<CGameBoxRotate>(tiles);
  Rest(*game);
  EXPECT_FALSE(game->IsCompleted());
  Turn(*game, 0, 0);
  EXPECT_TRUE(game->IsCompleted());
  // Between turns the flag is left as it is.
  game->SetCompleted(false);
  for (int i = 0; i < 5; ++i) Frame(*game);
  EXPECT_FALSE(game->IsCompleted());
  Turn(*game, 3, 3);
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(BoxRotate, LooksFollowTheOrientationsAfterTurnsAndStateLoads) {
  auto game = Make<CGameBoxRotate>(Board(16, 0, 1));
  auto& tiles = game->desc.Sprites_Desc_States;
  engQuadSprite* drawn = tiles[0].states_sprites[0];
  engQuadSprite* normal = tiles[0].states_sprites[1];
  engQuadSprite* right = tiles[0].states_sprites[2];
  EXPECT_EQ(tiles[0].states_sprites[0], drawn) << "the load keeps the drawn look";
  Rest(*game);
  Turn(*game, 0, 0);
  EXPECT_EQ(tiles[0].states_sprites[0], right);
  EXPECT_EQ(tiles[1].states_sprites[0], normal);

  std::string text = "<Serialize><int_array>";
  for (int i = 0; i < 16; ++i) text += i % 2 ? "<param>1</param>" : "<param>2</param>";
  text += "</int_array></Serialize>";
  bool restored = false;
  auto back = Restore<CGameBoxRotate>(text, &restored);
  ASSERT_TRUE(restored);
  auto& loaded = back->desc.Sprites_Desc_States;
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(loaded[i].first_state, i % 2 ? 1 : 2) << i;
    EXPECT_FLOAT_EQ(loaded[i].angle, 1.57f * float(loaded[i].first_state)) << i;
    EXPECT_EQ(loaded[i].states_sprites[0], loaded[i].states_sprites[i % 2 ? 2 : 1]) << i;
  }
  EXPECT_EQ(back->SaveState(),
            WriteStateText(TSerializeIntArray{{2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}}));
  // An orientation beyond the four is refused whole.
  EXPECT_FALSE(back->LoadState(
      "<Serialize><int_array><param>0</param><param>4</param></int_array></Serialize>"));
  EXPECT_EQ(loaded[0].first_state, 2);
}

TEST_F(BoxRotate, ATurnTakesTheSameTimeAtAnyFrameRate) {
  auto game = Make<CGameBoxRotate>(Board());
  Rest(*game);
  const float slow = Turn(*game, 1, 1, 1.0f / 30.0f);
  const float fast = Turn(*game, 1, 1, 1.0f / 120.0f);
  EXPECT_NEAR(slow, fast, 2.0f / 30.0f);
  EXPECT_GT(fast, 0.7f);
  EXPECT_LT(slow, 1.0f);
}

TEST_F(BoxRotate, AGroupFinishesTogether) {
  std::vector<TSpriteStates> tiles = Board();
  tiles[4].first_state = 3;
  auto game = Make<CGameBoxRotate>(tiles);
  Rest(*game);
  Click(*game, Centre(1, 1));
  for (int i = 0; i < 100 && game->mode != CGameBoxRotate::kTurning; ++i) Frame(*game);
  // One tile of the group a step behind the others.
  auto& all = game->desc.Sprites_Desc_States;
  all[1].angle -= CGameBoxRotate::kTurnStep;
  for (int i = 0; i < 200 && game->mode != CGameBoxRotate::kIdle; ++i) Frame(*game);
  EXPECT_EQ(all[5].first_state, 1);
  EXPECT_EQ(all[1].first_state, 1);
  EXPECT_EQ(all[4].first_state, 0);
  EXPECT_EQ(all[1].angle, 1.57f);
  EXPECT_EQ(all[4].angle, 3.0f * 1.57f + 1.57f);
  for (const int i : {1, 4, 5}) EXPECT_EQ(all[size_t(i)].scale, 1.0f) << i;
}

TEST_F(BoxRotate, AnOrientationBeyondTheFourIsRefused) {
  std::vector<TSpriteStates> tiles = Board();
  tiles[7].first_state = 4;
  bool loaded = true;
  auto game = Make<CGameBoxRotate>(tiles, "Puzzles/tiles_bad.xml", &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(Logged("Puzzles/tiles_bad.xml", "tile 7"));
}

}  // namespace
