// The letter rows word game on a fixture letter set: the shuffle, the click
// rule, scoring, fading and the next word moving up, the counter and the find
// list, the hit test, the letter set's entries and lookups, the solved words'
// state text, the letter sets it refuses, and the field base's behaviour
// outside the inside view.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/TextConvert.h"
#include "games/FieldBench.h"
#include "gui/BaseListBox.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "minigames/ReadWords.h"

namespace {

// The letter area, equal to the position, width and height that ServeWords writes into the words
// file; LetterPoint and the numbers of the hit test hold only while both agree.
constexpr float kLeft = 100.0f, kTop = 100.0f, kWidth = 400.0f, kHeight = 300.0f;
constexpr float kCellWidth = 40.0f, kCellHeight = 50.0f;

std::string Utf8(const std::u16string& text) {
  std::string utf8;
  static_cast<void>(WideToUtf8(text, utf8));
  return utf8;
}

std::string List(const char* name, const std::vector<std::string>& items) {
  // The size attribute is counted from the items, so two words give size 2 and two action
  // elements. Items go in unescaped and must not hold markup characters such as an ampersand.
  std::string text = std::string("<") + name + " size=\"" + std::to_string(items.size()) + "\">";
  for (const std::string& item : items) text += "<action>" + item + "</action>";
  return text + "</" + name + ">";
}

// Pictures of a letter: "<key>_n", "<key>_s" and "<key>_h", all 40 x 50.
std::string LetterSprites(const std::string& key) {
  std::string script;
  for (const char* look : {"_n", "_s", "_h"})
    script +=
        "Sprite " + key + look + " { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,40,50 }\n";
  return script;
}

// The sprite key is separate from the letter, so a letter outside ASCII can use plain sprite
// names: Entry("ê", "e2") gives "ê|e2_n|e2_s|e2_h".
std::string Entry(const std::string& letter, const std::string& key) {
  return letter + "|" + key + "_n|" + key + "_s|" + key + "_h";
}

// SetUp serves the letter set; a test then calls Make, which writes the words file, loads it and
// runs Init, and works on the game's rows and picks directly.
class ReadWords : public FieldBench {
 public:
  void SetUp() override {
    FieldBench::SetUp();
    bench.kit.AddManagerSound("clack");
    bench.kit.AddManagerSound("chime");
    std::string script;
    for (const char* key : {"a", "b", "c", "e", "f", "t", "o", "m", "e2", "d"})
      script += LetterSprites(key);
    Serve("Letters/letters.res", script);
    // The last three entries have one, two and three fields instead of four. They do not stop the
    // set from loading; the game skips them, and LetterSetEntriesAndLookups relies on that.
    ServeSet("Letters/set.xml", "Letters/letters.res",
             {Entry("a", "a"), Entry("b", "b"), Entry("c", "c"), Entry("e", "e"), Entry("f", "f"),
              Entry("t", "t"), Entry("o", "o"), Entry("m", "m"), Entry("ê", "e2"), Entry("д", "d"),
              "x", "y|b_n", "z|b_n|b_s"});
    desc.path = "data/words.xml";
    // Three rows are shown at a time and each letter of a spelled word scores 10, so a word of
    // three letters gives 30.
    params = {"find_count:3", "char_score:10", "fade_out_coeff:300", "particle:fx_test",
              "effect_coeff:1"};
  }

