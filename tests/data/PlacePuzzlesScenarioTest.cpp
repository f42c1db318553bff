// The workroom's route board, sea chest, lantern glasses, spice rack and
// carved animals played through the real program, headless, on the bundled
// data (the player's save puts them in the workroom). Each game takes a wrong
// move that does not win and part of its solution, keeps that part when its
// window is closed and opened again and across a restart of the program, and
// is solved by the rest, played at points read from the game: the tokens by
// the shortest run of groove moves onto free pegs, the third iron key, the
// glasses by a bubble sort, and the jars and animals each exchange putting
// one home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "minigames/CollectRightGame.h"
#include "minigames/GameSwapObject.h"
#include "minigames/MotionElement.h"
#include "minigames/OpenLockGame.h"
#include "minigames/SwapCounters.h"

namespace {

// Plays each puzzle through two runs of the program, giving its input as clicks and reading the
// outcome from the game's own objects. A run is a list of steps, built before the puzzle's window
// opens: each step waits for its condition and then makes its checks. So the lambdas look the game
// up when they run, and what one step finds reaches later ones through shared pointers. `watch`
// gathers what shows for some frames and is gone by the next check, such as a glide or a spin. The
// first run leaves the puzzle partly solved, and the second compares that state and finishes it.
constexpr int kRoute = 6, kChest = 7, kGlasses = 8, kSpices = 9, kAnimals = 10;
// Frames an input may take to show before it is given again; frames a
// click takes to reach the game (the pointer's move, the press, the release).
constexpr int kInputPatience = 90;
constexpr int kClickFrames = 3;

// The index is the element's place in the game's one list, whatever kind of piece it is. at()
// throws on an index outside the list, so a -1 from the finders below must be ruled out before it
// gets here.
TSpriteStates& Element(CTemplateMiniGame& game, int index) {
  return game.desc.Sprites_Desc_States.at(static_cast<size_t>(index));
}
const TSpriteStates& Element(const CTemplateMiniGame& game, int index) {
  return game.desc.Sprites_Desc_States.at(static_cast<size_t>(index));
}
int Count(const CTemplateMiniGame& game) {
  return static_cast<int>(game.desc.Sprites_Desc_States.size());
}

// A copy, so a step can hold the places from before a click and compare them afterwards, element
// by element in the same order.
std::vector<engVector> Positions(const CTemplateMiniGame& game) {
  std::vector<engVector> positions;
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States) positions.push_back(e.position);
  return positions;
}

// A step that clicks where `at` says once `ready` holds, and again when
// `taken` has not come true within the patience; done once it has.
TStep ClickUntil(const std::string& name, CScript* const& self, int& frame,
                 std::function<bool()> ready, std::function<engVector()> at,
                 std::function<bool()> taken, std::function<void()> then = {}) {
  // Shared, because the lambda lives in a std::function that may be copied, and the copies must
  // agree on the frame of the last click. -1 means no click has been given yet. `self` and `frame`
  // are captured by reference and must outlive the step.
  auto clicked = std::make_shared<int>(-1);
  return {name,
          [=, &self, &frame] {
            // `taken` is not asked before a click has had its frames, so a condition that held
            // beforehand cannot end the step early. With a click at frame 100, `taken` is first
            // asked at 103, and the click is given again from 190 if it still does not hold.
            if (*clicked >= 0 && frame - *clicked >= kClickFrames && taken()) return true;
            if (*clicked >= 0 && frame - *clicked < kInputPatience) return false;
            // Asked again before a repeated click as well, and so is `at` below. Lambdas that save
            // a position or choose a pair in either of them do so anew for each click, so what
            // they saved belongs to the latest one.
            if (!ready()) return false;
            const engVector p = at();
            self->Click(p.x, p.y, frame);
            *clicked = frame;
            return false;
          },
          std::move(then)};
}

// A step that plays on by `next` (a point to click; none while the game is
// busy) until `done` holds.
TStep PlayUntil(const std::string& name, CScript* const& self, int& frame,
                std::function<bool()> done, std::function<std::optional<engVector>()> next) {
  // A full patience in the past, so the first click need not wait: at frame 0 the difference is 0
  // - (-90) = 90, which is not under kClickFrames.
  auto clicked = std::make_shared<int>(-kInputPatience);
  return {name,
          [=, &self, &frame] {
            // Asked first and on every pass, so a game already finished gets no further click, and
            // `next` is not asked about a game whose window has closed after the win.
            if (done()) return true;
            if (frame - *clicked < kClickFrames) return false;
            // There is no `taken` here: `next` reads the board afresh, so a click that had no
            // effect is simply worked out again. `next` must give none while the game is busy, or
            // clicks would land in the middle of a move.
            const std::optional<engVector> at = next();
            if (!at) return false;
            self->Click(at->x, at->y, frame);
            *clicked = frame;
            return false;
          },
          {}};
}

class PlacePuzzlesScenario : public LoftScenario {
 protected:
  // Steps that close the record's window, open it again from its hotspot,
  // check what it kept and close it once more.
  static void CloseAndReopen(std::vector<TStep>& steps, CScript* const& self, int& frame,
                             const std::string& hotspot, int game, const std::string& what,
                             std::function<void()> check) {
    // The order matters: the window must be closed before it can be opened from its hotspot, and
    // the last close leaves the room free of it when the run ends.
    Append(steps, CloseWindow(self, frame, what));
    Append(steps, OpenWindow(self, frame, hotspot, game));
    // The check hangs on the window being open, so it reads the game as reopened and not as it
    // stood before the close.
    steps.push_back({what + " reopened", [game] { return WindowOpen(game); }, std::move(check)});
    Append(steps, CloseWindow(self, frame, what + " again"));
  }
};

// ---------------------------------------------------------------------------
// The route board.

class RouteBoardAndSeaChestScenario : public PlacePuzzlesScenario {};

// Asked for anew in each step instead of being kept, since the window is closed and opened between
// steps. The steps take null to mean that the board is not there.
CMotionElement* Route() { return Open<CMotionElement>(kRoute); }

// Pegs and tokens share one element list, and mutex 0 alone tells them apart: an element with any
// other value counts as a token.
bool IsPeg(const TSpriteStates& e) { return e.mutex == 0; }

// In element order, which gives the searches below a fixed place for each token in their lists of
// pegs.
std::vector<int> Tokens(const CMotionElement& route) {
  std::vector<int> tokens;
  for (int i = 0; i < Count(route); ++i)
    if (!IsPeg(Element(route, i))) tokens.push_back(i);
  return tokens;
}

