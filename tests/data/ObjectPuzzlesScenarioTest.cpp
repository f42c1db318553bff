// The workroom's type case, lantern glass and festival cards played through
// the real program, headless, on the bundled data (the player's save puts
// them in the workroom). Each takes a wrong move that does not win and part
// of its solution in a first run, with its window closed and opened again
// between; a second run finds what the game keeps after the restart and
// finishes it. The type case: its lid opened, a letter of another row picked
// instead of exchanged, words spelled letter by letter into their rows,
// scoring and fading as the next word moves up. The lantern glass: its cloth
// lifted, refused slides, and a solver that slides every tile home. The
// cards: a mismatch turns the first card back, two lantern cards make a
// pair, and the cards stay in their places face down.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LoftScenario.h"
#include "app/player/LevelScore.h"
#include "engine/TextConvert.h"
#include "gui/BaseListBox.h"
#include "gui/ListBoxBaseElement.h"
#include "gui/Text.h"
#include "media/SoundManager.h"
#include "minigames/MemoryGame.h"
#include "minigames/ReadWords.h"
#include "minigames/Tag.h"
#include "world/GameFlowQueries.h"
#include "world/SpriteWorldObject.h"

namespace {

// These ids pick the window for Game, Inside and WindowGame, and each goes with a single class
// here: kLetters with CReadWords, kFifteen with CTag, kMemory with CMemoryGame.
constexpr int kLetters = 15, kFifteen = 16, kMemory = 17;

// The words are compared and counted in UTF-16 units, where "ê" is one unit although it takes two
// bytes in UTF-8. "fête" therefore has size 4, the number of letters SpellTopRow multiplies by
// ten.
std::u16string Wide(const std::string& text) {
  std::u16string wide;
  static_cast<void>(Utf8ToWide(text, wide));
  return wide;
}

// The lines of the find list the game shows.
std::vector<std::u16string> ListLines(const CBaseGame* game) {
  // With no game or no list the result is empty, so a comparison with expected words fails instead
  // of crashing.
  std::vector<std::u16string> lines;
  const CBaseListBox* list = game ? game->list_game : nullptr;
  for (int i = 0; list && i < list->GetCount(); ++i)
    if (const CListBoxBaseElement* line = list->GetItem(i)) lines.push_back(line->text);
  return lines;
}

// An empty string stands for a missing game or a counter that is no CText; it can match neither
// "6" nor "0".
std::u16string CounterShown(const CBaseGame* game) {
  const auto* text = game ? dynamic_cast<const CText*>(game->remaining_obj) : nullptr;
  return text ? text->GetText() : std::u16string();
}

// Steps shared by the three puzzles. The type case and the lantern glass start in a top view that
// has to be opened once, so they use both helpers; the cards lie open from the start and need
// OpenOwn alone.
class ObjectPuzzleScenario : public LoftScenario {
 protected:
  // Opens the record's window from its hotspot; `arrived` as OpenWindow's.
  static std::vector<TStep> OpenOwn(CScript* const& self, int& frame, const std::string& hotspot,
                                    int game, std::function<bool()> arrived) {
    return OpenWindow(self, frame, hotspot, game, std::move(arrived));
  }

  // Clicks the top view's object (the lid, the cloth) until the game plays
  // its inside view.
  template <class T>
  static TStep OpenTopView(CScript* const& self, int& frame, const std::string& object, int game) {
    // Drive gets three functions: when the step is over, when it may act, and the act itself,
    // which returns the condition to wait for after the click.
    return Drive(
        "open the " + object, frame, [game] { return Inside<T>(game) != nullptr; },
        [game, object] { return Game<T>(game) && LoftObject(object); },
        [&self, &frame, object, game] {
          // The object is looked up by name again for the click, and may be dereferenced because
          // the condition above has just found it.
          const engVector at = ClickPoint(*LoftObject(object));
          self->Click(at.x, at.y, frame);
          return std::function<bool()>([game] { return Inside<T>(game) != nullptr; });
        });
  }
};

// ---- The type case ----

class LetterRowsScenario : public ObjectPuzzleScenario {
 protected:
  // Null as long as the lid is closed or the window is shut, so steps test it before they use the
  // reference.
  static CReadWords* Case() { return Inside<CReadWords>(kLetters); }

  static engVector LetterPoint(const CReadWords& g, int row, int cell) {
    // Rows differ in length, "fête" having four cells and "flame" five, and the offset of a letter
    // depends on that count.
    const int n = static_cast<int>(g.rows.at(static_cast<size_t>(row)).cells.size());
    // Half a cell is added to the letter's corner so that the click lands in its middle and not on
    // an edge shared with a neighbour.
    return g.description.position + g.GetLetterOffset(row, cell, n) +
           engVector(g.cell_width, g.cell_height) * 0.5f;
  }

