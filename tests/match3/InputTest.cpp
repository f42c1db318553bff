// Moves on the board in scripted frames: the classic swap (click-click and
// press-and-drag, dead swaps with and without a click limit, the press on
// the selected tile, the step into an empty cell, a falling partner), bonus
// cells, the view offset, the cascade bonus and the settled goal, on both
// boards.
#include "InputFixture.h"
#include "match3/BothBoards.h"

namespace {

// Swapping the first two cells makes "GRRR" in the top row; the bottom-left
// pair (O, G) makes no run.
constexpr const char* kClassic = "RGRRBOBGGBOBOGBO";

}  // namespace

class InputTest : public InputFixture, public BothBoards {
 protected:
  InputTest() { record.game_type = GetParam(); }
};

TEST_P(InputTest, ClickClickAndPressAndDragBothSwap) {
  for (bool drag : {false, true}) {
    SCOPED_TRACE(drag ? "press and drag" : "click click");
    ASSERT_NE(Play(M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
    Lay(kClassic);
    CMatch3WorldObject* green = At(1, 0);
    const int score = g_LevelScore;
    if (drag) {
      Frames(1, Over(0, 0));
      Frames(3, Over(0, 0, true));
      EXPECT_EQ(game->board.selected_tile, At(0, 0));
      Frames(1, Over(1, 0, true));
    } else {
      Click(0, 0);
      EXPECT_EQ(game->board.selected_tile, At(0, 0));
      EXPECT_EQ(At(0, 0)->GetTileState(), TILE_SELECTED);
      Frames(1, Over(1, 0));
      Frames(2, Over(1, 0, true));
    }
    EXPECT_EQ(game->board.action_state, 1);
    Settle();
    Frames(1, Over(1, 0));
    // The green tile stands in the first cell; the three reds went.
    EXPECT_EQ(At(0, 0), green);
    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_EQ(g_LevelScore - score, 150);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(game->board.selected_tile, nullptr);
  }
}

TEST_P(InputTest, ADeadSwapGoesBackFreeWithoutALimitAndStaysForAClickWithOne) {
  for (bool limited : {false, true}) {
    SCOPED_TRACE(limited ? "click limit" : "no limit");
    std::vector<std::string> params = {"no_spawn:1"};
    if (limited) params.push_back("click_limit:5");
    ASSERT_NE(Play(M3_GAME_CLASSIC, params), nullptr);
    Lay(kClassic);
    CMatch3WorldObject* gold = At(0, 3);
    CMatch3WorldObject* green = At(1, 3);
    const engVector home = gold->position;
    Click(0, 3);
    Click(1, 3);
    bool wentBack = false;
    for (int i = 0; i < 120 && game->board.action_state != 0; ++i) {
      wentBack = wentBack || game->board.action_state == 2;
      Frames(1);
    }
    Frames(2);
    EXPECT_EQ(wentBack, !limited);
    EXPECT_EQ(At(0, 3), limited ? green : gold);
    EXPECT_EQ(At(1, 3), limited ? gold : green);
    EXPECT_EQ(Clicks(), limited ? 1 : 0);
    if (!limited) {
      EXPECT_EQ(gold->position, home);
    }
  }
}

// The mini keeps the tile selected, so moving on to the neighbour swaps.
TEST_P(InputTest, APressOnTheSelectedTileWaitsForTheRelease) {
  ASSERT_NE(Play(M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
  Lay(kClassic);
  CMatch3WorldObject* first = At(0, 0);
  Click(0, 0);
  ASSERT_EQ(game->board.selected_tile, first);
  Frames(4, Over(0, 0, true));
  EXPECT_EQ(game->board.action_state, Mini() ? 0 : 5);
  EXPECT_EQ(game->board.selected_tile, Mini() ? first : nullptr);
  // Moving over a neighbour while held starts nothing on the main board.
  Frames(3, Over(1, 0, true));
  EXPECT_EQ(game->board.action_state, Mini() ? 1 : 5);
  Frames(2, Over(1, 0));
  Settle();
  EXPECT_EQ(game->board.action_state, 0);
  EXPECT_EQ(game->board.selected_tile, nullptr);
  EXPECT_EQ(Clicks(), Mini() ? 1 : 0);
}

TEST_P(InputTest, AStepIntoAnEmptyCellIsFollowedByAFallAndAFallingPartnerWaitsOnTheMainBoard) {
  ASSERT_NE(Play(M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
  Lay(kClassic);
  CMatch3WorldObject* gold = At(0, 3);
  CMatch3WorldObject* above = At(0, 2);
  Click(0, 3);
  ASSERT_EQ(game->board.selected_tile, gold);

  // A partner on its way down is no partner; the mini swaps with it.
  CMatch3WorldObject* green = At(1, 3);
  game->board.fallen_tiles.insert(green);
  Frames(1, Over(1, 3));
  Frames(2, Over(1, 3, true));
  Frames(2, Over(1, 3));
  EXPECT_EQ(game->board.action_state, Mini() ? 1 : 0);
  game->board.fallen_tiles.clear();
  if (Mini()) {
    // The dead swap goes back; the gold is selected again.
    Settle();
    EXPECT_EQ(At(0, 3), gold);
    Click(0, 3);
  }
  EXPECT_EQ(At(0, 3), gold);
  ASSERT_EQ(game->board.selected_tile, gold);

  // The neighbour's cell empties between the press and the held pass.
  Frames(1, Over(1, 3));
  Frames(1, Over(1, 3, true));
  g_WorldObjectRegistry.RemoveObjectFromScene(green, true);
  game->board.tiles.erase(13);
  Frames(1, Over(1, 3, true));
  EXPECT_EQ(At(1, 3), gold);
  // The cell it left takes the tile above it.
  for (int i = 0; i < 120 && At(0, 3) != above; ++i) Frames(1);
  EXPECT_EQ(At(0, 3), above);
}

TEST_P(InputTest, ABonusCellIsCollectedOnAHeldPassInsteadOfASelection) {
  TWordsDesc desc = Desc(4, 4, Cells("1111111111111111"));
  desc.bonus_matrix = Cells("0000010000000000");
  desc.bonuses_desc_array = {{1, 0, "m3_coin", "", "25"}};
  ASSERT_NE(Play(M3_GAME_CLASSIC, {"no_spawn:1"}, desc), nullptr);
  Lay(kClassic);
  game->board.bonus_anims[5].shown = true;
  const int score = g_LevelScore;
  Frames(1, Over(1, 1));
  Frames(1, Over(1, 1, true));
  EXPECT_EQ(game->board.bonus_state[5], 0);
  Frames(1, Over(1, 1, true));
  EXPECT_EQ(game->board.bonus_state[5], 1);
  EXPECT_EQ(g_LevelScore - score, 25);
  EXPECT_EQ(game->board.selected_tile, nullptr);
}

TEST_P(InputTest, WithAStartOriginTheTileTheBonusAndTheEmptyCellAreOneCell) {
  TWordsDesc desc = Desc(4, 4, Cells("1111111111111111"));
  desc.start_origin = engVector(40.0f, 20.0f);
  desc.bonus_matrix = Cells("0000010000000000");
  desc.bonuses_desc_array = {{1, 0, "m3_coin", "", "25"}};
  ASSERT_NE(Play(M3_GAME_CLASSIC, {"no_spawn:1"}, desc), nullptr);
  Lay(kClassic);
  // The world is the screen moved by (40, 20): cell (1, 1) is under (75, 95).
  const auto over = [](int col, int row, bool held = false) {
    return Pointer(65.0f + 10.0f * static_cast<float>(col), 85.0f + 10.0f * static_cast<float>(row),
                   held);
  };
  // The tile.
  Frames(1, over(1, 1));
  Frames(2, over(1, 1, true));
  Frames(2, over(1, 1));
  EXPECT_EQ(game->board.selected_tile, At(1, 1));
  // The empty cell: the selected tile steps into it.
  CMatch3WorldObject* selected = At(1, 1);
  CMatch3WorldObject* right = At(2, 1);
  Frames(1, over(2, 1, true));
  g_WorldObjectRegistry.RemoveObjectFromScene(right, true);
  game->board.tiles.erase(6);
  Frames(1, over(2, 1, true));
  EXPECT_EQ(At(2, 1), selected);
  Frames(2, over(2, 1));
  // The bonus.
  game->board.bonus_anims[5].shown = true;
  Frames(1, over(1, 1, true));
  Frames(1, over(1, 1, true));
  EXPECT_EQ(game->board.bonus_state[5], 1);
}

TEST_P(InputTest, CascadesAfterASwapAddTheRetryBonusFifteenThenThirty) {
  ASSERT_NE(Play(M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
  Lay(kClassic);
  Click(0, 0);
  Frames(1, Over(1, 0));
  Frames(2, Over(1, 0, true));
  Settle();
  Frames(30);
  // Each laid board holds one run of three reds (150 points) for a cascade.
  for (int bonus : {15, 30}) {
    Lay("RRRGGBOBBOGOOGBG");
    const int score = g_LevelScore;
    Frames(1);
    EXPECT_EQ(g_LevelScore - score, 150 + bonus);
    Frames(30);
  }
  // A new swap starts the count again: its own runs pay no bonus.
  Lay(kClassic);
  Click(0, 0);
  const int score = g_LevelScore;
  Frames(1, Over(1, 0));
  Frames(2, Over(1, 0, true));
  Settle();
  EXPECT_EQ(g_LevelScore - score, 150);
}

TEST_P(InputTest, TheGoalIsSetOnlyOnASettledBoard) {
  ASSERT_NE(Play(M3_GAME_CLASSIC, {"no_spawn:1", "game_accept:scores", "game_accept_param:100"}),
            nullptr);
  Lay(kClassic);
  Frames(2);
  ASSERT_FALSE(game->board.goal_reached);
  // A dead swap: the score is there, the board is not settled.
  Click(0, 3);
  Frames(1, Over(1, 3));
  Frames(2, Over(1, 3, true));
  ASSERT_NE(game->board.action_state, 0);
  g_LevelScore = 500;
  for (int i = 0; i < 120 && game->board.action_state != 0; ++i) {
    EXPECT_FALSE(game->board.goal_reached);
    EXPECT_FALSE(game->IsCompleted());
    Frames(1);
  }
  Frames(1);
  EXPECT_TRUE(game->board.goal_reached);
  // The controller ends the level on the game's completion.
  EXPECT_TRUE(game->IsCompleted());
  EXPECT_TRUE(game->IsGoalReached());
}

// On a 5 x 5 board a cell is col + row x 5: a vertical swap on the top two
// rows and a group in the bottom-right corner reach the cells the pointer is
// over, and the columns above the group fall into its cells.
TEST_P(InputTest, OnAFiveByFiveBoardMovesReachTheCellsUnderThePointer) {
  // Swapping (2, 0) and (2, 1) makes three reds in the top row; (4, 3),
  // (4, 4) and (3, 4) are a group of three golds.
  constexpr const char* kFive = "RRGPRPGRBPOPGBGBOPGOGBPOO";
  const auto at = [this](int col, int row) { return game->board.GetTileAt(col + row * 5); };
  const TWordsDesc desc = Desc(5, 5, Cells(std::string(25, '1')));
  for (int type : {M3_GAME_CLASSIC, M3_GAME_GROUP}) {
    SCOPED_TRACE(type);
    ASSERT_NE(Play(type, {"no_spawn:1"}, desc), nullptr);
    Lay(kFive);
    const int score = g_LevelScore;
    if (type == M3_GAME_CLASSIC) {
      CMatch3WorldObject* green = at(2, 0);
      Frames(1, Over(2, 0));
      Frames(3, Over(2, 0, true));
      Frames(1, Over(2, 1, true));
      Settle();
      Frames(1, Over(2, 1));
      EXPECT_EQ(at(2, 1), green);
      for (int col : {0, 1, 2}) EXPECT_EQ(at(col, 0), nullptr) << col;
      EXPECT_NE(at(3, 0), nullptr);
    } else {
      CMatch3WorldObject* third = at(4, 2);
      CMatch3WorldObject* gold = at(3, 3);
      Frames(2, Over(4, 4));
      EXPECT_EQ(game->group_selection.size(), 3u);
      Click(4, 4);
      Frames(120);
      EXPECT_EQ(at(4, 4), third);
      EXPECT_EQ(at(3, 4), gold);
      for (int row : {0, 1}) EXPECT_EQ(at(4, row), nullptr) << row;
      EXPECT_EQ(at(3, 0), nullptr);
    }
    EXPECT_EQ(g_LevelScore - score, 150);
  }
}

INSTANTIATE_FOR_BOTH_BOARDS(InputTest);