  // Puts the text in both the kit's files and the engine's file map, so that either way of opening
  // the path finds the same content.
  void Serve(const std::string& path, const std::string& text) {
    bench.kit.AddFile(path, text);
    bench.kit.Engine().files[path] = text;
  }
  void ServeSet(const std::string& path, const std::string& resources,
                const std::vector<std::string>& entries) {
    Serve(path, "<?xml version=\"1.0\" ?><Letters_Desc><Resources>" + resources + "</Resources>" +
                    List("Letters", entries) + "</Letters_Desc>");
  }
  void ServeWords(const std::vector<std::string>& words, const std::string& letters) {
    Serve(desc.path, "<?xml version=\"1.0\" ?><TReadWordsDesc><Letters>" + letters +
                         "</Letters><position><x>100</x><y>100</y></position><width>400</width>"
                         "<height>300</height>" +
                         List("words", words) +
                         "<user_sound1>clack</user_sound1><user_sound2>chime</user_sound2>"
                         "</TReadWordsDesc>");
  }
  // The game of the words loaded and started in the current view.
  std::unique_ptr<CReadWords> Make(const std::vector<std::string>& words,
                                   const std::string& letters = "Letters/set.xml") {
    ServeWords(words, letters);
    auto game = std::make_unique<CReadWords>();
    game->SetGameDesc(&desc);
    game->game_params = params;
    // Kept in a member instead of asserted, because the tests of refused letter sets expect false;
    // Init is expected to succeed even then.
    loaded = game->LoadGame(&desc);
    EXPECT_TRUE(game->Init());
    return game;
  }
  // Puts the row's letters in that order.
  static void Arrange(CReadWords& game, int row, const std::u16string& letters) {
    // Replaces the shuffled cells only; the row's word stays as loaded. FindLetter gives null for
    // a letter outside the set, so the text must use letters of the set.
    auto& cells = game.rows[static_cast<size_t>(row)].cells;
    cells.clear();
    for (const char16_t c : letters) cells.push_back(game.FindLetter(c));
  }
  static std::string Row(const CReadWords& game, int row) { return Utf8(game.GetRowText(row)); }
  // The centre of a cell of a row of n letters.
  static engVector LetterPoint(int row, int cell, int n) {
    // Rows are centred in the area. Three letters are 120 wide and start at 100 + (400 - 120) / 2
    // = 240, so cell 0 of row 0 has its centre at (260, 125).
    return {kLeft + (kWidth - kCellWidth * static_cast<float>(n)) / 2.0f +
                kCellWidth * (static_cast<float>(cell) + 0.5f),
            kTop + kCellHeight * (static_cast<float>(row) + 0.5f)};
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    // A missing panel or list gives an empty result, so the comparison with the expected lines
    // fails instead of a null pointer being followed.
    auto* panel = g_GuiManager.GetDialog(2, "toolbar_panel");
    auto* list = panel ? dynamic_cast<CBaseListBox*>(panel->FindChild("list_game")) : nullptr;
    for (int i = 0; list && i < list->GetCount(); ++i)
      lines.push_back(Utf8(list->GetItem(i)->text));
    return lines;
  }
  int Plays(const std::string& sound) const {
    const std::vector<std::string> plays = bench.Sounds();
    return static_cast<int>(std::count(plays.begin(), plays.end(), sound));
  }
  // The rows drawn in the last frame, by their letters' heights.
  std::set<float> DrawnRows() const {
    // The set folds the letters of one row into one y value, and the size filter leaves out
    // pictures that are not letter cells.
    std::set<float> tops;
    for (const TDrawn& drawn : bench.kit.DrawLog())
      if (drawn.width == kCellWidth && drawn.height == kCellHeight) tops.insert(drawn.y);
    return tops;
  }

