// The loft's bar gate, card pairs, garden door and tilting maze played through
// the real program, headless, on the bundled data (the player's save puts
// them in the loft). Each game takes a wrong move that does not win and part
// of its solution, keeps that part when its window is closed and opened again
// and across a restart of the program, and is solved by the rest, played at
// points read from the game. The gate lets two of three wrong bars rise back;
// the cards flip a mismatched pair back; a seed bag dropped beside the beds
// flies back; the maze undoes a turn that would bring a stop onto the ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "minigames/BarnGate.h"
#include "minigames/DoorGarden.h"
#include "minigames/GameCard.h"
#include "minigames/Maze.h"

namespace {

constexpr int kGate = 14, kCards = 15, kGarden = 16, kMaze = 17;
// Frames an input may take to show before it is given again.
constexpr int kInputPatience = 90;

const TSpriteStates& Element(const CTemplateMiniGame& game, int index) {
  return game.desc.Sprites_Desc_States.at(static_cast<size_t>(index));
}

// The screen point of a field point of the game.
engVector OnScreen(const CTemplateMiniGame& game, const engVector& field) {
  return game.board.field_data.position + field;
}

// The middle of the element's first picture, on the screen.
engVector PictureMiddle(const CTemplateMiniGame& game, int index) {
  const TSpriteStates& e = Element(game, index);
  const engQuadSprite* picture = e.states_sprites.empty() ? nullptr : e.states_sprites.front();
  if (!picture) return OnScreen(game, e.position);
  return OnScreen(game, e.position - engVector(picture->hotX, picture->hotY) +
                            engVector(picture->width, picture->height) * 0.5f);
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

// A step that, once `ready` holds, holds the left button down while the
// pointer goes the way `path` gives over `frames` frames, again and again
// while `more` holds.
TStep HoldWhile(const std::string& name, CScript* const& self, int& frame,
                std::function<bool()> ready, std::function<bool()> more,
                std::function<std::pair<engVector, engVector>()> path, int frames,
                std::function<void()> then = {}) {
  auto next = std::make_shared<int>(-1);
  return {name,
          [=, &self, &frame] {
            if (frame < *next || !ready()) return false;
            if (!more()) return true;
            const auto [from, to] = path();
            self->Drag(from, to, frame, frames);
            *next = frame + frames + 4;
            return false;
          },
          std::move(then)};
}

class MovingPuzzlesScenario : public LoftScenario {};

// ---------------------------------------------------------------------------
// The bar gate.

// The gate and the cards are quick to play: one suite, so ctest runs it
// beside the garden's and the maze's.
class GateAndCardsScenario : public MovingPuzzlesScenario {};

CBarnGate* Gate() { return Open<CBarnGate>(kGate); }

// Whether bar b must be down for the gate to open (points entry b's x).
bool BarWanted(const CBarnGate& gate, size_t b) {
  return static_cast<int>(gate.desc.points.at(b).x) != 0;
}

// The nth bar (0 first) that must stay up, or must go down.
int NthBar(const CBarnGate& gate, bool wanted, int n) {
  for (size_t b = 0; b < gate.bars.size(); ++b)
    if (BarWanted(gate, b) == wanted && n-- == 0) return static_cast<int>(b);
  ADD_FAILURE() << "no bar " << n << " of the kind";
  return 0;
}

std::vector<int> BarsDown(const CBarnGate& gate) {
  std::vector<int> down;
  for (size_t b = 0; b < gate.bars.size(); ++b)
    if (gate.bars[b].state == CBarnGate::kDown) down.push_back(static_cast<int>(b));
  return down;
}

// The bars down as listed, each resting its drop below its start, the
// others up at their starts.
void ExpectBars(const CBarnGate& gate, const std::vector<int>& down, const std::string& when) {
  EXPECT_EQ(BarsDown(gate), down) << when;
  for (size_t b = 0; b < gate.bars.size(); ++b) {
    const TSpriteStates& e = Element(gate, gate.bars[b].element);
    const bool isDown = std::find(down.begin(), down.end(), static_cast<int>(b)) != down.end();
    EXPECT_EQ(e.position, e.start_position + engVector(0.0f, isDown ? CBarnGate::kDrop : 0.0f))
        << "bar " << b << " " << when;
  }
}

// A step that presses the bar `pick` gives (chosen once) while no bar moves.
TStep PressBar(const std::string& name, CScript* const& self, int& frame,
               std::function<int(const CBarnGate&)> pick) {
  auto bar = std::make_shared<int>(-1);
  return ClickUntil(
      name, self, frame, [] { return Gate() && !Gate()->IsMoving(); },
      [bar, pick] {
        if (*bar < 0) *bar = pick(*Gate());
        return ElementPoint(*Gate(), Gate()->bars.at(static_cast<size_t>(*bar)).element);
      },
      [bar] {
        return Gate() && Gate()->bars.at(static_cast<size_t>(*bar)).state != CBarnGate::kUp;
      });
}

TEST_F(GateAndCardsScenario, TwoOfThreeWrongBarsRiseBackAndTheCombinationOpens) {
  int mostRising = 0;
  watch = [&mostRising] {
    if (const CBarnGate* gate = Gate())
      mostRising = std::max(mostRising, gate->CountInState(CBarnGate::kRising));
  };
  // Down after the first run: the first two bars the combination wants.
  std::vector<int> kept;
  RunInLoft(
      true,
      [&mostRising, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "loft_gate", kGate));
        steps.push_back({"the gate shut", [] { return Gate() != nullptr; },
                         [] {
                           const CBarnGate& gate = *Gate();
                           ASSERT_EQ(gate.bars.size(), gate.desc.points.size());
                           ExpectBars(gate, {}, "at the start");
                         }});
        // Two bars that stay up, then one the combination wants.
        steps.push_back(PressBar("a wrong bar", self, frame,
                                 [](const CBarnGate& g) { return NthBar(g, false, 0); }));
        steps.push_back(PressBar("another wrong bar", self, frame,
                                 [](const CBarnGate& g) { return NthBar(g, false, 1); }));
        steps.push_back(PressBar("a right bar", self, frame,
                                 [](const CBarnGate& g) { return NthBar(g, true, 0); }));
        steps.push_back({"two bars risen back",
                         [] {
                           return Gate() && !Gate()->IsMoving() &&
                                  Gate()->CountInState(CBarnGate::kDown) == 1;
                         },
                         [&mostRising] {
                           CBarnGate& gate = *Gate();
                           EXPECT_EQ(mostRising, 2);
                           EXPECT_EQ(gate.last_pressed, NthBar(gate, true, 0));
                           ExpectBars(gate, {NthBar(gate, true, 0)}, "after three wrong bars");
                           EXPECT_FALSE(gate.IsSolved());
                         }});
        steps.push_back(PressBar("a second right bar", self, frame,
                                 [](const CBarnGate& g) { return NthBar(g, true, 1); }));
        steps.push_back({"two right bars down", [] { return Gate() && !Gate()->IsMoving(); },
                         [&kept] {
                           CBarnGate& gate = *Gate();
                           kept = {NthBar(gate, true, 0), NthBar(gate, true, 1)};
                           ExpectBars(gate, kept, "with two right bars down");
                           EXPECT_FALSE(gate.IsSolved());
                         }});
        Append(steps, CloseWindow(self, frame, "gate"));
        Append(steps, OpenWindow(self, frame, "loft_gate", kGate));
        steps.push_back({"the gate reopened", [] { return Gate() != nullptr; },
                         [&kept] { ExpectBars(*Gate(), kept, "reopened"); }});
        Append(steps, CloseWindow(self, frame, "gate again"));
      },
      "the first run");
  EXPECT_FALSE(solvedSeen[kGate]);

