/*
 * Checks how the board finds runs of one colour, removes them and pays for them, and how cells
 * that hold their tile take hits instead. Each test builds a small board from a string of cell
 * kinds and a string of tile letters, calls one board step directly and reads back the layout, the
 * hits and the scores. The suite runs once for the main board and once for the mini, and Mini()
 * selects the expectation where the two differ. The level score is a global, so the scoring tests
 * zero it before each case.
 */
#include <algorithm>
#include <functional>
#include <optional>

#include "match3/RulesFixture.h"

namespace {

class MatchScoreTest : public BoardRulesTest {};

// Keeps just the cell index of each run entry, so that runs can be compared with plain lists; runs
// and cells stay in the board's order.
std::vector<std::vector<int>> RunCells(const TMatch3Board& board) {
  std::vector<std::vector<int>> out;
  for (const TMatch3Run& run : board.runs) {
    out.emplace_back();
    for (const TMatch3RunEntry& e : run) out.back().push_back(e.cell);
  }
  return out;
}

// In "RRRGRRRR" cells 0 to 2 and 4 to 7 both make runs, but the column reports the longer one
// alone.
TEST_P(MatchScoreTest, ALineKeepsItsLongestRun) {
  Build(Desc(1, 8, "11111111"), "RRRGRRRR");
  EXPECT_TRUE(board.FindMatches());
  EXPECT_EQ(RunCells(board), (std::vector<std::vector<int>>{{4, 5, 6, 7}}));
  // A run of three below the minimum of mode 1 is no run.
  SetMode(1);
  Lay("RRRGRRRG");
  EXPECT_FALSE(board.FindMatches());
  // Nothing is found while the main board's tiles fall; the mini's falls
  // hold nothing back.
  SetMode(0);
  // Mode 0 is back, so the threes of "RRRGRRRG" count again and the fall state is what stops the
  // main board.
  board.FallState() = 4;
  EXPECT_EQ(board.FindMatches(), Mini());
}

// Cell 2 is the middle of five, so losing it leaves two pieces of two, below the three a run
// needs, and FindMatches answers false.
TEST_P(MatchScoreTest, CellsThatBreakARun) {
  // A column of five red tiles whose middle cell is set up by the case.
  struct Case {
    const char* what;
    std::string words, iterations, alpha;
    char middle;
    std::function<void(TMatch3Board&)> setUp;
    bool run;
    std::optional<bool> miniRun = {};  // when the mini's answer differs
  };
  const auto none = [](TMatch3Board&) {};
  // In the case below a fall source, cell 1 is the source. Dropping cell 1 alone would leave cells
  // 2 to 4, still a run of three, so the main board's false shows that the cell under a source is
  // out as well.
  const std::vector<Case> cases = {
      {"five in a column", "11111", "", "", 'R', none, true},
      {"no tile", "11111", "", "", '.', none, false},
      {"a covered cell", "1 1 1 1 1", "", "0 0 1 0 0", 'R', none, false},
      {"an artefact", "11111", "", "", 'L', none, false},
      {"a fallen-down object", "11111", "", "", 'K', none, false},
      {"a pair object", "11111", "", "", 'T', none, false},
      // The mini's runs pass through the fall map.
      {"a fall source", "11111", "", "", 'R', [](TMatch3Board& b) { b.fall_map[2] = 3; }, false,
       true},
      {"the cell below a fall source", "11111", "", "", 'R',
       [](TMatch3Board& b) { b.fall_map[1] = 0; }, false, true},
      {"a shown bonus", "11111", "", "", 'R',
       [](TMatch3Board& b) { b.bonus_anims[2].shown = true; }, false},
      {"a hole", "11011", "", "", 'R', none, false},
      {"a wall", "1 1 5 1 1", "0 0 1 0 0", "", 'W', none, false},
      {"a divider", "11611", "", "", 'R', none, false},
      {"a blocked cell at fall speed 1", "1 1 2 1 1", "0 0 1 0 0", "", 'C', none, true},
      {"a blocked cell while tiles fall faster", "1 1 2 1 1", "0 0 1 0 0", "", 'C',
       [](TMatch3Board& b) { b.fall_speed = 1.5f; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TWordsDesc desc = Desc(1, 5, c.words);
    desc.iterations_matrix = c.iterations;
    desc.alpha_matrix = c.alpha;
    Build(desc, std::string("RR") + c.middle + "RR");
    // Every tile wears red, whatever its description.
    if (CMatch3WorldObject* middle = board.GetTileAt(2)) middle->colour = 0;
    c.setUp(board);
    EXPECT_EQ(board.FindMatches(), Mini() && c.miniRun ? *c.miniRun : c.run);
  }
}

// In the T, the row 0, 1, 2 and the column 1, 4, 7 hold six entries but five cells. It therefore
// pays 260 and accepts 5, the same as a straight five, with cell 1 counted once.
TEST_P(MatchScoreTest, RemovalScoresEachTileOnce) {
  struct Case {
    const char* what;
    int width, height;
    std::string layout;
    int points, accepted;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"three", 3, 1, "RRR", 150, 3, "..."},
      {"five", 5, 1, "RRRRR", 260, 5, "....."},
      // A row of three and a column of three share the top middle cell.
      {"a T of three and three", 3, 3, "RRRGRBBRG", 260, 5, "...G.BB.G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(Desc(c.width, c.height, std::string(size_t(c.width * c.height), '1')), c.layout);
    g_LevelScore = 0;
    board.score = 0;
    board.saved.accepted_counters = 0;
    board.counters = {{"red", 0}};
    // Starts from a nonzero action state so that the change made by RemoveMatches shows: the main
    // board drops to 0 and the mini goes to 3.
    board.action_state = 1;
    ASSERT_TRUE(board.FindMatches());
    board.RemoveMatches();
    EXPECT_EQ(g_LevelScore, c.points);
    EXPECT_EQ(board.score, c.points);
    EXPECT_EQ(board.saved.accepted_counters, c.accepted);
    EXPECT_EQ(board.counters["red"], c.accepted);
    EXPECT_EQ(Layout(), c.after);
    EXPECT_TRUE(board.runs.empty());
    // The mini's action state carries the falls.
    EXPECT_EQ(board.fall_phase, Mini() ? 0 : 3);
    EXPECT_EQ(board.action_state, Mini() ? 3 : 0);
    // Each cell took one hit.
    for (int i = 0; i < board.CellCount(); ++i)
      EXPECT_EQ(board.hits_done[size_t(i)], c.after[size_t(i)] == '.' ? 1 : 0) << i;
  }
}

// A run pays 50 for each plain end cell and 100 for the held middle one, 200 in all, whichever
// kind holds the tile.
TEST_P(MatchScoreTest, HeldCellsInARunTakeAHitAndKeepATile) {
  struct Case {
    const char* what;
    char kind, letter;
    int hits;
    int state, level, rest;
    int hitsDone;
  };
  const std::vector<Case> cases = {
      {"blocked", '2', 'C', 3, TILE_BLOCKED_FREE, 2, TILE_BASE_BLOCK, 1},
      {"wall with hits to spare", '5', 'W', 3, TILE_BLOCKED_FREE, 1, TILE_BASE_BLOCK, 1},
      {"wall at its last hit", '5', 'W', 1, TILE_BLOCKED_FREE, 0, TILE_RESET, 1},
      // The hard-blocked cell gets a new tile and keeps its hits.
      {"hard-blocked", '3', 'S', 2, TILE_ACCEPTED, 0, TILE_BASE_BLOCK_NO_IMAGE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TWordsDesc desc = Desc(3, 1, std::string("1 ") + c.kind + " 1");
    // The hit count is written as one digit, so a case can ask for 0 to 9 hits.
    desc.iterations_matrix = std::string("0 ") + char('0' + c.hits) + " 0";
    Build(desc, std::string("R") + c.letter + "R");
    g_LevelScore = 0;
    CMatch3WorldObject* held = board.GetTileAt(1);
    // The run is laid by hand over cells 0 to 2, so the removal is tested without relying on
    // FindMatches to accept the held tile.
    board.runs = {{{0, 0}, {0, 1}, {0, 2}}};
    board.RemoveMatches();
    EXPECT_EQ(g_LevelScore, 2 * 50 + 100);
    EXPECT_EQ(held->tile_state, c.state);
    EXPECT_EQ(held->level, c.level);
    EXPECT_EQ(board.hits_done[1], c.hitsDone);
    // The cell is read again because a hard-blocked cell now has a different tile, while held
    // still points to the one that took the hit.
    CMatch3WorldObject* now = board.GetTileAt(1);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now == held, c.kind != '3');
    EXPECT_EQ(now->rest_state, c.rest);
    // The held cell pays points but is not an accepted counter; only the two ends are.
    EXPECT_EQ(board.saved.accepted_counters, 2);
  }
}

// Taken one at a time, a plain tile pays nothing and a hit on a held cell pays 100. Two outcomes
// differ from removal in a run: a hard-blocked cell keeps its tile, and a wall at its last hit
// goes to TILE_ACCEPTED while its tile is still in the cell.
TEST_P(MatchScoreTest, SingleRemovalsHitHeldCellsAndTakeOthers) {
  struct Case {
    const char* what;
    char kind, letter;
    int hits;
    bool force;
    int state, points;
    bool kept;
    int hitsDone;
  };
  const std::vector<Case> cases = {
      {"plain", '1', 'R', 0, false, TILE_ACCEPTED, 0, false, 1},
      {"blocked", '2', 'C', 2, false, TILE_BLOCKED_FREE, 100, true, 1},
      {"hard-blocked", '3', 'S', 2, false, TILE_BLOCKED_NO_IMAGE_FREE, 100, true, 1},
      {"wall", '5', 'W', 2, false, TILE_BLOCKED_FREE, 100, true, 1},
      {"wall at its last hit", '5', 'W', 1, false, TILE_ACCEPTED, 100, true, 1},
      {"an artefact without force", '1', 'L', 0, false, TILE_BASE_DEFAULT, 0, true, 0},
      {"an artefact with force", '1', 'L', 0, true, TILE_ACCEPTED, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TWordsDesc desc = Desc(1, 1, std::string(1, c.kind));
    desc.iterations_matrix = std::string(1, char('0' + c.hits));
    Build(desc, std::string(1, c.letter));
    g_LevelScore = 0;
    // The pointer is taken first, since the cell may be empty after the removal while the tile's
    // state is still checked.
    CMatch3WorldObject* tile = board.GetTileAt(0);
    board.RemoveTileAt(0, c.force);
    // An untouched tile rests in whatever idle look it has.
    if (c.state == TILE_BASE_DEFAULT)
      EXPECT_FALSE(tile->accepted);
    else
      EXPECT_EQ(tile->tile_state, c.state);
    EXPECT_EQ(g_LevelScore, c.points);
    EXPECT_EQ(board.GetTileAt(0) != nullptr, c.kept);
    EXPECT_EQ(board.hits_done[0], c.hitsDone);
  }
}

// The animation follows the hits left after this one: needing 2 leaves 1 and plays
// back_translate_1, 3 leaves 2 and plays the second, 4 leaves 3 and plays the third. Needing 1
// leaves 0, which also plays the third.
TEST_P(MatchScoreTest, CounterHitsPlayTheAnimationOfTheirLevel) {
  struct Case {
    int hits;
    const char* animation;
  };
  for (const Case& c :
       {Case{2, "m3_lvl0"}, Case{3, "m3_lvl1"}, Case{4, "m3_lvl2"}, Case{1, "m3_lvl2"}}) {
    SCOPED_TRACE(c.hits);
    TWordsDesc desc = Desc(1, 1, "4");
    desc.iterations_matrix = std::string(1, char('0' + c.hits));
    desc.back_translate_1 = "m3_lvl0";
    desc.back_translate_2 = "m3_lvl1";
    desc.back_translate_3 = "m3_lvl2";
    Build(desc, "R");
    // The fixture tiles' "base_block" uses the same three animation names, so creates recorded
    // while building could satisfy the search below.
    m3.bench.animations.clear();
    board.hit_animations.clear();
    board.RemoveTileAt(0, false);
    ASSERT_EQ(board.hit_animations.size(), 1u);
    EXPECT_EQ(board.hit_animations[0].first, 0);
    EXPECT_NE(std::find(m3.bench.animations.begin(), m3.bench.animations.end(),
                        std::string("create ") + c.animation),
              m3.bench.animations.end());
    EXPECT_EQ(board.hits_done[0], 1);
  }
}

TEST_P(MatchScoreTest, PairsTrapsAndTimedBlocks) {
  // Pairs: neighbours of one pair value go, another value stays.
  Build(Desc(4, 1, "1111"), "TTRU");
  board.DestroyPairs();
  EXPECT_EQ(Layout(), "..RU");

  // Traps take artefacts only.
  TWordsDesc traps = Desc(2, 1, "88");
  traps.iterations_matrix = "11";
  Build(traps, "LR");
  board.UpdateTrapCells();
  EXPECT_EQ(Layout(), ".R");
  EXPECT_GE(board.hits_done[0], 1);
  EXPECT_EQ(board.hits_done[1], 0);

  // A hard-blocked cell takes a hit once every neighbour has more hits than
  // it, one per pass.
  TWordsDesc timed = Desc(3, 3, "1 1 1 1 3 1 1 1 1");
  timed.iterations_matrix = "0 0 0 0 2 0 0 0 0";
  Build(timed, "RGBGSBRGB");
  CMatch3WorldObject* slate = board.GetTileAt(4);
  // Only corner cell 8 fails to exceed the centre's 0 hits, so the first pass doing nothing shows
  // that diagonal neighbours count too.
  board.hits_done = {1, 1, 1, 1, 0, 1, 1, 1, 0};
  board.AdvanceTimedBlocks();
  EXPECT_EQ(board.hits_done[4], 0);
  board.hits_done[8] = 1;
  board.AdvanceTimedBlocks();
  EXPECT_EQ(board.hits_done[4], 1);
  EXPECT_EQ(slate->tile_state, TILE_BLOCKED_NO_IMAGE_FREE);
  EXPECT_EQ(slate->level, 1);
  // The tile still shows its hit: no second hit in the next pass.
  board.hits_done = {5, 5, 5, 5, 1, 5, 5, 5, 5};
  board.AdvanceTimedBlocks();
  EXPECT_EQ(board.hits_done[4], 1);
}

// The clock decides only whether points reach g_LevelScore; the board's own score is 150 in every
// case, even over a scene whose time ran out.
TEST_P(MatchScoreTest, PointsCountForAnUntimedBoardAndOverATimedScene) {
  const LevelClockQuery saved = g_LevelClockRunning;
  InstallLevelClockQuery();
  CBaseGame scene;
  struct Case {
    const char* what;
    CBaseGame* current;
    int sceneTime;
    int points;
  };
  const std::vector<Case> cases = {
      {"no current game", nullptr, 0, 150},
      {"the untimed board is the current game", m3.game, 0, 150},
      {"over a scene with time left", &scene, 100, 150},
      {"over a scene whose time ran out", &scene, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(Desc(3, 1, "111"), "RRR");
    g_CurrentGame = c.current;
    scene.time_limit = c.sceneTime;
    g_LevelScore = 0;
    ASSERT_TRUE(board.FindMatches());
    board.RemoveMatches();
    EXPECT_EQ(g_LevelScore, c.points);
    EXPECT_EQ(board.score, 150);
    // The board is reused, so its score goes back to zero for the next case to reach exactly 150.
    board.score = 0;
  }
  // The global may point at the local scene, so it is cleared before the scene is destroyed.
  g_CurrentGame = nullptr;
  g_LevelClockRunning = saved;
}

INSTANTIATE_FOR_BOTH_BOARDS(MatchScoreTest);

}  // namespace