// The element index of the peg with the id; -1 for none.
int PegOf(const CMotionElement& route, int id) {
  // For a peg, first_state is its own id; for a token it is the id of the peg it stands on. Hence
  // the IsPeg test, without which a token could be returned for the peg beneath it.
  for (int i = 0; i < Count(route); ++i)
    if (IsPeg(Element(route, i)) && Element(route, i).first_state == id) return i;
  return -1;
}

// The id of the peg under the token; -1 for none.
int PegUnder(const CMotionElement& route, int token) {
  // Worked out from where the token stands and not from its first_state, so that the tests can
  // hold the two against each other.
  const TSpriteStates* peg = route.PlaceAt(Element(route, token).position);
  return peg ? peg->first_state : -1;
}

bool Home(const CMotionElement& route, int token) {
  const TSpriteStates& e = Element(route, token);
  // Both the place and the recorded peg must agree with the target; a token that looks right but
  // has a stale first_state is not home.
  return PegUnder(route, token) == e.need_state && e.first_state == e.need_state;
}

// The ids of the pegs on the shortest way along the grooves from the
// token's peg to its target, through pegs no other token stands on; empty
// when there is none.
std::vector<int> FreePath(const CMotionElement& route, int token) {
  // The token's own peg is left out of the taken ones, since it is where the search starts.
  std::set<int> taken;
  for (const int other : Tokens(route))
    if (other != token) taken.insert(PegUnder(route, other));
  const int from = PegUnder(route, token), to = Element(route, token).need_state;
  // Breadth first from the token's peg, which is entered as its own forerunner to mark it as
  // reached. The token must stand on a peg: with -1 here, PegOf finds nothing and Element throws.
  std::map<int, int> cameFrom = {{from, from}};
  std::deque<int> next = {from};
  while (!next.empty() && !cameFrom.count(to)) {
    const int id = next.front();
    next.pop_front();
    // emplace refuses an id already reached, so each peg keeps the forerunner of its first,
    // shortest way, and rings of grooves do not keep the search going.
    for (const int n : Element(route, PegOf(route, id)).neighbor_ids)
      if (!taken.count(n) && PegOf(route, n) >= 0 && cameFrom.emplace(n, id).second)
        next.push_back(n);
  }
  std::vector<int> path;
  if (!cameFrom.count(to)) return path;
  // Walked back from the target and turned round by inserting at the front; the starting peg is
  // left out. For a way 1, 4, 5 cameFrom holds 4 from 1 and 5 from 4, so the path is {4, 5} and
  // its front is the next groove to take. A token already on its target also gets an empty path.
  for (int id = to; id != from; id = cameFrom[id]) path.insert(path.begin(), id);
  return path;
}

// The click that moves the token a groove: the token itself until it is
// chosen, then the peg.
engVector MoveClick(CMotionElement& route, int token, int peg) {
  // The choice is read from the game at each click, so this holds whether another token, this one
  // or none is chosen at the time.
  return route.selected == token ? ElementPoint(route, PegOf(route, peg))
                                 : ElementPoint(route, token);
}

// The next click that brings the token nearer home along its free path;
// none while a token glides or when it is home or has no free path.
std::optional<engVector> RouteClick(CMotionElement& route, int token) {
  if (route.move_state != 0 || Home(route, token)) return std::nullopt;
  const std::vector<int> path = FreePath(route, token);
  if (path.empty()) return std::nullopt;
  // One groove at a time: the front of the path is a neighbour of the token's peg, and the path is
  // worked out again after the glide.
  return MoveClick(route, token, path.front());
}

// The first move (token, peg id) of the shortest run of groove moves, one
// token at a time onto a free peg, that brings every token home; none when
// every token is home or no run does.
std::optional<std::pair<int, int>> NextMoveHome(const CMotionElement& route) {
  // The search runs over the pegs of all tokens at once, because a token may have to step aside,
  // or leave its own target, to let another pass. FreePath for one token at a time could not find
  // such a run.
  const std::vector<int> tokens = Tokens(route);
  std::vector<int> start, goal;
  for (const int t : tokens) {
    start.push_back(PegUnder(route, t));
    goal.push_back(Element(route, t).need_state);
  }
  // Without this a finished board would be searched for a way back to itself. Home is judged here
  // by the peg under each token alone.
  if (start == goal) return std::nullopt;
  // Each state reached, with the first move that leads to it.
  std::map<std::vector<int>, std::pair<int, int>> firstMove = {{start, {-1, -1}}};
  // First in, first out, so positions are met in order of the moves they need, and the first time
  // the goal turns up it is by a shortest run.
  std::deque<std::vector<int>> next = {start};
  while (!next.empty()) {
    const std::vector<int> at = next.front();
    next.pop_front();
    for (size_t i = 0; i < at.size(); ++i)
      for (const int n : Element(route, PegOf(route, at[i])).neighbor_ids) {
        // Skips ids that name no peg and pegs with a token on them. Since `at` includes the moving
        // token, a groove leading back to its own peg is skipped too.
        if (PegOf(route, n) < 0 || std::find(at.begin(), at.end(), n) != at.end()) continue;
        std::vector<int> to = at;
        to[i] = n;
        // From the start the move is its own first move; later positions inherit theirs. From {1,
        // 2, 3}, moving the first token to 4 gives {4, 2, 3} with that move, and {4, 1, 3},
        // reached from there, still carries it. The start's own {-1, -1} is a mark and is not
        // handed on.
        const std::pair<int, int> move = at == start ? std::make_pair(tokens[i], n) : firstMove[at];
        // A position reached before came by a run at least as short. Dropping it here is also what
        // ends the search when no run leads home, as there are finitely many positions.
        if (!firstMove.emplace(to, move).second) continue;
        if (to == goal) return move;
        next.push_back(to);
      }
  }
  return std::nullopt;
}