  RunInLoft(
      false,
      [this, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "loft_gate", kGate));
        steps.push_back({"the gate after the restart", [] { return Gate() != nullptr; },
                         [&kept] { ExpectBars(*Gate(), kept, "after the restart"); }});
        // Every wanted bar still up, lowered in turn.
        auto clicked = std::make_shared<int>(-kInputPatience);
        steps.push_back({"the rest of the combination",
                         [this, clicked, &self, &frame] {
                           if (solvedSeen[kGate]) return LoftFree();
                           const CBarnGate* gate = Gate();
                           if (!gate || gate->IsMoving() || frame - *clicked < kInputPatience / 3)
                             return false;
                           for (size_t b = 0; b < gate->bars.size(); ++b)
                             if (BarWanted(*gate, b) && gate->bars[b].state == CBarnGate::kUp) {
                               const engVector at = ElementPoint(*Gate(), gate->bars[b].element);
                               self->Click(at.x, at.y, frame);
                               *clicked = frame;
                               break;
                             }
                           return false;
                         },
                         {}});
      },
      "the second run");
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kGate]);
}

// ---------------------------------------------------------------------------
// The card pairs.

CGameCard* Cards() { return Open<CGameCard>(kCards); }

const engVector kParked(CGameCard::kParkX, CGameCard::kParkY);

