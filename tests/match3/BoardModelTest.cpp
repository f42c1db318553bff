/*
 * Checks the match-3 board by itself, with no game around it: how it reads a description and how
 * it answers questions about cells, points, neighbours and bonuses. A test either hands matrices
 * straight to the parser, or builds a description, has the bench write it to a file and loads the
 * board from that path. Several then change the board's public state by hand, such as its angle,
 * divider level or hits done, and ask again, because the answers follow the current state. Cells
 * are numbered row by row from the top left, so cell 4 of a 3 x 3 board is its middle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "games/BaseGame.h"
#include "match3/Match3Bench.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"

namespace {

class BoardModelTest : public ::testing::Test {
 protected:
  // Loads a description of the colours red, green, blue.
  bool Load(TMatch3Board& board, const TWordsDesc& desc) {
    return board.LoadGame(m3.WriteBoard(desc).c_str());
  }
  static TWordsDesc Desc(int w, int h, const std::string& words) {
    return Match3Bench::Board(w, h, words, {"red", "green", "blue"});
  }

  Match3Bench m3;
};

TEST_F(BoardModelTest, MatricesBecomeCellsByPosition) {
  struct Case {
    const char* what;
    std::string words, iterations, fill;
    bool read;
    std::vector<int> raw, hits, fills;
  };
  // Both the words and the hits give one cell per digit, but a hit count is the whole number that
  // starts at that digit: 123 gives 123, 23 and 3, so counts need blanks between them. An empty
  // hits matrix means zeros, while one that is too short is refused. A fill matrix that is too
  // short is dropped instead, and the empty fill list lets every cell fill.
  const std::vector<Case> cases = {
      {"blanks between digits", "1 1 2", "", "", true, {1, 1, 2}, {0, 0, 0}, {}},
      {"digits side by side", "112", "", "", true, {1, 1, 2}, {0, 0, 0}, {}},
      {"rows with CRLF and tabs",
       "1 2\r\n\t2 1",
       "3 0\r\n\t0 3",
       "",
       true,
       {1, 2, 2, 1},
       {3, 0, 0, 3},
       {}},
      {"a number and its tail", "111", "123", "", true, {1, 1, 1}, {123, 23, 3}, {}},
      {"a short fill matrix fills every cell",
       "111111111",
       "",
       "0000",
       true,
       std::vector<int>(9, 1),
       std::vector<int>(9, 0),
       {}},
      {"a whole fill matrix", "1 1 1", "", "1 0 1", true, {1, 1, 1}, {0, 0, 0}, {1, 0, 1}},
      {"a short hits matrix", "111", "11", "", false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMatch3Board board;
    // A value no row expects, so a refused parse can be seen to leave the board alone.
    board.raw_type = {7};
    EXPECT_EQ(board.ParseBoardMatrices(c.words, c.iterations, "", "", "", c.fill), c.read);
    if (!c.read) {
      EXPECT_EQ(board.raw_type, std::vector<int>{7});  // unchanged
      continue;
    }
    EXPECT_EQ(board.raw_type, c.raw);
    EXPECT_EQ(board.hits_needed, c.hits);
    EXPECT_EQ(board.fill, c.fills);
    EXPECT_EQ(board.hits_done, std::vector<int>(c.raw.size(), 0));
    EXPECT_EQ(board.bonus_state, std::vector<int>(c.raw.size(), 0));
  }
}

TEST_F(BoardModelTest, TheRestoredFlagKeepsHitsAndBonusStates) {
  TMatch3Board board;
  // Set before the parse, because without the flag the parser fills both lists with zeros, as the
  // test above shows.
  board.restored = true;
  board.hits_done = {1, 2};
  board.bonus_state = {2, 0};
  ASSERT_TRUE(board.ParseBoardMatrices("11", "33", "", "", "", ""));
  EXPECT_EQ(board.hits_done, (std::vector<int>{1, 2}));
  EXPECT_EQ(board.bonus_state, (std::vector<int>{2, 0}));
}

TEST_F(BoardModelTest, DescriptionsThatBreakTheGridAreRefused) {
  struct Case {
    const char* what;
    TWordsDesc desc;
    bool loads;
  };
  TWordsDesc rows = Desc(3, 3, "1 1 1\n1 2 1\n1 1 1\n");
  rows.iterations_matrix = "0 0 0\n0 3 0\n0 0 0\n";
  TWordsDesc shortHits = Desc(3, 3, "111111111");
  shortHits.iterations_matrix = "0000";
  TWordsDesc noWidth = Desc(0, 3, "");
  TWordsDesc noCell = Desc(3, 1, "111");
  noCell.height_segment = 0;
  // The text has the right 10000 digits, so the refusal comes from the size alone.
  TWordsDesc huge = Desc(100, 100, std::string(10000, '1'));
  const std::vector<Case> cases = {
      {"rows of a 3 x 3 board", rows, true},
      {"10 cells for 3 x 3", Desc(3, 3, "1111111111"), false},
      {"8 cells for 3 x 3", Desc(3, 3, "11111111"), false},
      {"a short hits matrix", shortHits, false},
      {"no width", noWidth, false},
      {"a cell height of 0", noCell, false},
      {"more cells than a state can list", huge, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMatch3Board board;
    EXPECT_EQ(Load(board, c.desc), c.loads);
    EXPECT_EQ(board.CellCount(), c.loads ? c.desc.width * c.desc.height : 0);
  }
  TMatch3Board board;
  ASSERT_TRUE(Load(board, rows));
  EXPECT_EQ(board.hits_needed[4], 3);
  EXPECT_EQ(board.GetCellKind(4), CELL_BLOCKED);
  // A refused file leaves the loaded board as it was.
  EXPECT_FALSE(Load(board, shortHits));
  EXPECT_EQ(board.CellCount(), 9);
  EXPECT_EQ(board.GetCellKind(4), CELL_BLOCKED);
  EXPECT_FALSE(board.LoadGame(nullptr));
  EXPECT_FALSE(board.LoadGame("data/Maps/forest/Match3/none.xml"));
  EXPECT_FALSE(
      board.LoadGame(m3.WriteText("<Other><width>1</width></Other>", "other.xml").c_str()));
}

TEST_F(BoardModelTest, CellQueriesFollowKindsAndHits) {
  TMatch3Board board;
  // Raw 2 with 1 hit, raw 2 with none, raw 3, 4, 5 with 2 hits; 6; 7; 9; 10.
  TWordsDesc desc = Desc(9, 1, "2 2 3 4 5 6 7 9 0");
  desc.iterations_matrix = "1 0 2 2 2 2 0 0 0";
  ASSERT_TRUE(Load(board, desc));
  struct Case {
    int cell, kind, remaining, level, levelAfterHit;
    bool moves;
  };
  // With hits left, the level is that count less one, and one less again after the coming hit: 2
  // left give 1 and 0, 1 left gives 0 and -1. Cell 1 has none left and gives 0 and -2. Cell 5 is a
  // divider and reports no hits although its matrix entry is 2.
  const std::vector<Case> cases = {
      {0, CELL_BLOCKED, 1, 0, -1, false},    {1, CELL_NORMAL, 0, 0, -2, true},
      {2, CELL_HARD_BLOCKED, 2, 1, 0, true}, {3, CELL_COUNTER, 2, 1, 0, true},
      {4, CELL_WALL, 2, 1, 0, false},        {5, CELL_DIVIDER, 0, 0, 0, true},
      {6, CELL_NORMAL, 0, 0, 0, true},       {7, CELL_NORMAL, 0, 0, 0, true},
      {8, CELL_NONE, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(board.GetCellKind(c.cell), c.kind);
    EXPECT_EQ(board.GetRemainingHits(c.cell), c.remaining);
    EXPECT_EQ(board.GetBlockLevel(c.cell, false), c.level);
    EXPECT_EQ(board.GetBlockLevel(c.cell, true), c.levelAfterHit);
    EXPECT_EQ(board.CanCellMove(c.cell, 0), c.moves);
  }
  EXPECT_EQ(board.GetCellKind(9), -1);
  EXPECT_EQ(board.GetCellKindAt(0, 1), -1);
  EXPECT_TRUE(board.IsSpecialCellType(1));
  EXPECT_FALSE(board.IsBlockKind(1));
  EXPECT_TRUE(board.IsBlockKind(2));
  // The blocked cell 0 reports 10000 although no hit was done on it; the counter in cell 3 reports
  // its real count.
  EXPECT_EQ(board.GetHitsDoneAt(0, 0), 10000);
  EXPECT_EQ(board.GetHitsDoneAt(3, 0), 0);
  board.hits_done[3] = 5;  // more hits than needed
  // 2 needed less 5 done is held at 0 and does not go negative, and the spent counter now counts
  // as a normal cell.
  EXPECT_EQ(board.GetRemainingHits(3), 0);
  EXPECT_EQ(board.GetCellKind(3), CELL_NORMAL);
  EXPECT_EQ(TMatch3Board::GetHitState(CELL_NORMAL), TILE_ACCEPTED);
  EXPECT_EQ(TMatch3Board::GetHitState(CELL_WALL), TILE_BLOCKED_FREE);
  EXPECT_EQ(TMatch3Board::GetHitState(CELL_HARD_BLOCKED), TILE_BLOCKED_NO_IMAGE_FREE);
  EXPECT_EQ(TMatch3Board::GetHitState(CELL_COUNTER), TILE_BASE_DEFAULT);
  EXPECT_EQ(board.FindColourIndex("blue"), 2);
  EXPECT_EQ(board.FindColourIndex("Blue"), -1);
}

// Mend: a point on the right or bottom edge is no cell of the board.
TEST_F(BoardModelTest, PointsMapToCellsInsideTheBoardOnly) {
  TMatch3Board board;
  ASSERT_TRUE(Load(board, Desc(3, 2, "111111")));
  struct Case {
    float x, y;
    int cell;
  };
  // The board covers x from 100 up to 130 and y from 100 up to 120, with the far edges left out.
  // The point 125, 115 is column 2 of row 1, so its index is 1 * 3 + 2 = 5.
  const std::vector<Case> cases = {
      {100.0f, 100.0f, 0},  {125.0f, 115.0f, 5},  {129.9f, 119.9f, 5},
      {130.0f, 105.0f, -1}, {105.0f, 120.0f, -1}, {99.0f, 105.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(board.PointToCellIndex(c.x, c.y), c.cell);
  }
  int col = 0;
  int row = 0;
  EXPECT_FALSE(board.PointToCell(130.0f, 105.0f, col, row));
  EXPECT_TRUE(board.PointToCell(130.0f, 105.0f, col, row, true));
  EXPECT_EQ(col, 3);
  // The last argument lets cells outside the board through. 95 lies half a cell left of it and
  // must round down to column -1; cutting off the fraction would give column 0, a real cell.
  EXPECT_TRUE(board.PointToCell(95.0f, 105.0f, col, row, true));
  EXPECT_EQ(col, -1);
}

TEST_F(BoardModelTest, AQuarterTurnedBoardMapsItsCellCentresBack) {
  TMatch3Board board;
  ASSERT_TRUE(Load(board, Desc(3, 2, "111111")));
  board.angle = static_cast<float>(M_PI / 2.0);
  engVector corner;
  // The board turns about its origin at 100, 100, so the corner of cell 1, 10 to the right, comes
  // to lie 10 below it.
  ASSERT_TRUE(board.CellToPosition(1, corner));
  EXPECT_NEAR(corner.x, 100.0f, 0.01f);
  EXPECT_NEAR(corner.y, 110.0f, 0.01f);
  for (int i = 0; i < board.CellCount(); ++i) {
    engVector centre;
    // Centres are used for the way back because a corner lies on the border of cells, where a
    // small rounding error could choose the neighbour.
    ASSERT_TRUE(board.CellCentre(i, centre));
    EXPECT_EQ(board.PointToCellIndex(centre.x, centre.y), i) << i;
  }
  EXPECT_FALSE(board.CellToPosition(6, corner));
  EXPECT_TRUE(board.CellToPosition(6, corner, true));
}

TEST_F(BoardModelTest, ADividerJoinsCellsOnlyWhileItShows) {
  TMatch3Board board;
  ASSERT_TRUE(Load(board, Desc(3, 3, "161 111 161")));
  // The arguments are two columns and then two rows. The dividers stand in column 1 of rows 0 and
  // 2, so columns 0 and 2 can meet across them there, but not in row 1.
  EXPECT_TRUE(board.AreCellsAdjacent(0, 1, 0, 0));
  EXPECT_FALSE(board.AreCellsAdjacent(0, 1, 0, 1));  // diagonal
  EXPECT_FALSE(board.AreCellsAdjacent(0, 2, 0, 0));
  board.divider_level = 255.0f;
  EXPECT_TRUE(board.AreCellsAdjacent(0, 2, 0, 0));
  EXPECT_TRUE(board.AreCellsAdjacent(0, 2, 2, 2));
  EXPECT_FALSE(board.AreCellsAdjacent(0, 2, 1, 1));  // no divider between
  EXPECT_FALSE(board.AreCellsAdjacent(1, 1, 0, 2));  // column 1 holds a normal cell
  // So small a level counts as hidden, so the board does not simply ask whether it is above zero.
  board.divider_level = 0.01f;
  EXPECT_FALSE(board.AreCellsAdjacent(0, 2, 0, 0));
}

TEST_F(BoardModelTest, ABonusCellPaysOnceItShows) {
  TMatch3Board board;
  TWordsDesc desc = Desc(3, 1, "1 1 1");
  desc.bonus_matrix = "1 0 2";
  // The first number is the one the bonus matrix refers to. Bonus 2 names an animation that does
  // not exist, so its cell keeps the id -1, like the cell without a bonus.
  desc.bonuses_desc_array = {{1, 0, "m3_coin", "", "25"}, {2, 0, "missing_anim", "", "7"}};
  ASSERT_TRUE(Load(board, desc));
  ASSERT_EQ(board.bonus_anims.size(), 3u);
  EXPECT_NE(board.bonus_anims[0].id, -1);
  EXPECT_EQ(board.bonus_anims[1].id, -1);
  EXPECT_EQ(board.bonus_anims[2].id, -1);
  EXPECT_FALSE(board.CollectCellBonus(0));  // not shown
  board.bonus_anims[0].shown = true;
  EXPECT_TRUE(board.IsCellBonusShown(0));
  EXPECT_TRUE(board.CollectCellBonus(0));
  EXPECT_EQ(board.score, 25);
  EXPECT_EQ(board.bonus_state[0], 1);
  // The state of 1 marks the bonus as paid, so a second call adds nothing to the score.
  EXPECT_FALSE(board.CollectCellBonus(0));
  EXPECT_FALSE(board.CollectCellBonus(99));
}

TEST_F(BoardModelTest, LoadingMakesTheBoardsAnimationsAndTimers) {
  TMatch3Board board;
  TWordsDesc desc = Desc(2, 1, "18");
  desc.hint_anim = "m3_hint";
  desc.divide_anim_arroy = "m3_gate";
  desc.gun_anim = "m3_sling";
  desc.trap_anim = "m3_snare";
  // Equal limits leave one possible value, so the timers can be compared exactly.
  desc.divide_min_lim = desc.divide_max_lim = 4.0f;
  desc.prompt_time_min_limit = desc.prompt_time_max_limit = 9.0f;
  desc.time_spawn_period = 1.5f;
  // Of these two only the wick, whose last field is false, is expected among the fixed types.
  desc.special_counters_pos = {{"wick", 0, 0, false}, {"gold", 1, 0, true}};
  ASSERT_TRUE(Load(board, desc));
  for (int id : {board.hint_anim, board.divider_anim, board.gun_anim, board.trap_anim})
    EXPECT_NE(id, -1);
  EXPECT_EQ(board.divider_timer, 4.0f);
  EXPECT_EQ(board.prompt_timer, 9.0f);
  EXPECT_EQ(board.spawn_timer, 1.5f);
  EXPECT_EQ(board.fixed_counter_types, std::set<std::string>{"wick"});
  EXPECT_EQ(board.prompt_wink.speed, 300.0f);
  const int live = m3.LiveAnimations();
  // Loading again into the same board must release the animations of the first load, or the count
  // of live ones would grow.
  ASSERT_TRUE(Load(board, desc));
  EXPECT_EQ(m3.LiveAnimations(), live);
}

}  // namespace