// Refusal comes first and movement second, so that one flag, `glided`, can show that the refused
// click moved nothing and that a later one did.
TEST_F(RouteBoardAndSeaChestScenario, AnUnjoinedPegKeepsTheTokenAndTheGroovesLeadHome) {
  bool glided = false;
  // Latched and not reset: a glide starts and ends between two checks, so the steps could miss it
  // if they looked at move_state themselves.
  watch = [&glided] {
    if (const CMotionElement* route = Route())
      glided = glided || route->move_state == CMotionElement::kMoving;
  };
  // The token brought home on the first run, and its peg.
  auto first = std::make_shared<int>(-1);
  // `first` is declared outside the run because the second run must look for the same token; its
  // element index serves in both.
  RunInWorkroom(
      true,
      [this, first, &glided](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_routeboard", kRoute));
        // A token and a free peg its own does not lead to.
        auto token = std::make_shared<int>(-1), peg = std::make_shared<int>(-1);
        // The starting position is checked before the test relies on it: no token is home yet, so
        // whatever is home later was brought there by the clicks.
        steps.push_back({"the tokens on their pegs", [] { return Route() != nullptr; },
                         [token, peg, first] {
                           const CMotionElement& route = *Route();
                           // An ASSERT returns from this lambda only, not from the test body, so
                           // the lines below it are skipped while the run itself goes on.
                           ASSERT_EQ(Tokens(route).size(), 3u);
                           for (const int t : Tokens(route)) {
                             EXPECT_EQ(Element(route, t).first_state, PegUnder(route, t)) << t;
                             EXPECT_FALSE(Home(route, t)) << t;
                           }
                           *token = Tokens(route).front();
                           const TSpriteStates& own =
                               Element(route, PegOf(route, PegUnder(route, *token)));
                           // With the taken pegs ruled out, including the token's own, the missing
                           // groove is what is left to make the game refuse the peg chosen below.
                           std::set<int> taken;
                           for (const int t : Tokens(route)) taken.insert(PegUnder(route, t));
                           for (int i = 0; i < Count(route) && *peg < 0; ++i) {
                             const TSpriteStates& e = Element(route, i);
                             if (IsPeg(e) && !taken.count(e.first_state) &&
                                 std::find(own.neighbor_ids.begin(), own.neighbor_ids.end(),
                                           e.first_state) == own.neighbor_ids.end())
                               *peg = i;
                           }
                           ASSERT_GE(*peg, 0);
                           // The token brought home first: one whose free way exists now.
                           for (const int t : Tokens(route))
                             if (*first < 0 && t != *token && !FreePath(route, t).empty())
                               *first = t;
                           // The token must have its way clear with the others where they now
                           // stand, because RouteClick moves it alone. It is also not the token
                           // chosen in the next step, so bringing it home includes changing the
                           // choice.
                           ASSERT_GE(*first, 0);
                         }});
        // Done when the game itself names the token as selected, so the next click is sure to be a
        // try at a move and not a first choice.
        steps.push_back(ClickUntil(
            "choose a token", self, frame, [] { return Route() != nullptr; },
            [token] { return ElementPoint(*Route(), *token); },
            [token] { return Route()->selected == *token; }));
        auto before = std::make_shared<engVector>();
        // Nothing is expected to change, so `taken` simply holds: the step ends three frames after
        // the click, once it has reached the game. The place is saved in `ready`, just before the
        // click.
        steps.push_back(ClickUntil(
            "a peg its own does not lead to", self, frame,
            [token, before] {
              *before = Element(*Route(), *token).position;
              return true;
            },
            [peg] { return ElementPoint(*Route(), *peg); }, [] { return true; },
            [token, before, &glided] {
              // The refusal leaves the token chosen as well as unmoved; the later steps need no
              // fresh start after it.
              const CMotionElement& route = *Route();
              EXPECT_FALSE(glided);
              EXPECT_EQ(route.selected, *token);
              EXPECT_EQ(route.move_state, 0);
              EXPECT_EQ(Element(route, *token).position, *before);
              EXPECT_EQ(Element(route, *token).state_number, CMotionElement::kSelected);
            }));
        steps.push_back(PlayUntil(
            "one token home", self, frame,
            [first] {
              // The glide must be over too, so that the checks after this step see the board at
              // rest.
              const CMotionElement* route = Route();
              return route && route->move_state == 0 && Home(*route, *first);
            },
            [first]() -> std::optional<engVector> {
              CMotionElement* route = Route();
              if (!route) return std::nullopt;
              return RouteClick(*route, *first);
            }));
        steps.push_back({"the token home", [] { return true; },
                         [first, &glided] {
                           CMotionElement& route = *Route();
                           EXPECT_TRUE(glided);
                           EXPECT_TRUE(Home(route, *first));
                           // Only one token was played home, and the others had not been home at
                           // the start, so the board must not count as solved yet.
                           EXPECT_FALSE(route.IsSolved());
                         }});
        CloseAndReopen(steps, self, frame, "work_routeboard", kRoute, "route board",
                       [first] { EXPECT_TRUE(Home(*Route(), *first)); });
      },
      "the first run");
  // If the first run had already won, the win looked for at the end of the second would prove
  // nothing.
  EXPECT_FALSE(solvedSeen[kRoute]);

  RunInWorkroom(
      false,
      [this, first](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_routeboard", kRoute));
        steps.push_back({"the token home after the restart", [] { return Route() != nullptr; },
                         [first] {
                           // The board is untouched in this run so far, so these checks see what
                           // the restart brought back, before a click could put it right.
                           const CMotionElement& route = *Route();
                           // Its place worked out from where it stands, and
                           // the grooves lead on from there.
                           EXPECT_TRUE(Home(route, *first));
                           const TSpriteStates& peg =
                               Element(route, PegOf(route, Element(route, *first).need_state));
                           // The next line takes the front of this list, which must therefore not
                           // be empty.
                           ASSERT_FALSE(peg.neighbor_ids.empty());
                           EXPECT_TRUE(
                               route.CanMoveTo(Element(route, *first), peg.neighbor_ids.front()));
                           // Holds for the tokens that were not moved too: the recorded peg and
                           // the peg underneath agree for each one after the restart.
                           for (const int t : Tokens(route))
                             EXPECT_EQ(Element(route, t).first_state, PegUnder(route, t)) << t;
                         }});
        // The win alone is not the end of the step: the room has to be free again as well, so the
        // run does not stop while the puzzle's window is still going away.
        steps.push_back(PlayUntil(
            "the rest of the tokens", self, frame,
            [this] { return solvedSeen[kRoute] && LoftFree(); },
            []() -> std::optional<engVector> {
              CMotionElement* route = Route();
              if (!route) return std::nullopt;
              // A gliding token may be over no peg, and NextMoveHome needs each token on one.
              // Planning waits for rest and then starts over from the board as it stands.
              if (route->move_state != 0) return std::nullopt;
              const auto move = NextMoveHome(*route);
              if (!move) return std::nullopt;
              return MoveClick(*route, move->first, move->second);
            }));
      },
      "the second run");
  // The lambda refers to locals of this test, while `watch` belongs to the fixture and outlives
  // them, so it is cleared before they go.
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kRoute]);
}

// ---------------------------------------------------------------------------
// The sea chest.

COpenLockGame* Chest() { return Open<COpenLockGame>(kChest); }

// mutex has two uses here: the kKeyhole value marks a keyhole, and on a key it is the number of
// the set the key belongs to.
bool IsHole(const TSpriteStates& e) { return e.mutex == COpenLockGame::kKeyhole; }

// In element order, so the tests can speak of the first, second and third keyhole by their place
// in this list.
std::vector<int> Holes(const COpenLockGame& chest) {
  std::vector<int> holes;
  for (int i = 0; i < Count(chest); ++i)
    if (IsHole(Element(chest, i))) holes.push_back(i);
  return holes;
}