// The first card at its start, in element order, other than `besides`, of
// the pair (any pair for 0), or not of it with `other`; -1 for none.
int CardAtStart(const CGameCard& cards, int pair, int besides = -1, bool other = false) {
  const auto& elements = cards.desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    if (e.mutex == 0 || static_cast<int>(i) == besides || e.position != e.start_position) continue;
    if (pair == 0 || (e.mutex == pair) != other) return static_cast<int>(i);
  }
  return -1;
}

// The cards parked off the table, in element order.
std::vector<int> Parked(const CGameCard& cards) {
  std::vector<int> parked;
  const auto& elements = cards.desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].position == kParked) parked.push_back(static_cast<int>(i));
  return parked;
}

// Steps that turn card `a` and then card `b` (chosen once from the game).
void TurnTwo(std::vector<TStep>& steps, CScript* const& self, int& frame, const std::string& what,
             std::shared_ptr<int> a, std::shared_ptr<int> b) {
  steps.push_back(ClickUntil(
      "the first card of " + what, self, frame,
      [] { return Cards() && Cards()->first < 0 && Cards()->flips.empty() && !Cards()->vanishing; },
      [a] { return ElementPoint(*Cards(), *a); }, [a] { return Cards()->first == *a; }));
  steps.push_back(ClickUntil(
      "the second card of " + what, self, frame,
      [a] { return Cards()->first == *a && Cards()->flips.empty(); },
      [b] { return ElementPoint(*Cards(), *b); },
      [b] { return Cards()->second == *b || Cards()->IsFlipping(*b) || Cards()->vanishing; }));
  steps.push_back({what + " judged",
                   [] {
                     const CGameCard* c = Cards();
                     return c && c->first < 0 && c->second < 0 && c->flips.empty() &&
                            !c->vanishing && c->matched.empty();
                   },
                   {}});
}