  // Clicks a letter of the case until `taken` holds.
  static TStep ClickLetter(CScript* const& self, int& frame, const std::string& what, int row,
                           int cell, std::function<bool(CReadWords&)> taken) {
    // The flag lives on the heap because the lambdas run long after this function has returned;
    // the wait sets it and the end condition reads it.
    auto done = std::make_shared<bool>(false);
    // swap_row is -1 when no two letters are changing places, and the click waits for that.
    return Drive(
        what, frame, [done] { return *done; }, [] { return Case() && Case()->swap_row == -1; },
        [&self, &frame, row, cell, taken, done] {
          const engVector at = LetterPoint(*Case(), row, cell);
          self->Click(at.x, at.y, frame);
          // The wait may ask `taken` on several frames before it holds, so checks placed inside it
          // must be true from the click onwards, not just at the end.
          return std::function<bool()>([taken, done] {
            *done = Case() && taken(*Case());
            return *done;
          });
        });
  }

  // Exchanges letters of the top row, one pair a time once the last has
  // landed, until its word is spelled, has faded and the next word has moved
  // up; the score rises by char_score for each of its letters.
  static TStep SpellTopRow(CScript* const& self, int& frame, const std::u16string& word) {
    // -1 marks a score not yet read. It is filled when the row is first ready and then left alone,
    // so the difference at the end covers the whole word and not just its last exchange.
    auto before = std::make_shared<int32_t>(-1);
    return Drive(
        "spell the top row", frame,
        [word, before] {
          // The last word ends the game, whose window then closes.
          CReadWords* g = WindowGame<CReadWords>(kLetters);
          if (!g) return true;
          // solved_words holds UTF-8, hence the narrowing. Waiting for the fade to end as well
          // keeps the following step from meeting a row that is on its way out.
          if (g->fading_row != -1 || !g->solved_words.count(Narrow(word))) return false;
          // The row may still be in front just after its fade, so the step goes on until another
          // word stands there. After the last word nothing moves up, and `solved` lifts the
          // condition.
          if (!g->solved && !g->rows.empty() && g->rows.front().word == word) return false;
          // Ten points a letter: "fête" must bring 40 and "flame" 50.
          EXPECT_EQ(g_LevelScore - *before, 10 * static_cast<int32_t>(word.size())) << Narrow(word);
          return true;
        },
        [word, before] {
          CReadWords* g = Case();
          // No click is made during an exchange or a fade, as the letters' order and places are
          // still changing then.
          if (!g || g->rows.empty() || g->swap_row != -1 || g->fading_row != -1) return false;
          EXPECT_EQ(g->rows.front().word, word);
          // Later rounds find a value of 0 or more here and keep it.
          if (*before < 0) *before = g_LevelScore;
          return true;
        },
        [&self, &frame, word] {
          CReadWords& g = *Case();
          // Both sides are lowered so that capitals make no difference to the comparison.
          const std::u16string text = ToLowerWide(g.GetRowText(0));
          const std::u16string goal = ToLowerWide(word);
          // k is the first wrong cell. The ready condition has ruled out a fading row, and the
          // front row is not yet spelled, so there is such a cell.
          size_t k = 0;
          while (k < text.size() && text[k] == goal[k]) ++k;
          // j is a later cell that holds the letter k needs and is not itself right. For "ember"
          // shown as "rmbee", k is 0 and needs "e"; cell 3 has one but belongs there, so j becomes
          // 4 and a single exchange spells the word. Since the row has the word's own letters and
          // those before k match, such a cell exists.
          size_t j = k + 1;
          while (j < text.size() && !(text[j] == goal[k] && text[j] != goal[j])) ++j;
          // An exchange takes two rounds: the first click picks k, and the next round works out
          // the same k and j from the unchanged text, sees k picked and clicks j. "lafme" becomes
          // "falme" and then "flame" in four clicks.
          const bool second = g.pick_row == 0 && g.pick_cell == static_cast<int>(k);
          const int cell = static_cast<int>(second ? j : k);
          const engVector at = LetterPoint(g, 0, cell);
          self->Click(at.x, at.y, frame);
          // After the second click the text itself must change; after the first, the text stays
          // and the pick is what shows that the click was taken.
          if (second)
            return std::function<bool()>(
                [text] { return Case() && ToLowerWide(Case()->GetRowText(0)) != text; });
          return std::function<bool()>(
              [cell] { return Case() && Case()->pick_row == 0 && Case()->pick_cell == cell; });
        });
  }

  // Needed for lookups in solved_words, and to make the words readable in failure messages.
  static std::string Narrow(const std::u16string& text) {
    std::string out;
    static_cast<void>(WideToUtf8(text, out));
    return out;
  }

