/*
 * Checks when a board counts its goal as met. A test builds a one-row board from digits and
 * letters, sets the goal kind and any counters, calls TestGoal once and reads goal_reached. The
 * goal fields are set after the build so that they override whatever it left behind. The level
 * score is a global and is therefore reset for each case of the condition table.
 */
#include <functional>

#include "match3/RulesFixture.h"

namespace {

using GoalTest = RulesFixture;

TEST_F(GoalTest, GoalNamesAreExact) {
  // The match is case-sensitive and untrimmed: a capital, a trailing space or another parameter's
  // text gives -1, the value for no goal.
  const std::vector<std::pair<std::string, int>> names = {{"scores", 0},
                                                          {"clear_cells", 1},
                                                          {"clear_cells_casual", 2},
                                                          {"find_objects", 3},
                                                          {"accepted_cells_cnt", 4},
                                                          {"fallen_cells", 5},
                                                          {"pair_cells", 6},
                                                          {"find_bonus", 7},
                                                          {"solve_all_problems", 8},
                                                          {"", -1},
                                                          {"Scores", -1},
                                                          {"scores ", -1},
                                                          {"game_accept_param:100", -1}};
  for (const auto& [name, kind] : names) EXPECT_EQ(TMatch3Board::FindGoalKind(name), kind) << name;
}

TEST_F(GoalTest, EachKindTestsItsCondition) {
  // One row of the table: the board's matrices and letters, a hook that adjusts the built board,
  // and whether the goal should then be met.
  struct Case {
    const char* what;
    int kind;
    std::string words, iterations, bonus, layout;
    std::function<void(TMatch3Board&)> setUp;
    bool met;
  };
  const auto none = [](TMatch3Board&) {};
  // Neighbouring cases often differ in one detail. For clear_cells, words "152" with hits "020"
  // leave hits on the wall alone and the goal is met; hits "021" add one to the cage and hold it
  // back. A wall therefore never has to be cleared, while a cage does.
  const std::vector<Case> cases = {
      {"scores below the amount", GOAL_SCORES, "11", "", "", "RG",
       [](TMatch3Board& b) {
         b.goal_amount = 100;
         // One point short. The next case scores exactly 100, so reaching the amount is enough.
         g_LevelScore = 99;
       },
       false},
      {"scores at the amount", GOAL_SCORES, "11", "", "", "RG",
       [](TMatch3Board& b) {
         b.goal_amount = 100;
         g_LevelScore = 100;
       },
       true},
      {"clear_cells ignores walls", GOAL_CLEAR_CELLS, "152", "020", "", "RWC", none, true},
      {"clear_cells waits for blocked cells", GOAL_CLEAR_CELLS, "152", "021", "", "RWC", none,
       false},
      {"clear_cells waits for hard-blocked cells", GOAL_CLEAR_CELLS, "13", "01", "", "RS", none,
       false},
      {"clear_cells waits for counters", GOAL_CLEAR_CELLS, "14", "01", "", "RG", none, false},
      {"clear_cells_casual ignores blocks", GOAL_CLEAR_CELLS_CASUAL, "1235", "0111", "", "RCSW",
       none, true},
      {"clear_cells_casual waits for counters", GOAL_CLEAR_CELLS_CASUAL, "14", "01", "", "RG", none,
       false},
      {"find_objects short", GOAL_FIND_OBJECTS, "11", "", "", "RG",
       [](TMatch3Board& b) {
         b.counters_needed = {{"red", 2}, {"blue", 1}};
         // Each needed name is tested by itself: red has its 2, but blue has 0 of 1, so the goal
         // stays open.
         b.counters = {{"red", 2}, {"blue", 0}};
       },
       false},
      {"find_objects done", GOAL_FIND_OBJECTS, "11", "", "", "RG",
       [](TMatch3Board& b) {
         b.counters_needed = {{"red", 2}, {"blue", 1}};
         // A surplus does no harm: 3 reds satisfy a need of 2.
         b.counters = {{"red", 3}, {"blue", 1}};
       },
       true},
      {"accepted_cells_cnt", GOAL_ACCEPTED_CELLS_CNT, "11", "", "", "RG",
       [](TMatch3Board& b) {
         b.goal_amount = 4;
         // Equality is enough, as with the score; the next case has 3 of 4 and fails.
         b.saved.accepted_counters = 4;
       },
       true},
      {"accepted_cells_cnt short", GOAL_ACCEPTED_CELLS_CNT, "11", "", "", "RG",
       [](TMatch3Board& b) {
         b.goal_amount = 4;
         b.saved.accepted_counters = 3;
       },
       false},
      {"fallen_cells with a key left", GOAL_FALLEN_CELLS, "11", "", "", "RK", none, false},
      {"fallen_cells", GOAL_FALLEN_CELLS, "11", "", "", "RL", none, true},
      {"pair_cells with a pair left", GOAL_PAIR_CELLS, "11", "", "", "RT", none, false},
      {"pair_cells with an artefact left", GOAL_PAIR_CELLS, "11", "", "", "RL", none, false},
      {"pair_cells", GOAL_PAIR_CELLS, "11", "", "", "RK", none, true},
      {"find_bonus untaken", GOAL_FIND_BONUS, "11", "", "10", "RG", none, false},
      {"find_bonus taken", GOAL_FIND_BONUS, "11", "", "10", "RG",
       [](TMatch3Board& b) { b.bonus_state[0] = 2; }, true},
      {"find_bonus still shown", GOAL_FIND_BONUS, "11", "", "10", "RG",
       [](TMatch3Board& b) {
         b.bonus_state[0] = 2;
         // The bonus already counts as taken, as in the case before, but an animation still on
         // show keeps the goal open until it ends.
         b.bonus_anims[1].shown = true;
       },
       false},
      {"solve_all_problems", GOAL_SOLVE_ALL_PROBLEMS, "15", "01", "", "RW", none, true},
      {"solve_all_problems with a pair", GOAL_SOLVE_ALL_PROBLEMS, "11", "", "", "RT", none, false},
      {"solve_all_problems with a key", GOAL_SOLVE_ALL_PROBLEMS, "11", "", "", "RK", none, false},
      {"solve_all_problems short of a count", GOAL_SOLVE_ALL_PROBLEMS, "11", "", "", "RG",
       [](TMatch3Board& b) {
         // The tiles pose no problem here, so the missing red alone holds the combined goal back.
         b.counters_needed = {{"red", 1}};
       },
       false},
      {"solve_all_problems with a blocked cell", GOAL_SOLVE_ALL_PROBLEMS, "12", "01", "", "RC",
       none, false},
      {"no kind", -1, "11", "", "", "RG", none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The width comes from the number of word digits, so layout and matrices need one character
    // per cell.
    TWordsDesc desc = Desc(static_cast<int>(c.words.size()), 1, c.words);
    desc.iterations_matrix = c.iterations;
    desc.bonus_matrix = c.bonus;
    desc.bonuses_desc_array = {TBonusDesc{}};
    desc.bonuses_desc_array[0].index = 10;
    Build(desc, c.layout);
    // Without the reset, the 100 points of an earlier case would carry over into the later ones.
    g_LevelScore = 0;
    board.goal_kind = c.kind;
    board.goal_reached = false;
    // Runs last before the test, since building the board and the lines above would overwrite its
    // changes.
    c.setUp(board);
    board.TestGoal();
    EXPECT_EQ(board.goal_reached, c.met);
  }
}

TEST_F(GoalTest, OnlyASettledBoardMeetsItsGoal) {
  // The goal holds; a standing run holds it back in classic and stretch.
  struct Case {
    int type;
    const char* layout;
    int action;
    bool met;
  };
  // The same RRR blocks classic and stretch boards but not a group board, where a line is no
  // pending match. A nonzero action state blocks even without a run, as RGR with 1 and RGB with 5
  // show.
  const std::vector<Case> cases = {
      {M3_GAME_CLASSIC, "RRR", 0, false}, {M3_GAME_STRETCH, "RRR", 0, false},
      {M3_GAME_GROUP, "RRR", 0, true},    {M3_GAME_CLASSIC, "RGR", 0, true},
      {M3_GAME_CLASSIC, "RGR", 1, false}, {M3_GAME_GROUP, "RGB", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + c.layout + std::to_string(c.action));
    Build(Desc(3, 1, "111"), c.layout);
    board.game_type = c.type;
    board.action_state = c.action;
    board.goal_kind = GOAL_ACCEPTED_CELLS_CNT;
    // Zero accepted cells are enough for an amount of 0, so the goal itself holds and just the run
    // or the action can keep it from being met.
    board.goal_amount = 0;
    board.goal_reached = false;
    board.TestGoal();
    EXPECT_EQ(board.goal_reached, c.met);
  }
  // The combined goal is cleared again when a part fails.
  Build(Desc(2, 1, "11"), "RT");
  board.goal_kind = GOAL_SOLVE_ALL_PROBLEMS;
  // Starts as met on purpose. The T tile leaves a pair unsolved, so TestGoal has to write false
  // and not merely refrain from writing true.
  board.goal_reached = true;
  board.TestGoal();
  EXPECT_FALSE(board.goal_reached);
}

}  // namespace
