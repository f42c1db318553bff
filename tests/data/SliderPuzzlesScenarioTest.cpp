// The workroom's hoist, hearthstone, brass tray, round window's shutter and
// counterweights played through the real program, headless, on the bundled
// data (the player's save puts them in the workroom). Each game takes a
// wrong move that does not win and part of its solution, keeps that part
// when its window is closed and opened again and across a restart of the
// program, and is solved by the rest, along waypoints written down for the
// bundled layouts. The hoist, the hearthstone and the tray pin the pointer
// to the piece they drag, so their drags are pinned drags: each frame the
// pointer comes to where the game put it plus the step wanted.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "minigames/HeightControlGame.h"
#include "minigames/Lift.h"
#include "minigames/Shield.h"
#include "minigames/StoneLines.h"
#include "minigames/Table.h"
#include "support/ScriptedInput.h"

namespace {

constexpr int kLift = 1, kStones = 2, kTray = 3, kShutter = 4, kWeights = 5;
// Frames an input may take to show before it is given again.
constexpr int kInputPatience = 90;
// Tries of a drag whose press the game did not take.
constexpr int kDragTries = 3;

TSpriteStates& Element(CTemplateMiniGame& game, int index) {
  return game.desc.Sprites_Desc_States.at(static_cast<size_t>(index));
}

engVector OnScreen(const CTemplateMiniGame& game, const engVector& field) {
  return game.board.field_data.position + field;
}

// The steps of a pinned drag: each pair a step and how many times it comes.
std::vector<engVector> Path(std::initializer_list<std::pair<engVector, int>> runs) {
  std::vector<engVector> steps;
  for (const auto& [step, count] : runs)
    steps.insert(steps.end(), static_cast<size_t>(count), step);
  return steps;
}

const engVector kUp(0, -1), kDown(0, 1), kLeft(-1, 0), kRight(1, 0);

// A step that, once `ready` holds, drags as `drag` says and is done when
// `done` holds once the drag is over; a drag whose piece did not move at
// all (its press fell where the game took no input) is given again.
TStep DragUntil(const std::string& name, CScript* const& self, int& frame,
                std::function<bool()> ready, std::function<int(CScript&, int)> drag,
                std::function<bool()> done, std::function<bool()> untouched,
                std::function<void()> then = {}) {
  auto next = std::make_shared<int>(-1);
  auto tries = std::make_shared<int>(0);
  return {name,
          [=, &self, &frame] {
            if (*next >= 0 && frame < *next) return false;
            if (*next >= 0 && done()) return true;
            if (*next >= 0 && !untouched()) return false;  // stuck: the step tells
            if (*tries >= kDragTries || !ready()) return false;
            ++*tries;
            *next = frame + drag(*self, frame) + 6;
            return false;
          },
          std::move(then)};
}

// A pinned drag of the steps from the point `from` gives; its frames.
std::function<int(CScript&, int)> Pinned(std::function<engVector()> from,
                                         std::vector<engVector> steps) {
  return [from = std::move(from), steps = std::move(steps)](CScript& script, int shown) {
    script.PinnedDrag(from(), steps, shown);
    return static_cast<int>(steps.size()) + 2;
  };
}

// An ordinary drag by `by` from the point `from` gives, over `frames`.
std::function<int(CScript&, int)> Plain(std::function<engVector()> from, engVector by, int frames) {
  return [from = std::move(from), by, frames](CScript& script, int shown) {
    const engVector at = from();
    script.Drag(at, at + by, shown, frames);
    return frames + 2;
  };
}

// A step that clicks where `at` says once `ready` holds, and again when
// `taken` has not come true within the patience; done once it has.
TStep ClickUntil(const std::string& name, CScript* const& self, int& frame,
                 std::function<bool()> ready, std::function<engVector()> at,
                 std::function<bool()> taken, std::function<void()> then = {}) {
  auto clicked = std::make_shared<int>(-1);
  return {name,
          [=, &self, &frame] {
            if (*clicked >= 0 && taken()) return true;
            if (*clicked >= 0 && frame - *clicked < kInputPatience) return false;
            if (!ready()) return false;
            const engVector p = at();
            self->Click(p.x, p.y, frame);
            *clicked = frame;
            return false;
          },
          std::move(then)};
}

class SliderPuzzlesScenario : public LoftScenario {
 protected:
  // The open window of the record closed, opened again and `check` run,
  // then closed for the run to end in the room.
  static void Reopen(std::vector<TStep>& steps, CScript* const& self, int& frame,
                     const std::string& hotspot, int game, const std::string& what,
                     const std::function<bool()>& open, const std::function<void()>& check) {
    Append(steps, CloseWindow(self, frame, what));
    Append(steps, OpenWindow(self, frame, hotspot, game, open));
    steps.push_back({what + " as it was left", open, check});
    Append(steps, CloseWindow(self, frame, what + " again"));
  }
};

// ---------------------------------------------------------------------------
// The hoist and the brass tray: one suite.

class HoistAndTrayScenario : public SliderPuzzlesScenario {};

CLift* Lift() { return Open<CLift>(kLift); }
TSpriteStates& Handle(CLift& lift) { return Element(lift, lift.handle); }
TSpriteStates& Basket(CLift& lift) { return Element(lift, lift.cabin); }
engVector HandlePoint() { return OnScreen(*Lift(), Handle(*Lift()).position); }
bool HandleIdle() { return Lift() && !Lift()->falling && Lift()->held < 0; }
bool HandleAt(engVector at) {
  return Lift() && HandleIdle() && Handle(*Lift()).position == at &&
         Basket(*Lift()).position.y == at.y;
}
bool HandleAtStart() { return Lift() && HandleAt(Handle(*Lift()).start_position); }

// The handle's waypoints on the bundled slot: its start at the foot, 100 up
// to the first bend, 200 right to the second; from there 60 up is the side
// branch's mouth (its frayed end 39 to the right), 120 up the third bend,
// 160 left the fourth and 130 up past the mark at the top (y 118).
const engVector kFoot(120, 460), kBend2(320, 360);

TEST_F(HoistAndTrayScenario, TheHoistDropsItsBasketFromTheFrayedRopeAndWindsItUp) {
  // Frames of a fall seen, the frame by which the press on the handle in
  // the fall is over, and whether the handle moved or was held in a fall.
  int fallFrames = 0, pressedInFall = 0;
  bool inputInFall = false, heldStill = false;
  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        // In the second frame of a fall (the drag that sent the handle into
        // the branch let go by then), the handle at its foot is pressed and
        // dragged up: the fall takes no input.
        watch = [&] {
          CLift* lift = Lift();
          if (!lift) return;
          if (lift->falling) {
            if (++fallFrames == 2) {
              self->PinnedDrag(HandlePoint(), Path({{kUp * 10, 2}}), frame);
              pressedInFall = frame + 4;
            }
            inputInFall = inputInFall || lift->held >= 0 ||
                          Handle(*lift).position != Handle(*lift).start_position;
          }
          heldStill = heldStill || lift->held >= 0;
        };
        Append(steps, OpenWindow(self, frame, "work_lift", kLift));
        steps.push_back({"the hoist at rest", [] { return Lift() != nullptr; },
                         [] {
                           CLift& lift = *Lift();
                           ASSERT_GE(lift.handle, 0);
                           ASSERT_GE(lift.cabin, 0);
                           EXPECT_TRUE(lift.active);
                           EXPECT_EQ(Handle(lift).position, kFoot);
                           EXPECT_EQ(Basket(lift).position.y, kFoot.y);
                           EXPECT_FALSE(lift.IsSolved());
                         }});
        // Pressed and let go without a motion: the handle is let go.
        steps.push_back(DragUntil(
            "the handle pressed and let go still", self, frame, HandleIdle,
            Pinned(HandlePoint, Path({{{0, 0}, 2}})), [&] { return heldStill && HandleIdle(); },
            [&] { return !heldStill; },
            [] { EXPECT_EQ(Handle(*Lift()).position, kFoot) << "a still press moved it"; }));
        // Up, right and up to the branch's mouth, then right into the frayed
        // rope: the basket falls and the handle goes back to its foot.
        steps.push_back(DragUntil(
            "the handle into the frayed branch", self, frame, HandleIdle,
            Pinned(HandlePoint,
                   Path({{kUp * 10, 10}, {kRight * 10, 20}, {kUp * 10, 6}, {kRight * 13, 3}})),
            [&] { return fallFrames > 0; }, [] { return HandleAtStart(); }));
        steps.push_back({"the basket at rest",
                         [&] { return HandleIdle() && pressedInFall > 0 && frame > pressedInFall; },
                         [&] {
                           CLift& lift = *Lift();
                           EXPECT_FALSE(inputInFall) << "input taken in the fall";
                           EXPECT_EQ(Handle(lift).position, kFoot);
                           EXPECT_EQ(Basket(lift).position, Basket(lift).start_position);
                           EXPECT_EQ(Handle(lift).state_number, 1);
                           EXPECT_FALSE(lift.IsSolved());
                         }});
        steps.push_back(DragUntil(
            "the handle to the second bend", self, frame, HandleIdle,
            Pinned(HandlePoint, Path({{kUp * 10, 10}, {kRight * 10, 20}})),
            [] { return HandleAt(kBend2); }, [] { return HandleAtStart(); }));
        Reopen(
            steps, self, frame, "work_lift", kLift, "the hoist", [] { return Lift() != nullptr; },
            [] { EXPECT_TRUE(HandleAt(kBend2)); });
      },
      "the hoist's first run");
  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        watch = nullptr;
        Append(steps, OpenWindow(self, frame, "work_lift", kLift));
        steps.push_back({"the hoist restored", [] { return Lift() != nullptr; },
                         [] { EXPECT_TRUE(HandleAt(kBend2)); }});
        // Up the second stretch past the branch, left, and up past the mark.
        steps.push_back(DragUntil(
            "the handle to the top", self, frame, HandleIdle,
            Pinned(HandlePoint, Path({{kUp * 10, 12}, {kLeft * 10, 16}, {kUp * 10, 13}})),
            [this] { return solvedSeen[kLift] && LoftFree(); },
            [] { return Lift() && HandleAt(kBend2); }));
      },
      "the hoist's second run");
  EXPECT_TRUE(solvedSeen[kLift]);
}