  // The words the rows are to become, in row order; Texts gives the letters as they stand now.
  static std::vector<std::u16string> Words(const CReadWords& g) {
    std::vector<std::u16string> words;
    for (const TLetterRow& row : g.rows) words.push_back(row.word);
    return words;
  }
  // Comparing two of these shows whether any letter has moved, which Words cannot tell, as the
  // target words stay the same through a shuffle.
  static std::vector<std::u16string> Texts(const CReadWords& g) {
    std::vector<std::u16string> texts;
    for (int r = 0; r < static_cast<int>(g.rows.size()); ++r) texts.push_back(g.GetRowText(r));
    return texts;
  }
};

// The first run spells two of the five words and checks them after reopening the window; the
// second run must find the same two solved and spells the other three. The order of the rows is
// fixed, so the expected words are written out, while the letters within a row are shuffled at
// each opening.
TEST_F(LetterRowsScenario, WordsAreSpelledRowByRowAndKeptAcrossTheRestart) {
  const std::u16string fete = Wide("fête");
  // Kept as narrow strings in a set to match solved_words directly, while the rows' words are
  // wide.
  const std::set<std::string> firstTwo = {"fête", "wick"};
  const std::vector<std::u16string> rest = {u"flame", u"ember", u"glass"};
  bool fadeSeen = false, emptyAtEnd = false;
  // Some states pass between two steps, such as a half-faded row or the finished game just before
  // its window closes. The watch function catches them while the program runs.
  watch = [&fadeSeen, &emptyAtEnd] {
    if (CReadWords* g = WindowGame<CReadWords>(kLetters)) {
      // The bounds are strict on purpose: an alpha of exactly 0 or 255 would also occur if the row
      // vanished at once, without fading.
      if (g->fading_row == 0 && g->fade_alpha > 0.0f && g->fade_alpha < 255.0f) fadeSeen = true;
      // Overwritten each time the solved game is seen, so the last look before the window closes
      // decides.
      if (g->solved) emptyAtEnd = ListLines(g).empty();
    }
  };
  // Filled by a step while the program runs and read by a later one after the window has been
  // reopened.
  auto shuffled = std::make_shared<std::vector<std::u16string>>();

  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        // At the first opening the game exists but shows its top view, so arrival is judged by the
        // lid and not by Case(), which is still null.
        Append(steps, OpenOwn(self, frame, "work_letters", kLetters, [] {
                 return Game<CReadWords>(kLetters) && LoftObject("letters_lid");
               }));
        steps.push_back(OpenTopView<CReadWords>(self, frame, "letters_lid", kLetters));
        steps.push_back(
            {"the first three words", [] { return Case() && Case()->list_game; },
             [fete] {
               CReadWords& g = *Case();
               // Five words are to be found but the list shows three at a time; the others follow
               // as words are solved.
               EXPECT_EQ(ListLines(&g), (std::vector<std::u16string>{fete, u"wick", u"flame"}));
               EXPECT_EQ(g.GetCounterText(), "(0/5)");
               // No row may start out spelled. SpellTopRow relies on this too, as it looks for a
               // wrong letter in the row.
               for (int r = 0; r < 5; ++r)
                 EXPECT_NE(ToLowerWide(g.GetRowText(r)), ToLowerWide(g.rows[size_t(r)].word));
             }});
        // The letters at the moment of the first pick, for the comparison after the click in
        // another row.
        auto before = std::make_shared<std::vector<std::u16string>>();
        steps.push_back(
            ClickLetter(self, frame, "pick a letter of the top row", 0, 0, [before](CReadWords& g) {
              *before = Texts(g);
              return g.pick_row == 0 && g.pick_cell == 0;
            }));
        // A click in a different row moves the pick there. The exchange would have shown either in
        // the texts or as a running swap, so both are checked.
        steps.push_back(
            ClickLetter(self, frame, "a letter of the second row", 1, 0, [before](CReadWords& g) {
              EXPECT_EQ(Texts(g), *before) << "nothing exchanged";
              EXPECT_EQ(g.swap_row, -1);
              return g.pick_row == 1 && g.pick_cell == 0;
            }));
        // Clicking the picked letter again drops it, and pick_row goes back to -1.
        steps.push_back(ClickLetter(self, frame, "put it down", 1, 0,
                                    [](CReadWords& g) { return g.pick_row == -1; }));
        steps.push_back(SpellTopRow(self, frame, fete));
        steps.push_back(
            {"the next word moved up", [] { return Case() != nullptr; },
             [&fadeSeen] {
               CReadWords& g = *Case();
               EXPECT_TRUE(fadeSeen);
               EXPECT_EQ(g.rows.front().word, u"wick");
               // "fête" has left the list and "ember", the fourth word, has taken the free line.
               EXPECT_EQ(ListLines(&g), (std::vector<std::u16string>{u"wick", u"flame", u"ember"}));
               EXPECT_EQ(g.GetCounterText(), "(1/5)");
             }});
        steps.push_back(SpellTopRow(self, frame, u"wick"));
        steps.push_back({"the rows left", [] { return Case() != nullptr; },
                         [shuffled] { *shuffled = Texts(*Case()); }});
        Append(steps, CloseWindow(self, frame, "type case"));
        // The lid stays open once lifted, so arrival is now judged by the inside view and no
        // OpenTopView step follows.
        Append(steps, OpenOwn(self, frame, "work_letters", kLetters,
                              [] { return Case() && Case()->rows.size() == 3; }));
        steps.push_back({"two words kept", [] { return Case() != nullptr; },
                         [firstTwo, rest, shuffled] {
                           CReadWords& g = *Case();
                           EXPECT_EQ(g.solved_words, firstTwo);
                           EXPECT_EQ(Words(g), rest);
                           // The three rows are compared together, so one row in a new order is
                           // enough.
                           EXPECT_NE(Texts(g), *shuffled) << "the rows are shuffled anew";
                         }});
        Append(steps, CloseWindow(self, frame, "type case again"));
      },
      "first run");

  // The first argument is now false: this run carries on from what the first one left, as its
  // checks expect.
  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenOwn(self, frame, "work_letters", kLetters,
                              [] { return Case() && Case()->rows.size() == 3; }));
        steps.push_back(
            {"two words kept after the restart", [] { return Case() != nullptr; },
             [firstTwo, rest] {
               CReadWords& g = *Case();
               EXPECT_EQ(g.solved_words, firstTwo);
               EXPECT_EQ(Words(g), rest);
               // With three words left, the list and the remaining rows are the same words.
               EXPECT_EQ(ListLines(&g), rest);
               EXPECT_EQ(g.GetCounterText(), "(2/5)");
               for (int r = 0; r < 3; ++r)
                 EXPECT_NE(ToLowerWide(g.GetRowText(r)), ToLowerWide(g.rows[size_t(r)].word))
                     << "dealt anew, shuffled";
             }});
        // The rows are spelled from the top, so the words must come in the order of the rows.
        // "glass" is the last and ends the game.
        for (const std::u16string& word : rest) steps.push_back(SpellTopRow(self, frame, word));
        steps.push_back({"the workroom's own list back",
                         [] {
                           // This step does nothing but wait: it has an empty action, and its
                           // condition holds once the window is gone and the current game's list
                           // is back. "flame" serves as the sign of the puzzle's list, and an
                           // empty list is not accepted either.
                           if (!LoftFree()) return false;
                           const std::vector<std::u16string> lines = ListLines(g_CurrentGame);
                           return !lines.empty() &&
                                  std::find(lines.begin(), lines.end(), u"flame") == lines.end();
                         },
                         {}});
      },
      "second run");
  // The function refers to local variables of this test, so it is dropped before they go out of
  // scope.
  watch = nullptr;
  EXPECT_TRUE(emptyAtEnd);
}

