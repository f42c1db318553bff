// The fair's boards played with the mouse through the real program,
// headless, on the bundled data: one board of each game type is opened from
// its stall with the engine's generator seeded, played by the scripted
// player (every move computed from the running board) to its level end, whose
// "exit_splash" shows the score and whose OK returns to the fair with the
// board counted as finished. On the way: a dead classic swap goes back, the
// idle classic board shows its hint on a swap that makes a run, and
// "right_rotate_btn" turns it a quarter with the tiles falling toward the
// screen's bottom; a group below the minimum run stays; a chain is shortened
// by moving back over it; a drag under 8 units moves nothing; and the spend
// board, left after three moves, comes back after a restart as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Match3Player.h"
#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"
#include "xml/Match3Serialize.h"
#include "xml/MiniGameState.h"

namespace {

constexpr int kFair = 3;

// A stall of the fair and the board its click opens.
struct TStall {
  const char* object;
  int game;
  int type;
};
constexpr TStall kLamps{"stall_lamps", 1, M3_GAME_CLASSIC};
constexpr TStall kCages{"stall_cages", 2, M3_GAME_GROUP};
constexpr TStall kCandles{"stall_candles", 3, M3_GAME_SPEND};
constexpr TStall kKeys{"stall_keys", 4, M3_GAME_STRETCH};
constexpr TStall kSling{"stall_sling", 5, M3_GAME_GUN};

CWorldObject* SceneObject(const std::string& type) {
  for (const auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (const THidingObjectDesc* desc = object->GetDescription(); desc && desc->type == type)
        return object.get();
  return nullptr;
}

// The fair plays and nothing stands over it.
bool FairFree() {
  return g_CurrentGame && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == "fair" &&
         !g_CurrentMiniGame && g_WindowOpenness == 0 && !HasModalDialogs() &&
         !Shown(GL_HIDING, "hint_splash") && !Shown(GL_HIDING, "promt_dialog") &&
         SceneObject("stall_lamps");
}

// The stall's board, once it plays in front of everything.
CMatch3* Board(const TStall& stall) {
  auto* board = dynamic_cast<CMatch3*>(g_CurrentGame);
  return board && g_CurrentGameDesc && g_CurrentGameDesc->n == stall.game && !HasModalDialogs() &&
                 !Shown(GL_HIDING, "tutorial_splash") && !Shown(GL_HIDING, "tutorial_hint_splash")
             ? board
             : nullptr;
}

// The board has bounced in, its tutorial page has come and gone, and it
// waits for a move.
bool Waiting(const TStall& stall) {
  CMatch3* board = Board(stall);
  return board && !board->pop_in && board->board_state == M3_BOARD_PLAY &&
         board->tutorial_delay < -0.5f && Match3Player(*board).Still();
}

std::map<int, int> Tiles(const CMatch3& board) {
  std::map<int, int> colours;
  for (const auto& [cell, tile] : board.board.tiles) colours[cell] = tile ? tile->colour : -1;
  return colours;
}

bool BoardFinished(const TStall& stall) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const TGameProgress* fair = profile ? profile->progress.FindGameProgress(kFair) : nullptr;
  return fair && fair->sub_game_ids.contains(stall.game);
}

using Hand = Match3Hand;

class Match3MovesScenario : public ScenarioTest {
 protected:
  // Turns the guide's welcome, the prompts and the tutorial pages away as a
  // player does, then runs the script.
  void Run(
      CScript& script, int& frame, const std::function<void()>& watch = [] {}) {
    const auto run = script.Observer(frame);
    options.frameObserver = [&](int shown) {
      TurnPopupsAway(script, shown);
      watch();
      run(shown);
    };
    EXPECT_EQ(RunGame(options), 0);
  }

  // From the main menu into the fair; with `makeProfile` the player is made
  // first and the save put in the fair.
  static std::vector<TStep> IntoTheFair(CScript* const& script, int& frame, bool makeProfile) {
    return StepsIntoSubLocation(script, frame, makeProfile, kFair, "the fair",
                                [] { return FairFree(); });
  }