CTable* Tray() { return Open<CTable>(kTray); }
TSpriteStates& Bead(CTable& tray) { return Element(tray, tray.piece); }
engVector BeadPoint() { return OnScreen(*Tray(), Bead(*Tray()).position); }
bool BeadIdle() { return Tray() && Tray()->state == 0; }
bool BeadAt(engVector at) { return BeadIdle() && Bead(*Tray()).position == at; }
// The reset knob (mutex 3).
int Knob(CTable& tray) {
  for (size_t i = 0; i < tray.desc.Sprites_Desc_States.size(); ++i)
    if (tray.desc.Sprites_Desc_States[i].mutex == CTable::kReset) return static_cast<int>(i);
  return -1;
}

// The bead's waypoints on the bundled channels: its start, 260 right to the
// first bend (the first hole 390 right), 140 down to the second; from there
// 210 left to the third (the second hole 190 below it), 140 down, 390 right
// and into the cup below (570, 410).
const engVector kBeadStart(150, 110), kTurn2(410, 250);

TEST_F(HoistAndTrayScenario, TheTraysBeadFallsIntoAHoleIsResetAndRollsToTheCup) {
  float farthest = 0.0f;
  watch = [&farthest] {
    if (CTable* tray = Tray()) farthest = std::max(farthest, Bead(*tray).position.x);
  };
  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_tray", kTray));
        steps.push_back({"the bead at its start", [] { return Tray() != nullptr; },
                         [] {
                           ASSERT_GE(Tray()->piece, 0);
                           EXPECT_TRUE(BeadAt(kBeadStart));
                         }});
        // Straight on past the first bend into the first hole: back to the
        // start.
        steps.push_back(DragUntil(
            "the bead into the first hole", self, frame, BeadIdle,
            Pinned(BeadPoint, Path({{kRight * 20, 19}})),
            [&farthest] { return farthest >= 500.0f && BeadAt(kBeadStart); },
            [&farthest] { return farthest < kBeadStart.x + 1.0f; }));
        steps.push_back(DragUntil(
            "the bead a little on", self, frame, BeadIdle,
            Pinned(BeadPoint, Path({{kRight * 20, 5}})),
            [] { return BeadAt(kBeadStart + kRight * 100); }, [] { return BeadAt(kBeadStart); }));
        steps.push_back(ClickUntil(
            "the reset knob", self, frame, BeadIdle,
            [] { return ElementPoint(*Tray(), Knob(*Tray())); },
            [] { return BeadAt(kBeadStart); }));
        steps.push_back(DragUntil(
            "the bead to the second bend", self, frame, BeadIdle,
            Pinned(BeadPoint, Path({{kRight * 20, 13}, {kDown * 20, 7}})),
            [] { return BeadAt(kTurn2); }, [] { return BeadAt(kBeadStart); },
            [] { EXPECT_FALSE(Tray()->IsSolved()); }));
        Reopen(
            steps, self, frame, "work_tray", kTray, "the tray", [] { return Tray() != nullptr; },
            [] { EXPECT_TRUE(BeadAt(kTurn2)); });
      },
      "the tray's first run");
  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_tray", kTray));
        steps.push_back({"the tray restored", [] { return Tray() != nullptr; },
                         [] { EXPECT_TRUE(BeadAt(kTurn2)); }});
        // Left, down past the second hole's channel, right and down into
        // the cup.
        steps.push_back(DragUntil(
            "the bead to the cup", self, frame, BeadIdle,
            Pinned(BeadPoint, Path({{kLeft * 20, 10},
                                    {kLeft * 10, 1},
                                    {kDown * 20, 7},
                                    {kRight * 20, 19},
                                    {kRight * 10, 1},
                                    {kDown * 20, 2}})),
            [this] { return solvedSeen[kTray] && LoftFree(); },
            [] { return Tray() && BeadAt(kTurn2); }));
      },
      "the tray's second run");
  EXPECT_TRUE(solvedSeen[kTray]);
}