// ---- The lantern glass ----

class FifteenScenario : public ObjectPuzzleScenario {
 protected:
  static CTag* Glass() { return Inside<CTag>(kFifteen); }

  // The piece on each cell, in reading order.
  static std::array<int, 16> Board(const CTag& g) {
    // field_cells is keyed by column and row, so the cell (2, 1) becomes index 6. Piece numbers
    // count the same way: piece n is at home on index n, and 15 is the gap.
    std::array<int, 16> board{};
    for (const auto& [cell, entry] : g.field_cells)
      board[static_cast<size_t>(cell.second * 4 + cell.first)] = entry.piece;
    return board;
  }

  // Cells are 100 units wide and high. Index 6 lies in column 2 and row 1, so its middle is 250
  // right of and 150 below the field's position.
  static engVector CellMiddle(const CTag& g, int index) {
    return g.board.field_data.position + engVector(static_cast<float>(index % 4) * 100.0f + 50.0f,
                                                   static_cast<float>(index / 4) * 100.0f + 50.0f);
  }

  // A click on a cell the game refuses: the slide sound plays once more and
  // the board stays.
  static TStep Refused(CScript* const& self, int& frame, const std::string& what,
                       std::function<int(const std::array<int, 16>&)> cellOf) {
    auto done = std::make_shared<bool>(false);
    // A click waits until no tile is sliding.
    return Drive(
        what, frame, [done] { return *done; },
        [] { return Glass() && Glass()->moving_elements.empty(); },
        [&self, &frame, cellOf, done, what] {
          CTag& g = *Glass();
          const std::array<int, 16> board = Board(g);
          // Both counts are read before the click, since the sounds may have been played any
          // number of times earlier.
          const int slides = g_SoundManager.PlayCount("tile_slide");
          const int operations = g_SoundManager.PlayCount("mini_games_operations");
          const engVector at = CellMiddle(g, cellOf(board));
          self->Click(at.x, at.y, frame);
          return std::function<bool()>([board, slides, operations, done, what] {
            // An unchanged board alone could also mean that the click has not been handled yet.
            // The sound is the proof that it was, and only then is the board compared.
            if (!Glass() || g_SoundManager.PlayCount("tile_slide") == slides) return false;
            EXPECT_EQ(Board(*Glass()), board) << what;
            EXPECT_EQ(g_SoundManager.PlayCount("mini_games_operations"), operations + 1) << what;
            *done = true;
            return true;
          });
        });
  }