  // The stall clicked with the generator seeded, until its board waits.
  static TStep OpenStall(CScript* const& script, const int& frame, const TStall& stall) {
    return {std::string("the board of ") + stall.object,
            [&script, &frame, stall] {
              if (FairFree() && frame % 60 == 0) {
                g_Engine->Random_Seed(static_cast<uint32_t>(stall.game) * 7919u);
                const engVector at = ClickPoint(*SceneObject(stall.object));
                script->Click(at.x, at.y, frame);
              }
              return Waiting(stall);
            },
            [stall] { EXPECT_EQ(Board(stall)->board.game_type, stall.type); }};
  }

  struct TPlayState {
    int still = 0;
    int moves = 0;
  };

  // What the board and the player wait for, in one line.
  static std::string BoardState(CMatch3* game, const TPlayState& state) {
    if (!game) return "no board";
    const TMatch3Board& b = game->board;
    const auto shown = [](const char* name) { return std::to_string(Shown(GL_HIDING, name)); };
    Match3Player player(*game);
    return "moves " + std::to_string(state.moves) + ", still " + std::to_string(state.still) +
           ", goal " + std::to_string(b.goal_reached) + ", board state " +
           std::to_string(game->board_state) + ", fall phase " + std::to_string(b.fall_phase) +
           ", action " + std::to_string(b.action_state) + ", stretch " +
           std::to_string(b.stretch_state) + ", gliding " + std::to_string(b.tiles_gliding) +
           ", runs " + std::to_string(b.runs.size()) + ", clicks " +
           std::to_string(b.saved.current_clicks) + ", player still " +
           std::to_string(player.Still()) + ", player's move " +
           std::to_string(!player.NextMove().empty()) + ", modal " +
           std::to_string(HasModalDialogs()) + ", tutorial " + shown("tutorial_splash") +
           shown("tutorial_hint_splash") + ", pop-in " + std::to_string(game->pop_in) +
           ", tutorial delay " + std::to_string(game->tutorial_delay) +
           ", leaving yet on the board " +
           std::to_string(std::count_if(b.tiles.begin(), b.tiles.end(), [&b](const auto& entry) {
             return b.fallen_objects.contains(entry.second);
           }));
  }

  // Moves of the player until the board is won and the level-end splash
  // shows its score; its OK back to the fair with the board finished. A
  // board without a move asks to be dealt again, and the player answers
  // with the splash's cancel, the answer the controller deals it again on.
  static std::vector<TStep> PlayToTheEnd(CScript* const& script, const int& frame, Hand& hand,
                                         const TStall& stall) {
    using TState = TPlayState;
    auto state = std::make_shared<TState>();
    return {
        {std::string("the board of ") + stall.object + " won",
         [&script, &frame, &hand, stall, state] {
           if (hand.Busy()) return false;
           if (ChildShown(GL_HIDING, "exit_splash", "button_ok")) return true;
           if (ChildShown(GL_HIDING, "restart_splash", "button_cancel")) {
             if (frame % 30 == 0) {
               const engVector at = ChildCenter(GL_HIDING, "restart_splash", "button_cancel");
               script->Click(at.x, at.y, frame);
             }
             return false;
           }
           state->still = Waiting(stall) ? state->still + 1 : 0;
           CMatch3* board = Board(stall);
           // A stalled board tells, now and then, what it waits for.
           if (frame % 1000 == 0)
             std::fprintf(stderr, "%s\n",
                          BoardState(dynamic_cast<CMatch3*>(g_CurrentGame), *state).c_str());
           if (state->still < 6 || !board || board->board.goal_reached) return false;
           const std::vector<TMatch3Stroke> strokes = Match3Player(*board).NextMove();
           if (strokes.empty()) return false;  // until the board asks to be dealt again
           hand.Queue(strokes);
           ++state->moves;
           state->still = 0;
           return false;
         },
         [&script, &frame, state] {
           EXPECT_LE(state->moves, 80);  // as the board data test allows
           const auto* text = dynamic_cast<const CText*>(Child(GL_HIDING, "exit_splash", "score"));
           ASSERT_NE(text, nullptr);
           EXPECT_EQ(std::string(text->GetText().begin(), text->GetText().end()),
                     std::to_string(g_LevelScore));
           EXPECT_GT(g_LevelScore, 0);
           const engVector ok = ChildCenter(GL_HIDING, "exit_splash", "button_ok");
           script->Click(ok.x, ok.y, frame);
         }},
        {"the fair again", [] { return FairFree(); },
         [stall] { EXPECT_TRUE(BoardFinished(stall)); }},
    };
  }