// The keys of the set, in element order.
std::vector<int> KeysOfSet(const COpenLockGame& chest, int set) {
  // Set 2 holds the iron keys that open the chest and set 1 the brass ones, as the test below uses
  // them. Keyholes are kept out explicitly, as their mutex is not a set number.
  std::vector<int> keys;
  for (int i = 0; i < Count(chest); ++i)
    if (!IsHole(Element(chest, i)) && Element(chest, i).mutex == set) keys.push_back(i);
  return keys;
}

// The chest at rest: no key carried or flying.
bool ChestIdle() { return Chest() && Chest()->state == COpenLockGame::kIdle && Chest()->held < 0; }

// Where the pointer drops the carried key with its corner on the field
// point: the grab offset is the pointer less the key's field place, so it
// carries the field's origin.
engVector DropAt(const COpenLockGame& chest, const engVector& field) {
  // Say the field starts at 20,10 and a key lying at 100,80 is gripped 30,15 in from its corner.
  // The pointer is then at 150,105 and the offset 50,25; to lay the corner on 40,40 the pointer
  // goes to 90,65, which is 20,10 plus 40,40 plus 30,15.
  return field + chest.grab_offset;
}

// A point of the keyhole's picture that the game's keyhole test gives to it.
engVector HolePoint(COpenLockGame& chest, int hole) {
  // The picture is tried at every second pixel, row by row, and the game's own test decides, so no
  // guess is made about which part of the picture answers. Without a picture there is nothing to
  // try and the failure below is told.
  const TSpriteStates& e = Element(chest, hole);
  const engQuadSprite* picture = e.states_sprites.empty() ? nullptr : e.states_sprites.front();
  const engVector corner = chest.board.field_data.position + e.position;
  if (picture)
    for (float y = 0.0f; y < picture->height; y += 2.0f)
      for (float x = 0.0f; x < picture->width; x += 2.0f)
        if (chest.HoleAtPoint(corner + engVector(x, y)) == hole) return corner + engVector(x, y);
  // ADD_FAILURE marks the test as failed but does not stop it, so the corner is returned to give
  // the waiting step some point to click.
  ADD_FAILURE() << "no point of keyhole " << hole << " takes a click";
  return corner;
}

// Steps that pick the key up and drop it where `to` says; done once `taken`
// holds.
void CarryKey(std::vector<TStep>& steps, CScript* const& self, int& frame, const std::string& what,
              std::function<int()> key, std::function<engVector()> to, std::function<bool()> taken,
              std::function<void()> then = {}) {
  // The key and the drop point come as functions because these steps are built before the chest is
  // open. The drop point in particular has to be read while the key is carried, as it depends on
  // where the key was gripped.
  steps.push_back(ClickUntil(
      "pick up " + what, self, frame, ChestIdle, [key] { return ElementPoint(*Chest(), key()); },
      [key] { return Chest() && Chest()->held == key(); }));
  steps.push_back(ClickUntil(
      "drop " + what, self, frame, [] { return Chest() != nullptr; }, to, std::move(taken),
      std::move(then)));
}

// Pairs of keyhole and key, sorted in a copy: which key stands where is what must survive, not the
// order in which the pairs are listed, and the game's own list is left as it is.
std::vector<std::pair<int, int>> Placed(const COpenLockGame& chest) {
  auto placed = chest.placed;
  std::sort(placed.begin(), placed.end());
  return placed;
}

