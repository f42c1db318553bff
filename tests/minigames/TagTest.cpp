// The fifteen puzzle: which clicks slide a piece (and how often the
// operations sound plays), deals that can always be solved with no piece at
// home, and the bonus on the slide that solves the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineGlobal.h"
#include "games/FieldBench.h"
#include "minigames/Tag.h"

namespace {

class BenchTag : public CTag {
 public:
  using CPuzzleGame::BuildPieceLooks;
};

class Tag : public FieldBench {
 public:
  void SetUp() override {
    FieldBench::SetUp();
    bench.kit.AddManagerSound("slide");
  }
  // A 4 x 4 board of side 100 at (100, 50) dealt to the arrangement (cell
  // to piece, row by row).
  std::unique_ptr<BenchTag> Board(const std::vector<int>& pieces) {
    auto game = std::make_unique<BenchTag>();
    game->SetGameDesc(&desc);
    game->board.field_data.width = game->board.field_data.height = 400;
    game->board.field_data.segments = 16;
    game->board.field_data.position = engVector(100.0f, 50.0f);
    game->board.user_sound1 = "slide";
    TFieldLayout layout;
    for (size_t i = 0; i < pieces.size(); ++i)
      layout[{static_cast<int>(i) % 4, static_cast<int>(i) / 4}] = pieces[i];
    game->BuildPieceLooks(layout);
    EXPECT_TRUE(game->Init());
    return game;
  }
  static engVector At(int cell) { return CellCentre(cell % 4, cell / 4, 100); }
  static std::vector<int> Pieces(const BenchTag& game) {
    std::vector<int> pieces(16, -1);
    for (const auto& [cell, entry] : game.field_cells)
      pieces[static_cast<size_t>(cell.second * 4 + cell.first)] = entry.piece;
    return pieces;
  }
  int Plays(const std::string& sound) const {
    const std::vector<std::string> plays = bench.Sounds();
    return static_cast<int>(std::count(plays.begin(), plays.end(), sound));
  }
};

// Counted the usual way for boards of even width: inversions of the pieces
// in reading order, plus the gap's row counted from the bottom, is odd.
bool SolvableByInversions(const std::vector<int>& pieces) {
  int inversions = 0, gapRowFromBottom = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i] == CTag::kGap) {
      gapRowFromBottom = 4 - static_cast<int>(i) / 4;
      continue;
    }
    for (size_t j = i + 1; j < pieces.size(); ++j)
      if (pieces[j] != CTag::kGap && pieces[j] < pieces[i]) ++inversions;
  }
  return (inversions + gapRowFromBottom) % 2 == 1;
}

TEST_F(Tag, OnlyAPieceBesideTheGapInItsRowOrColumnSlides) {
  // The gap in cell 5 (column 1, row 1).
  const std::vector<int> start = {0, 1, 2, 3, 4, 15, 6, 7, 8, 9, 10, 11, 12, 13, 14, 5};
  struct Row {
    const char* what;
    int cell;
    bool moves;
  };
  const Row rows[] = {
      {"the gap", 5, false},       {"a diagonal neighbour", 0, false},
      {"two away", 7, false},      {"two away below", 13, false},
      {"left neighbour", 4, true}, {"right neighbour", 6, true},
      {"above", 1, true},          {"below", 9, true},
  };
  for (const Row& row : rows) {
    auto game = Board(start);
    const int before = Plays("mini_games_operations");
    const int slides = Plays("slide");
    Click(*game, At(row.cell));
    EXPECT_EQ(Plays("slide") - slides, 1) << row.what << ": the description's sound";
    EXPECT_EQ(Plays("mini_games_operations") - before, row.moves ? 2 : 1) << row.what;
    std::vector<int> expected = start;
    if (row.moves) std::swap(expected[5], expected[static_cast<size_t>(row.cell)]);
    EXPECT_EQ(Pieces(*game), expected) << row.what;
    EXPECT_EQ(g_LevelScore, 0) << row.what << ": a slide earns nothing";
  }
}

TEST_F(Tag, EveryDealIsSolvableWithNoPieceAtHome) {
  g_Engine->Random_Seed(20261216);
  BenchTag game;
  game.board.field_data.width = game.board.field_data.height = 400;
  game.board.field_data.segments = 16;
  for (int deal = 0; deal < 1000; ++deal) {
    game.ResetBoard();
    const std::vector<int> pieces = Pieces(game);
    std::vector<int> sorted = pieces;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 16; ++i) {
      ASSERT_EQ(sorted[static_cast<size_t>(i)], i) << "deal " << deal;
      ASSERT_NE(pieces[static_cast<size_t>(i)], i) << "deal " << deal << ": a piece at home";
    }
    ASSERT_TRUE(SolvableByInversions(pieces)) << "deal " << deal;
  }
}

TEST_F(Tag, TheSlideThatSolvesTheBoardAddsTheBonus) {
  // Home, then 14 and 13 slid right: two slides back.
  auto game = Board({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 13, 14});
  game->game_params = {"best_time:60", "best_bonus:500", "second_best_time:90",
                       "second_best_bonus:200", "no_bonus:50"};
  ASSERT_TRUE(game->Init());
  game->play_time = 10.0f;
  Click(*game, At(14));
  EXPECT_FALSE(game->IsGoalReached());
  EXPECT_EQ(g_LevelScore, 0);
  ASSERT_TRUE(bench.FramesUntil(*game, [&] { return game->moving_elements.empty(); }));
  Click(*game, At(15));
  EXPECT_TRUE(game->IsGoalReached());
  EXPECT_EQ(g_LevelScore, 500);
  bench.Frame(*game);
  EXPECT_TRUE(game->IsCompleted());
  EXPECT_EQ(g_LevelScore, 500) << "once";
}

}  // namespace
