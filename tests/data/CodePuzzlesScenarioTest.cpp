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
#include <set>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "dialogs/HintObjectDialog.h"
#include "games/GameHudQueries.h"
#include "media/SoundManager.h"
#include "minigames/Flower.h"
#include "minigames/Gears.h"
#include "minigames/Keys.h"
#include "minigames/Locker.h"

namespace {

// These numbers pick a puzzle in Open and OpenWindow and index solvedSeen, so a wrong one would
// open or await another game.
constexpr int kKeypad = 11, kLocker = 12, kGears = 13, kWindowBox = 14;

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
    // The steps run after ClickAt has returned, so the frame of the last click lives on the heap,
    // shared by the click and the step that waits for it. A captured reference to a local would
    // dangle by then.
    auto clicked = std::make_shared<int>(0);
    // self is taken as a reference to the caller's pointer because that pointer is still null
    // while the steps are being built; its value is read when the click is made. The caller's self
    // and frame must therefore outlive the run of the steps.
    const auto click = [&self, &frame, game, at, clicked] {
      const engVector screen = Open<T>(game)->board.field_data.position + at;
      self->Click(screen.x, screen.y, frame);
      *clicked = frame;
    };
    return {{what,
             [game, ready] {
               // The click reads the board without a check of its own, so this step has to hold it
               // back until the window is open.
               T* open = Open<T>(game);
               return open && (!ready || ready(*open));
             },
             click},
            {what + " taken",
             [game, taken, click, clicked, &frame, what] {
               T* open = Open<T>(game);
               // A click that solves the game closes its window.
               if (!open || taken(*open)) return true;
               // The click stores its frame again, so each retry gets the full patience before the
               // next one.
               if (frame - *clicked > kHotspotPatience) {
                 std::fprintf(stderr, "%s was not taken\n", what.c_str());
                 click();
               }
               // Stays unmet even after a retry: whether the new click was taken is read on a
               // later poll.
               return false;
             },
             {}}};
  }
};

// Each puzzle has its own empty fixture, so gtest reports and filters them as separate suites
// while they share the helpers above.
class CodeKeypadScenario : public CodePuzzlesScenario {};
class CodeLockerScenario : public CodePuzzlesScenario {};
class CodeGearsScenario : public CodePuzzlesScenario {};
class CodeWindowBoxScenario : public CodePuzzlesScenario {};

// The count stays up after the red lamp has gone out, so it still proves a failed code when a slow
// frame has missed the lamp.
int Buzzes() { return g_SoundManager.PlayCount("keypad_buzz"); }

// Keys count from 1 and stand 110 apart in one row, in field coordinates: key 3 is at x = 150 +
// 110 * 2 = 370, y = 350.
engVector KeyAt(int key) { return {150.0f + 110.0f * float(key - 1), 350.0f}; }

// Decorations and the fail lamp are left out, so a wrong code of four keys counts as 4 and not 5.
// A lamp is lit when its state index is above 0, its first picture being the dark one.
int LitLamps(CKeys& game) {
  int lit = 0;
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
    if (e.mutex > CKeys::kDecoration && e.mutex != CKeys::kFailLamp && e.state_index > 0) ++lit;
  return lit;
}

// The first element of the fail lamp's group decides; with no such element the lamp counts as not
// shown.
bool FailLampShown(CKeys& game) {
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
    if (e.mutex == CKeys::kFailLamp) return e.shown;
  return false;
}

TEST_F(CodeKeypadScenario, AWrongCodeFailsAndAHalfEnteredOneStartsAgain) {
  // Makes a click and a wait for each key. A press normally shows as one more entry in pressed,
  // but the key that completes a wrong code may no longer be readable there, so the fail lamp or
  // its buzz counts as taken too.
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
    // Null and zero while the steps are built. The steps keep references to both variables, so the
    // two must stay in scope until RunSteps returns.
    CScript* self = nullptr;
    int frame = 0;
    // The flag asks for a new player; the second runs further down pass false to go on from the
    // save the first run left.
    std::vector<TStep> steps = IntoTheWorkroom(self, frame, true);
    Append(steps, OpenWindow(self, frame, "work_keypad", kKeypad));
    // The third key already departs from 3, 1, 4, but the failure is expected with the fourth,
    // when four lamps are lit.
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
    // The fail flag, the four lamps and the red lamp are awaited together, so the next code is not
    // begun while one of them is still lit.
    steps.push_back({"every lamp dark again",
                     [] {
                       CKeys* g = Open<CKeys>(kKeypad);
                       return g && !g->IsFailShown() && LitLamps(*g) == 0 && !FailLampShown(*g);
                     },
                     {}});
    // A correct beginning of the code, so nothing fails here and closing the window is what has to
    // drop the two presses.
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
    // Solving closes the window, so the win is read from solvedSeen and not from the game, which
    // can no longer be opened by Open.
    steps.push_back({"the lock open", [this] { return solvedSeen[kKeypad] && LoftFree(); }, {}});
    RunSteps(std::move(steps), frame, self, "the lock");
  }
  EXPECT_TRUE(solvedSeen[kKeypad]);
}

