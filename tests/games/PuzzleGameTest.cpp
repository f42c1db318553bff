// The picture puzzle: swap scoring with the combo, clicks taken on release,
// the time bonus tiers, no completion under a modal dialog, the board
// geometry its descriptions must have, the counter text, the hint button it
// holds disabled, and the board saved and restored with the player's
// progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FieldBench.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "xml/MiniGameWordsSerialize.h"
#include "xml/StateText.h"

namespace {

// Boards are listed by cell, row after row, and piece n is at home in cell n. So {1, 0, 3, 2} has
// the two pieces of each row exchanged.
class PuzzleGame : public FieldBench {
 public:
  // Cells of a 2 x 2 board of side 100: (0,0) (1,0) (0,1) (1,1).
  static engVector At(int cell) { return CellCentre(cell % 2, cell / 2, 100); }
};

TEST_F(PuzzleGame, SwapScoresByHowManyPiecesLandHome) {
  // On {1, 2, 0, 3}, swapping cells 0 and 2 gives {0, 2, 1, 3}: piece 0 is home and piece 1 is
  // not, for 3 * 10 = 30. On {1, 0, 3, 2}, cells 0 and 1 bring both home for 47, while cells 0 and
  // 2 bring none and leave the multiplier at 3.
  struct Row {
    const char* what;
    std::vector<int> board;
    int first, second;  // cells clicked
    int score, multiplier_after;
  };
  // Multiplier m = 3, click_score 10, double_swap_bonus 7.
  const Row rows[] = {
      {"both home", {1, 0, 3, 2}, 0, 1, (3 + 1) * 10 + 7, 3 + 2},
      {"one home", {1, 2, 0, 3}, 0, 2, 3 * 10, 3 + 1},
      {"none home", {1, 0, 3, 2}, 0, 2, 0, 3},
  };
  for (const Row& row : rows) {
    auto game = Puzzle(200, 200, 4, row.board);
    game->click_score = 10;
    game->double_swap_bonus = 7;
    game->time_per_click = 5;
    game->combo_multiplier = 3;
    // The timer starts far above the window of 5, so the value checked below can come only from a
    // swap that set it anew; the 0.02 is one frame already run off.
    game->combo_timer = 100.0f;
    g_LevelScore = 0;
    Click(*game, At(row.first));
    Click(*game, At(row.second));
    EXPECT_EQ(g_LevelScore, row.score) << row.what;
    EXPECT_EQ(game->combo_multiplier, row.multiplier_after) << row.what;
    EXPECT_EQ(game->selected_piece, -1) << row.what;
    if (row.score > 0) {
      EXPECT_FLOAT_EQ(game->combo_timer, 5.0f - 0.02f) << row.what;
    }
  }
}

TEST_F(PuzzleGame, ComboFallsBackWhenItsWindowPasses) {
  auto game = Puzzle(200, 200, 4, {1, 0, 3, 2});
  game->time_per_click = 1;
  Click(*game, At(0));
  Click(*game, At(1));
  // Both pieces landed home, which adds 2 to the multiplier of 1.
  EXPECT_EQ(game->combo_multiplier, 3);
  ASSERT_TRUE(bench.FramesUntil(
      *game, [&] { return game->combo_multiplier == 1; }, 60));
}

TEST_F(PuzzleGame, AClickIsTakenOnReleaseOverAMisplacedPiece) {
  auto game = Puzzle(200, 200, 4, {1, 0, 2, 3});
  bench.Frame(*game, {At(0).x, At(0).y, {1}, {}, {1}});
  EXPECT_EQ(game->selected_piece, -1) << "not on the press";
  // The hovered and selected fields hold piece numbers and not cells: the mouse is over cell 0,
  // where piece 1 lies.
  EXPECT_EQ(game->hovered_piece, 1);
  bench.Frame(*game, {At(0).x, At(0).y, {}, {1}, {}});
  EXPECT_EQ(game->selected_piece, 1) << "on the release";
  Click(*game, At(0));
  EXPECT_EQ(game->selected_piece, -1) << "clicked again: deselected";
  Click(*game, At(2));
  EXPECT_EQ(game->selected_piece, -1) << "a piece at home cannot be picked";
  EXPECT_EQ(game->hovered_piece, -1);
  // Cell 1 holds the misplaced piece 0, which is picked; cell 3 holds piece 3 at home. The pick
  // survives the second click and the cells stay as they were.
  Click(*game, At(1));
  Click(*game, At(3));
  EXPECT_EQ(game->selected_piece, 0) << "a click on a piece at home does not swap";
  EXPECT_EQ(game->field_cells[TFieldCellKey(1, 0)].piece, 0);
}

TEST_F(PuzzleGame, TimeBonusByTheWholeSecondsPlayed) {
  auto game = Puzzle(200, 200, 4, {1, 0, 2, 3});
  // The tiers come as name:value texts, and Init must run again to read them.
  game->game_params = {"best_time:60", "best_bonus:500", "second_best_time:90",
                       "second_best_bonus:200", "no_bonus:50"};
  ASSERT_TRUE(game->Init());
  struct Row {
    float seconds;
    int bonus;
  };
  // Each limit is tried on both sides. 59.9 counts as 59 whole seconds and keeps the best bonus,
  // while exactly 60 has already lost it; 89.99 and 90 do the same for the second tier.
  for (const Row& row :
       {Row{0.0f, 500}, Row{59.9f, 500}, Row{60.0f, 200}, Row{89.99f, 200}, Row{90.0f, 50}}) {
    g_LevelScore = 0;
    game->play_time = row.seconds;
    game->AwardTimeBonus();
    EXPECT_EQ(g_LevelScore, row.bonus) << row.seconds;
  }
  // The swap that solves the board adds the bonus once.
  game->click_score = 10;
  game->play_time = 59.9f;
  g_LevelScore = 0;
  Click(*game, At(0));
  Click(*game, At(1));
  // The multiplier is 1, so the swap brings (1 + 1) * 10 = 20 beside the bonus. The two frames
  // after it show that a solved board does not pay again.
  EXPECT_EQ(g_LevelScore, 2 * 10 + 500);
  bench.Frame(*game);
  bench.Frame(*game);
  EXPECT_EQ(g_LevelScore, 2 * 10 + 500);
}

TEST_F(PuzzleGame, NoCompletionWhileAModalDialogIsOpen) {
  // The board is solved from the start, so the open dialog is the one thing holding completion
  // back.
  auto game = Puzzle(200, 200, 4, {0, 1, 2, 3});
  CXDialog dialog;
  g_ModalDialogs.push_back(&dialog);
  bench.Frame(*game);
  bench.Frame(*game);
  EXPECT_FALSE(game->IsCompleted());
  // The list holds the address of a local dialog, so it must be emptied before the test ends.
  g_ModalDialogs.clear();
  bench.Frame(*game);
  EXPECT_TRUE(game->IsCompleted()) << "the first frame after the dialog closed";
  EXPECT_TRUE(game->IsGoalReached());
}

TEST_F(PuzzleGame, DescriptionsMustGiveABoardThatHoldsItsPieces) {
  struct Row {
    const char* what;
    int width, height, segments;
    bool accepted;
    const char* reason;
  };
  // The side is the whole part of the root of width * height / segments. 300 * 200 / 6 = 10000
  // gives 100 and a 3 x 2 board. 320 * 200 / 6 is about 10667 and gives 103, so 3 columns and 1
  // row, which hold 3 pieces and not 6. 1 * 1 / 2 gives 0.
  const Row rows[] = {
      {"3 x 2 of 100", 300, 200, 6, true, ""},
      {"one piece", 100, 100, 1, true, ""},
      {"side 103 gives 3 x 1", 320, 200, 6, false, "columns x rows differ from segments"},
      {"no pieces", 300, 200, 0, false, "segments below 1"},
      {"a side of 0", 1, 1, 2, false, "a side of 0"},
  };
  for (const Row& row : rows) {
    BenchPuzzle game;
    // The width of 77 is a mark: if a refused description had written to the board, it would be
    // gone.
    game.board.field_data.width = 77;
    ServePuzzle("data/puzzle.xml", row.width, row.height, row.segments,
                "<user_sound1>tick</user_sound1>");
    // The log is emptied for each row, so the reason found below was written by this load.
    bench.kit.Engine().log.clear();
    EXPECT_EQ(game.LoadDescription("data/puzzle.xml"), row.accepted) << row.what;
    if (row.accepted) {
      EXPECT_EQ(game.board.field_data.segments, row.segments) << row.what;
      EXPECT_EQ(game.board.user_sound1, "tick") << row.what;
    } else {
      EXPECT_EQ(game.board.field_data.width, 77) << row.what << ": the board stays as it was";
      const auto& log = bench.kit.Engine().log;
      EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
        return line.find("data/puzzle.xml") != std::string::npos &&
               line.find(row.reason) != std::string::npos;
      })) << row.what;
    }
  }
  BenchPuzzle game;
  // A null path, a file that does not exist and a file with another root element are each refused
  // by the return value.
  EXPECT_FALSE(game.LoadDescription(nullptr));
  EXPECT_FALSE(game.LoadDescription("data/none.xml"));
  bench.kit.AddFile("data/other.xml", "<?xml version=\"1.0\" ?><Board><field_data/></Board>");
  EXPECT_FALSE(game.LoadDescription("data/other.xml")) << "another root";
}