// ---------------------------------------------------------------------------
// The hearthstone.

class HearthstoneScenario : public SliderPuzzlesScenario {};

CStoneLines* Hearth() { return Open<CStoneLines>(kStones); }
bool HearthIdle() { return Hearth() && Hearth()->state == 0; }
// Stone s's element (the pebbles follow the nine lines in the description).
TSpriteStates& Pebble(CStoneLines& hearth, int s) {
  int seen = 0;
  for (TSpriteStates& e : hearth.desc.Sprites_Desc_States)
    if (e.mutex == CStoneLines::kStone && seen++ == s) return e;
  ADD_FAILURE() << "no stone " << s;
  return hearth.desc.Sprites_Desc_States.front();
}
std::function<engVector()> PebblePoint(int s) {
  return [s] { return OnScreen(*Hearth(), Pebble(*Hearth(), s).position); };
}
// A pebble slides by its motion's length along a line's direction, which
// may leave it a rounding off a whole-number point.
bool PebbleAt(int s, engVector at) {
  return HearthIdle() && (Pebble(*Hearth(), s).position - at).Length() < 0.01f;
}
std::vector<int> LitLines(const CStoneLines& hearth) {
  std::vector<int> lit;
  for (int k = 0; k < CStoneLines::kSegments; ++k)
    if (hearth.segments[size_t(k)].lit) lit.push_back(k);
  return lit;
}