// The keys are tried in three ways, beside the keyholes, in them with a wrong one among them, and
// as the right set, so each outcome is seen apart from the others.
TEST_F(RouteBoardAndSeaChestScenario, AWrongKeyFliesBackAndTheIronKeysOpenTheChest) {
  bool spun = false, opened = false;
  // Both flags are latched. The spin is over by the time a key is back at rest, and the opening
  // may be over with the window already closed when a step next looks.
  watch = [&spun, &opened] {
    const COpenLockGame* chest = Chest();
    if (!chest) return;
    for (const int key : chest->returning) spun = spun || Element(*chest, key).angle != 0.0f;
    opened = opened || chest->state == COpenLockGame::kOpening;
  };
  // Filled in the first run and compared in the second, so it lives outside both. The element
  // indices in it mean the same pieces in either run.
  std::vector<std::pair<int, int>> kept;
  RunInWorkroom(
      true,
      [&spun, &opened, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_chest", kChest));
        steps.push_back({"the keys on the board", [] { return Chest() != nullptr; },
                         [] {
                           // Three keyholes and three iron keys are what the rest of the test
                           // counts on. A keyhole is hidden until a key stands in it, and `shown`
                           // is read that way from here on.
                           const COpenLockGame& chest = *Chest();
                           ASSERT_EQ(Holes(chest).size(), 3u);
                           ASSERT_EQ(KeysOfSet(chest, 2).size(), 3u);
                           ASSERT_FALSE(KeysOfSet(chest, 1).empty());
                           for (const int hole : Holes(chest))
                             EXPECT_FALSE(Element(chest, hole).shown);
                           EXPECT_TRUE(chest.placed.empty());
                         }});
        // Beside the keyholes: the key on the wall by the window's top left corner,
        // far enough for its flight back to last some frames.
        const auto iron = [](int n) {
          // Gives back a function, so the key is looked up when a step runs; at the time the steps
          // are listed there is no chest to ask.
          return [n] { return KeysOfSet(*Chest(), 2).at(static_cast<size_t>(n)); };
        };
        CarryKey(
            steps, self, frame, "an iron key beside the keyholes", iron(0),
            [] {
              const COpenLockGame& chest = *Chest();
              return DropAt(chest, engVector(40.0f, 40.0f));
            },
            [iron] {
              // ChestIdle is false while the key is carried or flying, so this cannot hold before
              // the flight is over, though the place itself might already match.
              const TSpriteStates& key = Element(*Chest(), iron(0)());
              return ChestIdle() && key.position == key.start_position;
            },
            [&spun, iron] {
              // The key spins in flight but must land upright, so the latched flag and the angle
              // at rest are checked together.
              const COpenLockGame& chest = *Chest();
              EXPECT_TRUE(spun);
              EXPECT_EQ(Element(chest, iron(0)()).angle, 0.0f);
              EXPECT_TRUE(Element(chest, iron(0)()).shown);
              EXPECT_TRUE(chest.placed.empty());
            });
        // Two iron keys and a brass key fill the three keyholes.
        const auto hole = [](int n) { return Holes(*Chest()).at(static_cast<size_t>(n)); };
        // The keyholes are all filled but the sets are mixed, so a game that merely counted keys
        // would open here.
        const std::vector<std::pair<std::function<int()>, int>> fills = {
            {iron(0), 0}, {iron(1), 1}, {[] { return KeysOfSet(*Chest(), 1).front(); }, 2}};
        // Each carry is done when one more key stands in place and the chest is at rest: key 0
        // waits for one placed, key 2 for three.
        for (size_t n = 0; n < fills.size(); ++n) {
          // `h = h` in the capture below is needed because C++17 does not let a lambda capture a
          // structured binding by its name.
          const auto& [key, h] = fills[n];
          CarryKey(
              steps, self, frame, "key " + std::to_string(n) + " into its keyhole", key,
              [hole, h = h] { return DropAt(*Chest(), Element(*Chest(), hole(h)).position); },
              [n] { return ChestIdle() && Chest()->placed.size() == n + 1; });
        }
        steps.push_back({"three keys and nothing opens", [] { return ChestIdle(); },
                         [&opened, hole] {
                           // The keyholes all show their keys, so the chest staying shut is due to
                           // the keys being the wrong ones and not to one having failed to go in.
                           COpenLockGame& chest = *Chest();
                           EXPECT_FALSE(opened);
                           EXPECT_FALSE(chest.IsSolved());
                           for (int h = 0; h < 3; ++h) EXPECT_TRUE(Element(chest, hole(h)).shown);
                         }});
        // The brass key clicked out of its keyhole flies back.
        steps.push_back(ClickUntil(
            "the brass key out", self, frame, ChestIdle,
            [hole] { return HolePoint(*Chest(), hole(2)); },
            [] { return ChestIdle() && Chest()->placed.size() == 2; },
            [&kept, hole] {
              // The brass key must be visible again and exactly at its start place, with its
              // keyhole hidden. Only then is the state saved, so `kept` holds the two iron keys.
              const COpenLockGame& chest = *Chest();
              const int brass = KeysOfSet(chest, 1).front();
              EXPECT_FALSE(Element(chest, hole(2)).shown);
              EXPECT_TRUE(Element(chest, brass).shown);
              EXPECT_EQ(Element(chest, brass).position, Element(chest, brass).start_position);
              kept = Placed(chest);
            }));
        PlacePuzzlesScenario::CloseAndReopen(steps, self, frame, "work_chest", kChest, "sea chest",
                                             [&kept] { EXPECT_EQ(Placed(*Chest()), kept); });
      },
      "the first run");
  // Two keys of the right set do not open the chest, so the win seen later comes from the third.
  EXPECT_FALSE(solvedSeen[kChest]);

  RunInWorkroom(
      false,
      [this, &kept, &opened](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_chest", kChest));
        // The keyhole no restored key stands in, and the iron key left.
        auto hole = std::make_shared<int>(-1), key = std::make_shared<int>(-1);
        // The keyhole and key left over are found from what is shown, which also tests that the
        // restored keys show in their keyholes and no longer lie on the board.
        steps.push_back({"two iron keys in after the restart", [] { return Chest() != nullptr; },
                         [&kept, hole, key] {
                           const COpenLockGame& chest = *Chest();
                           EXPECT_EQ(Placed(chest), kept);
                           // The first of each pair is the keyhole and the second the key. A
                           // placed key is hidden, since the keyhole's picture stands for it.
                           for (const auto& [h, k] : kept) {
                             EXPECT_TRUE(Element(chest, h).shown) << h;
                             EXPECT_FALSE(Element(chest, k).shown) << k;
                             EXPECT_EQ(Element(chest, k).mutex, 2) << k;
                           }
                           for (const int h : Holes(chest))
                             if (!Element(chest, h).shown) *hole = h;
                           for (const int k : KeysOfSet(chest, 2))
                             if (Element(chest, k).shown) *key = k;
                           // Both were left at -1 if nothing fitted, and the next step uses them
                           // as indices.
                           ASSERT_GE(*hole, 0);
                           ASSERT_GE(*key, 0);
                         }});
        // The drop starts the lid; the window closes once it has opened.
        CarryKey(
            steps, self, frame, "the third iron key", [key] { return *key; },
            [hole] { return DropAt(*Chest(), Element(*Chest(), *hole).position); },
            [this, &opened] { return opened || solvedSeen[kChest]; });
        // `opened` has to be true here as well: a win without the lid's opening state having been
        // seen would not do.
        steps.push_back({"the chest opened", [this] { return solvedSeen[kChest] && LoftFree(); },
                         [&opened] { EXPECT_TRUE(opened); }});
      },
      "the second run");
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kChest]);
}

// ---------------------------------------------------------------------------
// The lantern glasses.

class GlassesAndSpicesScenario : public PlacePuzzlesScenario {};

CGameSwapObject* Glasses() { return Open<CGameSwapObject>(kGlasses); }

// Element i is the slot i along the row, and first_state names the glass it holds. An exchange
// changes what the slots hold, not the order of the elements, so a changed list means an exchange
// took place.
std::vector<int> Numbers(const CGameSwapObject& glasses) {
  std::vector<int> numbers;
  for (const TSpriteStates& e : glasses.desc.Sprites_Desc_States) numbers.push_back(e.first_state);
  return numbers;
}

// The same slots seen by pair: two glasses that belong together carry the same mutex.
std::vector<int> Pairs(const CGameSwapObject& glasses) {
  std::vector<int> pairs;
  for (const TSpriteStates& e : glasses.desc.Sprites_Desc_States) pairs.push_back(e.mutex);
  return pairs;
}

// No exchange running and neither pick made; a single picked glass already makes this false.
bool GlassesIdle() {
  const CGameSwapObject* g = Glasses();
  return g && g->state == 0 && g->first < 0 && g->second < 0;
}

// The left glass of the bubble sort's next exchange; -1 when sorted.
int NextExchange(const CGameSwapObject& glasses) {
  // Pairs 2,1,1,3,3,2 first give slot 0, then slot 1 from 1,2,1,3,3,2, then slot 4 from
  // 1,1,2,3,3,2 and slot 3 from 1,1,2,3,2,3, which leaves 1,1,2,2,3,3. Equal neighbours are not
  // exchanged, so the sort comes to an end.
  const std::vector<int> pairs = Pairs(glasses);
  for (size_t i = 0; i + 1 < pairs.size(); ++i)
    if (pairs[i] > pairs[i + 1]) return static_cast<int>(i);
  return -1;
}

