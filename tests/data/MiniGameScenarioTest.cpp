// The loft's puzzles played through the real program, headless, on the
// bundled data: the player's save puts them in the loft, so the map's
// "enter" leads there. In a first run each puzzle's hotspot opens its window
// with the game of its record, a wrong move and part of the solution are
// clicked on its elements, and after closing and reopening the window the
// game shows the same state. A second run on the same profile finds that
// state again from the saved files and finishes each puzzle; its window
// closes. The energy chain starts afresh every time.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "games/GameType.h"
#include "minigames/GameEyes.h"
#include "minigames/OpenDoorGame.h"

namespace {

// A solver's click: an element index, or -1 once nothing is left to do.
using TSolver = int (*)(CTemplateMiniGame&);

struct TPuzzle {
  const char* hotspot;  // the scene object's type
  int game;             // the game record it opens
  int gameType;
  std::vector<int> wrong;    // elements clicked for a move that does not solve
  std::vector<int> partial;  // elements clicked for part of the solution
  std::vector<int> finish;   // the rest of the solution from the saved state
  TSolver solver;            // or, where set, the rest worked out from the game
};

// The door: the first place not holding its panel is chosen, then the place
// that holds it.
int NextDoorSwap(CTemplateMiniGame& game) {
  auto& door = dynamic_cast<COpenDoorGame&>(game);
  const auto& panels = door.desc.Sprites_Desc_States;
  for (size_t place = 0; place < panels.size(); ++place) {
    if (panels[place].need_state == static_cast<int>(place)) continue;
    if (!door.first_selected) return static_cast<int>(place);
    for (size_t j = 0; j < panels.size(); ++j)
      if (panels[j].need_state == static_cast<int>(place)) return static_cast<int>(j);
  }
  return -1;
}

// The solutions as the descriptions' notes give them: the safe's dials at
// star, lantern, lantern after the first run turn to sun, lantern, star; the
// door's panels stand 4 2 0 5 1 3 and are swapped home; the chain's top
// middle link turns once, the top right twice, the right middle once; the
// owl's eyes 1 and 3 are open, then eye 0 opens 1 and 2, eye 5 opens 6.
const TPuzzle kPuzzles[] = {
    {"loft_safe", 1, GAME_OPEN_SAFE_GAME, {0}, {1, 1}, {0, 2, 2}, nullptr},
    {"loft_door", 2, GAME_OPEN_DOOR_GAME, {3, 4}, {0, 2}, {}, NextDoorSwap},
    {"loft_circuit", 3, GAME_ENERGY_CHAIN, {3}, {1}, {1, 2, 2, 5}, nullptr},
    {"loft_owl", 4, GAME_EYES, {1}, {3}, {0, 5}, nullptr},
};

// What the player sees of the puzzle: the picture of each dial or link, the
// panel at each place, the state of each eye.
std::vector<int> Reading(CTemplateMiniGame& game) {
  std::vector<int> seen;
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
    seen.push_back(game.game_type == GAME_OPEN_DOOR_GAME ? e.need_state
                   : game.game_type == GAME_EYES         ? e.state_number
                                                         : e.state_index);
  return seen;
}

// The reading and what a click starts: a chosen panel, a swap, an eye chain.
std::vector<int64_t> Fingerprint(CTemplateMiniGame& game) {
  const std::vector<int> seen = Reading(game);
  std::vector<int64_t> print(seen.begin(), seen.end());
  if (auto* door = dynamic_cast<COpenDoorGame*>(&game)) {
    print.push_back(door->mode);
    print.push_back(door->first_selected != nullptr);
  }
  if (auto* eyes = dynamic_cast<CGameEyes*>(&game)) {
    print.push_back(eyes->mode);
    print.push_back(eyes->last_action_ms);
  }
  return print;
}

// The game takes a click: no swap gliding, no eye chain or rest after it.
bool Settled(CTemplateMiniGame& game) {
  if (auto* door = dynamic_cast<COpenDoorGame*>(&game)) return door->mode == door->kSelecting;
  if (auto* eyes = dynamic_cast<CGameEyes*>(&game))
    return eyes->mode == eyes->kWaiting &&
           CTemplateMiniGame::NowMs() - eyes->last_action_ms > CGameEyes::kLockoutMs;
  return true;
}

// Clicks elements one at a time, each once the game has settled from the
// last one and shows its effect: the listed ones, or the solver's until it
// has none left. Answers true when all are played and the game is settled.
class CPlayer {
 public:
  CPlayer(std::vector<int> clicks, TSolver solver)
      : m_Clicks(std::move(clicks)), m_Solver(solver) {}