  std::vector<std::string> params;
  bool loaded = false;
};

TEST_F(ReadWords, AWordNeverStartsAsWrittenAndARowAlreadySpelledIsSolvedAtInit) {
  // Draws that give the word back as written: the first two letters change.
  for (const std::deque<int>& draws : {std::deque<int>{0, 0}, std::deque<int>{1, 0}}) {
    // "ab" has only one other order, so both sets of draws must end as "ba".
    bench.kit.Engine().randomInts = draws;
    auto game = Make({"ab"});
    ASSERT_TRUE(loaded);
    ASSERT_EQ(game->rows.size(), 1u);
    EXPECT_EQ(Row(*game, 0), "ba");
  }
  // "aa" reads the same in every order, so no shuffle can hide it. Its row is gone after Init, and
  // the counter shows one solved word over that word plus the one row left.
  auto game = Make({"aa", "ab"});
  EXPECT_EQ(game->solved_words, std::set<std::string>{"aa"});
  ASSERT_EQ(game->rows.size(), 1u);
  EXPECT_EQ(game->rows[0].word, u"ab");
  EXPECT_EQ(Lines(), std::vector<std::string>{"ab"});
  EXPECT_EQ(game->GetCounterText(), "(1/2)");
}

TEST_F(ReadWords, ClicksPickRepickPutDownAndExchangeWithinARow) {
  auto game = Make({"tab", "cat"});
  Arrange(*game, 0, u"bat");
  Arrange(*game, 1, u"tca");
  // The steps run on one game, and each starts from the pick the one before it left, so their
  // order in the table matters.
  struct Step {
    const char* what;
    int row, cell;  // -1: outside the letters
    int pick_row, pick_cell;
    const char* row0;
    const char* row1;
    bool exchange;
  };
  const Step steps[] = {
      {"pick", 0, 0, 0, 0, "bat", "tca", false},
      {"another row re-picks", 1, 1, 1, 1, "bat", "tca", false},
      {"the picked letter is put down", 1, 1, -1, -1, "bat", "tca", false},
      {"pick again", 1, 2, 1, 2, "bat", "tca", false},
      {"outside drops the pick", -1, -1, -1, -1, "bat", "tca", false},
      {"pick", 0, 0, 0, 0, "bat", "tca", false},
      {"exchange", 0, 1, -1, -1, "abt", "tca", true},
  };
  for (const Step& step : steps) {
    const int operations = Plays("mini_games_operations"), clacks = Plays("clack");
    // Cleared at each step so that after the loop the list holds only what the last step, the
    // exchange, started.
    bench.emitters.clear();
    Click(*game, step.row == -1 ? engVector(kLeft + 5.0f, kTop + kHeight - 5.0f)
                                : LetterPoint(step.row, step.cell, 3));
    EXPECT_EQ(game->pick_row, step.pick_row) << step.what;
    EXPECT_EQ(game->pick_cell, step.pick_cell) << step.what;
    EXPECT_EQ(Row(*game, 0), step.row0) << step.what;
    EXPECT_EQ(Row(*game, 1), step.row1) << step.what;
    const int exchanged = step.exchange ? 1 : 0;
    EXPECT_EQ(Plays("mini_games_operations") - operations, exchanged) << step.what;
    EXPECT_EQ(Plays("clack") - clacks, exchanged) << step.what;
    EXPECT_EQ(game->moving_elements.size(), step.exchange ? 2u : 0u) << step.what;
  }
  // The letters fly between the two cells, each with its emitter; the
  // exchanged cells are not drawn in place meanwhile.
  ASSERT_EQ(game->moving_elements.size(), 2u);
  const TMovingElement& a = game->moving_elements[0];
  const TMovingElement& b = game->moving_elements[1];
  // Half a cell is taken off the centre because start and target are top left corners: cell 0 is
  // at (240, 100) and cell 1 at (280, 100).
  const engVector cell0 = LetterPoint(0, 0, 3) - engVector(20.0f, 25.0f);
  const engVector cell1 = LetterPoint(0, 1, 3) - engVector(20.0f, 25.0f);
  EXPECT_EQ(a.target.x, cell1.x) << "the letter now at the second cell";
  EXPECT_EQ(a.start.x, cell0.x);
  EXPECT_EQ(b.target.x, cell0.x);
  EXPECT_EQ(b.start.x, cell1.x);
  EXPECT_NE(a.emitter, -1);
  EXPECT_NE(b.emitter, -1);
  EXPECT_EQ(std::count(bench.emitters.begin(), bench.emitters.end(), "start fx_test"), 2);
  EXPECT_EQ(game->swap_row, 0);
  EXPECT_EQ(g_LevelScore, 0) << "abt spells nothing";
  ASSERT_TRUE(bench.FramesUntil(*game, [&] { return game->swap_row == -1; }));
}

TEST_F(ReadWords, ASpelledRowScoresOnceFadesAfterItsExchangeLandsAndTheNextWordMovesUp) {
  auto game = Make({"tab", "cat", "fe", "ab"});
  Arrange(*game, 0, u"bat");
  Click(*game, LetterPoint(0, 0, 3));
  Click(*game, LetterPoint(0, 2, 3));
  EXPECT_EQ(Row(*game, 0), "tab");
  EXPECT_EQ(g_LevelScore, 30);
  EXPECT_EQ(Plays("chime"), 1);
  EXPECT_EQ(game->solved_words, std::set<std::string>{"tab"});
  // The solved word is counted while its row is still among the four, so the total is 1 + 4; once
  // the row is erased it is 1 + 3.
  EXPECT_EQ(game->GetCounterText(), "(1/5)") << "the fading row counts in both";
  // One frame is too short for the letters to land, so the fade must still be waiting at full
  // alpha.
  bench.Frame(*game);
  ASSERT_NE(game->swap_row, -1) << "the letters are still on their way";
  EXPECT_EQ(game->fade_alpha, 255.0f) << "no fade before they land";
  ASSERT_TRUE(bench.FramesUntil(*game, [&] { return game->swap_row == -1; }));
  ASSERT_TRUE(bench.FramesUntil(
      *game, [&] { return game->fade_alpha < 255.0f; }, 3));
  // The row stays in the list while it fades. It is gone once fading_row is back at -1, and only
  // then have the rows below moved up.
  EXPECT_EQ(game->rows.size(), 4u) << "still fading";
  ASSERT_TRUE(bench.FramesUntil(*game, [&] { return game->fading_row == -1; }));
  ASSERT_EQ(game->rows.size(), 3u);
  EXPECT_EQ(game->rows[0].word, u"cat");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"cat", "fe", "ab"}));
  EXPECT_EQ(game->GetCounterText(), "(1/4)");
  EXPECT_EQ(g_LevelScore, 30) << "once";
  auto* remaining = dynamic_cast<CText*>(game->remaining_obj);
  ASSERT_NE(remaining, nullptr);
  EXPECT_EQ(remaining->GetText(), u"3");
}

