// The picture tile puzzles on a 400 x 400 picture: the grid's cells and
// their bounds, the swap by two clicks at the step's speed (the same time at
// any update rate), the saved ids refused unless they are a permutation,
// the fresh board shuffled, and the sliding board's neighbours (same row
// only) and its shuffle by legal slides.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "games/TemplateBench.h"
#include "minigames/GameNewTag.h"
#include "minigames/GamePuzzle.h"
#include "xml/SerializeArrays.h"
#include "xml/StateText.h"
#include "xml/WordsDesc.h"

namespace {

// Runs the swap puzzle and the sliding board through real frames and compares the resulting ids,
// positions and phase with values worked out by hand. Each test builds a board with the fixture's
// Make, usually sets a known arrangement through LoadState, lets the input guard pass, then clicks
// cell centres and runs frames until the phase is idle again. The boards share the fixture's
// description and the resource set installed in SetUp. Ids are listed in cell order, so a board is
// solved when each id equals its index.
constexpr int kSide = 400;
const char* const kPath = "Puzzles/tiles.xml";

class TilePuzzle : public TemplateBench {
 public:
  void SetUp() override {
    TemplateBench::SetUp();
    // The picture must be kSide square: cell sizes and the edge coordinates in the tests follow
    // from it, such as 400 / 4 = 100 pixels a cell.
    bench.kit.Engine().AddPixelTexture("Fixtures/tiles.png", kSide, kSide,
                                       std::vector<uint32_t>(size_t(kSide * kSide), 0xFFFFFFFFu));
    // These three names must match the images Make puts in the description. The script is stored
    // under its path before the resource set is built from that path.
    std::string script;
    for (const char* name : {"tile_in", "tile_on", "tile_over"})
      script += std::string("Sprite ") + name +
                " { texture = \"Fixtures/tiles.png\" rect = 0,0,400,400 }\n";
    bench.kit.Engine().files["Fixtures/tiles.res"] = script;
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/tiles.res");
  }

