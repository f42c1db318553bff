// The workroom's combination puzzles played through the real program,
// headless, on the bundled data (the player's save puts them in the
// workroom). Each takes a wrong try that does not win and part of its
// solution in a first run, with its window closed and opened again between;
// a second run finds what the puzzle keeps after the restart and finishes
// it. The music lock: a wrong code lights the red lamp, then every lamp goes
// dark; a half-entered code starts again when the window opens again. The
// strongbox: a ninth pin stays out, the lever pulls all out, and the pins of
// the combination stay in across closing and the restart. The clockwork: a
// large gear is refused on a middle axle, a train with a gap rings nothing,
// and the gears stay on their axles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "media/SoundManager.h"
#include "minigames/Gears.h"
#include "minigames/Keys.h"
#include "minigames/Locker.h"

namespace {

constexpr int kKeypad = 11, kLocker = 12, kGears = 13;

class CodePuzzlesScenario : public LoftScenario {
 protected:
  // A click at the point of the record's window (field coordinates), once
  // the game is open and `ready` holds; then a wait until `taken` holds. A
  // click nothing took (a pop-up may have stood over the window) is given
  // again.
  template <class T>
  static std::vector<TStep> ClickAt(CScript* const& self, int& frame, int game,
                                    const std::string& what, engVector at,
                                    std::function<bool(T&)> taken,
                                    std::function<bool(T&)> ready = {}) {
    auto clicked = std::make_shared<int>(0);
    const auto click = [&self, &frame, game, at, clicked] {
      const engVector screen = Open<T>(game)->board.field_data.position + at;
      self->Click(screen.x, screen.y, frame);
      *clicked = frame;
    };
    return {{what,
             [game, ready] {
               T* open = Open<T>(game);
               return open && (!ready || ready(*open));
             },
             click},
            {what + " taken",
             [game, taken, click, clicked, &frame, what] {
               T* open = Open<T>(game);
               // A click that solves the game closes its window.
               if (!open || taken(*open)) return true;
               if (frame - *clicked > kHotspotPatience) {
                 std::fprintf(stderr, "%s was not taken\n", what.c_str());
                 click();
               }
               return false;
             },
             {}}};
  }
};

class CodeKeypadScenario : public CodePuzzlesScenario {};
class CodeLockerScenario : public CodePuzzlesScenario {};
class CodeGearsScenario : public CodePuzzlesScenario {};

int Buzzes() { return g_SoundManager.PlayCount("keypad_buzz"); }

engVector KeyAt(int key) { return {150.0f + 110.0f * float(key - 1), 350.0f}; }

int LitLamps(CKeys& game) {
  int lit = 0;
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
    if (e.mutex > CKeys::kDecoration && e.mutex != CKeys::kFailLamp && e.state_index > 0) ++lit;
  return lit;
}

bool FailLampShown(CKeys& game) {
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
    if (e.mutex == CKeys::kFailLamp) return e.shown;
  return false;
}

TEST_F(CodeKeypadScenario, AWrongCodeFailsAndAHalfEnteredOneStartsAgain) {
  auto keys = [](CScript* const& self, int& frame, std::vector<int> presses) {
    std::vector<TStep> steps;
    for (size_t n = 0; n < presses.size(); ++n) {
      const size_t count = n + 1;
      Append(steps, ClickAt<CKeys>(self, frame, kKeypad, "key " + std::to_string(presses[n]),
                                   KeyAt(presses[n]), [count](CKeys& g) {
                                     return g.pressed.size() == count || g.IsFailShown() ||
                                            Buzzes() > 0;
                                   }));
    }
    return steps;
  };
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheWorkroom(self, frame, true);
    Append(steps, OpenWindow(self, frame, "work_keypad", kKeypad));
    Append(steps, keys(self, frame, {3, 1, 5, 2}));
    // The red lamp buzzes as it lights; a slow frame may have passed its
    // second already.
    steps.push_back({"the red lamp", [] { return Open<CKeys>(kKeypad) && Buzzes() == 1; },
                     [] {
                       CKeys& g = *Open<CKeys>(kKeypad);
                       if (g.IsFailShown()) {
                         EXPECT_TRUE(FailLampShown(g));
                         EXPECT_EQ(LitLamps(g), 4);
                       }
                       EXPECT_FALSE(g.IsSolved());
                     }});
    steps.push_back({"every lamp dark again",
                     [] {
                       CKeys* g = Open<CKeys>(kKeypad);
                       return g && !g->IsFailShown() && LitLamps(*g) == 0 && !FailLampShown(*g);
                     },
                     {}});
    Append(steps, keys(self, frame, {3, 1}));
    Append(steps, CloseWindow(self, frame, "music lock"));
    Append(steps, OpenWindow(self, frame, "work_keypad", kKeypad));
    steps.push_back({"the code starts again", [] { return Open<CKeys>(kKeypad) != nullptr; },
                     [] {
                       CKeys& g = *Open<CKeys>(kKeypad);
                       EXPECT_TRUE(g.pressed.empty());
                       EXPECT_EQ(LitLamps(g), 0);
                     }});
    Append(steps, keys(self, frame, {3, 1, 4}));
    steps.push_back({"the lock open", [this] { return solvedSeen[kKeypad] && LoftFree(); }, {}});
    RunSteps(std::move(steps), frame, self, "the lock");
  }
  EXPECT_TRUE(solvedSeen[kKeypad]);
}