TEST_F(ReadWords, ThreeRowsOfFiveWordsAreShownAndTheFourthMovesUpAfterAFade) {
  auto game = Make({"tab", "cat", "fe", "ab", "ba"});
  bench.Frame(*game);
  EXPECT_EQ(DrawnRows(), (std::set<float>{100.0f, 150.0f, 200.0f}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"tab", "cat", "fe"}));
  int cell = 0;
  // The point is (280, 275), inside the area and where a fourth row would lie, so the refusal
  // comes from the limit of three rows and not from the area's edge.
  EXPECT_EQ(game->LetterAt(LetterPoint(3, 0, 2).x, LetterPoint(3, 0, 2).y, &cell), -1)
      << "the fourth row does not answer";
  // The middle row is solved, so that "tab" above it must stay while "fe" and "ab" each move up
  // one.
  Arrange(*game, 1, u"tac");
  Click(*game, LetterPoint(1, 0, 3));
  Click(*game, LetterPoint(1, 2, 3));
  ASSERT_EQ(Row(*game, 1), "cat");
  ASSERT_TRUE(bench.FramesUntil(*game, [&] { return game->fading_row == -1; }));
  ASSERT_EQ(game->rows.size(), 4u);
  EXPECT_EQ(game->rows[2].word, u"ab");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"tab", "fe", "ab"}));
  bench.Frame(*game);
  EXPECT_EQ(DrawnRows(), (std::set<float>{100.0f, 150.0f, 200.0f}));
}

TEST_F(ReadWords, HitTestFindsTheCellUnderThePoint) {
  auto game = Make({"tab", "fe"});
  // Row 0 of three letters starts at x 240, row 1 of two at 260.
  struct Row {
    const char* what;
    float x, y;
    int row, cell;
  };
  // A cell includes its left and top edges: x 240 hits and 239 does not. The last point's y gives
  // a row number too large for an int, and C++ leaves such a cast undefined, so it has to be
  // refused by its value first.
  const Row rows[] = {
      {"above the area", 250.0f, 99.0f, -1, -1},
      {"left of the area", 99.0f, 120.0f, -1, -1},
      {"left of the row's first cell", 239.0f, 120.0f, -1, -1},
      {"first cell", 240.0f, 100.0f, 0, 0},
      {"last cell", 359.0f, 149.0f, 0, 2},
      {"past the last cell", 361.0f, 120.0f, -1, -1},
      {"second row", 299.0f, 160.0f, 1, 0},
      {"past the second row's last cell", 341.0f, 160.0f, -1, -1},
      {"below the rows", 250.0f, 210.0f, -1, -1},
      {"far below", 250.0f, 1.0e30f, -1, -1},
  };
  for (const Row& row : rows) {
    int cell = -1;
    const int at = game->LetterAt(row.x, row.y, &cell);
    EXPECT_EQ(at, row.row) << row.what;
    if (at != -1) {
      EXPECT_EQ(cell, row.cell) << row.what;
    }
  }
}

TEST_F(ReadWords, LetterSetEntriesAndLookups) {
  auto game = Make({"tab", "box", "cat", "MAT", "дом"});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(game->FindLetter(u'x'), nullptr) << "an entry without \"|\"";
  EXPECT_EQ(game->FindLetter(u'y'), nullptr) << "an entry of two fields";
  EXPECT_EQ(game->FindLetter(u'z'), nullptr) << "an entry of three fields";
  ASSERT_NE(game->FindLetter(u'a'), nullptr);
  // Both cases lead to the same entry, which is how "MAT" can be built from m, a and t while its
  // row keeps the word as written.
  EXPECT_EQ(game->FindLetter(u'A'), game->FindLetter(u'a'));
  EXPECT_NE(game->FindLetter(u'д'), nullptr);
  EXPECT_EQ(game->FindLetter(u'Д'), nullptr) << "only A to Z are lowered";
  EXPECT_NE(game->FindLetter(u'ê'), nullptr);
  // "box" has a letter outside the set, and so has "дом" (its "д" is there,
  // its "о" and "м" are not).
  std::vector<std::u16string> words;
  for (const TLetterRow& row : game->rows) words.push_back(row.word);
  EXPECT_EQ(words, (std::vector<std::u16string>{u"tab", u"cat", u"MAT"}));
  EXPECT_EQ(game->cell_width, kCellWidth);
  EXPECT_EQ(game->cell_height, kCellHeight);
}