  // Slides the tiles on the cells in turn into the gap, each once the tile
  // before has arrived.
  static TStep Slide(CScript* const& self, int& frame, const std::string& what,
                     std::shared_ptr<std::vector<int>> cells) {
    // Index of the next cell to click. It moves on only when the board has changed, so a slide
    // that fails holds the step up instead of being skipped.
    auto next = std::make_shared<size_t>(0);
    // The list is shared and read when the step runs, because an earlier step fills it after this
    // one has been built. An empty list ends the step at once.
    return Drive(
        what, frame, [cells, next] { return *next >= cells->size(); },
        [] { return Glass() && Glass()->moving_elements.empty(); },
        [&self, &frame, cells, next] {
          CTag& g = *Glass();
          const int cell = (*cells)[*next];
          const std::array<int, 16> board = Board(g);
          const engVector at = CellMiddle(g, cell);
          self->Click(at.x, at.y, frame);
          return std::function<bool()>([cell, board, next] {
            // The board changes at once; the last slide may close the window.
            const CTag* open = WindowGame<CTag>(kFifteen);
            // A closed window counts as a successful slide; otherwise the wait after the winning
            // move could go on without end.
            if (open && Board(*open) == board) return false;
            // The gap must now be on the clicked cell, which shows that this very tile moved and
            // not another.
            EXPECT_TRUE(!open || Board(*open)[size_t(cell)] == CTag::kGap);
            ++*next;
            return true;
          });
        });
  }

  // The cells the gap moves through so that the group's pieces reach their
  // home cells, never crossing a locked cell (a breadth-first search over
  // the gap's and the pieces' cells).
  static std::vector<int> Plan(std::array<int, 16>& board, const std::vector<int>& group,
                               const std::set<int>& locked) {
    // A search state is the gap's cell followed by the cells of the group's pieces. Other pieces
    // are left out because their places do not matter, which keeps the search small: at most 16 *
    // 15 = 240 states for a single tile.
    std::vector<int> start = {
        static_cast<int>(std::find(board.begin(), board.end(), 15) - board.begin())};
    for (int piece : group)
      start.push_back(
          static_cast<int>(std::find(board.begin(), board.end(), piece) - board.begin()));
    // Entry 0 is the gap, so piece i of the group is found at i + 1; a piece's number is also its
    // home cell.
    auto home = [&group](const std::vector<int>& s) {
      for (size_t i = 0; i < group.size(); ++i)
        if (s[i + 1] != group[i]) return false;
      return true;
    };
    // For each state reached, the state before it and the cell the gap moved to. It also serves as
    // the record of visited states, and the -1 of the start ends the walk back.
    std::map<std::vector<int>, std::pair<std::vector<int>, int>> from;
    std::queue<std::vector<int>> open;
    from[start] = {{}, -1};
    open.push(start);
    std::vector<int> goal;
    while (!open.empty() && goal.empty()) {
      const std::vector<int> s = open.front();
      open.pop();
      if (home(s)) {
        goal = s;
        break;
      }
      const int gap = s[0];
      for (const int step : {-4, 4, -1, 1}) {
        const int to = gap + step;
        // Steps of one must not wrap round a row: from cell 3, a step of 1 would give cell 4,
        // which is the start of the next row and no neighbour.
        if (to < 0 || to >= 16 || (step == -1 && gap % 4 == 0) || (step == 1 && gap % 4 == 3) ||
            locked.count(to))
          continue;
        std::vector<int> n = s;
        n[0] = to;
        // If the gap moves onto a piece of the group, that piece takes the gap's old cell; other
        // tiles move unrecorded.
        for (size_t i = 1; i < n.size(); ++i)
          if (n[i] == to) n[i] = gap;
        // emplace refuses a state already known, so it is queued once and keeps its first, and
        // thus shortest, way back.
        if (from.emplace(n, std::make_pair(s, to)).second) open.push(n);
      }
    }
    std::vector<int> path;
    // The walk goes from the goal to the start, hence the reversal below. A group already at home
    // gives an empty path.
    for (std::vector<int> s = goal; !s.empty() && from[s].second != -1; s = from[s].first)
      path.push_back(from[s].second);
    std::reverse(path.begin(), path.end());
    // The moves are played on the caller's board, so that Plan starts the next group from where
    // this one ended. Each entry is the cell the gap enters, which is also the tile Slide has to
    // click.
    for (const int cell : path) {
      const int gap = static_cast<int>(std::find(board.begin(), board.end(), 15) - board.begin());
      std::swap(board[size_t(gap)], board[size_t(cell)]);
    }
    return path;
  }

  // The whole solution: the first two rows tile by tile (a row's last two
  // together), then the last two rows column by column.
  static std::vector<int> Solve(std::array<int, 16> board) {
    // Tiles 2 and 3 are planned together because with 2 locked in place, 3 could often not get
    // into the corner; 8 and 12 go together for the same reason at the left edge. The last group
    // works in the remaining two by two cells, where the gap ends on 15 once the three tiles are
    // home.
    const std::vector<std::vector<int>> groups = {{0},    {1},     {2, 3},  {4},         {5},
                                                  {6, 7}, {8, 12}, {9, 13}, {10, 11, 14}};
    std::vector<int> cells;
    std::set<int> locked;
    for (const std::vector<int>& group : groups) {
      const std::vector<int> path = Plan(board, group, locked);
      cells.insert(cells.end(), path.begin(), path.end());
      // Piece numbers are locked as cells, which works because the pieces have just reached the
      // cells of the same number.
      for (int piece : group) locked.insert(piece);
    }
    return cells;
  }
};

