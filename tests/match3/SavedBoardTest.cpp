/*
 * Checks that a match-3 board can be saved as text in mid-game and restored from it, under the
 * policies of both boards. The fixture writes one 3 x 2 board file; PlayedText plays a board of it
 * by setting fields directly and returns its state text. Tests then feed that text, whole or
 * altered, to RestoreFromState, which takes the place of LoadGame and must come before BuildField.
 * The world registry is global, so tests that build several boards in turn clear it between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/player/GameProgress.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "match3/BothBoards.h"
#include "match3/Match3Bench.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/MiniGameState.h"

namespace {

class SavedBoardTest : public ::testing::Test, public BothBoards {
 protected:
  // Cells are numbered row by row from 0: cell 1 needs two hits, cell 3 three, and cell 2 carries
  // the only bonus.
  SavedBoardTest() {
    desc = Match3Bench::Board(3, 2, "1 2 1\n4 1 1", {"red", "green", "blue", "cage"});
    desc.iterations_matrix = "0 2 0\n3 0 0";
    desc.bonus_matrix = "0 0 1\n0 0 0";
    desc.bonuses_desc_array = {{1, 0, "m3_coin", "", "5"}};
    desc.hint_anim = "m3_hint";
    desc.trap_anim = "m3_snare";
    path = m3.WriteBoard(desc);
  }
  // One colour index per cell, with -1 for a cell without a tile.
  static std::vector<int> Colours(const TMatch3Board& board) {
    std::vector<int> colours;
    board.BuildObjectsMatrix(colours);
    return colours;
  }
  static std::set<std::string> FolderEntries() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
      names.insert(entry.path().filename().string());
    return names;
  }
  // A state text of a played board of the fixture description.
  std::string PlayedText(std::vector<int>* colours = nullptr) {
    TMatch3Board played;
    played.game = m3.game;
    AdoptPolicy(played);
    EXPECT_TRUE(played.LoadGame(path.c_str()));
    played.BuildField();
    // One of the two hits on cell 1 is done and all three on cell 3, so the state holds both a
    // half-worn and a finished cell.
    played.hits_done[1] = 1;
    played.hits_done[3] = 3;
    played.bonus_state[2] = 2;
    // Leaves a hole that the state must record as -1, so that a restore does not fill it.
    played.tiles.erase(4);
    played.counters = {{"green", 4}, {"red", 2}};
    played.saved.current_clicks = 9;
    played.saved.accepted_counters = 3;
    if (colours) *colours = Colours(played);
    const std::string text = played.SaveState();
    // Comes after the colours and the text are taken, since both are read from the board's tiles.
    g_WorldObjectRegistry.DeleteAllFields();
    return text;
  }

  // Declared before path because the constructor body writes the board file through it.
  Match3Bench m3;
  TWordsDesc desc;
  std::string path;
};

TEST_P(SavedBoardTest, TheObjectsMatrixListsEachCellsColour) {
  TMatch3Board board;
  board.game = m3.game;
  AdoptPolicy(board);
  ASSERT_TRUE(board.LoadGame(
      m3.WriteBoard(Match3Bench::Board(2, 2, "1 1 1 1", {"red", "green", "blue"}), "square.xml")
          .c_str()));
  board.BuildField();
  ASSERT_EQ(board.tiles.size(), 4u);
  // Set by hand, so the expected matrix does not depend on the colours the build gave.
  board.tiles[0]->colour = 0;
  board.tiles[1]->colour = 1;
  board.tiles[3]->colour = 2;
  // A null entry and, after the erase below, a missing one must both be listed as -1.
  board.tiles[2] = nullptr;
  EXPECT_EQ(Colours(board), (std::vector<int>{0, 1, -1, 2}));
  board.tiles.erase(2);
  const std::string text = board.SaveState();
  TMatch3Serialize read;
  ASSERT_TRUE(ReadMiniGameState(text.c_str(), &read));
  EXPECT_EQ(read.objects_matrix, (std::vector<int>{0, 1, -1, 2}));
  EXPECT_TRUE(read.counters_finding.empty());
  EXPECT_TRUE(read.counters_finding_int.empty());
}

// Safe form: the text is printed in memory, never through a file "temp".
TEST_P(SavedBoardTest, TwoSavesAreEqualAndLeaveNoFile) {
  TMatch3Board board;
  board.game = m3.game;
  AdoptPolicy(board);
  ASSERT_TRUE(board.LoadGame(path.c_str()));
  board.BuildField();
  // Taken after the load and the build, so only the saves that follow can change the folder.
  const std::set<std::string> before = FolderEntries();
  const std::string first = board.SaveState();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(board.SaveState(), first);
  EXPECT_EQ(FolderEntries(), before);
  TGameProgress record;
  // The call returns false here even though the record receives the full text.
  EXPECT_FALSE(board.SaveStateToRecord(record));
  EXPECT_EQ(record.initial_scene_text, first);
}

TEST_P(SavedBoardTest, AMidGameSaveRestoresTheSameBoard) {
  std::vector<int> colours;
  const std::string text = PlayedText(&colours);
  TMatch3Board board;
  board.game = m3.game;
  AdoptPolicy(board);
  ASSERT_TRUE(board.RestoreFromState(text.c_str(), path.c_str()));
  EXPECT_TRUE(board.restored);
  board.BuildField();
  EXPECT_EQ(Colours(board), colours);
  EXPECT_EQ(board.GetTileAt(4), nullptr);
  EXPECT_EQ(board.hits_done, (std::vector<int>{0, 1, 0, 3, 0, 0}));
  // Two hits needed less one restored hit leaves one.
  EXPECT_EQ(board.GetRemainingHits(1), 1);
  EXPECT_EQ(board.GetCellKind(3), CELL_NORMAL);  // the counter cell is used up
  EXPECT_EQ(board.bonus_state, (std::vector<int>{0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(board.saved.current_clicks, 9);
  EXPECT_EQ(board.saved.accepted_counters, 3);
  // The counters come back as two parallel lists: green with 4, red with 2.
  EXPECT_EQ(board.saved.counters_finding, (std::vector<std::string>{"green", "red"}));
  EXPECT_EQ(board.saved.counters_finding_int, (std::vector<int>{4, 2}));
  // The block look follows the restored hits.
  EXPECT_EQ(board.GetTileAt(1)->rest_state, TILE_BASE_BLOCK);
  EXPECT_EQ(board.GetTileAt(1)->level, 0);
}

TEST_P(SavedBoardTest, ACellTheFirstDealLeavesEmptyGetsItsSavedTile) {
  std::vector<int> colours;
  const std::string text = PlayedText(&colours);
  // Changed only after PlayedText has run, so the state comes from a board with a tile in cell 0
  // while the rewritten file leaves that cell empty.
  desc.matrix_fill = "0 1 1\n1 1 1";
  path = m3.WriteBoard(desc);
  TMatch3Board fresh;
  fresh.game = m3.game;
  AdoptPolicy(fresh);
  ASSERT_TRUE(fresh.LoadGame(path.c_str()));
  fresh.BuildField();
  EXPECT_EQ(fresh.GetTileAt(0), nullptr);
  g_WorldObjectRegistry.DeleteAllFields();

  TMatch3Board board;
  board.game = m3.game;
  AdoptPolicy(board);
  ASSERT_TRUE(board.RestoreFromState(text.c_str(), path.c_str()));
  board.BuildField();
  // Without a saved tile in cell 0 the comparison below would hold even if the restore kept the
  // cell empty.
  ASSERT_NE(colours[0], -1);
  EXPECT_EQ(Colours(board), colours);
}

// Safe forms: a state that does not fit the board is refused, and the fresh
// load the controller then makes works.
TEST_P(SavedBoardTest, RefusedStatesLeaveAFreshLoadWorking) {
  const std::string played = PlayedText();
  TMatch3Serialize fit;
  ASSERT_TRUE(ReadMiniGameState(played.c_str(), &fit));
  struct Case {
    const char* what;
    std::string text;
  };
  // Works on a copy of the fitting state, so each case differs from it in just the one field it
  // changes.
  const auto with = [&](auto change) {
    TMatch3Serialize state = fit;
    change(state);
    return WriteStateText(state);
  };
  const std::vector<Case> cases = {
      {"hits of 5 cells", with([](TMatch3Serialize& s) { s.iteration_matrix.pop_back(); })},
      {"hits of 7 cells", with([](TMatch3Serialize& s) { s.iteration_matrix.push_back(0); })},
      {"bonus states of 5 cells",
       with([](TMatch3Serialize& s) { s.bonus_iteration_matrix.pop_back(); })},
      {"counter lists of two lengths",
       with([](TMatch3Serialize& s) { s.counters_finding_int.push_back(1); })},
      {"not a state", "<Serialize><iteration_matrix>"},
      {"another root", "<Other/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMatch3Board board;
    board.game = m3.game;
    AdoptPolicy(board);
    EXPECT_FALSE(board.RestoreFromState(c.text.c_str(), path.c_str()));
    EXPECT_FALSE(board.restored);
    // Loads into the same board that refused the state, so anything left over would show: the
    // played state has five tiles and hits of 0 1 0 3 0 0, while a fresh load must give six tiles
    // and no hits.
    ASSERT_TRUE(board.LoadGame(path.c_str()));
    board.BuildField();
    EXPECT_EQ(board.tiles.size(), 6u);
    EXPECT_EQ(board.hits_done, std::vector<int>(6, 0));
    EXPECT_EQ(board.bonus_state, std::vector<int>(6, 0));
    g_WorldObjectRegistry.DeleteAllFields();
  }
  TMatch3Board board;
  AdoptPolicy(board);
  EXPECT_FALSE(board.RestoreFromState(nullptr, path.c_str()));
  EXPECT_FALSE(board.RestoreFromState(played.c_str(), nullptr));
  // Cleared last, because from here on even a good state and path are refused.
  g_ProfileManager.Clear();
  EXPECT_FALSE(board.RestoreFromState(played.c_str(), path.c_str()));
}

// Safe form: saved colours outside the list, and cells past a short list,
// are dealt; -1 entries still leave their cells empty.
TEST_P(SavedBoardTest, SavedColoursOutsideTheListAreDealt) {
  const std::string played = PlayedText();
  TMatch3Serialize state;
  ASSERT_TRUE(ReadMiniGameState(played.c_str(), &state));
  // The board lists four colours, so 0 to 3 are valid. 99 and -7 lie outside and get a dealt
  // colour in that range, while -1 keeps cell 4 empty.
  state.objects_matrix = {1, 99, -7, 2, -1, 0};
  TMatch3Board board;
  board.game = m3.game;
  AdoptPolicy(board);
  ASSERT_TRUE(board.RestoreFromState(WriteStateText(state).c_str(), path.c_str()));
  board.BuildField();
  const std::vector<int> colours = Colours(board);
  EXPECT_EQ(colours[0], 1);
  EXPECT_GE(colours[1], 0);
  EXPECT_LT(colours[1], 4);
  EXPECT_GE(colours[2], 0);
  EXPECT_LT(colours[2], 4);
  EXPECT_EQ(colours[4], -1);
  g_WorldObjectRegistry.DeleteAllFields();

  // A short colour list is accepted, unlike a short list of hits. Cell 0 stays empty and the other
  // five of the six cells get tiles.
  state.objects_matrix = {-1, 0};  // short: only its -1 counts
  TMatch3Board shortList;
  shortList.game = m3.game;
  AdoptPolicy(shortList);
  ASSERT_TRUE(shortList.RestoreFromState(WriteStateText(state).c_str(), path.c_str()));
  shortList.BuildField();
  EXPECT_EQ(shortList.GetTileAt(0), nullptr);
  EXPECT_EQ(shortList.tiles.size(), 5u);
}

// Mend: a load releases the animations of the one before it.
TEST_P(SavedBoardTest, AFailedRestoreThenAFreshLoadHoldsOneLoadsAnimations) {
  // Counted as a difference from this point, since the bench may already hold animations of its
  // own.
  const int before = m3.LiveAnimations();
  int perLoad = 0;
  {
    TMatch3Board once;
    AdoptPolicy(once);
    ASSERT_TRUE(once.LoadGame(path.c_str()));
    perLoad = m3.LiveAnimations() - before;
  }
  EXPECT_EQ(perLoad, 3);  // hint, trap and one bonus
  EXPECT_EQ(m3.LiveAnimations(), before);
  TMatch3Serialize state;
  ASSERT_TRUE(ReadMiniGameState(PlayedText().c_str(), &state));
  // One entry for six cells makes the restore fail.
  state.bonus_iteration_matrix = {0};
  TMatch3Board board;
  AdoptPolicy(board);
  EXPECT_FALSE(board.RestoreFromState(WriteStateText(state).c_str(), path.c_str()));
  ASSERT_TRUE(board.LoadGame(path.c_str()));
  // The same board has now been through a refused restore and a load. Animations kept from the
  // first would push the count above the three of a single load.
  EXPECT_EQ(m3.LiveAnimations() - before, perLoad);
}

// Tests written with TEST_P run only once their suite is instantiated with parameters.
INSTANTIATE_FOR_BOTH_BOARDS(SavedBoardTest);

}  // namespace