// The pebbles (their starts at points 8, 12 and 9) and the points of the
// bundled figure they stop at: the star's middle, points 0, 5, 6, 10 and 13.
constexpr int kWest = 0, kSouth = 1, kEast = 2;
const engVector kP8(160, 270), kP12(360, 470), kP9(560, 270), kMiddle(360, 270), kP0(360, 200),
    kP5(460, 270), kP6(200, 270), kP10(460, 370), kP13(200, 200);

TEST_F(HearthstoneScenario, PebblesKeepApartAndLightAllNineLinesOnlyAtTheRelease) {
  // Whether all nine lines were seen lit with a pebble still held, and the
  // game solved then.
  bool nineHeld = false, solvedHeld = false;
  watch = [&] {
    CStoneLines* hearth = Hearth();
    if (!hearth || hearth->dragged < 0 || LitLines(*hearth).size() != CStoneLines::kSegments)
      return;
    nineHeld = true;
    solvedHeld = solvedHeld || hearth->IsSolved();
  };
  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_stones", kStones));
        steps.push_back({"the pebbles at their starts", [] { return Hearth() != nullptr; },
                         [] {
                           EXPECT_TRUE(PebbleAt(kWest, kP8));
                           EXPECT_TRUE(PebbleAt(kSouth, kP12));
                           EXPECT_TRUE(PebbleAt(kEast, kP9));
                           EXPECT_EQ(LitLines(*Hearth()), (std::vector<int>{0, 3}));
                         }});
        steps.push_back(DragUntil(
            "the south pebble up to the middle", self, frame, HearthIdle,
            Pinned(PebblePoint(kSouth), Path({{kUp * 20, 10}})),
            [] { return PebbleAt(kSouth, kMiddle); }, [] { return PebbleAt(kSouth, kP12); }));
        // Along the level line towards the middle: it stops where the next
        // step would bring it within the middle pebble's reach (40).
        steps.push_back(DragUntil(
            "the east pebble towards the middle one", self, frame, HearthIdle,
            Pinned(PebblePoint(kEast), Path({{kLeft * 15, 12}})),
            [] {
              return PebbleAt(kEast, {410, 270});
            },
            [] { return PebbleAt(kEast, kP9); }));
        steps.push_back(DragUntil(
            "the east pebble back and down to point 10", self, frame, HearthIdle,
            Pinned(PebblePoint(kEast), Path({{kRight * 25, 2}, {kDown * 20, 5}})),
            [] { return PebbleAt(kEast, kP10); },
            [] {
              return PebbleAt(kEast, {410, 270});
            },
            [] {
              EXPECT_EQ(LitLines(*Hearth()), (std::vector<int>{0, 3, 4, 5, 6, 8}));
              EXPECT_FALSE(Hearth()->IsSolved());
            }));
        Reopen(
            steps, self, frame, "work_stones", kStones, "the hearthstone",
            [] { return Hearth() != nullptr; },
            [] {
              EXPECT_TRUE(PebbleAt(kSouth, kMiddle));
              EXPECT_TRUE(PebbleAt(kEast, kP10));
            });
      },
      "the hearthstone's first run");
  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_stones", kStones));
        steps.push_back({"the hearthstone restored", [] { return Hearth() != nullptr; },
                         [] {
                           EXPECT_TRUE(PebbleAt(kWest, kP8));
                           EXPECT_TRUE(PebbleAt(kSouth, kMiddle));
                           EXPECT_TRUE(PebbleAt(kEast, kP10));
                         }});
        steps.push_back(DragUntil(
            "the south pebble up to point 0", self, frame, HearthIdle,
            Pinned(PebblePoint(kSouth), Path({{kUp * 20, 3}, {kUp * 10, 1}})),
            [] { return PebbleAt(kSouth, kP0); }, [] { return PebbleAt(kSouth, kMiddle); }));
        // To point 6 and up to point 13: eight lines lit, the middle one
        // dark, and no win at the release.
        steps.push_back(DragUntil(
            "the west pebble to point 13", self, frame, HearthIdle,
            Pinned(PebblePoint(kWest), Path({{kRight * 20, 2}, {kUp * 20, 3}, {kUp * 10, 1}})),
            [] { return PebbleAt(kWest, kP13); }, [] { return PebbleAt(kWest, kP8); },
            [] {
              EXPECT_EQ(LitLines(*Hearth()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
              EXPECT_FALSE(Hearth()->IsSolved());
            }));
        // Back down to the middle and held there a while: all nine lit, the
        // win comes with the release.
        steps.push_back(DragUntil(
            "the south pebble down to the middle", self, frame, HearthIdle,
            Pinned(PebblePoint(kSouth), Path({{kDown * 20, 3}, {kDown * 10, 1}, {{0, 0}, 3}})),
            [this] { return solvedSeen[kStones] && LoftFree(); },
            [] { return PebbleAt(kSouth, kP0); }));
      },
      "the hearthstone's second run");
  EXPECT_TRUE(nineHeld);
  EXPECT_FALSE(solvedHeld) << "solved with a pebble still held";
  EXPECT_TRUE(solvedSeen[kStones]);
}