// Pins lie in rows of six, 70 apart both ways, numbered from 0. Pin 13 has column 13 % 6 = 1 and
// row 13 / 6 = 2, which gives (220, 280); the last, pin 23, gives (500, 350).
engVector PinAt(int pin) {
  return {150.0f + 70.0f * float(pin % 6), 140.0f + 70.0f * float(pin / 6)};
}

// A cell that is not on is a pin pushed in. The indices come out in ascending order, so a list
// compared with the result must be sorted as well.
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
      // inAfter is the number of pins in once the whole list is done, those from earlier steps
      // included. For four pins and inAfter 8 the waits are for 8 - 4 + 0 + 1 = 5, then 6, 7 and 8
      // pins. The limit of 8 is the most the lid takes.
      const size_t want = std::min(inAfter - which.size() + n + 1, size_t{8});
      Append(steps, ClickAt<CLocker>(self, frame, kLocker, "pin " + std::to_string(which[n]),
                                     PinAt(which[n]),
                                     [want](CLocker& g) { return PinsIn(g).size() == want; }));
    }
    return steps;
  };
  // Half of the combination, in ascending order because it is compared directly with what PinsIn
  // returns.
  const std::vector<int> firstHalf = {3, 5, 6, 8};
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheWorkroom(self, frame, true);
    Append(steps, OpenWindow(self, frame, "work_locker", kLocker));
    // Eight pins, none of them among the combination's 3, 5, 6, 8, 13, 14, 21 and 22, so the lid
    // is full without being solved.
    Append(steps, pins(self, frame, {0, 1, 2, 4, 7, 9, 10, 11}, 8));
    // Eight pins are in before this click as well as after it, so the count alone tells nothing
    // about pin 12; the next step looks at that cell itself.
    Append(steps, ClickAt<CLocker>(self, frame, kLocker, "a ninth pin", PinAt(12),
                                   [](CLocker& g) { return PinsIn(g).size() == 8; }));
    steps.push_back({"the ninth stays out", [] { return Open<CLocker>(kLocker) != nullptr; },
                     [] {
                       CLocker& g = *Open<CLocker>(kLocker);
                       EXPECT_TRUE(g.cells[12].on);
                       EXPECT_FALSE(g.IsSolved());
                     }});
    // The lever also clears the eight wrong pins, without which none of the combination's pins
    // could go in.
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
  // The first run has to end unsolved, or the win expected after the second would not show that
  // the kept pins were completed there.
  EXPECT_FALSE(solvedSeen[kLocker]);
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheWorkroom(self, frame, false);
    Append(steps, OpenWindow(self, frame, "work_locker", kLocker));
    steps.push_back({"the pins after the restart", [] { return Open<CLocker>(kLocker) != nullptr; },
                     [firstHalf] { EXPECT_EQ(PinsIn(*Open<CLocker>(kLocker)), firstHalf); }});
    // With the four kept pins these make eight. The last click may close the window, which ClickAt
    // accepts as taken.
    Append(steps, pins(self, frame, {13, 14, 21, 22}, 8));
    steps.push_back({"the lid open", [this] { return solvedSeen[kLocker] && LoftFree(); }, {}});
    RunSteps(std::move(steps), frame, self, "second run");
  }
  EXPECT_TRUE(solvedSeen[kLocker]);
}

// Field coordinates, from the crank's axle on the left. The distances are 123, 90 and 123: the
// wide ones lie between a large and a small gear, the narrow one between the two small gears. The
// tests compare positions with these values exactly, so a dropped gear has to snap onto its axle.
const engVector kAxles[] = {{150, 200}, {273, 200}, {363, 200}, {486, 200}};