  static std::vector<TStep> Append(std::vector<TStep> steps, const std::vector<TStep>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  }
};

// ---- The classic board: a dead swap, the idle hint, a quarter turn.

class Match3ClassicMovesScenario : public Match3MovesScenario {};

TEST_F(Match3ClassicMovesScenario, ADeadSwapGoesBackTheHintShowsAndTheTurnedBoardIsWon) {
  CScript* self = nullptr;
  int frame = 0;
  Hand hand(self, frame);
  std::map<int, int> before;
  std::map<CMatch3WorldObject*, engVector> at;
  std::pair<int, int> dead;
  bool wentBack = false;
  // The player's swap, the other tiles' places noted; false without one.
  const auto swapOnTurnedBoard = [&] {
    CMatch3& board = *Board(kLamps);
    Match3Player player(board);
    const auto [a, b] = player.FindSwap();
    if (a == -1) return false;
    at.clear();
    for (const auto& [cell, tile] : board.board.tiles)
      if (cell != a && cell != b) at[tile] = tile->position;
    hand.Queue(player.Swap());
    return true;
  };
  // Every frame after a swap on the turned board: a noted tile that left
  // its place went down the screen (the level may end before the board
  // rests again).
  bool fell = false;
  const auto watch = [&] {
    const CMatch3* board = Board(kLamps);
    if (!board) return;
    wentBack |= board->board.action_state == 2;
    for (const auto& [cell, tile] : board->board.tiles) {
      const auto was = at.find(tile);
      if (was == at.end()) continue;
      const engVector moved = tile->position - was->second;
      if (moved.Length() < 1.0f) continue;
      fell = true;
      // Down, or down and aside past a hole's corner.
      EXPECT_GE(moved.y, std::fabs(moved.x) - 1.0f) << "cell " << cell;
      EXPECT_GT(moved.y, 0.0f) << "cell " << cell;
    }
  };
  std::vector<TStep> steps = IntoTheFair(self, frame, true);
  steps.push_back(OpenStall(self, frame, kLamps));
  const std::vector<TStep> play = {
      {"a dead swap", [&] { return !hand.Busy() && Waiting(kLamps); },
       [&] {
         CMatch3& board = *Board(kLamps);
         Match3Player player(board);
         dead = player.FindSwap(true);
         ASSERT_NE(dead.first, -1);
         before = Tiles(board);
         hand.Queue({{player.Centre(dead.first)}, {player.Centre(dead.second)}});
       }},
      {"the swap gone back", [&] { return !hand.Busy() && wentBack && Waiting(kLamps); },
       [&] {
         const CMatch3& board = *Board(kLamps);
         EXPECT_EQ(Tiles(board), before);
         EXPECT_EQ(board.board.saved.current_clicks, 0);
       }},
      // Left idle past its prompt time, the board shows a hint on two cells
      // whose swap makes a run.
      {"the hint",
       [] {
         const CMatch3* board = Board(kLamps);
         return board && board->board.hint_shown;
       },
       [&] {
         CMatch3& board = *Board(kLamps);
         const TMatch3Move m = board.board.hint_move;
         Match3Player player(board);
         const int a = board.board.CellIndex(m.col1, m.row1);
         const int b = board.board.CellIndex(m.col2, m.row2);
         ASSERT_NE(a, -1);
         ASSERT_NE(b, -1);
         EXPECT_TRUE(board.board.AreCellsAdjacent(m.col1, m.col2, m.row1, m.row2));
         std::vector<int> colours = player.RunColours();
         std::swap(colours[size_t(a)], colours[size_t(b)]);
         const std::set<int> run = player.RunCells(colours);
         EXPECT_TRUE(run.count(a) || run.count(b));
         const engVector button = Control(GL_HIDING, "right_rotate_btn")->GetCenter();
         self->Click(button.x, button.y, frame);
       }},
      // A quarter turn; then a move, whose falling tiles go down the screen.
      {"the board turned",
       [] {
         const CMatch3* board = Board(kLamps);
         return board && board->board.orientation != 0 && Waiting(kLamps);
       },
       [&] {
         EXPECT_NEAR(std::fabs(Board(kLamps)->board.angle), 1.5707964f, 0.01f);
         ASSERT_TRUE(swapOnTurnedBoard());
       }},
      // A run along the screen's top edge takes tiles that only new ones
      // replace, and one refused no move: the player moves again until a
      // tile that was there has fallen.
      {"tiles fell down the screen",
       [&] {
         if (hand.Busy()) return false;
         // Out of moves the board asks to be dealt again; cancel deals it.
         if (ChildShown(GL_HIDING, "restart_splash", "button_cancel")) {
           if (frame % 30 == 0) {
             const engVector cancel = ChildCenter(GL_HIDING, "restart_splash", "button_cancel");
             self->Click(cancel.x, cancel.y, frame);
           }
           at.clear();
           return false;
         }
         if (fell) return true;
         if (Waiting(kLamps)) swapOnTurnedBoard();
         return false;
       },
       [&] {
         at.clear();
         // Turned about its corner the board reaches past the screen's edge
         // and under the type buttons: the player turns it back to play on.
         const engVector button = Control(GL_HIDING, "left_rotate_btn")->GetCenter();
         self->Click(button.x, button.y, frame);
       }},
      // (Unless that move already won the board.)
      {"the board turned back",
       [] {
         const CMatch3* board = Board(kLamps);
         return (board && board->board.orientation == 0 && Waiting(kLamps)) ||
                ChildShown(GL_HIDING, "exit_splash", "button_ok");
       },
       {}},
  };
  steps = Append(steps, play);
  steps = Append(steps, PlayToTheEnd(self, frame, hand, kLamps));
  steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
  CScript script(std::move(steps));
  self = &script;
  Run(script, frame, watch);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

// ---- The group board: a small group stays.

class Match3GroupMovesScenario : public Match3MovesScenario {};

TEST_F(Match3GroupMovesScenario, ASmallGroupStaysAndTheBoardIsWon) {
  CScript* self = nullptr;
  int frame = 0;
  Hand hand(self, frame);
  std::map<int, int> before;
  std::vector<TStep> steps = IntoTheFair(self, frame, true);
  steps.push_back(OpenStall(self, frame, kCages));
  const std::vector<TStep> play = {
      {"a group below the minimum run", [&] { return !hand.Busy() && Waiting(kCages); },
       [&] {
         CMatch3& board = *Board(kCages);
         Match3Player player(board);
         const std::vector<int> colours = player.GroupColours();
         int small = -1;
         for (int i = 0; i < board.board.CellCount() && small == -1; ++i)
           if (colours[size_t(i)] != -1 &&
               static_cast<int>(player.Group(colours, i).size()) < board.board.MinimumRun())
             small = i;
         ASSERT_NE(small, -1);
         before = Tiles(board);
         hand.Queue({{player.Centre(small)}});
       }},
      {"the group stays", [&] { return !hand.Busy() && Waiting(kCages); },
       [&] {
         const CMatch3& board = *Board(kCages);
         EXPECT_EQ(Tiles(board), before);
         EXPECT_EQ(board.board.saved.current_clicks, 1);
       }},
  };
  steps = Append(steps, play);
  steps = Append(steps, PlayToTheEnd(self, frame, hand, kCages));
  steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
  CScript script(std::move(steps));
  self = &script;
  Run(script, frame);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

// ---- The spend board: a chain shortened, three moves, a restart.

class Match3SpendMovesScenario : public Match3MovesScenario {};

TEST_F(Match3SpendMovesScenario, AShortenedChainTakesNothingAndTheBoardComesBackAfterARestart) {
  std::map<int, int> kept;
  int keptClicks = 0;
  std::map<std::string, int> keptCounters;
  {
    CScript* self = nullptr;
    int frame = 0;
    Hand hand(self, frame);
    std::map<int, int> before;
    std::vector<size_t> chainSizes;
    int clicks = -1, still = 0;
    const auto watch = [&] {
      if (const CMatch3* board = Board(kCandles))
        if (chainSizes.empty() || chainSizes.back() != board->chain.size())
          chainSizes.push_back(board->chain.size());
    };
    std::vector<TStep> steps = IntoTheFair(self, frame, true);
    steps.push_back(OpenStall(self, frame, kCandles));
    const std::vector<TStep> play = {
        // Along three tiles of a chain and back to the second: two stay in
        // the chain at the release, too few to go.
        {"a chain drawn and shortened", [&] { return !hand.Busy() && Waiting(kCandles); },
         [&] {
           CMatch3& board = *Board(kCandles);
           Match3Player player(board);
           const std::vector<int> chain = player.LongestChain();
           ASSERT_GE(chain.size(), 3u);
           before = Tiles(board);
           chainSizes.clear();
           hand.Queue({{player.Centre(chain[0]), player.Centre(chain[1]), player.Centre(chain[2]),
                        player.Centre(chain[1])}});
         }},
        {"nothing taken", [&] { return !hand.Busy() && Waiting(kCandles); },
         [&] {
           const CMatch3& board = *Board(kCandles);
           EXPECT_EQ(Tiles(board), before);
           EXPECT_EQ(chainSizes, (std::vector<size_t>{0, 1, 2, 3, 2, 0}));
         }},
        // Counted by the board: a tutorial page that opens mid-stroke takes
        // the rest of it, and the player draws that chain again.
        {"three moves",
         [&] {
           if (hand.Busy()) return false;
           still = Waiting(kCandles) ? still + 1 : 0;
           if (still < 6) return false;
           CMatch3& board = *Board(kCandles);
           if (clicks == -1) clicks = board.board.saved.current_clicks;
           if (board.board.saved.current_clicks >= clicks + 3) return true;
           hand.Queue(Match3Player(board).NextMove());
           still = 0;
           return false;
         },
         [&] {
           const CMatch3& board = *Board(kCandles);
           kept = Tiles(board);
           keptClicks = board.board.saved.current_clicks;
           keptCounters = board.board.counters;
           EXPECT_GE(keptClicks, 4);
           self->Key(kEscape, frame);
         }},
        {"in-game menu", [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
         [&] {
           const engVector at = ChildCenter(GL_HIDING, "menu_dialog", "button_menu");
           self->Click(at.x, at.y, frame);
         }},
        {"the main menu", [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); },
         [&] {
           // The board's tiles as left are what the save holds.
           const TProfile* profile = g_ProfileManager.GetCurrentProfile();
           const TGameProgress* fair =
               profile ? profile->progress.FindGameProgress(kFair) : nullptr;
           ASSERT_NE(fair, nullptr);
           TMatch3Serialize state;
           ASSERT_TRUE(ReadMiniGameState(fair->initial_scene_text.c_str(), &state));
           std::map<int, int> saved;
           for (size_t k = 0; k < state.objects_matrix.size(); ++k)
             if (kept.contains(int(k))) saved[int(k)] = state.objects_matrix[k];
           EXPECT_EQ(saved, kept);
           RequestQuit();
         }},
    };
    steps = Append(steps, play);
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame, watch);
    ASSERT_TRUE(script.Finished()) << "first run stuck at: " << script.Stuck();
  }
  // The second run starts from the player's saved files.
  {
    CScript* self = nullptr;
    int frame = 0;
    Hand hand(self, frame);
    std::vector<TStep> steps = IntoTheFair(self, frame, false);
    steps.pop_back();  // the save may stand in the board itself
    steps.push_back({"the village again",
                     [&] {
                       if (!g_CurrentGame && ChildShown(GL_HIDING, "global_map_dialog", "enter") &&
                           frame % 60 == 0) {
                         const engVector at = ChildCenter(GL_HIDING, "global_map_dialog", "enter");
                         self->Click(at.x, at.y, frame);
                       }
                       return g_CurrentGame && !Shown(GL_HIDING, "global_map_dialog");
                     },
                     {}});
    steps.push_back({"the chandler's board as it was",
                     [&] {
                       if (FairFree() && frame % 60 == 0) {
                         const engVector at = ClickPoint(*SceneObject(kCandles.object));
                         self->Click(at.x, at.y, frame);
                       }
                       return Waiting(kCandles);
                     },
                     [&] {
                       const CMatch3& board = *Board(kCandles);
                       EXPECT_EQ(Tiles(board), kept);
                       EXPECT_EQ(board.board.saved.current_clicks, keptClicks);
                       EXPECT_EQ(board.board.counters, keptCounters);
                     }});
    steps = Append(steps, PlayToTheEnd(self, frame, hand, kCandles));
    steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame);
    ASSERT_TRUE(script.Finished()) << "second run stuck at: " << script.Stuck();
  }
}

// ---- The stretch board: a short drag.

class Match3StretchMovesScenario : public Match3MovesScenario {};

TEST_F(Match3StretchMovesScenario, ADragUnderEightUnitsMovesNothingAndTheBoardIsWon) {
  CScript* self = nullptr;
  int frame = 0;
  Hand hand(self, frame);
  std::map<CMatch3WorldObject*, engVector> at;
  bool dragged = false;
  const auto watch = [&] {
    if (const CMatch3* board = Board(kKeys)) dragged |= board->board.stretch_state != 0;
  };
  std::vector<TStep> steps = IntoTheFair(self, frame, true);
  steps.push_back(OpenStall(self, frame, kKeys));
  const std::vector<TStep> play = {
      {"a drag of 6 units", [&] { return !hand.Busy() && Waiting(kKeys); },
       [&] {
         CMatch3& board = *Board(kKeys);
         for (const auto& [cell, tile] : board.board.tiles) at[tile] = tile->position;
         Match3Player player(board);
         const engVector from = player.Centre(board.board.CellIndex(2, 4));
         hand.Queue({{from, from + engVector(3.0f, 0.0f), from + engVector(6.0f, 0.0f)}});
       }},
      {"nothing moved", [&] { return !hand.Busy() && Waiting(kKeys); },
       [&] {
         const CMatch3& board = *Board(kKeys);
         EXPECT_FALSE(dragged);
         EXPECT_EQ(board.board.saved.current_clicks, 0);
         for (const auto& [cell, tile] : board.board.tiles) EXPECT_EQ(tile->position, at[tile]);
       }},
  };
  steps = Append(steps, play);
  steps = Append(steps, PlayToTheEnd(self, frame, hand, kKeys));
  steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
  CScript script(std::move(steps));
  self = &script;
  Run(script, frame, watch);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

// ---- The gun board.

class Match3GunMovesScenario : public Match3MovesScenario {};

TEST_F(Match3GunMovesScenario, TheSlingGalleryIsWon) {
  CScript* self = nullptr;
  int frame = 0;
  Hand hand(self, frame);
  std::vector<TStep> steps = IntoTheFair(self, frame, true);
  steps.push_back(OpenStall(self, frame, kSling));
  steps = Append(steps, PlayToTheEnd(self, frame, hand, kSling));
  steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
  CScript script(std::move(steps));
  self = &script;
  Run(script, frame);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

}  // namespace