  // A board of columns x rows at field origin (50, 20), grid offset (10, 5).
  template <class Game>
  std::unique_ptr<Game> Make(int columns, int rows, float step = 150.0f, bool* loaded = nullptr) {
    TWordsDesc words;
    words.Puzzle.field_data.width = columns;
    words.Puzzle.field_data.height = rows;
    words.Puzzle.field_data.position = {50, 20};
    words.Puzzle.back_position = {10, 5};
    words.Puzzle.inactive_image = "tile_in";
    words.Puzzle.active_image = "tile_on";
    words.Puzzle.over_image = "tile_over";
    words.step = step;
    ServeDescription(kPath, words);
    // The description stays in the fixture, so a test can build a second game from it after one
    // call of Make.
    desc.path = kPath;
    auto game = std::make_unique<Game>();
    game->SetGameDesc(&desc);
    const bool read = game->LoadGame(&desc);
    // Without a loaded pointer a failed load fails the test; with one the result is handed back,
    // so refusals can be checked. Init is expected to succeed in both cases.
    if (loaded)
      *loaded = read;
    else
      EXPECT_TRUE(read);
    EXPECT_TRUE(game->Init());
    return game;
  }
  // Goes through the same state writer that SaveState is compared with, so the texts can be
  // matched exactly.
  static std::string Ids(const std::vector<int>& ids) {
    TSerializeIntArray state;
    state.int_array = ids;
    return WriteStateText(state);
  }
  static std::vector<int> IdsOf(const CGamePuzzle& game) {
    std::vector<int> ids;
    for (const TPuzzleTile& tile : game.tiles) ids.push_back(tile.id);
    return ids;
  }
  static std::vector<int> Identity(int n) {
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(i);
    return ids;
  }
  void Frame(CBaseGame& game, const TFrameInput& input = {}, float dt = 1.0f / 60.0f) {
    bench.Frame(game, input, dt);
  }
  // Past the input guard after the load.
  void Rest(CBaseGame& game) {
    // Twenty frames of 1/60 s, about 0.33 s.
    for (int i = 0; i < 20; ++i) Frame(game);
  }
  // The origin is field plus grid offset: 50 + 10 = 60 and 20 + 5 = 25. Cell 5 of four columns at
  // size 100 is column 1, row 1, so its centre is (210, 175).
  static engVector CellCentre(int cell, int columns, float size) {
    return {60.0f + (float(cell % columns) + 0.5f) * size,
            25.0f + (float(cell / columns) + 0.5f) * size};
  }
  // A click takes two frames of dt, press and release in separate updates, so a swap may already
  // be moving when it returns.
  void Click(CBaseGame& game, engVector at, float dt = 1.0f / 60.0f) {
    Frame(game, {at.x, at.y, {1}, {}, {1}}, dt);
    Frame(game, {at.x, at.y, {}, {1}, {}}, dt);
  }
  // Frames until the swap ends; the time it took.
  float SwapTime(CGamePuzzle& game, float dt) {
    // Returns zero when no swap is running. The cap of 1000 frames stops a stuck swap from hanging
    // the test, and the phase check then reports it.
    float time = 0.0f;
    for (int i = 0; i < 1000 && game.phase == CGamePuzzle::kSwapping; ++i) {
      Frame(game, {}, dt);
      time += dt;
    }
    EXPECT_EQ(game.phase, CGamePuzzle::kIdle);
    return time;
  }
};

TEST_F(TilePuzzle, AFourByFourGridOnFourHundredPixelsHasCellsOfAHundred) {
  auto game = Make<CGamePuzzle>(4, 4);
  EXPECT_EQ(game->cell_width, 100u);
  EXPECT_EQ(game->cell_height, 100u);
  ASSERT_EQ(game->tiles.size(), 16u);
  // Cell 5 is column 1, row 1: 60 + 100 and 25 + 100.
  EXPECT_EQ(game->tiles[5].position, engVector(160, 125));
  struct Row {
    engVector at;
    int cell;
  };
  // The first pixel of the grid belongs to it and the one past the end does not: x runs from 60 to
  // 459, y from 25 to 424, and 460 or 425 gives -1.
  const Row rows[] = {{{60, 25}, 0},   {{459, 25}, 3},  {{460, 25}, -1}, {{59, 25}, -1},
                      {{60, 424}, 12}, {{60, 425}, -1}, {{459, 424}, 15}};
  for (const Row& row : rows)
    EXPECT_EQ(game->CellAtPoint(row.at), row.cell) << row.at.x << "," << row.at.y;
}

TEST_F(TilePuzzle, AFreshBoardOrAWindowWithoutRecordStartsShuffled) {
  auto fresh = Make<CGamePuzzle>(4, 4);
  EXPECT_NE(IdsOf(*fresh), Identity(16));
  EXPECT_FALSE(fresh->IsSolved());
  // Built without Make, so the only load is the one RestoreFromRecord does itself; it relies on
  // the description served for the first board.
  auto game = std::make_unique<CGamePuzzle>();
  game->SetGameDesc(&desc);
  TGameProgress record;
  // False means nothing was restored, yet the board must still be built and shuffled.
  EXPECT_FALSE(game->RestoreFromRecord(&record, false));
  EXPECT_NE(IdsOf(*game), Identity(16));
  const std::vector<int> ids = IdsOf(*game);
  EXPECT_TRUE(game->LoadDescription(kPath));  // a second load keeps the tiles
  EXPECT_EQ(IdsOf(*game), ids);
}

TEST_F(TilePuzzle, TwoClicksSwapAndTheLastSwapHomeSolves) {
  auto game = Make<CGamePuzzle>(2, 2);
  ASSERT_TRUE(game->LoadState(Ids({1, 0, 2, 3}).c_str()));
  EXPECT_EQ(game->tiles[0].look, 1);
  Rest(*game);
  Click(*game, CellCentre(0, 2, 200));
  EXPECT_EQ(game->first_cell, 0);
  EXPECT_EQ(game->tiles[0].look, 2);
  Click(*game, CellCentre(1, 2, 200));
  SwapTime(*game, 1.0f / 60.0f);
  // The tile list is reordered by the swap: index 0 now holds id 0, placed at the corner of cell
  // 0.
  EXPECT_EQ(IdsOf(*game), Identity(4));
  EXPECT_EQ(game->tiles[0].position, engVector(60, 25));
  EXPECT_EQ(game->tiles[1].position, engVector(260, 25));
  EXPECT_TRUE(game->IsSolved());
}

TEST_F(TilePuzzle, TheSameTileTwiceDeselectsWithoutASwap) {
  auto game = Make<CGamePuzzle>(2, 2);
  ASSERT_TRUE(game->LoadState(Ids({1, 0, 3, 2}).c_str()));
  Rest(*game);
  Click(*game, CellCentre(2, 2, 200));
  Click(*game, CellCentre(2, 2, 200));
  Frame(*game);
  EXPECT_EQ(game->first_cell, -1);
  EXPECT_EQ(game->second_cell, -1);
  EXPECT_EQ(game->phase, CGamePuzzle::kIdle);
  EXPECT_EQ(IdsOf(*game), (std::vector<int>{1, 0, 3, 2}));
}

TEST_F(TilePuzzle, ASwapTakesTheSameTimeAtAnyRateAndStepZeroMovesAsOneHundredFifty) {
  struct Row {
    float step, dt;
  };
  // The last two rows share a frame time and differ only in step, so their times can be compared
  // exactly below.
  const Row rows[] = {
      {150, 1.0f / 30.0f}, {150, 1.0f / 120.0f}, {0, 1.0f / 60.0f}, {150, 1.0f / 60.0f}};
  std::vector<float> times;
  for (const Row& row : rows) {
    auto game = Make<CGamePuzzle>(4, 4, row.step);
    Rest(*game);
    Click(*game, CellCentre(0, 4, 100), row.dt);
    Click(*game, CellCentre(3, 4, 100), row.dt);
    // Adds the release frame of the second click, which passed before SwapTime began counting. The
    // tolerance of 0.04 s is wider than one frame at 30 a second.
    times.push_back(SwapTime(*game, row.dt) + row.dt);
  }
  // 300 px at 333 x 150 / 60 px a second: 0.36 s.
  for (float t : times) EXPECT_NEAR(t, 0.36f, 0.04f);
  EXPECT_EQ(times[2], times[3]);
}

TEST_F(TilePuzzle, SavedIdsPutTilesInCellsAndOnlyAPermutationIsTaken) {
  auto game = Make<CGamePuzzle>(2, 2);
  ASSERT_TRUE(game->LoadState(Ids({2, 0, 1, 3}).c_str()));
  EXPECT_EQ(game->tiles[0].id, 2);
  EXPECT_EQ(game->tiles[0].cell, 0);
  EXPECT_EQ(game->tiles[0].position, engVector(60, 25));
  EXPECT_EQ(game->SaveState(), Ids({2, 0, 1, 3}));
  // In order: a duplicate, too few, too many, an id past the end and a negative one. Each must
  // leave the earlier arrangement untouched.
  const std::vector<int> refused[] = {
      {0, 0, 1, 2}, {0, 1, 2}, {0, 1, 2, 3, 1}, {0, 1, 2, 9}, {-1, 0, 1, 2}};
  for (const std::vector<int>& ids : refused) {
    EXPECT_FALSE(game->LoadState(Ids(ids).c_str())) << ids.size();
    EXPECT_EQ(IdsOf(*game), (std::vector<int>{2, 0, 1, 3}));
  }
  EXPECT_FALSE(game->LoadState("<Serialize/>"));
}

TEST_F(TilePuzzle, BoardsThePictureCannotHoldAreRefused) {
  struct Row {
    int columns, rows;
    bool sliding;
  };
  // No columns, no rows, and 401 columns on 400 pixels, which leaves less than a pixel each. The
  // last two are refused by the sliding board, which is played at 4 x 4 in the other tests.
  const Row rows[] = {{0, 4, false}, {4, 0, false}, {401, 1, false}, {3, 3, true}, {4, 5, true}};
  for (const Row& row : rows) {
    bool loaded = true;
    if (row.sliding)
      Make<CGameNewTag>(row.columns, row.rows, 150, &loaded);
    else
      Make<CGamePuzzle>(row.columns, row.rows, 150, &loaded);
    EXPECT_FALSE(loaded) << row.columns << "x" << row.rows;
  }
}

TEST_F(TilePuzzle, OnlyATileBesideTheEmptyCellInItsRowOrColumnSlides) {
  std::vector<int> ids = Identity(16);
  // Id 15 marks the empty cell, so exchanging entries 4 and 15 puts it at the start of the second
  // row.
  std::swap(ids[4], ids[15]);  // the empty cell at 4
  struct Row {
    int cell;
    bool slides;
  };
  // Cell 3 is the trap: its index is next to 4, but it ends the row above. Cells 0, 5 and 8 touch
  // the empty one; 6 is two away.
  const Row rows[] = {{3, false}, {0, true}, {5, true}, {8, true}, {6, false}};
  for (const Row& row : rows) {
    auto game = Make<CGameNewTag>(4, 4);
    ASSERT_TRUE(game->LoadState(Ids(ids).c_str()));
    EXPECT_EQ(game->FindEmptyCell(), 4);
    Rest(*game);
    Click(*game, CellCentre(row.cell, 4, 100));
    // One click is enough to slide. For a refused click the phase is already idle and this returns
    // at once.
    SwapTime(*game, 1.0f / 60.0f);
    EXPECT_EQ(game->FindEmptyCell(), row.slides ? row.cell : 4) << row.cell;
    if (row.slides) {
      EXPECT_EQ(game->tiles[4].id, ids[size_t(row.cell)]);
    }
  }
}

TEST_F(TilePuzzle, SlidingShufflesAreAllSolvableAndNeverSolved) {
  auto game = Make<CGameNewTag>(4, 4);
  for (int round = 0; round < 200; ++round) {
    // Rebuilding before each shuffle keeps a round from starting on the previous arrangement.
    game->BuildTiles();
    game->Shuffle();
    const std::vector<int> ids = IdsOf(*game);
    EXPECT_FALSE(game->AllTilesHome()) << round;
    int inversions = 0;
    for (size_t i = 0; i < ids.size(); ++i)
      for (size_t j = i + 1; j < ids.size(); ++j) inversions += ids[i] > ids[j];
    const int empty = game->FindEmptyCell();
    // Steps of the empty cell from its home in the bottom right corner. Sliding it up once from
    // the solved board puts 15 in cell 11 and 11 in cell 15: 7 inversions and distance 1, both
    // odd. A board where the two parities differ cannot be reached by slides.
    const int distance = (3 - empty % 4) + (3 - empty / 4);
    // Each slide is one exchange and one step of the empty cell.
    EXPECT_EQ(inversions % 2, distance % 2) << round;
  }
}

}  // namespace