// ---------------------------------------------------------------------------
// The shutter and the counterweights: one suite.

class ShutterAndWeightsScenario : public SliderPuzzlesScenario {};

CShield* Shutter() { return Open<CShield>(kShutter); }
bool ShutterIdle() { return Shutter() && Shutter()->state == 0; }
// Plates 0 to 2 are elements 0 to 2; plate m's right arrow is element
// 4 + 2m.
float PlateX(int m) { return Element(*Shutter(), m).position.x; }
std::function<engVector()> PlatePoint(int m) {
  return [m] { return ElementPoint(*Shutter(), m); };
}
int RightArrow(int m) { return 4 + 2 * m; }
bool PlatesAt(float a, float b, float c) {
  return ShutterIdle() && PlateX(0) == a && PlateX(1) == b && PlateX(2) == c;
}

TEST_F(ShutterAndWeightsScenario, TheShuttersPlatesLineUpIntoTheStar) {
  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_shutter", kShutter));
        steps.push_back({"the plates at their starts", [] { return Shutter() != nullptr; },
                         [] { EXPECT_TRUE(PlatesAt(160, 320, 200)); }});
        // The middle plate let go short of its range (236 to 244).
        steps.push_back(DragUntil(
            "the middle plate a little left", self, frame, ShutterIdle,
            Plain(PlatePoint(1), kLeft * 20, 10), [] { return PlatesAt(160, 300, 200); },
            [] { return PlatesAt(160, 320, 200); }, [] { EXPECT_FALSE(Shutter()->IsSolved()); }));
        // Its right arrow held until the plate stands at its limit: the
        // arrow shows its look at a limit.
        steps.push_back(DragUntil(
            "the middle plate's right arrow held", self, frame, ShutterIdle,
            Plain([] { return ElementPoint(*Shutter(), RightArrow(1)); }, {0, 0}, 120),
            [] { return PlatesAt(160, 320, 200); }, [] { return PlatesAt(160, 300, 200); },
            [] {
              EXPECT_EQ(Element(*Shutter(), RightArrow(1)).state_number, CShield::kDisabled);
              EXPECT_EQ(Element(*Shutter(), RightArrow(1) - 1).state_number, CShield::kNormal);
            }));
        steps.push_back(DragUntil(
            "the top plate into its range", self, frame, ShutterIdle,
            Plain(PlatePoint(0), kRight * 80, 10), [] { return PlatesAt(240, 320, 200); },
            [] { return PlatesAt(160, 320, 200); }, [] { EXPECT_FALSE(Shutter()->IsSolved()); }));
        Reopen(
            steps, self, frame, "work_shutter", kShutter, "the shutter",
            [] { return Shutter() != nullptr; }, [] { EXPECT_TRUE(PlatesAt(240, 320, 200)); });
      },
      "the shutter's first run");
  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_shutter", kShutter));
        steps.push_back({"the shutter restored", [] { return Shutter() != nullptr; },
                         [] { EXPECT_TRUE(PlatesAt(240, 320, 200)); }});
        steps.push_back(DragUntil(
            "the middle plate into its range", self, frame, ShutterIdle,
            Plain(PlatePoint(1), kLeft * 80, 10), [] { return PlatesAt(240, 240, 200); },
            [] { return PlatesAt(240, 320, 200); }, [] { EXPECT_FALSE(Shutter()->IsSolved()); }));
        steps.push_back(DragUntil(
            "the bottom plate into its range", self, frame, ShutterIdle,
            Plain(PlatePoint(2), kRight * 40, 10),
            [this] { return solvedSeen[kShutter] && LoftFree(); },
            [] { return Shutter() && PlatesAt(240, 240, 200); }));
      },
      "the shutter's second run");
  EXPECT_TRUE(solvedSeen[kShutter]);
}