// The first run tries three kinds of refused click, makes three real slides and checks that the
// board survives closing the window. The second run checks the same board after the restart and
// solves it from there, so the solver must cope with whatever arrangement was dealt.
TEST_F(FifteenScenario, RefusedSlidesThenTheSolverAcrossTheRestart) {
  auto kept = std::make_shared<std::array<int, 16>>();
  auto gapOf = [](const std::array<int, 16>& b) {
    return static_cast<int>(std::find(b.begin(), b.end(), 15) - b.begin());
  };
  bool solvedSeen = false;
  // A bonus of -1 is none of the accepted amounts, so the check at the end fails if the solved
  // board was not seen.
  int32_t scoreAtLastSlide = 0, bonus = -1;
  watch = [&] {
    // The first sight of the solved game fixes the bonus; solvedSeen keeps later calls from
    // changing it.
    if (CTag* g = WindowGame<CTag>(kFifteen); g && g->solved && !solvedSeen) {
      solvedSeen = true;
      bonus = g_LevelScore - scoreAtLastSlide;
    }
  };

  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenOwn(self, frame, "work_fifteen", kFifteen,
                              [] { return Game<CTag>(kFifteen) && LoftObject("fifteen_cloth"); }));
        steps.push_back(OpenTopView<CTag>(self, frame, "fifteen_cloth", kFifteen));
        steps.push_back({"no tile at home", [] { return Glass() != nullptr; },
                         [] {
                           const std::array<int, 16> board = Board(*Glass());
                           // Index 15 is included, so the gap may not start in its own corner
                           // either.
                           for (int i = 0; i < 16; ++i) EXPECT_NE(board[size_t(i)], i);
                         }});
        steps.push_back(Refused(self, frame, "the gap", gapOf));
        // With the gap on 5 this gives 5 - 4 - 1 = 0; with the gap on 0 it gives 0 + 4 + 1 = 5.
        // The two conditions keep the result on the board at the edges.
        steps.push_back(Refused(self, frame, "a diagonal neighbour", [gapOf](const auto& b) {
          const int gap = gapOf(b);
          return (gap / 4 == 0 ? gap + 4 : gap - 4) + (gap % 4 == 0 ? 1 : -1);
        }));
        // Same column, two rows off: 13 for a gap on 5. It shows that a tile in line with the gap
        // is not pushed along with the one between.
        steps.push_back(Refused(self, frame, "a tile two away", [gapOf](const auto& b) {
          const int gap = gapOf(b);
          return gap / 4 < 2 ? gap + 8 : gap - 8;
        }));
        // Three slides: the tile below or above the gap, then two along the
        // row towards its far side.
        auto few = std::make_shared<std::vector<int>>();
        // The slides depend on the dealt board, so they are worked out in a step of their own,
        // just before Slide reads them.
        steps.push_back({"plan a few slides", [] { return Glass() != nullptr; },
                         [few, gapOf] {
                           int gap = gapOf(Board(*Glass()));
                           const int side = gap % 4 < 2 ? 1 : -1;
                           // With the gap on 5 the cells are 1, 2 and 3. The side is chosen by the
                           // gap's half of the row, and the upright step keeps the column, so two
                           // steps along the row stay inside it.
                           for (const int step : {gap / 4 == 0 ? 4 : -4, side, side}) {
                             const int to = gap + step;
                             few->push_back(to);
                             gap = to;
                           }
                         }});
        steps.push_back(Slide(self, frame, "a few slides", few));
        steps.push_back({"the board so far", [] { return Glass() != nullptr; },
                         [kept] { *kept = Board(*Glass()); }});
        Append(steps, CloseWindow(self, frame, "lantern glass"));
        // The cloth stays lifted, so the reopened window shows the glass itself.
        Append(steps,
               OpenOwn(self, frame, "work_fifteen", kFifteen, [] { return Glass() != nullptr; }));
        steps.push_back({"the same board", [] { return Glass() != nullptr; },
                         [kept] { EXPECT_EQ(Board(*Glass()), *kept); }});
        Append(steps, CloseWindow(self, frame, "lantern glass again"));
      },
      "first run");

  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps,
               OpenOwn(self, frame, "work_fifteen", kFifteen, [] { return Glass() != nullptr; }));
        auto solution = std::make_shared<std::vector<int>>();
        steps.push_back({"the same board after the restart", [] { return Glass() != nullptr; },
                         [kept, solution, &scoreAtLastSlide] {
                           EXPECT_EQ(Board(*Glass()), *kept);
                           *solution = Solve(Board(*Glass()));
                           // Read before the solver's first slide, so the bonus would also take in
                           // any points given for the slides themselves.
                           scoreAtLastSlide = g_LevelScore;
                         }});
        steps.push_back(Slide(self, frame, "the solver's slides", solution));
        steps.push_back({"the glass done", [&solvedSeen] { return solvedSeen && LoftFree(); }, {}});
      },
      "second run");
  watch = nullptr;
  EXPECT_TRUE(solvedSeen);
  // The time bonus of the record: one of its three amounts.
  EXPECT_TRUE(bonus == 500 || bonus == 250 || bonus == 100) << bonus;
}