// Drags the gear (element index) by a point of its picture so that it is
// dropped with its middle on the axle.
std::vector<TStep> MoveGear(CScript* const& self, int& frame, size_t gear, int axle,
                            std::function<bool(CGears&)> after) {
  return {{"gear " + std::to_string(gear) + " to axle " + std::to_string(axle),
           [] {
             CGears* g = Open<CGears>(kGears);
             // A gear still held or on its way would make the next drag start from a position that
             // is about to change.
             return g && g->drag_state == CGears::kIdle;
           },
           [&self, &frame, gear, axle] {
             CGears& g = *Open<CGears>(kGears);
             const engVector at = ElementPoint(g, static_cast<int>(gear));
             // The gear is held at a point that need not be its middle, so the same offset is
             // added to the target. A gear at (140, 400) held at field point (150, 390) has the
             // offset (10, -10); for the axle at (273, 200) the pointer lets go at (283, 190).
             const engVector grab =
                 at - g.board.field_data.position - g.desc.Sprites_Desc_States[gear].position;
             self->Drag(at, g.board.field_data.position + kAxles[axle] + grab, frame);
           }},
          {"gear " + std::to_string(gear) + " dropped",
           [after] {
             // The closed window is tested first because the last gear solves the game, and there
             // is then nothing to pass to after.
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
    // Waits for the gear to have left its starting place, not for axle 1: the game is expected to
    // refuse that axle, so waiting for it would never end.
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
    // The train is now large, small, empty, large: axle 2 is the gap.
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
    // The second small gear fills the gap and solves the game. The condition asks nothing of the
    // gear's place, since the step after it waits for the win itself.
    Append(steps, MoveGear(self, frame, 3, 2, [](CGears&) { return true; }));
    steps.push_back({"the bell rings", [this] { return solvedSeen[kGears] && LoftFree(); }, {}});
    RunSteps(std::move(steps), frame, self, "second run");
  }
  EXPECT_TRUE(solvedSeen[kGears]);
}

// The flowers of the window box by their place in the ring: the tulips
// (elements 0-4) and roses (5-7) whose sequence is n.
int Tulip(int n) { return std::vector<int>{1, 3, 0, 2, 4}.at(size_t(n)); }
// Element 7 is the rose with sequence 0, then come 5 and 6. The call to at throws for a place
// outside 0 to 2 instead of reading past the list.
int Rose(int n) { return std::vector<int>{7, 5, 6}.at(size_t(n)); }

// The note standing over the screen names this text.
bool NoteTells(const std::string& token) {
  // The cast gives null both for a missing dialog and for one of another class, and the test below
  // then answers false.
  const auto* note =
      dynamic_cast<CHintObjectDialog*>(g_GuiManager.GetDialog(GL_HIDING, "hint_obj_dialog"));
  // The note's list must hold this one text and nothing more; a note with further texts does not
  // match.
  return note && note->IsEnabled() &&
         note->GetDescription().Dialog.list_text == std::vector<std::string>{token};
}

// The result is indexed by element, not by place in the ring, so callers go through Tulip(n) to
// find a flower's look.
std::vector<int> Looks(CFlower& box) {
  std::vector<int> looks;
  for (const TSpriteStates& e : box.desc.Sprites_Desc_States)
    looks.push_back(CFlower::ShownLook(e));
  return looks;
}

// A pointer for the carried brush that the game's own brush test gives to
// the flower: the hit nearest the middle of all the brush places that do.
engVector BrushOver(CFlower& box, int index) {
  TPaletteView view;
  // The function returns a value, so gtest's ASSERT macros cannot be used in it. The failure is
  // recorded and a zero point returned, and the test goes on.
  if (!QueryPaletteView(view) || !view.brush) {
    ADD_FAILURE() << "no brush in hand";
    return {};
  }
  const TSpriteStates& e = box.desc.Sprites_Desc_States.at(size_t(index));
  const engQuadSprite* picture = e.states_sprites.front();
  const engVector corner = box.board.field_data.position + e.position;
  std::vector<engVector> hits;
  // Tries the brush's top-left corner in steps of 4 wherever its rectangle can overlap the
  // picture. For a picture 80 wide at x = 100 and a brush 40 wide, x runs from 60 to 176.
  for (float y = corner.y - view.brush->height; y < corner.y + picture->height; y += 4.0f)
    for (float x = corner.x - view.brush->width; x < corner.x + picture->width; x += 4.0f)
      if (box.FindElementUnderBrush(view.brush, {x, y}, e.mutex) == index) hits.push_back({x, y});
  // Without this the mean below would divide by zero and the nearest hit would be read from an
  // empty list.
  if (hits.empty()) {
    ADD_FAILURE() << "no brush place paints flower " << index;
    return {};
  }
  engVector middle;
  for (const engVector& hit : hits) middle = middle + hit * (1.0f / float(hits.size()));
  // The mean of the hits can itself fall on a place that misses, for instance where a neighbouring
  // flower takes part of the area, so the real hit closest to it is used.
  const auto nearest = std::min_element(
      hits.begin(), hits.end(),
      [&](const auto& a, const auto& b) { return (a - middle).Length() < (b - middle).Length(); });
  // The hits are places of the brush's corner; the offset turns the chosen one into the pointer
  // position that puts the brush there.
  return *nearest + view.grab_offset;
}

TEST_F(CodeWindowBoxScenario, TheTulipsFollowTheirLeavesRoundTheBoxThenTheRoses) {
  const auto box = [] { return Open<CFlower>(kWindowBox); };
  // A flower painted with the carried brush, once no note stands over the
  // window; given again if the game did not take it.
  const auto paint = [box](CScript* const& self, int& frame, int index, int look) {
    auto clicked = std::make_shared<int>(0);
    const auto click = [box, &self, &frame, index, clicked] {
      // Worked out anew for each click, so a retry aims with the palette and the window as they
      // are at that moment.
      const engVector at = BrushOver(*box(), index);
      self->Click(at.x, at.y, frame);
      *clicked = frame;
    };
    const std::string what = "paint flower " + std::to_string(index);
    return std::vector<TStep>{
        {what,
         [box] {
           // Waits for a brush with paint on it and for the mark of an earlier wrong flower to be
           // gone, besides the note being closed.
           return box() && Palette()->GetState() == PS_BRUSH_PAINTED &&
                  !Shown(GL_HIDING, "hint_obj_dialog") && !box()->wrong_mark_pending;
         },
         click},
        {what + " taken",
         [box, index, look, click, clicked, &frame, what] {
           CFlower* open = box();
           // look is the result expected of this stroke: kPainted within a run, kWrong for a
           // flower out of turn, kFinished for the one that completes its group.
           if (!open || CFlower::ShownLook(open->desc.Sprites_Desc_States[size_t(index)]) == look)
             return true;
           if (frame - *clicked > kHotspotPatience) {
             std::fprintf(stderr, "%s was not taken\n", what.c_str());
             click();
           }
           return false;
         },
         {}},
    };
  };
  // Used after reopening and after the restart alike. The order of painting must be kept too:
  // places 2, 3 and 4 are elements 0, 2 and 4, in that order.
  const auto runKept = [box](const std::string& when) {
    return TStep{"the tulips' run " + when, [box] { return box() != nullptr; },
                 [box, when] {
                   CFlower& f = *box();
                   EXPECT_EQ(f.group, 0) << when;
                   EXPECT_EQ(f.painted, (std::vector<int>{Tulip(2), Tulip(3), Tulip(4)})) << when;
                   const std::vector<int> looks = Looks(f);
                   for (int n : {2, 3, 4})
                     EXPECT_EQ(looks[size_t(Tulip(n))], CFlower::kPainted) << when;
                   for (int n : {0, 1})
                     EXPECT_NE(looks[size_t(Tulip(n))], CFlower::kPainted) << when;
                 }};
  };
  // Seen every frame: a later click may close a note before a step looks.
  bool wrongSeen = false;
  // Collects the notes seen in both runs, so a step can ask whether a note has ever stood there
  // even when it is already closed.
  std::set<std::string> notes;
  // The function holds references to this test's locals, so it has to be taken out of watch before
  // they go out of scope.
  watch = [box, &wrongSeen, &notes] {
    if (CFlower* f = box())
      if (CFlower::ShownLook(f->desc.Sprites_Desc_States[size_t(Tulip(0))]) == CFlower::kWrong)
        wrongSeen = true;
    for (const char* token : {"note_tulip_leaves_3", "note_tulip_wrong", "note_windowbox_bonus"})
      if (NoteTells(token)) notes.insert(token);
  };

  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        // The palette's brush and paints, as the loft's board, brush and pots
        // give them, put in the new player's save.
        const auto makePlayer = steps.front().act;
        steps.front().act = [makePlayer] {
          makePlayer();
          TProfile* profile = g_ProfileManager.GetCurrentProfile();
          ASSERT_NE(profile, nullptr);
          profile->progress.palette.palette_enabled = 1;
          profile->progress.palette.palette_entries = {1};
          profile->progress.palette.palette_extra_entries = {1, 2};
          // Stores the palette in the save, so the second run has a brush and both paints without
          // this step.
          profile->Save();
        };
        Append(steps, OpenWindow(self, frame, "work_flowers", kWindowBox));
        // No paint has been taken yet, so the press should bring up the tulip's leaf text and
        // leave the flowers unpainted.
        steps.push_back({"a tulip pressed without the brush", [box] { return box() != nullptr; },
                         [box, &self, &frame] {
                           const engVector at = ElementPoint(*box(), Tulip(2));
                           self->Click(at.x, at.y, frame);
                         }});
        steps.push_back({"its text", [&notes] { return notes.count("note_tulip_leaves_3") > 0; },
                         [box] {
                           EXPECT_TRUE(box()->painted.empty());
                           for (int look : Looks(*box())) EXPECT_NE(look, CFlower::kPainted);
                         }});
        Append(steps, DipBrush(self, frame, 1));
        Append(steps, paint(self, frame, Tulip(2), CFlower::kPainted));
        // After place 2 the ring goes on with 3, so place 0 is out of turn. The wrong stroke is
        // expected to cost the whole run, the correctly painted tulip 2 included.
        Append(steps, paint(self, frame, Tulip(0), CFlower::kWrong));
        steps.push_back({"the wrong tulip's text",
                         [&notes] { return notes.count("note_tulip_wrong") > 0; },
                         [box, &wrongSeen] {
                           EXPECT_TRUE(wrongSeen);
                           EXPECT_TRUE(box()->painted.empty());
                           EXPECT_NE(Looks(*box())[size_t(Tulip(2))], CFlower::kPainted);
                         }});
        steps.push_back({"bare again", [box] { return box() && !box()->wrong_mark_pending; },
                         [box] {
                           // Touched at most: the brush may still be over it.
                           const int look = Looks(*box())[size_t(Tulip(0))];
                           EXPECT_TRUE(look == CFlower::kUnpainted || look == CFlower::kTouched)
                               << look;
                         }});
        // The run starts again from place 2 and stops two short of the full ring, which leaves a
        // half-done group to be kept.
        for (int n : {2, 3, 4}) Append(steps, paint(self, frame, Tulip(n), CFlower::kPainted));
        Append(steps, CloseWindow(self, frame, "window box"));
        Append(steps, OpenWindow(self, frame, "work_flowers", kWindowBox));
        steps.push_back(runKept("reopened"));
        Append(steps, CloseWindow(self, frame, "window box again"));
      },
      "first run");
  EXPECT_FALSE(solvedSeen[kWindowBox]);

  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_flowers", kWindowBox));
        steps.push_back(runKept("after the restart"));
        // The brush is dipped again in this run, now in the other paint, because paint waits for a
        // brush with paint on it.
        Append(steps, DipBrush(self, frame, 2));
        // The ring closes on itself: after place 4 comes place 0, then 1.
        Append(steps, paint(self, frame, Tulip(0), CFlower::kPainted));
        // The fifth tulip completes the group, which turns its flowers finished, so this stroke is
        // awaited as kFinished and not kPainted.
        Append(steps, paint(self, frame, Tulip(1), CFlower::kFinished));
        steps.push_back({"the tulips glow", [box] { return box() && box()->group == 1; },
                         [box] {
                           for (int n = 0; n < 5; ++n)
                             EXPECT_EQ(Looks(*box())[size_t(Tulip(n))], CFlower::kFinished);
                         }});
        steps.push_back(
            {"the roses' turn", [&notes] { return notes.count("note_windowbox_bonus") > 0; }, {}});
        // The roses are also begun in the middle of their ring, 1, 2, then 0, and the last stroke
        // completes the group and the game.
        Append(steps, paint(self, frame, Rose(1), CFlower::kPainted));
        Append(steps, paint(self, frame, Rose(2), CFlower::kPainted));
        Append(steps, paint(self, frame, Rose(0), CFlower::kFinished));
        steps.push_back(
            {"the window box done", [this] { return solvedSeen[kWindowBox] && LoftFree(); }, {}});
      },
      "second run");
  // Drops the function before wrongSeen and notes, which it refers to, are destroyed.
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kWindowBox]);
}

}  // namespace