  bool Step(CScript& script, int frame) {
    CTemplateMiniGame* game = Puzzle();
    if (!game) return false;
    if (m_Waiting) {
      if (Fingerprint(*game) == m_Before) return false;
      m_Waiting = false;
    }
    if (!Settled(*game)) return false;
    int index = -1;
    if (m_Solver)
      index = m_Solver(*game);
    else if (m_Next < m_Clicks.size())
      index = m_Clicks[m_Next++];
    if (index < 0) return true;
    const engVector at = ElementPoint(*game, index);
    m_Before = Fingerprint(*game);
    m_Waiting = true;
    script.Click(at.x, at.y, frame);
    return false;
  }

 private:
  std::vector<int> m_Clicks;
  TSolver m_Solver;
  size_t m_Next = 0;
  bool m_Waiting = false;
  std::vector<int64_t> m_Before;
};

class MiniGameScenario : public LoftScenario {};

TEST_F(MiniGameScenario, LoftPuzzlesKeepTheirStateAcrossWindowsAndRunsAndAreSolved) {
  // What each puzzle showed when its window first closed, by record.
  std::map<int, std::vector<int>> kept, fresh;
  std::vector<int> openedTypes;
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, true);
    const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
    for (const TPuzzle& p : kPuzzles) {
      const std::string name = p.hotspot;
      auto wrong = std::make_shared<CPlayer>(p.wrong, nullptr);
      auto partial = std::make_shared<CPlayer>(p.partial, nullptr);
      const std::vector<TStep> play = {
          {"click the " + name, [name] { return LoftFree() && LoftObject(name); },
           [&, name] { clickAt(ClickPoint(*LoftObject(name))); }},
          {"the window of game " + std::to_string(p.game),
           [n = p.game] { return WindowOpen(n) && Puzzle(); },
           [&, n = p.game] {
             openedTypes.push_back(g_CurrentMiniGame->GetGameDesc()->game_type);
             fresh[n] = Reading(*Puzzle());
           }},
          {"a wrong move on " + name, [&, wrong] { return wrong->Step(*self, frame); },
           [name] { EXPECT_FALSE(Puzzle()->IsSolved()) << name; }},
          {"part of the solution of " + name, [&, partial] { return partial->Step(*self, frame); },
           [&, name, n = p.game] {
             EXPECT_FALSE(Puzzle()->IsSolved()) << name;
             kept[n] = Reading(*Puzzle());
             EXPECT_NE(kept[n], fresh[n]) << name;
             clickAt(Control(GL_HIDING, "CloseMiniWindowBtn")->GetCenter());
           }},
          {name + " closed", [] { return LoftFree(); },
           [&, name] { clickAt(ClickPoint(*LoftObject(name))); }},
          {name + " reopened", [n = p.game] { return Puzzle() && WindowOpen(n); },
           [&, name, n = p.game, startsAfresh = p.gameType == GAME_ENERGY_CHAIN] {
             EXPECT_EQ(Reading(*Puzzle()), startsAfresh ? fresh[n] : kept[n]) << name;
             clickAt(Control(GL_HIDING, "CloseMiniWindowBtn")->GetCenter());
           }},
          {name + " closed again", [] { return LoftFree(); }, {}},
      };
      steps.insert(steps.end(), play.begin(), play.end());
    }
    steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame);
    ASSERT_TRUE(script.Finished()) << "first run stuck at: " << script.Stuck();
  }
  std::vector<int> expected;
  for (const TPuzzle& p : kPuzzles) expected.push_back(p.gameType);
  EXPECT_EQ(openedTypes, expected);
  EXPECT_TRUE(solvedSeen.empty());

  // The second run starts from the player's saved files.
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, false);
    const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
    for (const TPuzzle& p : kPuzzles) {
      const std::string name = p.hotspot;
      auto finish = std::make_shared<CPlayer>(p.finish, p.solver);
      const std::vector<TStep> play = {
          {"click the " + name, [name] { return LoftFree() && LoftObject(name); },
           [&, name] { clickAt(ClickPoint(*LoftObject(name))); }},
          {"the saved " + name, [n = p.game] { return Puzzle() && WindowOpen(n); },
           [&, name, n = p.game, startsAfresh = p.gameType == GAME_ENERGY_CHAIN] {
             // The chain keeps nothing.
             EXPECT_EQ(Reading(*Puzzle()), startsAfresh ? fresh[n] : kept[n]) << name;
           }},
          // The solved window closes by itself; it is gone once the loft
          // plays again.
          {name + " solved",
           [&, finish, n = p.game] {
             if (!solvedSeen[n]) return finish->Step(*self, frame) && false;
             return LoftFree();
           },
           {}},
      };
      steps.insert(steps.end(), play.begin(), play.end());
    }
    steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame);
    ASSERT_TRUE(script.Finished()) << "second run stuck at: " << script.Stuck();
  }
  for (const TPuzzle& p : kPuzzles) EXPECT_TRUE(solvedSeen[p.game]) << p.hotspot;
}

}  // namespace
