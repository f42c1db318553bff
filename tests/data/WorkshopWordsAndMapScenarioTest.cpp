// The workshop's two window games played through the real start-up on the
// bundled data: the order slate's word search (words chosen by presses on
// their first and last letters, either way round, a slanted line choosing
// nothing, the list refilled after each find) and the torn map (pieces
// dragged home, one turned in place first, a turned piece left movable on
// its target). Leaving a game halfway and starting the program again bring
// back the found words and the pieces' places; each window closes once its
// game is done and the workshop plays on with its own find list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "ScenarioScript.h"
#include "ScriptedInput.h"
#include "WorkshopQueries.h"
#include "WorkshopScenario.h"
#include "app/QuitRequest.h"
#include "games/FindWords.h"
#include "games/StrangePuzzleGame.h"
#include "gui/BaseListBox.h"
#include "gui/ListBoxBaseElement.h"

namespace {

constexpr int kSlate = 61;
constexpr int kMap = 62;

// The workshop plays with no window open and nothing over it; a finished
// window's game is gone.
bool WorkshopPlays() {
  if (!SceneFree() || g_CurrentMiniGame || g_WindowOpenness != 0) return false;
  for (const auto& [n, rec] : g_CurrentGameDesc->open_windows)
    if (rec && rec->window_game) return false;
  return true;
}

CFindWords* Slate() {
  return WindowOpen(kSlate) ? dynamic_cast<CFindWords*>(g_CurrentMiniGame) : nullptr;
}
CStrangePuzzleGame* Map() { return Open<CStrangePuzzleGame>(kMap); }

std::vector<std::string> ListLines(const CBaseGame& game) {
  std::vector<std::string> lines;
  for (int i = 0; game.list_game && i < game.list_game->GetCount(); ++i)
    if (const CListBoxBaseElement* line = game.list_game->GetItem(i))
      lines.emplace_back(line->text.begin(), line->text.end());
  return lines;
}

std::vector<std::string> FoundKeys(const CFindWords& game) {
  std::vector<std::string> keys;
  for (const auto& [word, letters] : game.found_words) keys.push_back(word);
  return keys;
}

// A word of the slate: its first and last letter as the player presses
// them, the spelling along that line and the list line it takes away.
struct TWord {
  int first, last;
  std::string spelt, listed;
};
// Letter cells: row r, column c is r * 7 + c.
const TWord kLantern{0, 6, "LANTERN", "lantern"};  // the top row
const TWord kFlame{13, 9, "EMALF", "flame"};       // chosen from its last letter
const TWord kGlass{20, 16, "GLASS", "glass"};      // laid right to left
const TWord kWick{7, 31, "WICK", "wick"};          // slanting down
const TWord kOil{24, 26, "OIL", "oil"};
const TWord kWax{7, 21, "WAX", "wax"};  // down the first column

// The map's pieces: the third lies a quarter turn back.
constexpr int kTurned = 2;

engVector PieceCentre(const CStrangePuzzleGame& game, int i) {
  return game.board.field_data.position + game.desc.Sprites_Desc_States[size_t(i)].position;
}
engVector TargetCentre(const CStrangePuzzleGame& game, int i) {
  return game.board.field_data.position + game.desc.Sprites_Desc_States[size_t(i)].need_position;
}
const TSpriteStates& Piece(const CStrangePuzzleGame& game, int i) {
  return game.desc.Sprites_Desc_States[size_t(i)];
}
std::vector<engVector> Places(const CStrangePuzzleGame& game) {
  std::vector<engVector> places;
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States) places.push_back(e.position);
  return places;
}

class WorkshopWindowScenario : public ScenarioTest {
 protected:
  using Play = std::function<void(std::vector<TStep>&, CScript* const&, int&)>;

  // One run of the program into the workshop (a new player first, the
  // saved one after), the steps `play` adds, then quit.
  void RunInWorkshop(bool newPlayer, const Play& play, const std::string& what) {
    CScript* self = nullptr;
    int frame = 0, mapFrames = 0, sceneFrames = 0;
    std::vector<TStep> steps =
        newPlayer ? IntoTheWorkshop(self, frame, mapFrames, sceneFrames)
                  : StepsIntoSubLocation(self, frame, false, 0, "the workshop", WorkshopPlays);
    play(steps, self, frame);
    steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
    CScript script(std::move(steps));
    self = &script;
    const auto run = script.Observer(frame);
    options.frameObserver = [&](int shown) {
      TurnPopupsAway(script, shown);
      if (g_CurrentGameDesc)
        for (const auto& [n, rec] : g_CurrentGameDesc->open_windows)
          if (rec && rec->window_game && rec->window_game->IsCompleted()) solvedSeen[n] = true;
      run(shown);
    };
    EXPECT_EQ(RunGame(options), 0);
    ASSERT_TRUE(script.Finished()) << what << " stuck at: " << script.Stuck();
  }