// Steps that pick the glasses a and b (chosen once from the game by `left`)
// in that order; done once the exchange is over.
void Exchange(std::vector<TStep>& steps, CScript* const& self, int& frame, const std::string& what,
              std::function<std::pair<int, int>()> pick, std::function<void()> then = {}) {
  // The pair is chosen at the first click and held for the second, so both clicks belong to the
  // same exchange even if `pick` would answer differently later.
  auto ab = std::make_shared<std::pair<int, int>>(-1, -1);
  auto order = std::make_shared<std::vector<int>>();
  steps.push_back(ClickUntil(
      "the first glass of " + what, self, frame, GlassesIdle,
      [ab, pick, order] {
        *ab = pick();
        *order = Numbers(*Glasses());
        return ElementPoint(*Glasses(), ab->first);
      },
      [ab] { return Glasses()->first == ab->first; }));
  // Being idle is not enough, since two glasses that are put back leave the game idle too. The
  // changed numbers tell a finished exchange from a refused one.
  steps.push_back(ClickUntil(
      "the second glass of " + what, self, frame, [] { return Glasses() != nullptr; },
      [ab] { return ElementPoint(*Glasses(), ab->second); },
      [order] { return GlassesIdle() && Numbers(*Glasses()) != *order; }, std::move(then)));
}

TEST_F(GlassesAndSpicesScenario, NonNeighboursArePutBackAndNeighbourExchangesPairTheGlasses) {
  // The highest a glass rose above the row and the lowest it sank.
  float above = 0.0f, below = 0.0f;
  // Measured from each glass's start place with y growing downwards, so a smaller y counts as
  // above. The largest values are kept over all frames, as the glasses are back in the row when
  // the checks run.
  watch = [&above, &below] {
    const CGameSwapObject* glasses = Glasses();
    if (!glasses || glasses->state != CGameSwapObject::kExchanging) return;
    for (const TSpriteStates& e : glasses->desc.Sprites_Desc_States) {
      above = std::max(above, e.start_position.y - e.position.y);
      below = std::max(below, e.position.y - e.start_position.y);
    }
  };
  std::vector<int> kept;
  RunInWorkroom(
      true,
      [&above, &below, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_glasses", kGlasses));
        steps.push_back({"the row as set out", [] { return Glasses() != nullptr; },
                         [] {
                           const CGameSwapObject& glasses = *Glasses();
                           // The whole row is pinned down because the steps below name slots 0 and
                           // 2 outright and count on two exchanges not being enough to solve it.
                           EXPECT_EQ(Pairs(glasses), (std::vector<int>{2, 1, 1, 3, 3, 2}));
                           EXPECT_EQ(Numbers(glasses), (std::vector<int>{0, 1, 2, 3, 4, 5}));
                         }});
        auto positions = std::make_shared<std::vector<engVector>>();
        steps.push_back(ClickUntil(
            "a glass", self, frame, GlassesIdle,
            [positions] {
              *positions = Positions(*Glasses());
              return ElementPoint(*Glasses(), 0);
            },
            [] { return Glasses()->first == 0; }));
        // `ready` simply holds, as GlassesIdle is false with slot 0 picked. Slots 0 and 2 have
        // slot 1 between them, so the game must drop both picks, which is when GlassesIdle comes
        // true.
        steps.push_back(ClickUntil(
            "a glass not its neighbour", self, frame, [] { return true; },
            [] { return ElementPoint(*Glasses(), 2); }, [] { return GlassesIdle(); },
            [positions] {
              const CGameSwapObject& glasses = *Glasses();
              EXPECT_EQ(Numbers(glasses), (std::vector<int>{0, 1, 2, 3, 4, 5}));
              EXPECT_EQ(Positions(glasses), *positions);
              // A state number of kPicked or more would mean that a glass still looks picked
              // although the game has let go of it.
              for (int i = 0; i < Count(glasses); ++i)
                EXPECT_LT(Element(glasses, i).state_number, CGameSwapObject::kPicked) << i;
            }));
        // Two exchanges of the bubble sort; the second picked right first.
        Exchange(steps, self, frame, "the first exchange", [] {
          const int i = NextExchange(*Glasses());
          return std::make_pair(i, i + 1);
        });
        // The same sort, but with the right glass clicked first: the exchange must not depend on
        // the order of the two picks.
        Exchange(
            steps, self, frame, "the second exchange",
            [] {
              const int i = NextExchange(*Glasses());
              return std::make_pair(i + 1, i);
            },
            [&kept, &above, &below] {
              // One glass goes over the row and the other under it, so both measures must be well
              // above zero; a flat slide would leave them near it.
              CGameSwapObject& glasses = *Glasses();
              EXPECT_GT(above, 30.0f);
              EXPECT_GT(below, 30.0f);
              EXPECT_FALSE(glasses.IsSolved());
              for (const TSpriteStates& e : glasses.desc.Sprites_Desc_States)
                EXPECT_EQ(e.position, e.start_position);
              // Two exchanges take the numbers from 0,1,2,3,4,5 to 1,0,2,3,4,5 and then
              // 1,2,0,3,4,5. The check below makes sure the order that is kept differs from the
              // one set out, or the restart would have nothing to show.
              kept = Numbers(glasses);
              EXPECT_NE(kept, (std::vector<int>{0, 1, 2, 3, 4, 5}));
            });
        PlacePuzzlesScenario::CloseAndReopen(steps, self, frame, "work_glasses", kGlasses,
                                             "lantern glasses",
                                             [&kept] { EXPECT_EQ(Numbers(*Glasses()), kept); });
      },
      "the first run");
  EXPECT_FALSE(solvedSeen[kGlasses]);

  RunInWorkroom(
      false,
      [this, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_glasses", kGlasses));
        // Besides the glasses, the slots must still run from left to right, because NextExchange
        // takes neighbours in the list for neighbours in the row.
        steps.push_back({"the row after the restart", [] { return Glasses() != nullptr; },
                         [&kept] {
                           const CGameSwapObject& glasses = *Glasses();
                           EXPECT_EQ(Numbers(glasses), kept);
                           // Each slot keeps its place along the row.
                           for (int i = 0; i + 1 < Count(glasses); ++i)
                             EXPECT_LT(Element(glasses, i).position.x,
                                       Element(glasses, i + 1).position.x);
                         }});
        steps.push_back(PlayUntil(
            "the rest of the bubble sort", self, frame,
            [this] { return solvedSeen[kGlasses] && LoftFree(); },
            []() -> std::optional<engVector> {
              CGameSwapObject* glasses = Glasses();
              // Waits through an exchange and also with both picks made, when a further click
              // would be one too many.
              if (!glasses || glasses->state != 0 || glasses->second >= 0) return std::nullopt;
              const int i = NextExchange(*glasses);
              if (i < 0) return std::nullopt;
              // A pick changes no pair, so `i` is the same for both clicks of an exchange: the
              // left glass first, and its right neighbour once the game holds the left one.
              return ElementPoint(*glasses, glasses->first == i ? i + 1 : i);
            }));
      },
      "the second run");
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kGlasses]);
}

// ---------------------------------------------------------------------------
// The spice rack.

CSwapCounters* Spices() { return Open<CSwapCounters>(kSpices); }