TEST_F(GateAndCardsScenario, AMismatchFlipsBackAndThePairsLeaveTheTable) {
  // Every card that showed its face.
  std::vector<int> faced;
  watch = [&faced] {
    const CGameCard* cards = Cards();
    if (!cards) return;
    const auto& elements = cards->desc.Sprites_Desc_States;
    for (size_t i = 0; i < elements.size(); ++i)
      if (elements[i].state_number == CGameCard::kFace &&
          std::find(faced.begin(), faced.end(), static_cast<int>(i)) == faced.end())
        faced.push_back(static_cast<int>(i));
  };
  std::vector<int> gone;
  RunInLoft(
      true,
      [&faced, &gone](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "loft_cards", kCards));
        auto a = std::make_shared<int>(-1), b = std::make_shared<int>(-1);
        steps.push_back({"the cards face down", [] { return Cards() != nullptr; },
                         [a, b] {
                           const CGameCard& cards = *Cards();
                           EXPECT_TRUE(Parked(cards).empty());
                           *a = CardAtStart(cards, 0);
                           ASSERT_GE(*a, 0);
                           *b = CardAtStart(cards, Element(cards, *a).mutex, *a, true);
                           ASSERT_GE(*b, 0);
                         }});
        TurnTwo(steps, self, frame, "a mismatch", a, b);
        steps.push_back({"the mismatch face down again", [] { return true; },
                         [a, b, &faced] {
                           CGameCard& cards = *Cards();
                           EXPECT_EQ(faced, (std::vector<int>{*a, *b}));
                           for (const int card : {*a, *b}) {
                             const TSpriteStates& e = Element(cards, card);
                             EXPECT_LT(e.state_number, CGameCard::kFace) << card;
                             EXPECT_EQ(e.scale, 1.0f) << card;
                             EXPECT_EQ(e.position, e.start_position) << card;
                           }
                           EXPECT_FALSE(cards.IsSolved());
                         }});
        // The first card's own pair.
        auto c = std::make_shared<int>(-1);
        steps.push_back({"a pair chosen", [] { return true; },
                         [a, c] {
                           *c = CardAtStart(*Cards(), Element(*Cards(), *a).mutex, *a);
                           ASSERT_GE(*c, 0);
                         }});
        TurnTwo(steps, self, frame, "a pair", a, c);
        steps.push_back({"the pair gone", [] { return true; },
                         [a, c, &gone] {
                           gone = {std::min(*a, *c), std::max(*a, *c)};
                           EXPECT_EQ(Parked(*Cards()), gone);
                           EXPECT_FALSE(Cards()->IsSolved());
                         }});
        Append(steps, CloseWindow(self, frame, "cards"));
        Append(steps, OpenWindow(self, frame, "loft_cards", kCards));
        steps.push_back({"the cards reopened", [] { return Cards() != nullptr; },
                         [&gone] { EXPECT_EQ(Parked(*Cards()), gone); }});
        Append(steps, CloseWindow(self, frame, "cards again"));
      },
      "the first run");
  EXPECT_FALSE(solvedSeen[kCards]);

  RunInLoft(
      false,
      [this, &gone](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "loft_cards", kCards));
        steps.push_back({"the cards after the restart", [] { return Cards() != nullptr; },
                         [&gone] {
                           const CGameCard& cards = *Cards();
                           EXPECT_EQ(Parked(cards), gone);
                           for (const int card : gone)
                             EXPECT_EQ(CardAtStart(cards, Element(cards, card).mutex), -1);
                         }});
        // Pair after pair: a card at its start, then its partner.
        auto clicked = std::make_shared<int>(-kInputPatience);
        steps.push_back({"the rest of the pairs",
                         [this, clicked, &self, &frame] {
                           if (solvedSeen[kCards]) return LoftFree();
                           const CGameCard* cards = Cards();
                           if (!cards || !cards->flips.empty() || cards->vanishing ||
                               cards->second >= 0 || frame - *clicked < kInputPatience / 3)
                             return false;
                           const int card =
                               cards->first < 0
                                   ? CardAtStart(*cards, 0)
                                   : CardAtStart(*cards, Element(*cards, cards->first).mutex,
                                                 cards->first);
                           if (card < 0) return false;
                           const engVector at = ElementPoint(*Cards(), card);
                           self->Click(at.x, at.y, frame);
                           *clicked = frame;
                           return false;
                         },
                         {}});
      },
      "the second run");
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kCards]);
}

// ---------------------------------------------------------------------------
// The garden door.

class GardenDoorScenario : public MovingPuzzlesScenario {};

CDoorGarden* Garden() { return Open<CDoorGarden>(kGarden); }

std::vector<bool> ShownFlags(const CDoorGarden& garden) {
  std::vector<bool> shown;
  for (const TSpriteStates& e : garden.desc.Sprites_Desc_States) shown.push_back(e.shown);
  return shown;
}

// The element index of the bed of the kind; -1 for none.
int BedOf(const CDoorGarden& garden, int kind) {
  const auto& elements = garden.desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex == CDoorGarden::kBedBase + kind) return static_cast<int>(i);
  return -1;
}

int ShownOfKind(const CDoorGarden& garden, int kind) {
  int count = 0;
  for (const TSpriteStates& e : garden.desc.Sprites_Desc_States)
    count += e.shown && e.mutex == kind ? 1 : 0;
  return count;
}

// The first seed bag (kind 0) on the shelf; -1 for none.
int SeedOnShelf(const CDoorGarden& garden) {
  const auto& elements = garden.desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex == 0 && elements[i].shown) return static_cast<int>(i);
  return -1;
}