  // Steps that open the record's window from its hotspot and wait until
  // `arrived`; a click the workshop did not take is given again.
  static void OpenWindow(std::vector<TStep>& steps, CScript* const& self, int& frame,
                         const std::string& hotspot, std::function<bool()> arrived) {
    auto clicked = std::make_shared<int>(0);
    const auto click = [&self, &frame, hotspot, clicked] {
      const engVector at = ClickPoint(*SceneObject(hotspot));
      self->Click(at.x, at.y, frame);
      *clicked = frame;
    };
    steps.push_back({"click the " + hotspot, [] { return WorkshopPlays(); }, click});
    steps.push_back({"the window of the " + hotspot,
                     [click, clicked, &frame, arrived] {
                       if (arrived()) return true;
                       if (frame - *clicked > 120 && WorkshopPlays()) click();
                       return false;
                     },
                     {}});
  }
  // Steps that close the open window with its button until the workshop
  // plays.
  static void CloseWindow(std::vector<TStep>& steps, CScript* const& self, int& frame) {
    steps.push_back({"close the window", [] { return Shown(GL_HIDING, "CloseMiniWindowBtn"); },
                     [&self, &frame] {
                       const engVector at = Control(GL_HIDING, "CloseMiniWindowBtn")->GetCenter();
                       self->Click(at.x, at.y, frame);
                     }});
    steps.push_back({"the workshop again", [] { return WorkshopPlays(); }, {}});
  }

  std::map<int, bool> solvedSeen;
};

class SlateScenario : public WorkshopWindowScenario {
 protected:
  // Steps that press the word's first and last letters and wait for its find.
  static void Choose(std::vector<TStep>& steps, CScript* const& self, int& frame,
                     const TWord& word) {
    auto before = std::make_shared<std::vector<std::string>>();
    steps.push_back({"the first letter of " + word.listed,
                     [] { return Slate() && Slate()->selection_state == 0; },
                     [&self, &frame, word, before] {
                       *before = ListLines(*Slate());
                       const engVector at = Slate()->CellCentre(word.first);
                       self->Click(at.x, at.y, frame);
                     }});
    steps.push_back({"the last letter of " + word.listed,
                     [] { return Slate() && Slate()->selection_state == 1; },
                     [&self, &frame, word] {
                       const engVector at = Slate()->CellCentre(word.last);
                       self->Click(at.x, at.y, frame);
                     }});
    steps.push_back({word.listed + " found",
                     [word] {
                       // The last find closes the window.
                       return !Slate() || Slate()->found_words.count(word.spelt) > 0;
                     },
                     [word, before] {
                       if (!Slate()) return;
                       const CFindWords& slate = *Slate();
                       EXPECT_EQ(slate.found_words.at(word.spelt).size(), word.spelt.size())
                           << "the line strikes every letter of " << word.listed;
                       std::vector<std::string> left = *before;
                       left.erase(std::remove(left.begin(), left.end(), word.listed), left.end());
                       EXPECT_EQ(ListLines(slate), left)
                           << "the list refilled without " << word.listed;
                     }});
  }
};

// A step that finds the slate open with the first three words found (the
// capitals along the player's line, one spelt backwards) and the other
// three listed.
void HalfFound(std::vector<TStep>& steps, const std::string& what) {
  steps.push_back(
      {what, [] { return Slate() != nullptr; },
       [] {
         EXPECT_EQ(FoundKeys(*Slate()), (std::vector<std::string>{"EMALF", "GLASS", "LANTERN"}));
         EXPECT_EQ(ListLines(*Slate()), (std::vector<std::string>{"wick", "oil", "wax"}));
       }});
}