TEST_F(PuzzleGame, OnePieceBoardIsDealtWithItsPieceHome) {
  ServePuzzle("data/one.xml", 100, 100, 1);
  desc.path = "data/one.xml";
  BenchPuzzle game;
  game.SetGameDesc(&desc);
  ASSERT_TRUE(game.LoadGame(&desc));
  ASSERT_EQ(game.field_cells.size(), 1u);
  // One piece has one place to go, so the deal must accept a board that is solved at once.
  EXPECT_EQ(game.field_cells.begin()->second.piece, 0);
  EXPECT_EQ(game.GetCounterText(), "(1/1)");
}

TEST_F(PuzzleGame, CounterCountsPiecesAtHomeButNotFlyingOnes) {
  // A 4 x 4 board with pieces 0, 5, 10, 14 and 15 at home.
  auto game = Puzzle(400, 400, 16, {0, 2, 1, 4, 3, 5, 7, 6, 9, 8, 10, 12, 13, 11, 14, 15});
  EXPECT_EQ(game->GetCounterText(), "(5/16)");
  TMovingElement flying;
  // Piece 15 is in its home cell, but while it is listed as moving it does not count, so 5 becomes
  // 4.
  flying.piece = 15;
  game->moving_elements.push_back(flying);
  EXPECT_EQ(game->GetCounterText(), "(4/16)");
  game->moving_elements.clear();
  bench.Frame(*game);
  auto* remaining = dynamic_cast<CText*>(game->right_menu->FindChild("remaining_obj"));
  ASSERT_NE(remaining, nullptr);
  game->remaining_obj = remaining;
  bench.Frame(*game);
  // The text shows the pieces still to place: 16 - 5 = 11.
  EXPECT_EQ(remaining->GetText(), u"11");
}