// ---- The festival cards ----

class MemoryPairsScenario : public ObjectPuzzleScenario {
 protected:
  // Game is used here instead of Inside, because the cards have no top view to open first.
  static CMemoryGame* Cards() { return Game<CMemoryGame>(kMemory); }

  // No card, or an object that is no sprite, counts as face down.
  static bool FaceUp(const CWorldObject* card) {
    const auto* sprite = dynamic_cast<const CSpriteWorldObject*>(card);
    return sprite && sprite->look_requested;
  }
  // An empty slot gives "", which lets Table mark it and keeps SlotsOf from counting it for a
  // named kind.
  static std::string KindOf(CWorldObject* card) {
    const THidingObjectDesc* desc = card ? card->GetDescription() : nullptr;
    return desc ? desc->type : std::string();
  }
  // The kind of every slot ("" for an empty one).
  static std::vector<std::string> Table(const CMemoryGame& g) {
    // One entry for each slot, so comparing two tables checks the places of the cards and of the
    // gaps as well as the kinds.
    std::vector<std::string> kinds;
    for (size_t i = 0; i < g.card_slots.size(); ++i) kinds.push_back(KindOf(g.CardAt(i)));
    return kinds;
  }
  static bool AllDown(const CMemoryGame& g) {
    for (size_t i = 0; i < g.card_slots.size(); ++i)
      if (g.CardAt(i) && FaceUp(g.CardAt(i))) return false;
    return true;
  }
  // The slots of the kind's cards still on the table.
  static std::vector<size_t> SlotsOf(const CMemoryGame& g, const std::string& kind) {
    // The slots come in rising order, so the first two entries are the same cards as long as none
    // has left the table.
    std::vector<size_t> slots;
    for (size_t i = 0; i < g.card_slots.size(); ++i)
      if (KindOf(g.CardAt(i)) == kind) slots.push_back(i);
    return slots;
  }

  // Presses the card of the slot (chosen when the step runs) until `taken`.
  static TStep Press(CScript* const& self, int& frame, const std::string& what,
                     std::function<size_t(CMemoryGame&)> slotOf,
                     std::function<bool(CMemoryGame&, CWorldObject*)> taken) {
    auto done = std::make_shared<bool>(false);
    return Drive(
        what, frame, [done] { return *done; }, [] { return Cards() != nullptr; },
        [&self, &frame, slotOf, taken, done] {
          CMemoryGame& g = *Cards();
          // The slot is chosen now and not when the steps are built, since the dealt order is
          // known only at run time.
          CWorldObject* card = g.CardAt(slotOf(g));
          EXPECT_NE(card, nullptr);
          const engVector at = ClickPoint(*card);
          self->Click(at.x, at.y, frame);
          // The card may have left the table by the time this is asked, so a `taken` for a leaving
          // card should compare the pointer and not look through it.
          return std::function<bool()>([card, taken, done] {
            // The last pair ends the game, whose window then closes.
            CMemoryGame* open = WindowGame<CMemoryGame>(kMemory);
            *done = !open || taken(*open, card);
            return *done;
          });
        });
  }

  // Presses both cards of a kind (its first two on the table); the pair
  // leaves for 100 points.
  static std::vector<TStep> TakePair(CScript* const& self, int& frame, const std::string& kind) {
    // The first press stores the score and the second compares with it. A card still open from
    // before is turned back by the first press, as happens to the star after the mismatch step.
    auto score = std::make_shared<int32_t>(0);
    return {
        Press(
            self, frame, "the first " + kind,
            [kind, score](CMemoryGame& g) {
              *score = g_LevelScore;
              return SlotsOf(g, kind).at(0);
            },
            [](CMemoryGame& g, CWorldObject* card) {
              // The press counts once the game holds this card as the first of a pair and shows
              // its face.
              return g.first_open.object == card && FaceUp(card);
            }),
        Press(
            self, frame, "the second " + kind,
            [kind](CMemoryGame& g) { return SlotsOf(g, kind).at(1); },
            [kind, score](CMemoryGame& g, CWorldObject* card) {
              // The pair has gone when the second card is found in no slot; just the address is
              // compared.
              for (size_t i = 0; i < g.card_slots.size(); ++i)
                if (g.CardAt(i) == card) return false;
              EXPECT_EQ(g_LevelScore - *score, 100) << kind;
              // With no first card held, the next press starts a new pair.
              EXPECT_EQ(g.first_open.object, nullptr);
              return true;
            }),
    };
  }
};

