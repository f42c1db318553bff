/*
 * Loads small boards from hand-written descriptions, builds their fields and checks what lands in
 * the cells: colours, block states, covers, positions and gaps. A board is loaded first, then
 * adjusted if the case needs it, and built last. Dealing draws on the engine's random generator,
 * so the test that compares two deals seeds it before both. The objects also live in the global
 * world object registry, which some tests query or update alongside the board's own tiles.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "games/BaseGame.h"
#include "match3/Match3Bench.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "world/WorldObjectRegistry.h"

namespace {

class FieldBuildTest : public ::testing::Test {
 protected:
  // Ties the board to the bench's game object before loading. The result is the loader's own, so
  // callers wrap it in ASSERT_TRUE and stop before building a board that did not load.
  bool Load(TMatch3Board& board, const TWordsDesc& desc) {
    board.game = m3.game;
    return board.LoadGame(m3.WriteBoard(desc).c_str());
  }
  // A null tile or one without a description gives an empty name, so a missing tile fails a name
  // comparison instead of crashing the test.
  static std::string NameOf(CMatch3WorldObject* tile) {
    return tile && tile->GetDescription() ? tile->GetDescription()->name : std::string();
  }
  // The colour of every cell's tile, -1 for none.
  static std::vector<int> Colours(const TMatch3Board& board) {
    std::vector<int> colours;
    board.BuildObjectsMatrix(colours);
    return colours;
  }

  Match3Bench m3;
};

// Lines of three of one colour among the tiles.
int Runs(const std::vector<int>& colours, int width, int height) {
  // Counts windows of three, so a longer line counts more than once: four equal tiles in a row
  // give 2, starting at columns 0 and 1. The tests rely on the result being 0 or not.
  int runs = 0;
  const auto at = [&](int c, int r) { return colours[size_t(c + r * width)]; };
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const int k = at(c, r);
      // Without this, three empty cells in a line would compare equal at -1 and count as a run.
      if (k < 0) continue;
      // The bound is tested before the cells are read. With a width of 8 the last start is column
      // 5, which reads columns 6 and 7.
      if (c + 2 < width && at(c + 1, r) == k && at(c + 2, r) == k) ++runs;
      if (r + 2 < height && at(c, r + 1) == k && at(c, r + 2) == k) ++runs;
    }
  return runs;
}

TEST_F(FieldBuildTest, NoSeedDealsAStartingRun) {
  TMatch3Board board;
  ASSERT_TRUE(Load(board, Match3Bench::Board(8, 8, std::string(64, '1'),
                                             {"red", "green", "blue", "gold", "plum"})));
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    g_Engine->Random_Seed(seed);
    std::vector<int> types;
    const std::vector<int> colours = board.DealColours(types);
    // Checked before the runs because Runs skips -1: a deal that left cells without a colour could
    // otherwise pass with no runs at all.
    ASSERT_EQ(std::count(colours.begin(), colours.end(), -1), 0) << seed;
    ASSERT_EQ(Runs(colours, 8, 8), 0) << seed;
  }
  // The tiles take the dealt colours.
  g_Engine->Random_Seed(77);
  std::vector<int> types;
  const std::vector<int> dealt = board.DealColours(types);
  // The deal above used up random numbers. Seeding with 77 again makes BuildField draw the same
  // sequence, which matches only while it draws nothing else before dealing.
  g_Engine->Random_Seed(77);
  board.BuildField();
  EXPECT_EQ(Colours(board), dealt);
}

TEST_F(FieldBuildTest, SpecialCellsTakeTheirFlaggedColoursAndBlockLooks) {
  TMatch3Board board;
  TWordsDesc desc = Match3Bench::Board(
      6, 1, "2 2 3 5 7 9", {"red", "green", "blue", "cage", "slate", "brick", "key", "compass"});
  // Hits per cell. The expected level of a blocked cell is one less than its hits: 3 gives 2, 2
  // gives 1 and 1 gives 0.
  desc.iterations_matrix = "3 0 2 1 0 0";
  // Equal limits leave no spread, so the idle timer can be compared exactly with 2.0 below.
  desc.min_time_limit = desc.max_time_limit = 2.0f;
  ASSERT_TRUE(Load(board, desc));
  board.BuildField();
  struct Case {
    int cell;
    std::vector<std::string> names;
    int rest, level;
  };
  const std::vector<Case> cases = {
      {0, {"cage"}, TILE_BASE_BLOCK, 2},
      {1, {"red", "green", "blue", "cage"}, TILE_BASE_DEFAULT, 0},  // no hits: a plain cell
      {2, {"slate"}, TILE_BASE_BLOCK_NO_IMAGE, 1},
      {3, {"brick"}, TILE_BASE_BLOCK, 0},
      {4, {"key"}, TILE_BASE_DEFAULT, 0},
      {5, {"compass"}, TILE_BASE_DEFAULT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    CMatch3WorldObject* tile = board.GetTileAt(c.cell);
    ASSERT_NE(tile, nullptr);
    // Cell 1 may hold one of several names because its tile is drawn at random; the other cells
    // have one possible name.
    EXPECT_NE(std::find(c.names.begin(), c.names.end(), NameOf(tile)), c.names.end())
        << NameOf(tile);
    EXPECT_EQ(board.FindColourIndex(NameOf(tile)), tile->colour);
    EXPECT_EQ(tile->rest_state, c.rest);
    EXPECT_EQ(tile->level, c.level);
    // New tiles start fully transparent and are faded in by later frames.
    EXPECT_EQ(tile->draw_alpha, 0.0f);
    EXPECT_EQ(tile->idle_timer, 2.0f);
    engVector centre;
    ASSERT_TRUE(board.CellCentre(c.cell, centre));
    EXPECT_EQ(tile->position, centre);
  }
  // Of the three blocked cells just the slate one is hard-blocked; the cage and the brick are not.
  EXPECT_EQ(board.hard_blocked, std::set<int>{2});
}

TEST_F(FieldBuildTest, AnEmptyFillFlagLeavesTheCellEmptyButHardBlocked) {
  TMatch3Board board;
  TWordsDesc desc = Match3Bench::Board(3, 1, "3 1 1", {"red", "green", "blue", "slate"});
  desc.iterations_matrix = "2 0 0";
  // Cell 0 is told to stay empty although its word and its 2 hits make it a slate cell. The block
  // must survive without a tile to carry it.
  desc.matrix_fill = "0 1 1";
  ASSERT_TRUE(Load(board, desc));
  board.BuildField();
  EXPECT_EQ(board.GetTileAt(0), nullptr);
  EXPECT_NE(board.GetTileAt(1), nullptr);
  EXPECT_EQ(board.hard_blocked, std::set<int>{0});
}

TEST_F(FieldBuildTest, FixedCountersTakeTheirCellsEvenInARun) {
  TMatch3Board board;
  TWordsDesc desc = Match3Bench::Board(4, 1, "1 1 1 1", {"red", "green", "wick"});
  // The last entry names column 9 of a board 4 wide, so it has to be dropped without touching a
  // cell.
  desc.special_counters_pos = {
      {"wick", 0, 0, false}, {"wick", 1, 0, false}, {"wick", 2, 0, false}, {"wick", 9, 0, false}};
  ASSERT_TRUE(Load(board, desc));
  g_Engine->Random_Seed(7);
  board.BuildField();
  // Index 2 is "wick" in the colour list. Cell 3 is compared with itself here, so this line checks
  // the first three cells and the next one checks the last.
  EXPECT_EQ(Colours(board), (std::vector<int>{2, 2, 2, Colours(board)[3]}));
  EXPECT_NE(Colours(board)[3], 2);  // not a plain colour
}

TEST_F(FieldBuildTest, GunModeMakesTheFieldButNoTile) {
  TMatch3Board board;
  ASSERT_TRUE(Load(board, Match3Bench::Board(3, 1, "1 1 3", {"red", "green", "slate"})));
  // Set between loading and building, because BuildField decides by the type whether to fill the
  // cells.
  board.game_type = M3_GAME_GUN;
  board.BuildField();
  ASSERT_NE(board.field, nullptr);
  EXPECT_EQ(g_WorldObjectRegistry.FindFieldAt(10.0f, 10.0f, m3.game), board.field);
  EXPECT_TRUE(board.tiles.empty());
  EXPECT_TRUE(board.field->objects.empty());
  // The gun's tile is made by its own call and kept in gun_tile, apart from the map of cell tiles.
  board.CreateGunTile();
  ASSERT_NE(board.gun_tile, nullptr);
  EXPECT_EQ(board.FindColourIndex(NameOf(board.gun_tile)), board.gun_tile->colour);
}

// Mend: an empty plain pool deals no tile instead of colour -1.
TEST_F(FieldBuildTest, AnEmptyPoolMakesNoTile) {
  TMatch3Board board;
  // None of these names is a plain colour, so the two plain cells have nothing to draw from, while
  // cell 2 still gets its brick.
  TWordsDesc desc = Match3Bench::Board(3, 1, "1 1 5", {"slate", "brick", "key"});
  desc.iterations_matrix = "0 0 1";
  ASSERT_TRUE(Load(board, desc));
  board.BuildField();
  EXPECT_EQ(board.GetTileAt(0), nullptr);
  EXPECT_EQ(board.GetTileAt(1), nullptr);
  EXPECT_EQ(NameOf(board.GetTileAt(2)), "brick");
  // A null name asks for a random plain tile, which the empty pool cannot supply. A given name
  // bypasses the pool.
  EXPECT_EQ(board.CreateTile(0, nullptr), nullptr);
  EXPECT_EQ(NameOf(board.CreateTile(0, "key")), "key");
}

// Mend: a special cell whose description's type differs from its name
// takes that description's colour.
TEST_F(FieldBuildTest, ASpecialCellTakesTheColourItsCandidateCameFrom) {
  THidingObjectDesc iron = Match3Bench::Tile("iron_cage");
  iron.type = "iron";
  iron.blocked = true;
  m3.AddTile(iron);
  TMatch3Board board;
  TWordsDesc desc = Match3Bench::Board(2, 1, "2 1", {"red", "green", "iron_cage"});
  desc.iterations_matrix = "1 0";
  ASSERT_TRUE(Load(board, desc));
  board.BuildField();
  ASSERT_NE(board.GetTileAt(0), nullptr);
  EXPECT_EQ(NameOf(board.GetTileAt(0)), "iron_cage");
  // "iron_cage" stands at index 2 of the list. A lookup by the type "iron" would not find it
  // there.
  EXPECT_EQ(board.GetTileAt(0)->colour, 2);
}

TEST_F(FieldBuildTest, UpperObjectsCoverCellsWithHitsLeft) {
  TMatch3Board board;
  TWordsDesc desc = Match3Bench::Board(3, 1, "4 4 1", {"red", "green", "blue"});
  desc.iterations_matrix = "2 0 0";
  // A cover is requested on all three cells, but just cell 0 has hits left, so one cover is
  // expected.
  desc.spec_obj_matrix = "1 1 1";
  desc.special_objects_up = {{"frost", 1}};
  ASSERT_TRUE(Load(board, desc));
  board.BuildField();
  ASSERT_EQ(board.upper_objects.size(), 1u);
  CMatch3WorldObject* frost = board.upper_objects.at(0);
  EXPECT_EQ(NameOf(frost), "frost");
  EXPECT_TRUE(frost->upper_object);
  EXPECT_EQ(frost->position, board.GetTileAt(0)->position);
  std::string name;
  // The description lists index 1 alone, so 7 has no name.
  EXPECT_FALSE(board.FindUpperObjectName(7, name));
}

TEST_F(FieldBuildTest, StrayObjectsOnATilesPlaceGoButUpperAndAcceptedOnesStay) {
  TMatch3Board board;
  ASSERT_TRUE(Load(board, Match3Bench::Board(3, 1, "1 1 1", {"red", "green", "blue"})));
  board.BuildField();
  // Makes a second object at a tile's exact position that the registry knows but board.tiles does
  // not, which is what marks it as a stray.
  const auto copyOn = [&](int cell) {
    auto* copy = dynamic_cast<CMatch3WorldObject*>(
        g_WorldObjectRegistry.CreateObject("red", CWorldObject::kMatch3, board.field, 0, false));
    copy->position = board.GetTileAt(cell)->position;
    return copy;
  };
  // References are taken before the removal so that the registry can be asked about an object
  // without following a pointer that may be dead.
  const TWorldObjectRef stray(copyOn(0));
  CMatch3WorldObject* upper = copyOn(1);
  upper->upper_object = true;
  CMatch3WorldObject* accepted = copyOn(2);
  accepted->accepted = true;
  const TWorldObjectRef upperRef(upper), acceptedRef(accepted);
  board.RemoveStrayObjects();
  g_WorldObjectRegistry.Update(0.0f);
  EXPECT_FALSE(g_WorldObjectRegistry.ContainsObject(stray));
  EXPECT_TRUE(g_WorldObjectRegistry.ContainsObject(upperRef));
  EXPECT_TRUE(g_WorldObjectRegistry.ContainsObject(acceptedRef));
  for (const auto& [cell, tile] : board.tiles)
    EXPECT_TRUE(g_WorldObjectRegistry.ContainsObject(TWorldObjectRef(tile)));
  // Nothing is removed while tiles glide.
  const TWorldObjectRef later(copyOn(0));
  board.tiles_gliding = true;
  board.RemoveStrayObjects();
  g_WorldObjectRegistry.Update(0.0f);
  EXPECT_TRUE(g_WorldObjectRegistry.ContainsObject(later));
}

TEST_F(FieldBuildTest, NoColourIsAllowedNextToTwoOfItsOwn) {
  TMatch3Board board;
  ASSERT_TRUE(Load(board, Match3Bench::Board(5, 1, "1 1 1 1 1", {"red", "green"})));
  // The arguments are the colours so far, the cell and the candidate colour. Cells 0 and 1 already
  // hold colour 0, so a third at cell 2 would complete a run.
  EXPECT_FALSE(board.IsColourAllowedAt({0, 0, -1, -1, -1}, 2, 0));
  EXPECT_TRUE(board.IsColourAllowedAt({0, -1, -1, -1, -1}, 2, 0));
  EXPECT_FALSE(board.IsColourAllowedAt({0, -1, -1, 0, -1}, 2, 0));  // one each side of a row
  EXPECT_TRUE(board.IsColourAllowedAt({1, 1, -1, 0, -1}, 2, 0));
  EXPECT_FALSE(board.IsColourAllowedAt({-1, 0, -1, 0, 0}, 2, 0));
  // Cell 5 lies past the last cell, 4, and is refused whatever the colour.
  EXPECT_FALSE(board.IsColourAllowedAt({0, 0, 0, 0, 0}, 5, 1));
}

}  // namespace