// The game's own test of nearness, used for the jars and the animals alike, so that home means
// here what it means to the puzzle.
bool AtTarget(const TSpriteStates& e) { return CStrangePuzzleGame::IsNearTarget(e); }

int HomeCount(const CTemplateMiniGame& game) {
  return static_cast<int>(std::count_if(game.desc.Sprites_Desc_States.begin(),
                                        game.desc.Sprites_Desc_States.end(), AtTarget));
}

// The element standing where the other belongs; -1 for none.
int OnTargetOf(const CTemplateMiniGame& game, int other) {
  // Measured with the tolerance of the element that belongs there, not of the one standing there.
  // If `other` is home already, this finds `other` itself.
  for (int i = 0; i < Count(game); ++i)
    if ((Element(game, i).position - Element(game, other).need_position).Length() <=
        Element(game, other).min_length)
      return i;
  return -1;
}

// The first element away from its target and the one standing on that
// target: their exchange puts the first home.
std::pair<int, int> HomingPair(const CTemplateMiniGame& game) {
  // Repeated exchanges of this pair come to an end: each puts the first one home, and the one it
  // displaces was on a target not its own, so long as no two share a target.
  for (int i = 0; i < Count(game); ++i)
    if (!AtTarget(Element(game, i))) return {i, OnTargetOf(game, i)};
  return {-1, -1};
}

// Two elements whose exchange puts neither home.
std::pair<int, int> NonHomingPair(const CTemplateMiniGame& game) {
  // Checked both ways, because an exchange moves both: neither may be standing where the other
  // belongs.
  for (int a = 0; a < Count(game); ++a)
    for (int b = a + 1; b < Count(game); ++b)
      if (OnTargetOf(game, a) != b && OnTargetOf(game, b) != a) return {a, b};
  return {-1, -1};
}

bool SpicesIdle() {
  // As with the glasses, a single pick is enough to make this false.
  const CSwapCounters* s = Spices();
  return s && !s->exchanging && s->first < 0 && s->second < 0;
}

// Steps that press the jars `pick` gives (chosen once) one after the other;
// done once their exchange is over.
void ExchangeJars(std::vector<TStep>& steps, CScript* const& self, int& frame,
                  const std::string& what, std::function<std::pair<int, int>()> pick,
                  std::function<void()> then = {}) {
  // Places are saved together with the chosen pair, before the first press, so the comparison
  // afterwards covers the whole exchange.
  auto ab = std::make_shared<std::pair<int, int>>(-1, -1);
  auto before = std::make_shared<std::vector<engVector>>();
  steps.push_back(ClickUntil(
      "the first jar of " + what, self, frame, SpicesIdle,
      [ab, pick, before] {
        *ab = pick();
        *before = Positions(*Spices());
        return ElementPoint(*Spices(), ab->first);
      },
      [ab] { return Spices()->first == ab->first; }));
  // The changed places matter here: a jar that was only put down would also leave the rack idle,
  // but with every jar where it was.
  steps.push_back(ClickUntil(
      "the second jar of " + what, self, frame, [] { return Spices() != nullptr; },
      [ab] { return ElementPoint(*Spices(), ab->second); },
      [before] { return SpicesIdle() && Positions(*Spices()) != *before; },
      [ab, before, then] {
        // Unlike the glasses, a jar keeps its element and changes its place, so the two must have
        // traded positions exactly. `then` may be empty, and calling an empty std::function
        // throws, hence the test before the call.
        const CSwapCounters& spices = *Spices();
        EXPECT_EQ(Element(spices, ab->first).position, (*before)[static_cast<size_t>(ab->second)]);
        EXPECT_EQ(Element(spices, ab->second).position, (*before)[static_cast<size_t>(ab->first)]);
        if (then) then();
      }));
}

// The put-down, the exchange without gain and the homing exchange follow one another on the same
// rack, each leaving it idle for the next.
TEST_F(GlassesAndSpicesScenario, APickedJarIsPutDownAndExchangesHangTheJarsHome) {
  bool trailed = false;
  // Both trails must be there in the same frame of an exchange; they are looked for here because
  // the exchange is over when the checks run.
  watch = [&trailed] {
    if (const CSwapCounters* spices = Spices())
      trailed = trailed || (spices->exchanging && spices->trail1 != -1 && spices->trail2 != -1);
  };
  std::vector<engVector> kept;
  RunInWorkroom(
      true,
      [&trailed, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_spices", kSpices));
        // With no jar home at the start, the counts in the later steps come from the exchanges
        // alone.
        steps.push_back({"every jar on another's hook", [] { return Spices() != nullptr; },
                         [] { EXPECT_EQ(HomeCount(*Spices()), 0); }});
        steps.push_back(ClickUntil(
            "a jar picked", self, frame, SpicesIdle, [] { return ElementPoint(*Spices(), 0); },
            [] { return Spices()->first == 0; },
            [] { EXPECT_EQ(Element(*Spices(), 0).kind, CSwapCounters::kFinished); }));
        auto before = std::make_shared<std::vector<engVector>>();
        // The rack is not idle with a jar picked, so `ready` only saves the places and lets the
        // click go. SpicesIdle then shows that the pick was given up.
        steps.push_back(ClickUntil(
            "the picked jar pressed again", self, frame,
            [before] {
              *before = Positions(*Spices());
              return true;
            },
            [] { return ElementPoint(*Spices(), 0); }, SpicesIdle,
            [before] {
              // The picked look must be gone and no jar moved, so pressing the same jar twice is
              // not taken for an exchange with itself.
              const CSwapCounters& spices = *Spices();
              EXPECT_NE(Element(spices, 0).kind, CSwapCounters::kFinished);
              EXPECT_EQ(Positions(spices), *before);
            }));
        ExchangeJars(
            steps, self, frame, "an exchange that puts no jar home",
            [] { return NonHomingPair(*Spices()); },
            [&trailed] {
              // The count stays at 0, as none was home before and the pair was chosen to put
              // neither home.
              EXPECT_TRUE(trailed);
              EXPECT_EQ(HomeCount(*Spices()), 0);
              EXPECT_FALSE(Spices()->IsSolved());
            });
        ExchangeJars(
            steps, self, frame, "an exchange that hangs a jar home",
            [] { return HomingPair(*Spices()); },
            [&kept] {
              // At least one and not exactly one: if the two jars stood on each other's hooks, a
              // single exchange brings both home.
              EXPECT_GE(HomeCount(*Spices()), 1);
              EXPECT_FALSE(Spices()->IsSolved());
              kept = Positions(*Spices());
            });
        PlacePuzzlesScenario::CloseAndReopen(steps, self, frame, "work_spices", kSpices,
                                             "spice rack",
                                             [&kept] { EXPECT_EQ(Positions(*Spices()), kept); });
      },
      "the first run");
  EXPECT_FALSE(solvedSeen[kSpices]);

  RunInWorkroom(
      false,
      [this, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_spices", kSpices));
        // Compared for exact equality: the places must come back as they were, not merely near
        // enough to count.
        steps.push_back({"the jars after the restart", [] { return Spices() != nullptr; },
                         [&kept] { EXPECT_EQ(Positions(*Spices()), kept); }});
        steps.push_back(PlayUntil(
            "the rest of the jars", self, frame,
            [this] { return solvedSeen[kSpices] && LoftFree(); },
            []() -> std::optional<engVector> {
              CSwapCounters* spices = Spices();
              // A second pick means an exchange is about to begin, so the next pair is worked out
              // only after it has finished.
              if (!spices || spices->exchanging || spices->second >= 0) return std::nullopt;
              const auto [a, b] = HomingPair(*spices);
              if (a < 0 || b < 0) return std::nullopt;
              // Picking a jar does not move it, so HomingPair gives the same pair until the
              // exchange is made, and the first jar held by the game tells which of the two is
              // still to be pressed.
              return ElementPoint(*spices, spices->first == a ? b : a);
            }));
      },
      "the second run");
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kSpices]);
}