// Twelve cards make six pairs: two of lanterns and one each of moon, star, owl and key. The first
// run takes three pairs after a mismatch, and the second takes the other three once the table is
// found unchanged.
TEST_F(MemoryPairsScenario, AMismatchThenPairsKeptInTheirPlacesAcrossTheRestart) {
  auto kept = std::make_shared<std::vector<std::string>>();
  bool zeroSeen = false;
  // The counter reaches "0" just before the window closes, too late for a step to look, so it is
  // read here while the solved game is still open.
  watch = [&zeroSeen] {
    if (CMemoryGame* g = WindowGame<CMemoryGame>(kMemory); g && g->CardsLeft() == 0 && g->solved)
      zeroSeen = CounterShown(g) == u"0";
  };

  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenOwn(self, frame, "work_memory", kMemory,
                              [] { return Cards() && Cards()->CardsLeft() == 12; }));
        steps.push_back({"twelve cards face down", [] { return Cards() != nullptr; },
                         [] {
                           CMemoryGame& g = *Cards();
                           EXPECT_TRUE(AllDown(g));
                           EXPECT_EQ(SlotsOf(g, "memory_lantern").size(), 4u);
                           EXPECT_EQ(SlotsOf(g, "memory_moon").size(), 2u);
                           // The counter shows pairs, not cards: 6 for twelve cards.
                           EXPECT_EQ(CounterShown(&g), u"6");
                         }});
        // A moon, then a star: the moon turns back, the star is the first card.
        steps.push_back(Press(
            self, frame, "a moon", [](CMemoryGame& g) { return SlotsOf(g, "memory_moon")[0]; },
            [](CMemoryGame& g, CWorldObject* card) { return g.first_open.object == card; }));
        // Set while the star is being chosen. No card has left by then, so the first moon slot
        // still holds the card pressed in the step before.
        auto moon = std::make_shared<CWorldObject*>(nullptr);
        steps.push_back(Press(
            self, frame, "a star",
            [moon](CMemoryGame& g) {
              *moon = g.CardAt(SlotsOf(g, "memory_moon")[0]);
              return SlotsOf(g, "memory_star")[0];
            },
            [moon](CMemoryGame& g, CWorldObject* card) {
              // The star must become the first card of a new try; then the moon has to be face
              // down again, with no card lost to the mismatch.
              if (g.first_open.object != card) return false;
              EXPECT_TRUE(FaceUp(card));
              EXPECT_FALSE(FaceUp(*moon));
              EXPECT_EQ(g.CardsLeft(), 12);
              return true;
            }));
        // Two lantern cards of the four: any two make a pair.
        Append(steps, TakePair(self, frame, "memory_lantern"));
        Append(steps, TakePair(self, frame, "memory_moon"));
        Append(steps, TakePair(self, frame, "memory_star"));
        steps.push_back({"half the pairs", [] { return Cards() != nullptr; },
                         [kept] {
                           CMemoryGame& g = *Cards();
                           // Three pairs of two have left the twelve, which leaves six cards and a
                           // counter of 3.
                           EXPECT_EQ(g.CardsLeft(), 6);
                           EXPECT_EQ(CounterShown(&g), u"3");
                           *kept = Table(g);
                         }});
        Append(steps, CloseWindow(self, frame, "festival cards"));
        Append(steps, OpenOwn(self, frame, "work_memory", kMemory,
                              [] { return Cards() && Cards()->CardsLeft() == 6; }));
        steps.push_back({"the same cards face down", [] { return Cards() != nullptr; },
                         [kept] {
                           // Taken pairs must leave their slots empty; if the cards closed up or
                           // were dealt again, the kinds would stand in other places.
                           EXPECT_EQ(Table(*Cards()), *kept);
                           EXPECT_TRUE(AllDown(*Cards()));
                         }});
        Append(steps, CloseWindow(self, frame, "festival cards again"));
      },
      "first run");

  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenOwn(self, frame, "work_memory", kMemory,
                              [] { return Cards() && Cards()->CardsLeft() == 6; }));
        steps.push_back({"the same cards after the restart", [] { return Cards() != nullptr; },
                         [kept] {
                           EXPECT_EQ(Table(*Cards()), *kept);
                           EXPECT_TRUE(AllDown(*Cards()));
                           // No half-made pair comes back from the restart, so the first press
                           // below opens a first card.
                           EXPECT_EQ(Cards()->first_open.object, nullptr);
                         }});
        // Two of the four lanterns are left from the first run and form the last pair, which ends
        // the game.
        for (const char* kind : {"memory_owl", "memory_key", "memory_lantern"})
          Append(steps, TakePair(self, frame, kind));
        steps.push_back({"the cards done", [&zeroSeen] { return zeroSeen && LoftFree(); }, {}});
      },
      "second run");
  // Dropped before zeroSeen, which the function refers to, goes out of scope.
  watch = nullptr;
  EXPECT_TRUE(zeroSeen);
}

}  // namespace
