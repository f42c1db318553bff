/*
 * Checks how a match-3 board finds a move to hint and how long it shows it, under the policies of
 * both boards. The tests lay out small boards by letters, call FindPossibleMoves or
 * UpdateHintTimer, and read the answer from the board: hint_move for a swap, hint_group for a
 * group, no_moves for a dead board. Expectations branch on Mini() where the two boards differ.
 * Build replaces the whole board, so a border, game type or cell change has to be set after it.
 */
#include <functional>

#include "match3/RulesFixture.h"

namespace {

class MoveSearchTest : public BoardRulesTest {};

TEST_P(MoveSearchTest, ClassicSearchOffersSwapsThatMakeARun) {
  struct Case {
    const char* what;
    int mode;
    int width, height;
    std::string layout;
    std::function<void(TMatch3Board&)> setUp;
    // Both columns come first, then both rows: {1, 1, 0, 1} swaps rows 0 and 1 of column 1.
    TMatch3Move move;
    bool noMoves;
    bool gap = false;  // the move fills a gap: the mini does not offer it
  };
  const auto none = [](TMatch3Board&) {};
  const TMatch3Move nothing;
  // RRGBGOPBGO is RRGBG over OPBGO, so swapping the rows of column 3 turns row 0 into RRGGG. The
  // set-ups that write colour 0 give the object the reds' colour, so that only its kind can rule
  // the swap out. The dead board, RRGBR over BORGB, can line up RRR at column 2, one short of
  // four.
  const std::vector<Case> cases = {
      {"A A B A: the cell after the run from the right",
       0,
       4,
       1,
       "RRGR",
       none,
       {2, 3, 0, 0},
       false},
      {"A B A is filled from below", 0, 3, 2, "RGRBRB", none, {1, 1, 0, 1}, false, true},
      {"A B A is never filled from the sides", 0, 3, 1, "RGR", none, nothing, true},
      // A run of two just before the gap must not hide it.
      {"A A B C B: the gap after a run, filled from below",
       0,
       5,
       2,
       "RRGBGOPBGO",
       none,
       {3, 3, 0, 1},
       false,
       true},
      {"the same down a column, filled from the side",
       0,
       2,
       5,
       "RORPGBBGGO",
       none,
       {0, 1, 3, 3},
       false,
       true},
      {"an artefact is not offered", 0, 4, 1, "RRGL",
       [](TMatch3Board& b) { b.GetTileAt(3)->colour = 0; }, nothing, true},
      {"a pair object is not offered", 0, 4, 1, "RRGT",
       [](TMatch3Board& b) { b.GetTileAt(3)->colour = 0; }, nothing, true},
      {"a fixed cell is not offered", 0, 4, 1, "RRGR",
       [](TMatch3Board& b) { b.raw_type[3] = CELL_FIXED; }, nothing, true},
      // Dimmed cells break runs and cannot be picked: no swap through them.
      {"a dimmed cell in the run", 0, 4, 1, "RRGR", [](TMatch3Board& b) { b.alpha_flag[1] = 1; },
       nothing, true},
      {"a dimmed tile is not offered", 0, 4, 1, "RRGR",
       [](TMatch3Board& b) { b.alpha_flag[3] = 1; }, nothing, true},
      {"minimum 4: the swap that makes four", 1, 5, 2, "RRGRRBORGB", none, {2, 2, 0, 1}, false},
      {"minimum 5: the swap that makes five", 2, 5, 2, "RRGRRBORGB", none, {2, 2, 0, 1}, false},
      {"minimum 4: a dead board", 1, 5, 2, "RRGBRBORGB", none, nothing, true},
      {"minimum 4: a line of three is no move", 1, 4, 2, "RRGBOPRP", none, nothing, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The mode lives in the profile, which Build does not reset, so each case sets its own.
    SetMode(c.mode);
    Build(Desc(c.width, c.height, std::string(size_t(c.width * c.height), '1')), c.layout);
    c.setUp(board);
    // Starts from the opposite of the case's flag, so a search that never writes no_moves cannot
    // pass by luck.
    board.no_moves = !c.noMoves;
    board.FindPossibleMoves();
    const bool offered = !(Mini() && c.gap);
    EXPECT_EQ(board.hint_move, offered ? c.move : nothing);
    EXPECT_EQ(board.no_moves, offered ? c.noMoves : true);
  }
}

// The mini draws its hint among all moves and groups, hidden or not.
TEST_P(MoveSearchTest, MovesBehindTheBorderGiveNoHintAndNoFlag) {
  Build(Desc(4, 1, "1111"), "RRGR");
  // An opaque 200 x 100 frame over the whole board at (100, 100).
  board.border = m3.bench.Sprite("spt_200x100");
  ASSERT_NE(board.border, nullptr);
  const engVector over(50.0f, 50.0f);
  const engVector clear(500.0f, 500.0f);
  const TMatch3Move move{2, 3, 0, 0};
  board.desc.border_local_position = over;
  board.FindPossibleMoves();
  EXPECT_EQ(board.hint_move, Mini() ? move : TMatch3Move{});
  // A move hidden by the border still counts as a move: the main board gives no hint, yet it is
  // not reported as dead.
  EXPECT_FALSE(board.no_moves);
  // Moved clear of the board, the same move shows.
  board.desc.border_local_position = clear;
  board.FindPossibleMoves();
  EXPECT_EQ(board.hint_move, move);

  // A group under the frame.
  Build(Desc(3, 1, "111"), "RRR");
  // The second Build made a new board, so the border must be attached again.
  board.border = m3.bench.Sprite("spt_200x100");
  board.game_type = M3_GAME_GROUP;
  for (const engVector& at : {over, clear}) {
    SCOPED_TRACE(at.x);
    board.desc.border_local_position = at;
    board.FindPossibleMoves();
    EXPECT_EQ(board.hint_group.size(), Mini() || at.x == clear.x ? 3u : 0u);
    EXPECT_FALSE(board.no_moves);
  }
}

TEST_P(MoveSearchTest, GroupSearchByGameType) {
  struct Case {
    const char* what;
    int type;
    std::string layout;
    size_t group;
    bool noMoves;
  };
  const std::vector<Case> cases = {
      {"group: a group of three", M3_GAME_GROUP, "RRGBRBGOP", 3, false},
      {"group: no group of three", M3_GAME_GROUP, "RGBGBRBRG", 0, true},
      {"spend: no group of three", M3_GAME_SPEND, "RGBGBRBRG", 0, true},
      {"spend: an empty board", M3_GAME_SPEND, ".........", 0, true},
      {"stretch searches nothing", M3_GAME_STRETCH, "RGBGBRBRG", 0, false},
      {"gun searches nothing", M3_GAME_GUN, ".........", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(Desc(3, 3, "111111111"), c.layout);
    board.game_type = c.type;
    // With false as the start, a true result must come from the search, while stretch and gun have
    // to leave the flag as it was.
    board.no_moves = false;
    board.FindPossibleMoves();
    EXPECT_EQ(board.hint_group.size(), c.group);
    EXPECT_EQ(board.no_moves, c.noMoves);
    EXPECT_EQ(board.hint_move, TMatch3Move{});
  }
  // The hinted group is the red one.
  Build(Desc(3, 3, "111111111"), "RRGBRBGOP");
  board.game_type = M3_GAME_GROUP;
  board.FindPossibleMoves();
  // A set, because the order of the cells within the group does not matter here.
  std::set<std::pair<int, int>> cells;
  for (const TMatch3Move& m : board.hint_group) cells.insert({m.col1, m.row1});
  EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}}));
}