// A step that drags the seed `pick` gives (chosen once) to where `to` says;
// done once the door is idle again and `taken` tells the drop was seen.
TStep DragSeed(const std::string& name, CScript* const& self, int& frame,
               std::function<int(const CDoorGarden&)> pick,
               std::function<engVector(const CDoorGarden&)> to,
               std::function<bool(const CDoorGarden&, int seed)> taken,
               std::function<void()> then = {}) {
  auto seed = std::make_shared<int>(-1);
  auto dragged = std::make_shared<int>(-1);
  return {name,
          [=, &self, &frame] {
            const CDoorGarden* garden = Garden();
            if (!garden || garden->mode != CDoorGarden::kIdle) return false;
            if (*dragged >= 0 && taken(*garden, *seed)) return true;
            if (*dragged >= 0 && frame - *dragged < kInputPatience) return false;
            if (*seed < 0) *seed = pick(*garden);
            self->Drag(ElementPoint(*Garden(), *seed), to(*garden), frame, 15);
            *dragged = frame;
            return false;
          },
          std::move(then)};
}

TEST_F(GardenDoorScenario, ASeedBesideTheBedsFliesBackAndTheSownBedsOpenTheDoor) {
  bool flewBack = false;
  watch = [&flewBack] {
    if (const CDoorGarden* garden = Garden())
      flewBack = flewBack || garden->mode == CDoorGarden::kFlyingBack;
  };
  std::vector<bool> kept;
  RunInLoft(
      true,
      [&flewBack, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "loft_garden", kGarden));
        steps.push_back({"the seeds on the shelf", [] { return Garden() != nullptr; },
                         [] {
                           const CDoorGarden& garden = *Garden();
                           EXPECT_EQ(ShownOfKind(garden, 0), 3);
                           EXPECT_EQ(ShownOfKind(garden, 1), 0);
                           EXPECT_EQ(ShownOfKind(garden, 2), 0);
                         }});
        // Beside the beds: the wall above the shelf, on no bed.
        steps.push_back(DragSeed(
            "a seed beside the beds", self, frame, SeedOnShelf,
            [](const CDoorGarden& garden) {
              const engVector at = OnScreen(garden, engVector(200.0f, 200.0f));
              EXPECT_EQ(garden.BedKindUnder(at), -1);
              return at;
            },
            [&flewBack](const CDoorGarden&, int) { return flewBack; },
            [&flewBack] {
              CDoorGarden& garden = *Garden();
              EXPECT_TRUE(flewBack);
              const int seed = SeedOnShelf(garden);
              EXPECT_EQ(Element(garden, seed).position, Element(garden, seed).start_position);
              EXPECT_EQ(ShownOfKind(garden, 0), 3);
              EXPECT_EQ(ShownOfKind(garden, 1) + ShownOfKind(garden, 2), 0);
              EXPECT_FALSE(garden.IsSolved());
            }));
        // Sown on the bed of kind 1: its first flower grows.
        steps.push_back(DragSeed(
            "a seed onto the first bed", self, frame, SeedOnShelf,
            [](const CDoorGarden& garden) {
              const engVector at = PictureMiddle(garden, BedOf(garden, 1));
              EXPECT_EQ(garden.BedKindUnder(at), 1);
              return at;
            },
            [](const CDoorGarden& garden, int seed) { return !Element(garden, seed).shown; },
            [&kept] {
              CDoorGarden& garden = *Garden();
              EXPECT_EQ(ShownOfKind(garden, 0), 2);
              EXPECT_EQ(ShownOfKind(garden, 1), 1);
              EXPECT_FALSE(Element(garden, 0).shown);
              EXPECT_EQ(Element(garden, 0).position, Element(garden, 0).start_position);
              EXPECT_FALSE(garden.IsSolved());
              kept = ShownFlags(garden);
            }));
        Append(steps, CloseWindow(self, frame, "garden door"));
        Append(steps, OpenWindow(self, frame, "loft_garden", kGarden));
        steps.push_back({"the garden reopened", [] { return Garden() != nullptr; },
                         [&kept] { EXPECT_EQ(ShownFlags(*Garden()), kept); }});
        Append(steps, CloseWindow(self, frame, "garden door again"));
      },
      "the first run");
  EXPECT_FALSE(solvedSeen[kGarden]);

  RunInLoft(
      false,
      [this, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "loft_garden", kGarden));
        steps.push_back({"the garden after the restart", [] { return Garden() != nullptr; },
                         [&kept] { EXPECT_EQ(ShownFlags(*Garden()), kept); }});
        // A seed onto each bed whose kind wants more flowers shown.
        auto dragged = std::make_shared<int>(-kInputPatience);
        steps.push_back(
            {"the rest of the seeds",
             [this, dragged, &self, &frame] {
               if (solvedSeen[kGarden]) return LoftFree();
               const CDoorGarden* garden = Garden();
               if (!garden || garden->mode != CDoorGarden::kIdle ||
                   frame - *dragged < kInputPatience / 2)
                 return false;
               const int seed = SeedOnShelf(*garden);
               for (size_t kind = 1; seed >= 0 && kind < garden->desc.points.size(); ++kind) {
                 const int k = static_cast<int>(kind);
                 if (BedOf(*garden, k) < 0 ||
                     static_cast<float>(ShownOfKind(*garden, k)) >= garden->desc.points[kind].y)
                   continue;
                 self->Drag(ElementPoint(*Garden(), seed),
                            PictureMiddle(*garden, BedOf(*garden, k)), frame, 15);
                 *dragged = frame;
                 break;
               }
               return false;
             },
             {}});
      },
      "the second run");
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kGarden]);
}

