// The word search on a 4 x 4 grid: the eight directions of a choice (and
// none off them), the letters a diagonal crosses, the match either way round
// and whatever the case (Cyrillic too), the find list refilled after every
// find, the saved words, and the bounds on a description's letters and a
// save's letter indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FieldBench.h"
#include "engine/TextConvert.h"
#include "games/FindWords.h"
#include "gui/BaseListBox.h"
#include "xml/MiniGameWordsSerialize.h"
#include "xml/StateText.h"

namespace {

// The grid, row by row:  L A M P / O I L X / Ж А Р Y / G L A S (the third
// row in Cyrillic capitals).
constexpr const char* kLetters = "LAMPOILXЖАРYGLAS";
// Each entry is a name and a number split by '#', and the entries are split by '|'. The first four
// names are spelt on the grid; the other eight are there to move up the list as words are found.
constexpr const char* kFinds =
    "lamp#1|oil#1|жар#1|GlAs#1|five#1|six#1|seven#1|eight#1|nine#1|ten#1|eleven#1|twelve#1";

// Fixture that builds a ready game on the 4 x 4 grid and plays it through whole frames of mouse
// input, so the tests read the results from the game's own fields.
class WordSearch : public FieldBench {
 public:
  // Writes a description of a 400 x 400 field at (100, 50). With 16 segments that makes four cells
  // of 100 a side each way, which is the cell size At() relies on.
  void ServeWords(const std::string& path, const std::string& letters, int segments = 16) {
    const std::string text =
        "<?xml version=\"1.0\" ?><TWordsDesc><Puzzle><field_data><width>400</width>"
        "<height>400</height><segments>" +
        std::to_string(segments) +
        "</segments><position><x>100</x><y>50</y></position></field_data></Puzzle><words>" +
        letters + "</words></TWordsDesc>";
    bench.kit.AddFile(path, text);
    bench.kit.Engine().files[path] = text;
  }
  // The order matters: the description is served and set, LoadGame reads it, and the parameters
  // must be in place before Init builds the find list from them. The game is given the address of
  // the fixture's desc, which outlives it.
  std::unique_ptr<CFindWords> Game(const char* finds = kFinds, int findCount = 5) {
    ServeWords("data/words.xml", kLetters);
    desc.path = "data/words.xml";
    auto game = std::make_unique<CFindWords>();
    game->SetGameDesc(&desc);
    EXPECT_TRUE(game->LoadGame(&desc));
    game->game_params = {std::string("finds:") + finds, "find_count:" + std::to_string(findCount),
                         "char_score:10"};
    EXPECT_TRUE(game->Init());
    EXPECT_NE(game->list_game, nullptr);
    return game;
  }
  // Cells are numbered row by row from 0, so cell 6 is column 2, row 1.
  static engVector At(int cell) { return CellCentre(cell % 4, cell / 4, 100); }
  // Presses on the first cell and leaves the mouse over the last.
  void Choose(CFindWords& game, int first, int last) {
    // Button 1 is down in this frame alone. In the next one it is up again, so the choice follows
    // the mouse between two presses and is not a drag.
    bench.Frame(game, {At(first).x, At(first).y, {1}, {}, {1}});
    bench.Frame(game, {At(last).x, At(last).y});
  }
  // Chooses, then the second press checks the word.
  void Select(CFindWords& game, int first, int last) {
    Choose(game, first, last);
    bench.Frame(game, {At(last).x, At(last).y, {1}, {}, {1}});
    bench.Frame(game, {At(last).x, At(last).y});
  }
  // Gives the names as the player sees them, top to bottom, turned into UTF-8 so that they compare
  // with the literals of this file, Cyrillic included.
  static std::vector<std::string> Lines(const CFindWords& game) {
    std::vector<std::string> lines;
    for (int i = 0; i < game.list_game->GetCount(); ++i) {
      std::string line;
      static_cast<void>(WideToUtf8(game.list_game->GetItem(i)->text, line));
      lines.push_back(line);
    }
    return lines;
  }
};

// Going one cell east adds 1 to the index, south 4, south-east 5 and south-west 3, so 5 to 15 must
// give 5, 10, 15. The two refused rows move 2 across and 1 down, and 3 across and 1 down, about 27
// and 18 degrees.
TEST_F(WordSearch, ChoiceFollowsTheEightDirectionsOnly) {
  struct Row {
    const char* what;
    int first, last;
    std::vector<int> selection;
  };
  const Row rows[] = {
      {"east", 5, 7, {5, 6, 7}},
      {"south", 5, 13, {5, 9, 13}},
      {"south-east", 5, 15, {5, 10, 15}},
      {"north-west", 5, 0, {5, 0}},
      {"north", 5, 1, {5, 1}},
      {"west at +pi", 7, 4, {7, 6, 5, 4}},
      {"north-east", 5, 2, {5, 2}},
      {"south-west", 5, 8, {5, 8}},
      {"the long diagonal, nearest first", 15, 0, {15, 10, 5, 0}},
      {"a knight's move is no direction", 0, 6, {}},
      {"nor is a slant of three to one", 4, 11, {}},
  };
  // A fresh game for each row, so no earlier choice leaks in. The state is 1 even where the
  // selection is empty: a refused direction does not cancel the first press, it just selects
  // nothing for that mouse position.
  for (const Row& row : rows) {
    auto game = Game();
    Choose(*game, row.first, row.last);
    EXPECT_EQ(game->selection_state, 1) << row.what;
    EXPECT_EQ(game->selection, row.selection) << row.what;
  }
  // Straight west has no vertical part, so its angle comes out as +pi and one window there is
  // enough. 0.1 radians, nearly 6 degrees off east, already lies outside the window.
  EXPECT_TRUE(IsEightWayAngle(3.1415927f));
  EXPECT_FALSE(IsEightWayAngle(-3.1415927f)) << "no window near -pi";
  EXPECT_FALSE(IsEightWayAngle(0.1f));
}

// The found word is stored as the line was drawn, not as the list spells it: cells 3 to 0 read P,
// M, A, L, so the key is "PMAL" while the name that leaves the list is "lamp".
TEST_F(WordSearch, WordMatchesEitherWayRoundWhateverItsCase) {
  struct Row {
    const char* what;
    int first, last;
    const char* key;  // as spelt along the player's line
    const char* name;
  };
  const Row rows[] = {
      {"backwards", 3, 0, "PMAL", "lamp"},
      {"mixed case", 12, 15, "GLAS", "GlAs"},
      {"Cyrillic capitals", 8, 10, "ЖАР", "жар"},
  };
  for (const Row& row : rows) {
    auto game = Game();
    // The score is a global that outlives the game, so it starts from zero for each row.
    g_LevelScore = 0;
    Select(*game, row.first, row.last);
    ASSERT_EQ(game->found_words.count(row.key), 1u) << row.what;
    const auto lines = Lines(*game);
    EXPECT_EQ(std::find(lines.begin(), lines.end(), row.name), lines.end()) << row.what;
    // The score is the number of cells times char_score: 4 x 10 = 40 for "PMAL" and 3 x 10 = 30
    // for "ЖАР", whose key is six bytes long. The assertion on count above comes first because
    // operator[] would add a missing key.
    EXPECT_EQ(g_LevelScore, static_cast<int>(game->found_words[row.key].size()) * 10) << row.what;
    EXPECT_EQ(game->selection_state, 0) << row.what;
  }
  // A line through no listed word finds nothing and starts over.
  auto game = Game();
  g_LevelScore = 0;
  // Cells 4 to 7 read "OILX". The direction is allowed and the line begins with "oil", yet it does
  // not count: the whole line must match a name.
  Select(*game, 4, 7);
  EXPECT_TRUE(game->found_words.empty());
  EXPECT_EQ(g_LevelScore, 0);
  EXPECT_TRUE(game->selection.empty());
}

// The list shows find_count names out of the twelve. Finding "lamp" takes it out, the rest move up
// and "six" fills the fifth place; "oil", drawn backwards from 6 to 4, then brings in "seven". The
// counter's total stays at five, so two finds do not reach the goal.
TEST_F(WordSearch, ListShowsFindCountNamesAndRefillsAfterEachFind) {
  auto game = Game();
  EXPECT_EQ(Lines(*game), (std::vector<std::string>{"lamp", "oil", "жар", "GlAs", "five"}));
  EXPECT_EQ(game->GetCounterText(), "(0/5)");
  Select(*game, 0, 3);
  EXPECT_EQ(Lines(*game), (std::vector<std::string>{"oil", "жар", "GlAs", "five", "six"}));
  EXPECT_EQ(game->GetCounterText(), "(1/5)");
  Select(*game, 6, 4);
  EXPECT_EQ(Lines(*game), (std::vector<std::string>{"жар", "GlAs", "five", "six", "seven"}));
  EXPECT_EQ(game->GetCounterText(), "(2/5)");
  EXPECT_FALSE(game->IsGoalReached());
}

// Two names and a find_count of 2 leave nothing to refill with, so the second find empties the
// list. One more frame runs before the goal is checked.
TEST_F(WordSearch, EmptiedListSolvesTheGame) {
  auto game = Game("lamp#1|oil#1", 2);
  Select(*game, 0, 3);
  EXPECT_FALSE(game->IsGoalReached());
  Select(*game, 4, 6);
  bench.Frame(*game);
  EXPECT_TRUE(game->IsGoalReached());
  EXPECT_TRUE(game->IsCompleted());
}

// The second game gets a description but neither LoadGame nor Init, so its 16 cells and shapes
// have to come from the restore itself. The word was found backwards, which also checks that the
// key "PMAL" survives the round trip.
TEST_F(WordSearch, FoundWordsComeBackFromTheSave) {
  auto game = Game();
  Select(*game, 3, 0);
  TGameProgress record;
  static_cast<void>(game->SaveStateToRecord(record));
  ASSERT_FALSE(record.initial_scene_text.empty());

  CFindWords second;
  second.SetGameDesc(&desc);
  ASSERT_TRUE(second.RestoreFromRecord(&record, true));
  EXPECT_EQ(second.found_words, game->found_words);
  EXPECT_EQ(second.field_cells.size(), 16u);
  EXPECT_EQ(second.cell_shapes.size(), 16u);
}

// Three findings but one index list: the lists pair up by position, so "OIL" gets cells 4, 5, 6
// and the other two get an empty set.
TEST_F(WordSearch, SavedFindingsWithoutIndicesStillHideTheirNames) {
  auto game = Game();
  TMiniGameWordsSerialize state;
  state.findings = {"OIL", "PMAL", "GLAS"};
  state.indicies = {{{4, 5, 6}}};
  ASSERT_TRUE(game->LoadState(WriteStateText(state).c_str()));
  EXPECT_EQ(game->found_words["OIL"], (std::set<int>{4, 5, 6}));
  EXPECT_TRUE(game->found_words["PMAL"].empty());
  // The list is rebuilt from the loaded findings. "PMAL" hides "lamp" and "GLAS" hides "GlAs", so
  // nine of the twelve names remain and the first five of them are shown.
  game->BuildFindList();
  EXPECT_EQ(Lines(*game), (std::vector<std::string>{"жар", "five", "six", "seven", "eight"}));
}

// Valid cells run from 0 to 15, so 16 is the first one past the end. Of the five saved indices 0
// and 3 remain, and the word stays found with just those two.
TEST_F(WordSearch, LettersOffTheBoardAreDroppedAndShortWordsRefused) {
  auto game = Game();
  TMiniGameWordsSerialize state;
  state.findings = {"LAMP"};
  state.indicies = {{{-1, 0, 3, 16, 99}}};
  ASSERT_TRUE(game->LoadState(WriteStateText(state).c_str()));
  EXPECT_EQ(game->found_words["LAMP"], (std::set<int>{0, 3}));
  bench.Frame(*game);  // drawn without reading past the grid

  // Fifteen letters for sixteen cells. The text is 18 bytes long because each Cyrillic letter
  // takes two, so the check has to count letters; a count of bytes would let it through.
  ServeWords("data/short.xml", "LAMPOILXЖАРYGLA");
  bench.kit.Engine().log.clear();
  CFindWords shortOne;
  // A marker to show that a refused description leaves the previous one as it was.
  shortOne.desc.words = "kept";
  EXPECT_FALSE(shortOne.LoadDescription("data/short.xml"));
  EXPECT_EQ(shortOne.desc.words, "kept");
  // The log was emptied just before the load, so a line with the file's path must come from this
  // refusal.
  const auto& log = bench.kit.Engine().log;
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("data/short.xml") != std::string::npos;
  }));
  ServeWords("data/exact.xml", "LAMPOILXЖАРYGLAS");
  EXPECT_TRUE(shortOne.LoadDescription("data/exact.xml")) << "as many letters as cells";
  EXPECT_FALSE(shortOne.LoadDescription(nullptr));
}

}  // namespace