// ---------------------------------------------------------------------------
// The carved animals.

class CarvedAnimalsScenario : public PlacePuzzlesScenario {};

CCollectRightGame* Animals() { return Open<CCollectRightGame>(kAnimals); }

// The held animal is kept as a pointer and not as an index, so null stands for none here.
bool AnimalsIdle() {
  const CCollectRightGame* a = Animals();
  return a && a->state == CCollectRightGame::kIdle && !a->held_element;
}

TEST_F(CarvedAnimalsScenario, BareWallDropsThePickAndExchangesSetTheAnimalsOnTheirPlates) {
  // The farthest a picture lagged behind its animal's place while gliding.
  float lag = 0.0f;
  // Kept as the largest value over all frames: it stays at 0 until something glides, and falls
  // back to nothing visible once the animals are at rest.
  watch = [&lag] {
    if (const CCollectRightGame* animals = Animals())
      for (const TSpriteStates& e : animals->desc.Sprites_Desc_States)
        lag = std::max(lag, (e.collect_position - e.position).Length());
  };
  std::vector<engVector> kept;
  RunInWorkroom(
      true,
      [&lag, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_animals", kAnimals));
        steps.push_back({"every animal over another's plate", [] { return Animals() != nullptr; },
                         [] { EXPECT_EQ(HomeCount(*Animals()), 0); }});
        // The held element is compared by address, so this is the very element in the game's list
        // and not one that looks like it.
        steps.push_back(ClickUntil(
            "an animal picked", self, frame, AnimalsIdle,
            [] { return ElementPoint(*Animals(), 0); },
            [] { return Animals()->held_element == &Element(*Animals(), 0); }));
        auto before = std::make_shared<std::vector<engVector>>();
        // `ready` just saves the places, as AnimalsIdle is false while an animal is picked and
        // comes true when the click on the wall has dropped it.
        steps.push_back(ClickUntil(
            "the bare wall", self, frame,
            [before] {
              *before = Positions(*Animals());
              return true;
            },
            [] {
              // High on the wall, above every animal.
              CCollectRightGame& animals = *Animals();
              const engVector at = animals.board.field_data.position + engVector(360.0f, 80.0f);
              // Makes sure the point really misses the animals; a hit would be a second pick and
              // start an exchange in place of dropping the first.
              EXPECT_EQ(animals.HitTestElement(at, nullptr), nullptr);
              return at;
            },
            AnimalsIdle,
            [before, &lag] {
              // No place has changed and nothing has lagged so far, so the pick was dropped
              // without even a glide out and back.
              EXPECT_EQ(Positions(*Animals()), *before);
              EXPECT_EQ(lag, 0.0f);
            }));
        // The pair is chosen at the first click and used by the next two steps, after the pick has
        // been made.
        auto ab = std::make_shared<std::pair<int, int>>(-1, -1);
        steps.push_back(ClickUntil(
            "an animal to set home", self, frame, AnimalsIdle,
            [ab, before] {
              *ab = HomingPair(*Animals());
              *before = Positions(*Animals());
              return ElementPoint(*Animals(), ab->first);
            },
            [ab] { return Animals()->state == CCollectRightGame::kPicked; }));
        // Waits for the glide to end as well as for new places, since the checks need the animals
        // at rest.
        steps.push_back(ClickUntil(
            "the animal over its plate", self, frame, [] { return true; },
            [ab] { return ElementPoint(*Animals(), ab->second); },
            [before] { return AnimalsIdle() && Positions(*Animals()) != *before; },
            [ab, before, &lag, &kept] {
              // `lag` was 0 up to here, so more than 50 was reached in this exchange: the animals
              // glided over and did not jump.
              const CCollectRightGame& animals = *Animals();
              EXPECT_GT(lag, 50.0f);
              EXPECT_EQ(Element(animals, ab->first).position,
                        (*before)[static_cast<size_t>(ab->second)]);
              EXPECT_TRUE(AtTarget(Element(animals, ab->first)));
              // One exchange sets home two animals at the most, which must not be enough to win.
              EXPECT_FALSE(Animals()->IsSolved());
              kept = Positions(animals);
            }));
        PlacePuzzlesScenario::CloseAndReopen(steps, self, frame, "work_animals", kAnimals,
                                             "carved animals",
                                             [&kept] { EXPECT_EQ(Positions(*Animals()), kept); });
      },
      "the first run");
  EXPECT_FALSE(solvedSeen[kAnimals]);

  RunInWorkroom(
      false,
      [this, &kept](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_animals", kAnimals));
        // Checked before the first click of this run, so the places are those the program brought
        // back by itself.
        steps.push_back({"the animals after the restart", [] { return Animals() != nullptr; },
                         [&kept] { EXPECT_EQ(Positions(*Animals()), kept); }});
        steps.push_back(PlayUntil(
            "the rest of the animals", self, frame,
            [this] { return solvedSeen[kAnimals] && LoftFree(); },
            []() -> std::optional<engVector> {
              CCollectRightGame* animals = Animals();
              // Places are in flux while the animals glide, so the next pair is worked out when
              // they have settled.
              if (!animals || animals->state == CCollectRightGame::kGliding) return std::nullopt;
              const auto [a, b] = HomingPair(*animals);
              if (a < 0 || b < 0) return std::nullopt;
              // In this run the first click of a pair goes to `a`, so when the game has a pick it
              // is that animal, and the click goes to the one over its plate.
              return ElementPoint(*animals, animals->state == CCollectRightGame::kPicked ? b : a);
            }));
      },
      "the second run");
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kAnimals]);
}

}  // namespace