TEST_P(MoveSearchTest, HintShowsForItsLifeAndAMoveEndsIt) {
  Build(Desc(4, 1, "1111"), "RRGR");
  board.prompt_timer = 5.0f;
  // Desc fixes both prompt limits at 5 seconds: 4.9 falls just short, and the next 0.2 passes it.
  board.UpdateHintTimer(4.9f);
  EXPECT_FALSE(board.hint_shown);
  board.UpdateHintTimer(0.2f);
  EXPECT_TRUE(board.hint_shown);
  EXPECT_EQ(board.hint_move, (TMatch3Move{2, 3, 0, 0}));
  // Set wrong on purpose: the update of a shown hint must put it back to false.
  board.no_moves = true;
  board.UpdateHintTimer(1.0f);
  EXPECT_TRUE(board.hint_shown);
  EXPECT_FALSE(board.no_moves);
  // 1.0 + 1.1 seconds exceed the hint life of 2.0, so the hint goes and the timer returns to 5.
  board.UpdateHintTimer(1.1f);
  EXPECT_FALSE(board.hint_shown);
  EXPECT_EQ(board.hint_move, TMatch3Move{});
  EXPECT_EQ(board.prompt_timer, 5.0f);

  // No hint while a move is made; a move ends a shown hint at once.
  board.prompt_timer = 0.0f;
  board.action_state = 1;
  board.UpdateHintTimer(0.1f);
  EXPECT_FALSE(board.hint_shown);
  board.action_state = 0;
  // Zeroed again so that the hint is due whatever the update during the move left in the timer.
  board.prompt_timer = 0.0f;
  board.UpdateHintTimer(0.1f);
  ASSERT_TRUE(board.hint_shown);
  board.action_state = 1;
  board.UpdateHintTimer(0.1f);
  EXPECT_FALSE(board.hint_shown);
  EXPECT_EQ(board.hint_move, TMatch3Move{});
}

INSTANTIATE_FOR_BOTH_BOARDS(MoveSearchTest);

}  // namespace