// ---------------------------------------------------------------------------
// The tilting maze.

class TiltingMazeScenario : public MovingPuzzlesScenario {};

CMaze* Maze() { return Open<CMaze>(kMaze); }
bool MazeOpen() { return Maze() != nullptr; }

const TSpriteStates& Board(const CMaze& maze) { return Element(maze, maze.board_index); }
const TSpriteStates& Ball(const CMaze& maze) { return Element(maze, maze.ball_index); }

// The ball rests on the board.
bool Resting(const CMaze& maze) { return maze.IsOnBoard(Ball(maze).position); }

// The ball rests on a ring below the one it rested on at `above`. The
// rings lie 52 apart; on one ring, a turn moves the resting ball a step
// of its fall at most, as the ring's edge meets other pixels.
bool RestingBelow(float above) {
  constexpr float kRingsApart = 52.0f;
  return Maze() && Resting(*Maze()) && Ball(*Maze()).position.y > above + kRingsApart / 2;
}

// The index of the element of the mutex.
int ElementOf(const CMaze& maze, int mutex) {
  const auto& elements = maze.desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex == mutex) return static_cast<int>(i);
  ADD_FAILURE() << "no element of mutex " << mutex;
  return 0;
}

// A hold on the clockwise button.
std::pair<engVector, engVector> HoldClockwise() {
  const engVector at = ElementPoint(*Maze(), ElementOf(*Maze(), CMaze::kClockwise));
  return {at, at};
}

// A drag anticlockwise round the board's outer ring, up on its left, where
// the board as drawn and as the pointer finds it agree (a ring).
std::pair<engVector, engVector> DragAnticlockwise() {
  CMaze& maze = *Maze();
  TSpriteStates& board = maze.desc.Sprites_Desc_States.at(static_cast<size_t>(maze.board_index));
  const engVector centre = OnScreen(maze, board.position);
  const auto point = [&centre](float degrees, float radius) {
    const float a = degrees * 3.14159265f / 180.0f;
    return centre + engVector(std::cos(a), std::sin(a)) * radius;
  };
  // The outer ring's middle along the ray at 244 degrees.
  float outer = 0.0f, inner = 0.0f;
  for (float r = 260.0f; r > 0.0f && inner == 0.0f; r -= 1.0f) {
    const bool hit = maze.HitTestElement(point(244.0f, r), &board) != nullptr;
    if (hit && outer == 0.0f) outer = r;
    if (!hit && outer != 0.0f) inner = r;
  }
  EXPECT_GT(outer, 0.0f) << "no ring of the board up on its left";
  const float radius = (outer + inner) * 0.5f;
  return {point(250.0f, radius), point(238.0f, radius)};
}