TEST_F(PuzzleGame, HintButtonIsDisabledWhileThePuzzleLives) {
  auto* menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "right_menu"));
  ASSERT_NE(menu, nullptr);
  auto* hint = dynamic_cast<CButton*>(menu->FindChild("ButtonHint"));
  ASSERT_NE(hint, nullptr);
  {
    // The inner block ends the puzzle's life before the last check, which expects the button to be
    // given back. The second frame shows that the button stays disabled and is not merely switched
    // once.
    auto game = Puzzle(200, 200, 4, {1, 0, 3, 2});
    bench.Frame(*game);
    EXPECT_EQ(hint->GetButtonState(), BS_DISABLED);
    bench.Frame(*game);
    EXPECT_EQ(hint->GetButtonState(), BS_DISABLED);
  }
  EXPECT_EQ(hint->GetButtonState(), BS_NORMAL);
}

TEST_F(PuzzleGame, HalfDoneBoardComesBackFromTheSavedText) {
  ServePuzzle("data/board.xml", 300, 200, 6);
  desc.path = "data/board.xml";
  BenchPuzzle first;
  first.SetGameDesc(&desc);
  ASSERT_TRUE(first.LoadGame(&desc));
  TGameProgress record;
  // The return value says nothing about success here; the text in the record is what tells that
  // the board was written.
  EXPECT_FALSE(first.SaveStateToRecord(record)) << "answers false as it always did";
  ASSERT_FALSE(record.initial_scene_text.empty());
  EXPECT_TRUE(record.scene_text.empty()) << "only the alone text is written";

  BenchPuzzle second;
  second.SetGameDesc(&desc);
  // No file is served at this path, so a restore that followed it would fail. The board must come
  // from the description instead.
  record.extra_text = "data/elsewhere.xml";  // a path of the save is not read
  ASSERT_TRUE(second.RestoreFromRecord(&record, true));
  ASSERT_EQ(second.field_cells.size(), 6u);
  for (const auto& [cell, entry] : first.field_cells)
    EXPECT_EQ(second.field_cells[cell].piece, entry.piece);
}