CHeightControlGame* Weights() { return Open<CHeightControlGame>(kWeights); }
bool WeightsIdle() { return Weights() && Weights()->drag_state == CHeightControlGame::kIdle; }
float WeightY(int i) { return Element(*Weights(), i).position.y; }
int WeightLook(int i) { return Element(*Weights(), i).state_number; }
std::function<engVector()> WeightPoint(int i) {
  return [i] { return ElementPoint(*Weights(), i); };
}
bool WeightsAt(float a, float b, float c) {
  return WeightsIdle() && WeightY(0) == a && WeightY(1) == b && WeightY(2) == c;
}
// The pointer taken off the weights, to the window's empty top left corner.
void PointerAway() {
  const engVector at = OnScreen(*Weights(), {40, 300});
  PostWindowEvent(platEventType::MouseMove, 0, at.x, at.y);
}

TEST_F(ShutterAndWeightsScenario, TheCounterweightsAreSetAtTheirMarks) {
  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_weights", kWeights));
        steps.push_back({"the weights at their starts", [] { return Weights() != nullptr; },
                         [] { EXPECT_TRUE(WeightsAt(400, 150, 400)); }});
        // The left weight dropped 20 below its mark (180).
        steps.push_back(DragUntil(
            "the left weight beside its mark", self, frame, WeightsIdle,
            Plain(WeightPoint(0), kUp * 200, 10), [] { return WeightsAt(200, 150, 400); },
            [] { return WeightsAt(400, 150, 400); }, PointerAway));
        steps.push_back({"the left weight's look",
                         [] { return Weights() && Weights()->hovered != 0; },
                         [] {
                           EXPECT_EQ(WeightLook(0), CHeightControlGame::kNormal);
                           EXPECT_FALSE(Weights()->IsSolved());
                         }});
        steps.push_back(DragUntil(
            "the middle weight to its mark", self, frame, WeightsIdle,
            Plain(WeightPoint(1), kDown * 180, 10), [] { return WeightsAt(200, 330, 400); },
            [] { return WeightsAt(200, 150, 400); },
            [] { EXPECT_EQ(WeightLook(1), CHeightControlGame::kAtTarget); }));
        Reopen(
            steps, self, frame, "work_weights", kWeights, "the counterweights",
            [] { return Weights() != nullptr; },
            [] {
              EXPECT_TRUE(WeightsAt(200, 330, 400));
              EXPECT_EQ(WeightLook(1), CHeightControlGame::kAtTarget);
            });
      },
      "the counterweights' first run");
  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_weights", kWeights));
        steps.push_back({"the counterweights restored", [] { return Weights() != nullptr; },
                         [] {
                           EXPECT_TRUE(WeightsAt(200, 330, 400));
                           EXPECT_EQ(WeightLook(0), CHeightControlGame::kNormal);
                           EXPECT_EQ(WeightLook(1), CHeightControlGame::kAtTarget);
                         }});
        steps.push_back(DragUntil(
            "the left weight to its mark", self, frame, WeightsIdle,
            Plain(WeightPoint(0), kUp * 20, 10), [] { return WeightsAt(180, 330, 400); },
            [] { return WeightsAt(200, 330, 400); },
            [] {
              EXPECT_EQ(WeightLook(0), CHeightControlGame::kAtTarget);
              EXPECT_FALSE(Weights()->IsSolved());
            }));
        steps.push_back(DragUntil(
            "the right weight to its mark", self, frame, WeightsIdle,
            Plain(WeightPoint(2), kUp * 140, 10),
            [this] { return solvedSeen[kWeights] && LoftFree(); },
            [] { return Weights() && WeightsAt(180, 330, 400); }));
      },
      "the counterweights' second run");
  EXPECT_TRUE(solvedSeen[kWeights]);
}

}  // namespace