TEST_F(TiltingMazeScenario, ATurnIntoTheBallIsUndoneAndTheBallFallsOut) {
  // Frames the clockwise button was held without the board turning.
  int undone = 0;
  float lastAngle = 0.0f;
  watch = [&undone, &lastAngle] {
    const CMaze* maze = Maze();
    if (!maze) return;
    const int button = ElementOf(*maze, CMaze::kClockwise);
    const float angle = Board(*maze).angle;
    if (std::find(maze->pressed.begin(), maze->pressed.end(), button) != maze->pressed.end() &&
        angle == lastAngle)
      ++undone;
    lastAngle = angle;
  };
  float restY = 0.0f, keptAngle = 0.0f;
  engVector keptBall;
  RunInLoft(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "loft_maze", kMaze));
        steps.push_back({"the ball at rest", [] { return Maze() && Resting(*Maze()); },
                         [&restY] {
                           const CMaze& maze = *Maze();
                           EXPECT_EQ(Board(maze).angle, 0.0f);
                           EXPECT_EQ(Ball(maze).position.x, Ball(maze).start_position.x);
                           restY = Ball(maze).position.y;
                         }});
        // Clockwise until the ball has fallen through the inner ring.
        steps.push_back(HoldWhile(
            "the ball through the inner ring", self, frame, MazeOpen,
            [&restY] { return !RestingBelow(restY); }, HoldClockwise, 30,
            [&undone] { undone = 0; }));
        // On clockwise, the stop below the inner ring comes to the ball.
        steps.push_back(HoldWhile(
            "clockwise into the stop", self, frame, MazeOpen, [&undone] { return undone < 10; },
            HoldClockwise, 30,
            [&restY, &keptBall, &keptAngle] {
              CMaze& maze = *Maze();
              EXPECT_TRUE(Resting(maze));
              EXPECT_TRUE(RestingBelow(restY));
              EXPECT_FALSE(maze.IsSolved());
              keptBall = Ball(maze).position;
              keptAngle = Board(maze).angle;
            }));
        steps.push_back({"the button let go", [] { return Maze() && Maze()->pressed.empty(); },
                         [&keptBall, &keptAngle] {
                           EXPECT_EQ(Ball(*Maze()).position, keptBall);
                           EXPECT_EQ(Board(*Maze()).angle, keptAngle);
                         }});
        Append(steps, CloseWindow(self, frame, "maze"));
        Append(steps, OpenWindow(self, frame, "loft_maze", kMaze));
        steps.push_back({"the maze reopened", [] { return Maze() != nullptr; },
                         [&keptBall, &keptAngle] {
                           EXPECT_EQ(Ball(*Maze()).position, keptBall);
                           EXPECT_EQ(Board(*Maze()).angle, keptAngle);
                         }});
        Append(steps, CloseWindow(self, frame, "maze again"));
      },
      "the first run");
  EXPECT_FALSE(solvedSeen[kMaze]);

  RunInLoft(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "loft_maze", kMaze));
        steps.push_back({"the maze after the restart", [] { return Maze() != nullptr; },
                         [&keptBall, &keptAngle] {
                           EXPECT_EQ(Ball(*Maze()).position, keptBall);
                           EXPECT_EQ(Board(*Maze()).angle, keptAngle);
                         }});
        // Anticlockwise by dragging round the board until the ball has
        // fallen through the middle ring, then clockwise until it drops out.
        steps.push_back(HoldWhile(
            "the ball through the middle ring", self, frame, MazeOpen,
            [&keptBall] { return !RestingBelow(keptBall.y); }, DragAnticlockwise, 20));
        // Solved, the window closes by itself.
        steps.push_back(HoldWhile(
            "the ball out of the maze", self, frame, [] { return true; },
            [this] { return !solvedSeen[kMaze] && Maze(); }, HoldClockwise, 30));
        steps.push_back(
            {"the maze solved", [this] { return solvedSeen[kMaze] && LoftFree(); }, {}});
      },
      "the second run");
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kMaze]);
}

}  // namespace