TEST_F(PuzzleGame, SavedBoardThatIsNotWholeIsDealtAfresh) {
  ServePuzzle("data/board.xml", 300, 200, 6);
  desc.path = "data/board.xml";
  using Items = std::vector<TMiniGameFieldSerialize>;
  auto text = [](const Items& items) { return WriteStateText(items); };
  // Each item is column, row, piece. These five leave the cell (2, 1) and the piece 3 open, so
  // adding {2, 1, 3} makes the board whole, while each row below spoils it in one way.
  const Items five{{0, 0, 1}, {1, 0, 2}, {2, 0, 0}, {0, 1, 4}, {1, 1, 5}};
  auto with = [&five](TMiniGameFieldSerialize last) {
    Items items = five;
    items.push_back(last);
    return items;
  };
  struct Row {
    const char* what;
    std::string state;
  };
  const Row rows[] = {
      {"a piece twice", text(with({2, 1, 5}))},
      {"a cell off the board", text(with({3, 1, 3}))},
      {"a piece past segments", text(with({2, 1, 6}))},
      {"a negative piece", text(with({2, 1, -3}))},
      {"a piece missing", text(five)},
      {"not a board", "<Scene/>"},
  };
  for (const Row& row : rows) {
    TGameProgress record;
    record.initial_scene_text = row.state;
    BenchPuzzle game;
    game.SetGameDesc(&desc);
    // The answer is false, yet the game is left playable: the board is dealt anew, with each piece
    // in one cell and not already solved.
    EXPECT_FALSE(game.RestoreFromRecord(&record, true)) << row.what;
    TFieldLayout dealt;
    for (const auto& [cell, entry] : game.field_cells) dealt[cell] = entry.piece;
    EXPECT_TRUE(IsCompleteLayout(dealt, game.board.field_data)) << row.what;
    EXPECT_FALSE(game.IsGoalReached()) << row.what;
  }
  TGameProgress whole;
  // The same five items with the right sixth are accepted, so the refusals above are due to the
  // last item and not to the text format.
  whole.initial_scene_text = text(with({2, 1, 3}));
  BenchPuzzle game;
  game.SetGameDesc(&desc);
  EXPECT_TRUE(game.RestoreFromRecord(&whole, true));
  EXPECT_EQ((game.field_cells[TFieldCellKey(2, 0)].piece), 0);
}

}  // namespace
