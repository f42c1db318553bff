/*
 * Checks how tiles enter, glide and fall on a board, each test running once for the main board and
 * once for the mini. The boards are built from strings and driven by direct calls, either one rule
 * at a time or through the whole fall phase until its state returns to 0. Where the two boards
 * differ, in the first placement, gliding during a fall and the speed of slides, the expected
 * value is chosen with Mini(). The last tests cover what a change of a tile's state does to the
 * cell and to an object lying on it.
 */
#include <cmath>
#include <set>

#include "match3/RulesFixture.h"

namespace {

class FallSpawnTest : public BoardRulesTest {};

// Skips entries without a tile, so a cell that is in the map but empty does not count as filled.
std::set<int> Filled(const TMatch3Board& board) {
  std::set<int> cells;
  for (const auto& [cell, tile] : board.tiles)
    if (tile) cells.insert(cell);
  return cells;
}

TEST_P(FallSpawnTest, NewTilesEnterAtTheFirstPlayableCellOfEachLine) {
  struct Case {
    const char* what;
    int orientation;
    std::string words;
    std::set<int> filled;
  };
  // In the last case cell 0 is a divider and cell 1 a hole, so columns 0 and 1 are entered one row
  // lower, at 3 and 4, while column 2 still starts at cell 2.
  const std::vector<Case> cases = {
      {"o 0: row 0", 0, "111111111", {0, 1, 2}},
      {"o 2: the last row", 2, "111111111", {6, 7, 8}},
      {"o 1: the last column", 1, "111111111", {2, 5, 8}},
      {"o 3: column 0", 3, "111111111", {0, 3, 6}},
      {"below a divider and a hole", 0, "601111111", {3, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(Desc(3, 3, c.words), ".........");
    board.orientation = c.orientation;
    // One call uses up one string, however many tiles it places.
    const int strings = board.desc.gun_default_strings;
    board.SpawnTiles();
    EXPECT_EQ(Filled(board), c.filled);
    EXPECT_EQ(board.desc.gun_default_strings, strings - 1);
  }
}

TEST_P(FallSpawnTest, WithoutSpawnTheBoardOnlyEmpties) {
  Build(Desc(1, 3, "111"), "RG.");
  CMatch3WorldObject* red = board.GetTileAt(0);
  CMatch3WorldObject* green = board.GetTileAt(1);
  board.no_spawn = 1;
  // Starts the fall phase by hand; it has run its course when the state is back at 0. The 600
  // frames are ten seconds, a limit against a phase that never ends.
  board.FallState() = 3;
  for (int frame = 0; frame < 600 && board.FallState() != 0; ++frame)
    board.UpdateFallPhase(1 / 60.f);
  EXPECT_EQ(board.FallState(), 0);
  EXPECT_EQ(board.GetTileAt(0), nullptr);
  // The column R, G, gap becomes gap, R, G: both tiles move down one cell and nothing enters
  // behind them.
  EXPECT_EQ(board.GetTileAt(1), red);
  EXPECT_EQ(board.GetTileAt(2), green);

  // With spawning the emptied entry gets a tile.
  board.no_spawn = 0;
  Lay("RG.");
  board.FallState() = 3;
  for (int frame = 0; frame < 600 && board.FallState() != 0; ++frame)
    board.UpdateFallPhase(1 / 60.f);
  EXPECT_EQ(Filled(board), (std::set<int>{0, 1, 2}));
}

// The mini's first placement glides at the normal speed.
TEST_P(FallSpawnTest, AFreshBoardJumpsIntoPlaceThenTilesGlide) {
  Build(Desc(2, 1, "11"), "RG");
  CMatch3WorldObject* red = board.GetTileAt(0);
  engVector home;
  ASSERT_TRUE(board.CellCentre(0, home));
  EXPECT_EQ(board.snap_tiles, !Mini());
  if (!Mini()) {
    // Moved 300 units aside, the tile must be back home after one call. The second call finds
    // nothing to move and returns false, and the jump is used up from then on.
    red->SetPosition(home.x + 300.0f, home.y);
    EXPECT_TRUE(board.GlideTilesToCells());
    EXPECT_EQ(red->position, home);
    EXPECT_FALSE(board.GlideTilesToCells());
  }
  EXPECT_FALSE(board.snap_tiles);
  EXPECT_FALSE(board.tiles_gliding);

  // 666 units a second: 11.1 in one frame of 1/60 s.
  red->SetPosition(home.x + 300.0f, home.y);
  EXPECT_TRUE(board.GlideTilesToCells());
  EXPECT_TRUE(board.tiles_gliding);
  EXPECT_NEAR(home.x + 300.0f - red->position.x, 666.0f / 60.0f, 0.01f);

  // No glide while the main board's tiles fall; the mini's glide on.
  board.FallState() = 4;
  // A copy of the place before the call, to see whether the tile moved at all.
  const engVector at = red->position;
  EXPECT_EQ(board.GlideTilesToCells(), Mini());
  EXPECT_EQ(red->position != at, Mini());
}

// The mini has no diagonal correction: its slide takes the diagonal's
// length longer.
TEST_P(FallSpawnTest, StraightAndDiagonalFallsOfOneCellTakeTheSameTime) {
  // Cells of 100 units: (1, 0) is a hole, so the tile at (0, 0) slides into
  // (1, 1); the tile at (2, 0) falls straight into (2, 1).
  TWordsDesc desc = Desc(3, 3, "101111111");
  // Square cells make the diagonal 100 * sqrt(2), about 141 units, against 100 for the straight
  // fall.
  desc.width_segment = desc.height_segment = 100;
  Build(desc, "R.GB..GRP");
  ASSERT_TRUE(board.BuildFallMap());
  ASSERT_EQ(board.fall_map, (std::map<int, int>{{0, 4}, {2, 5}}));
  CMatch3WorldObject* diagonal = board.GetTileAt(0);
  CMatch3WorldObject* straight = board.GetTileAt(2);
  engVector diagonalEnd, straightEnd;
  ASSERT_TRUE(board.CellCentre(4, diagonalEnd));
  ASSERT_TRUE(board.CellCentre(5, straightEnd));
  // The frame in which each tile reaches its cell.
  int diagonalFrames = 0;
  int straightFrames = 0;
  for (int frame = 1; frame < 200; ++frame) {
    const bool moving = board.MoveFallingTiles();
    // Each arrival is noted once, and before the loop can end, since the call that brings a tile
    // home may already report that nothing moves any more.
    if (!diagonalFrames && diagonal->position == diagonalEnd) diagonalFrames = frame;
    if (!straightFrames && straight->position == straightEnd) straightFrames = frame;
    if (!moving) break;
  }
  EXPECT_GT(straightFrames, 10);
  // At equal speed the mini's slide takes about 1.41 times as long: 20 frames straight would mean
  // about 28 on the diagonal. The tolerance of 1.5 allows for counting in whole frames.
  const float ratio = Mini() ? std::sqrt(2.0f) : 1.0f;
  EXPECT_NEAR(diagonalFrames, ratio * static_cast<float>(straightFrames), 1.5f);
  // The set holds the cells fallen into, 4 and 5, not the cells the tiles came from.
  EXPECT_EQ(board.fall_sources, (std::set<int>{4, 5}));

  std::set<CMatch3WorldObject*> fallen;
  // The tiles have reached their places on the screen; this step files them under their new cells,
  // frees the old ones and reports which tiles fell.
  board.ApplyFallStep(fallen);
  EXPECT_EQ(fallen, (std::set<CMatch3WorldObject*>{diagonal, straight}));
  EXPECT_EQ(board.GetTileAt(4), diagonal);
  EXPECT_EQ(board.GetTileAt(5), straight);
  EXPECT_EQ(board.GetTileAt(0), nullptr);
  EXPECT_EQ(board.GetTileAt(2), nullptr);
  EXPECT_EQ(diagonal->tile_state, TILE_FALL);
  EXPECT_EQ(straight->tile_state, TILE_FALL);
}

TEST_P(FallSpawnTest, AnAcceptedTileOnAHardBlockedCellIsReplacedAtOnce) {
  TWordsDesc desc = Desc(2, 1, "31");
  desc.iterations_matrix = "20";
  Build(desc, "SR");
  CMatch3WorldObject* slate = board.GetTileAt(0);
  EXPECT_TRUE(board.SetTileState(0, slate, TILE_ACCEPTED, 0));
  // Fetched again because the call has put another tile on the cell; the old pointer no longer
  // stands for what lies there.
  CMatch3WorldObject* fresh = board.GetTileAt(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, slate);
  EXPECT_EQ(fresh->rest_state, TILE_BASE_BLOCK_NO_IMAGE);
  // A plain cell keeps its accepted tile until the removal takes it.
  CMatch3WorldObject* red = board.GetTileAt(1);
  EXPECT_TRUE(board.SetTileState(1, red, TILE_ACCEPTED, 0));
  EXPECT_EQ(board.GetTileAt(1), red);
}

TEST_P(FallSpawnTest, ABrokenBlockHandsItsUpperObjectToTheTile) {
  TWordsDesc desc = Desc(2, 1, "21");
  desc.iterations_matrix = "10";
  Build(desc, "CR");
  CMatch3WorldObject* cover = board.GetTileAt(1);
  board.upper_objects[0] = cover;
  // The cover was built as an ordinary tile of cell 1. Its entry is taken out so that the board
  // holds it in one role only, as the upper object of cell 0.
  board.tiles.erase(1);
  CMatch3WorldObject* cage = board.GetTileAt(0);
  // Another look passes to the upper object; a freed block at level 0 hands
  // it over.
  EXPECT_TRUE(board.SetTileState(0, cage, TILE_FALL, 0));
  EXPECT_EQ(cover->tile_state, TILE_FALL);
  EXPECT_TRUE(board.SetTileState(0, cage, TILE_BLOCKED_FREE, 0));
  // The cover changes hands: the freed tile now carries it, the cell's upper place is empty, and
  // the cover itself is accepted.
  EXPECT_EQ(cage->attached, cover);
  EXPECT_EQ(board.upper_objects[0], nullptr);
  EXPECT_EQ(cover->tile_state, TILE_ACCEPTED);
}

INSTANTIATE_FOR_BOTH_BOARDS(FallSpawnTest);

}  // namespace