engVector PinAt(int pin) {
  return {150.0f + 70.0f * float(pin % 6), 140.0f + 70.0f * float(pin / 6)};
}

std::vector<int> PinsIn(CLocker& game) {
  std::vector<int> in;
  for (size_t i = 0; i < game.cells.size(); ++i)
    if (!game.cells[i].on) in.push_back(static_cast<int>(i));
  return in;
}

TEST_F(CodeLockerScenario, TheCombinationsPinsStayInAcrossTheRestart) {
  // Each pin clicked until the game has seen its release.
  auto pins = [](CScript* const& self, int& frame, std::vector<int> which, size_t inAfter) {
    std::vector<TStep> steps;
    for (size_t n = 0; n < which.size(); ++n) {
      const size_t want = std::min(inAfter - which.size() + n + 1, size_t{8});
      Append(steps, ClickAt<CLocker>(self, frame, kLocker, "pin " + std::to_string(which[n]),
                                     PinAt(which[n]),
                                     [want](CLocker& g) { return PinsIn(g).size() == want; }));
    }
    return steps;
  };
  const std::vector<int> firstHalf = {3, 5, 6, 8};
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheWorkroom(self, frame, true);
    Append(steps, OpenWindow(self, frame, "work_locker", kLocker));
    Append(steps, pins(self, frame, {0, 1, 2, 4, 7, 9, 10, 11}, 8));
    Append(steps, ClickAt<CLocker>(self, frame, kLocker, "a ninth pin", PinAt(12),
                                   [](CLocker& g) { return PinsIn(g).size() == 8; }));
    steps.push_back({"the ninth stays out", [] { return Open<CLocker>(kLocker) != nullptr; },
                     [] {
                       CLocker& g = *Open<CLocker>(kLocker);
                       EXPECT_TRUE(g.cells[12].on);
                       EXPECT_FALSE(g.IsSolved());
                     }});
    Append(steps, ClickAt<CLocker>(self, frame, kLocker, "the lever", {610, 415},
                                   [](CLocker& g) { return PinsIn(g).empty(); }));
    Append(steps, pins(self, frame, firstHalf, 4));
    Append(steps, CloseWindow(self, frame, "strongbox"));
    Append(steps, OpenWindow(self, frame, "work_locker", kLocker));
    steps.push_back({"the four pins still in", [] { return Open<CLocker>(kLocker) != nullptr; },
                     [firstHalf] { EXPECT_EQ(PinsIn(*Open<CLocker>(kLocker)), firstHalf); }});
    Append(steps, CloseWindow(self, frame, "strongbox again"));
    RunSteps(std::move(steps), frame, self, "first run");
  }
  EXPECT_FALSE(solvedSeen[kLocker]);
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheWorkroom(self, frame, false);
    Append(steps, OpenWindow(self, frame, "work_locker", kLocker));
    steps.push_back({"the pins after the restart", [] { return Open<CLocker>(kLocker) != nullptr; },
                     [firstHalf] { EXPECT_EQ(PinsIn(*Open<CLocker>(kLocker)), firstHalf); }});
    Append(steps, pins(self, frame, {13, 14, 21, 22}, 8));
    steps.push_back({"the lid open", [this] { return solvedSeen[kLocker] && LoftFree(); }, {}});
    RunSteps(std::move(steps), frame, self, "second run");
  }
  EXPECT_TRUE(solvedSeen[kLocker]);
}