TEST_F(SlateScenario, WordsFoundEitherWayComeBackAfterARestartAndTheListEmptiedCloses) {
  const std::vector<std::string> all = {"lantern", "wick", "glass", "flame", "oil", "wax"};
  RunInWorkshop(
      true,
      [&all](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        OpenWindow(steps, self, frame, "shop_slate", [] { return Slate() != nullptr; });
        steps.push_back({"the six words listed", [] { return Slate() != nullptr; },
                         [&all] {
                           EXPECT_EQ(ListLines(*Slate()), all);
                           EXPECT_TRUE(Slate()->found_words.empty());
                         }});
        // A line from the L to the F two columns on and a row down is off
        // the eight directions: it chooses nothing, and the second press
        // checks an empty word.
        steps.push_back({"a slanted line begun", [] { return Slate() != nullptr; },
                         [&self, &frame] {
                           const engVector at = Slate()->CellCentre(0);
                           self->Click(at.x, at.y, frame);
                         }});
        steps.push_back({"the mouse over the F", [] { return Slate()->selection_state == 1; },
                         [] {
                           const engVector at = Slate()->CellCentre(9);
                           PostWindowEvent(platEventType::MouseMove, 0, at.x, at.y);
                         }});
        steps.push_back({"the slanted line chooses nothing",
                         [] { return Slate()->end_point == Slate()->CellCentre(9); },
                         [&self, &frame] {
                           EXPECT_TRUE(Slate()->selection.empty());
                           const engVector at = Slate()->CellCentre(9);
                           self->Click(at.x, at.y, frame);
                         }});
        steps.push_back({"the choice over", [] { return Slate()->selection_state == 0; },
                         [&all] {
                           EXPECT_TRUE(Slate()->found_words.empty());
                           EXPECT_EQ(ListLines(*Slate()), all);
                         }});
        for (const TWord* word : {&kLantern, &kFlame, &kGlass}) Choose(steps, self, frame, *word);
        // Leaving halfway: the three words come back when it opens again.
        CloseWindow(steps, self, frame);
        steps.push_back({"the workshop's own list", [] { return WorkshopPlays(); },
                         [] {
                           const std::vector<std::string> lines = ListLines(*Workshop());
                           EXPECT_EQ(std::count(lines.begin(), lines.end(), "wick"), 0);
                           EXPECT_FALSE(lines.empty());
                         }});
        OpenWindow(steps, self, frame, "shop_slate", [] { return Slate() != nullptr; });
        HalfFound(steps, "the words found before");
      },
      "the first run");
  EXPECT_FALSE(solvedSeen[kSlate]);

  RunInWorkshop(
      false,
      [this](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        OpenWindow(steps, self, frame, "shop_slate", [] { return Slate() != nullptr; });
        HalfFound(steps, "the words found before the restart");
        for (const TWord* word : {&kWick, &kOil, &kWax}) Choose(steps, self, frame, *word);
        steps.push_back({"the window closed, the workshop playing on",
                         [this] { return solvedSeen[kSlate] && WorkshopPlays(); },
                         [] {
                           EXPECT_FALSE(ListLines(*Workshop()).empty());
                           EXPECT_FALSE(Workshop()->IsCompleted());
                         }});
      },
      "the second run");
  EXPECT_TRUE(solvedSeen[kSlate]);
}

class TornMapScenario : public WorkshopWindowScenario {
 protected:
  // Steps that drag the piece from where it lies to the point `to` gives
  // and wait until it is dropped.
  static void DragPiece(std::vector<TStep>& steps, CScript* const& self, int& frame, int piece,
                        const std::string& what, std::function<engVector()> to,
                        std::function<void()> then) {
    auto from = std::make_shared<engVector>();
    steps.push_back({"take " + what, [] { return Map() && Map()->drag_state == 0; },
                     [&self, &frame, piece, to, from] {
                       *from = PieceCentre(*Map(), piece);
                       self->Drag(*from, to(), frame);
                     }});
    steps.push_back({what,
                     [piece, from] {
                       return !Map() ||
                              (Map()->drag_state == 0 && !(PieceCentre(*Map(), piece) == *from));
                     },
                     std::move(then)});
  }
  // Steps that drag the piece onto its target, where it snaps.
  static void LayHome(std::vector<TStep>& steps, CScript* const& self, int& frame, int piece) {
    const std::string what = "piece " + std::to_string(piece) + " laid home";
    auto chimes = std::make_shared<int>(0);
    steps.push_back({"before " + what, [] { return Map() != nullptr; },
                     [chimes] { *chimes = Plays("puzzle_chime"); }});
    DragPiece(
        steps, self, frame, piece, what, [piece] { return TargetCentre(*Map(), piece); },
        [piece, chimes] {
          if (!Map()) return;  // the last piece closes the window
          const TSpriteStates& e = Piece(*Map(), piece);
          EXPECT_EQ(e.position, e.need_position);
          EXPECT_EQ(e.angle, 0.0f);
          EXPECT_GT(Plays("puzzle_chime"), *chimes);
          EXPECT_EQ(Map()->FindElementToPickAt(PieceCentre(*Map(), piece)), nullptr)
              << "a piece laid home stays";
        });
    steps.push_back({"piece " + std::to_string(piece) + " pinned",
                     [piece] { return !Map() || Piece(*Map(), piece).kind == 3; },
                     {}});
  }
};