TEST_F(ReadWords, SolvedWordsRoundTripThroughTheStateText) {
  auto game = Make({"fête", "tab"});
  // "дом" is not among the game's words and still has to survive: the state text carries the set
  // as it is.
  game->solved_words = {"fête", "дом", "tab"};
  const std::string text = game->SaveState();
  EXPECT_NE(text.find("fête"), std::string::npos) << text;
  CReadWords back;
  // This entry must be gone after the load, which shows that the set is replaced and not merged.
  back.solved_words = {"old"};
  ASSERT_TRUE(back.LoadState(text.c_str()));
  EXPECT_EQ(back.solved_words, game->solved_words);
  EXPECT_EQ(back.SaveState(), text);
  for (const char* refused : {"", "<Serialize>", "<Other><serialize_string size=\"0\"/></Other>"}) {
    EXPECT_FALSE(back.LoadState(refused)) << refused;
    EXPECT_EQ(back.solved_words, game->solved_words) << refused;
  }
  EXPECT_FALSE(back.LoadState(nullptr));
}

TEST_F(ReadWords, RestoreRebuildsTheRowsAndRemovesTheSolvedOnes) {
  auto first = Make({"fête", "tab", "cat"});
  first->solved_words = {"fête"};
  TGameProgress record;
  // The false does not mean that nothing was stored: the restore below gets the solved word from
  // this record.
  EXPECT_FALSE(first->SaveStateToRecord(record));
  // Built by hand because RestoreFromRecord takes the place of LoadGame and has to run before
  // Init.
  CReadWords second;
  second.SetGameDesc(&desc);
  second.game_params = params;
  record.extra_text = "data/elsewhere.xml";  // a path of the save is not read
  ASSERT_TRUE(second.RestoreFromRecord(&record, true));
  ASSERT_TRUE(second.Init());
  EXPECT_EQ(second.solved_words, std::set<std::string>{"fête"});
  ASSERT_EQ(second.rows.size(), 2u);
  EXPECT_EQ(second.rows[0].word, u"tab");
  EXPECT_EQ(second.GetCounterText(), "(1/3)");
}

TEST_F(ReadWords, LetterSetsThatCannotPlayAreRefusedAndNeverComplete) {
  Serve("Letters/dark.res",
        "Sprite t_n { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,40,50 }\n"
        "Sprite t_h { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,0,0 }\n");
  ServeSet("Letters/no_highlight.xml", "Letters/letters.res", {"t|t_n|t_s|none"});
  ServeSet("Letters/empty_highlight.xml", "Letters/dark.res", {"t|t_n|t_s|t_h"});
  Serve("Letters/other_root.xml", "<?xml version=\"1.0\" ?><Letters><Resources/></Letters>");
  struct Row {
    const char* what;
    std::string letters;
  };
  const Row rows[] = {
      {"a missing set", "Letters/none.xml"},
      {"another root", "Letters/other_root.xml"},
      {"no highlight picture", "Letters/no_highlight.xml"},
      {"a highlight picture of size 0", "Letters/empty_highlight.xml"},
      {"an absolute name", "/Letters/set.xml"},
      {"a name that leaves the data root", "../Letters/set.xml"},
  };
  for (const Row& row : rows) {
    bench.kit.Engine().log.clear();
    auto game = Make({"tt"}, row.letters);
    EXPECT_FALSE(loaded) << row.what;
    EXPECT_TRUE(game->rows.empty()) << row.what;
    const auto& log = bench.kit.Engine().log;
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.find("data/words.xml") != std::string::npos;
    })) << row.what;
    bench.Frame(*game);
    bench.Frame(*game);
    // Having no rows must not count as having every row solved; a game whose letter set was
    // refused would otherwise finish itself within its first frames.
    EXPECT_FALSE(game->IsCompleted()) << row.what;
  }
}

TEST_F(ReadWords, OutsideTheInsideViewOnlyTheFieldBasePlays) {
  // Set before Make, because the view already matters while the game is set up: char_score stays 0
  // although the parameters give 10.
  s_State = 0;
  auto game = Make({"tab", "cat"});
  ASSERT_TRUE(loaded) << "the words load in every view";
  EXPECT_EQ(game->char_score, 0);
  EXPECT_TRUE(game->solved_words.empty());
  Click(*game, LetterPoint(0, 0, 3));
  EXPECT_EQ(game->pick_row, -1);
  EXPECT_TRUE(DrawnRows().empty());
  // "(0/2)" is what the inside view would show for two unsolved rows.
  EXPECT_NE(game->GetCounterText(), "(0/2)");
}

}  // namespace