const engVector kAxles[] = {{150, 200}, {273, 200}, {363, 200}, {486, 200}};

// Drags the gear (element index) by a point of its picture so that it is
// dropped with its middle on the axle.
std::vector<TStep> MoveGear(CScript* const& self, int& frame, size_t gear, int axle,
                            std::function<bool(CGears&)> after) {
  return {{"gear " + std::to_string(gear) + " to axle " + std::to_string(axle),
           [] {
             CGears* g = Open<CGears>(kGears);
             return g && g->drag_state == CGears::kIdle;
           },
           [&self, &frame, gear, axle] {
             CGears& g = *Open<CGears>(kGears);
             const engVector at = ElementPoint(g, static_cast<int>(gear));
             const engVector grab =
                 at - g.board.field_data.position - g.desc.Sprites_Desc_States[gear].position;
             self->Drag(at, g.board.field_data.position + kAxles[axle] + grab, frame);
           }},
          {"gear " + std::to_string(gear) + " dropped",
           [after] {
             CGears* g = Open<CGears>(kGears);
             return !g || (g->drag_state == CGears::kIdle && after(*g));
           },
           {}}};
}

engVector GearPosition(CGears& g, size_t gear) { return g.desc.Sprites_Desc_States[gear].position; }

TEST_F(CodeGearsScenario, OnlyLargeSmallSmallLargeRingsTheBell) {
  // Elements 0 and 2 are the large gears, 1 and 3 the small ones.
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheWorkroom(self, frame, true);
    Append(steps, OpenWindow(self, frame, "work_gears", kGears));
    Append(steps, MoveGear(self, frame, 0, 1,
                           [](CGears& g) { return !(GearPosition(g, 0) == engVector(140, 400)); }));
    steps.push_back({"the large gear refused on the middle axle",
                     [] { return Open<CGears>(kGears) != nullptr; },
                     [] {
                       CGears& g = *Open<CGears>(kGears);
                       EXPECT_FALSE(GearPosition(g, 0) == kAxles[1]);
                       // The nearest axle where it fits takes it: the crank's.
                       EXPECT_TRUE(GearPosition(g, 0) == kAxles[0]);
                     }});
    Append(steps,
           MoveGear(self, frame, 1, 1, [](CGears& g) { return GearPosition(g, 1) == kAxles[1]; }));
    Append(steps,
           MoveGear(self, frame, 2, 3, [](CGears& g) { return GearPosition(g, 2) == kAxles[3]; }));
    steps.push_back({"a gap rings nothing", [] { return Open<CGears>(kGears) != nullptr; },
                     [] { EXPECT_FALSE(Open<CGears>(kGears)->IsSolved()); }});
    Append(steps, CloseWindow(self, frame, "clockwork"));
    Append(steps, OpenWindow(self, frame, "work_gears", kGears));
    steps.push_back({"the gears still on their axles",
                     [] { return Open<CGears>(kGears) != nullptr; },
                     [] {
                       CGears& g = *Open<CGears>(kGears);
                       EXPECT_TRUE(GearPosition(g, 0) == kAxles[0]);
                       EXPECT_TRUE(GearPosition(g, 1) == kAxles[1]);
                       EXPECT_TRUE(GearPosition(g, 2) == kAxles[3]);
                     }});
    Append(steps, CloseWindow(self, frame, "clockwork again"));
    RunSteps(std::move(steps), frame, self, "first run");
  }
  EXPECT_FALSE(solvedSeen[kGears]);
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheWorkroom(self, frame, false);
    Append(steps, OpenWindow(self, frame, "work_gears", kGears));
    steps.push_back({"the gears after the restart", [] { return Open<CGears>(kGears) != nullptr; },
                     [] {
                       CGears& g = *Open<CGears>(kGears);
                       EXPECT_TRUE(GearPosition(g, 1) == kAxles[1]);
                       EXPECT_TRUE(GearPosition(g, 2) == kAxles[3]);
                     }});
    Append(steps, MoveGear(self, frame, 3, 2, [](CGears&) { return true; }));
    steps.push_back({"the bell rings", [this] { return solvedSeen[kGears] && LoftFree(); }, {}});
    RunSteps(std::move(steps), frame, self, "second run");
  }
  EXPECT_TRUE(solvedSeen[kGears]);
}

}  // namespace