TEST_F(TornMapScenario, PiecesDraggedAndTurnedHomeKeepTheirPlacesAfterARestart) {
  std::vector<engVector> kept;
  RunInWorkshop(
      true,
      [&kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        OpenWindow(steps, self, frame, "shop_map", [] { return Map() != nullptr; });
        steps.push_back({"the pieces on the tray", [] { return Map() != nullptr; },
                         [] {
                           const CStrangePuzzleGame& map = *Map();
                           ASSERT_EQ(map.desc.Sprites_Desc_States.size(), 4u);
                           EXPECT_TRUE(map.desc.type_no_demo) << "dragged, not carried";
                           for (int i = 0; i < 4; ++i)
                             EXPECT_FALSE(CStrangePuzzleGame::IsNearTarget(Piece(map, i))) << i;
                           EXPECT_FLOAT_EQ(Piece(map, kTurned).angle, -1.57f);
                         }});
        // The turned piece dropped on its place does not fit and stays movable.
        auto tray = std::make_shared<engVector>();
        auto rustles = std::make_shared<int>(0);
        steps.push_back({"before the turned piece", [] { return Map() != nullptr; },
                         [tray, rustles] {
                           *tray = PieceCentre(*Map(), kTurned);
                           *rustles = Plays("card_flip");
                         }});
        DragPiece(
            steps, self, frame, kTurned, "the turned piece dropped on its place",
            [] { return TargetCentre(*Map(), kTurned); },
            [rustles] {
              CStrangePuzzleGame& map = *Map();
              const TSpriteStates& e = Piece(map, kTurned);
              EXPECT_TRUE(CStrangePuzzleGame::IsNearTarget(e));
              EXPECT_FLOAT_EQ(e.angle, -1.57f);
              EXPECT_GT(Plays("card_flip"), *rustles);
              EXPECT_FALSE(map.IsSolved());
              EXPECT_EQ(map.FindElementToPickAt(PieceCentre(map, kTurned)), &e)
                  << "a turned piece on its place stays movable";
            });
        DragPiece(steps, self, frame, kTurned, "the turned piece back on the tray",
                  [tray] { return *tray; }, {});
        // A press and release without moving turns it a quarter.
        auto turns = std::make_shared<int>(0);
        steps.push_back({"turn the piece", [] { return Map() && Map()->drag_state == 0; },
                         [&self, &frame, turns] {
                           *turns = Plays("route_slide");
                           const engVector at = PieceCentre(*Map(), kTurned);
                           self->Click(at.x, at.y, frame);
                         }});
        steps.push_back(
            {"the piece turned",
             [] { return Map()->drag_state == 0 && Piece(*Map(), kTurned).angle == 0.0f; },
             [turns, tray] {
               EXPECT_GT(Plays("route_slide"), *turns);
               EXPECT_EQ(PieceCentre(*Map(), kTurned), *tray) << "turned in place";
             }});
        LayHome(steps, self, frame, kTurned);
        LayHome(steps, self, frame, 1);
        steps.push_back({"two pieces home", [] { return Map() != nullptr; },
                         [&kept] {
                           kept = Places(*Map());
                           EXPECT_FALSE(Map()->IsSolved());
                         }});
        // Leaving halfway: the pieces lie where they were left.
        CloseWindow(steps, self, frame);
        OpenWindow(steps, self, frame, "shop_map", [] { return Map() != nullptr; });
        steps.push_back({"the places kept", [] { return Map() != nullptr; },
                         [&kept] {
                           EXPECT_EQ(Places(*Map()), kept);
                           EXPECT_EQ(Piece(*Map(), kTurned).angle, 0.0f);
                         }});
      },
      "the first run");
  EXPECT_FALSE(solvedSeen[kMap]);
  ASSERT_EQ(kept.size(), 4u);

  RunInWorkshop(
      false,
      [this, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        OpenWindow(steps, self, frame, "shop_map", [] { return Map() != nullptr; });
        steps.push_back({"the places kept after the restart", [] { return Map() != nullptr; },
                         [&kept] {
                           EXPECT_EQ(Places(*Map()), kept);
                           EXPECT_EQ(Piece(*Map(), kTurned).angle, 0.0f);
                         }});
        steps.push_back(
            {"the placed pieces pinned",
             [] { return Map() && Piece(*Map(), kTurned).kind == 3 && Piece(*Map(), 1).kind == 3; },
             {}});
        LayHome(steps, self, frame, 0);
        LayHome(steps, self, frame, 3);
        steps.push_back({"the window closed, the workshop playing on",
                         [this] { return solvedSeen[kMap] && WorkshopPlays(); },
                         [] { EXPECT_FALSE(Workshop()->IsCompleted()); }});
      },
      "the second run");
  EXPECT_TRUE(solvedSeen[kMap]);
}

}  // namespace
