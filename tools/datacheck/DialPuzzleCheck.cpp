/*
 * Tests the data of the turning puzzles against the arithmetic their games depend on: steps per
 * turn, partner indices, degree grids and target positions. CheckDialPuzzle picks the helpers by
 * game type code, and each helper appends its findings to the one TPuzzleCheck without clearing
 * it. The loops go on after a bad element, so one description can yield several faults. A code
 * handled in the switch must also be accepted by IsDialPuzzleType, or the two disagree on which
 * types are covered.
 */
#include "DialPuzzleCheck.h"

#include <cmath>
#include <string>
#include <vector>

#include "xml/PuzzleDesc.h"
#include "xml/SpriteStates.h"
#include "xml/WordsDesc.h"

namespace {

constexpr int kCircles = 23, kSuperCircles = 30, kLockGate = 39, kSegments = 47, kDiscs = 60;
constexpr int kFullTurn = 360;

// The index counts from zero, like the partner indices, so "Sprite 0 <angles>" is the first
// element in the list.
std::string Where(size_t i, const char* member) {
  return "Sprite " + std::to_string(i) + " <" + member + ">";
}

void CheckAngles(const std::vector<TSpriteStates>& elements, TPuzzleCheck& out) {
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].angles < 1)
      out.faults.push_back({Where(i, "angles"), "angles " + std::to_string(elements[i].angles) +
                                                    " is below 1: a full turn has no steps, the "
                                                    "game does not load"});
}

// A partner by index: discs without one name a negative index; a super
// circle must name another circle.
void CheckPartners(const std::vector<TSpriteStates>& elements, bool needed, TPuzzleCheck& out) {
  // The count is made signed because a partner may be negative: compared with an unsigned size, -1
  // would turn into a huge number and every disc without a partner would be reported.
  const int count = static_cast<int>(elements.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    const int partner = elements[i].mutex;
    // Self-reference is tested first, so an element gets one fault at most. With 4 elements,
    // partners 0 to 3 are in range and 4 is reported; -1 is reported only when a partner is
    // needed.
    if (partner == static_cast<int>(i))
      out.faults.push_back({Where(i, "mutex"), "names itself as its partner"});
    else if (partner >= count || (needed && partner < 0))
      out.faults.push_back({Where(i, "mutex"), "partner " + std::to_string(partner) + " of " +
                                                   std::to_string(count) +
                                                   " elements is not in the list"});
  }
}

// Circles are solved at angles counted from the reference circle's, in
// steps of their own grids, so the grids must agree; one circle alone is
// solved before it is turned.
void CheckCircles(const std::vector<TSpriteStates>& elements, TPuzzleCheck& out) {
  if (elements.size() < 2)
    out.faults.push_back(
        {"Sprites_Desc_States", "fewer than two circles: the game is solved before a turn"});
  // Element 0 is the reference, so the comparison starts at 1 and an empty list never reaches
  // elements[0]. With 8 angles on the reference a step is 45 degrees; a circle with 12 moves by 30
  // and cannot stop at 45.
  for (size_t i = 1; i < elements.size(); ++i)
    if (elements[i].angles != elements[0].angles)
      out.faults.push_back({Where(i, "angles"), "angles " + std::to_string(elements[i].angles) +
                                                    " differs from the reference circle's " +
                                                    std::to_string(elements[0].angles) +
                                                    ", so its solved angle is off its grid"});
}

void CheckSegments(const TWordsDesc& desc, TPuzzleCheck& out) {
  if (desc.points.empty()) {
    out.faults.push_back({"points", "no step: the segments never turn"});
    return;
  }
  const float step = desc.points.front().x;
  const int whole = static_cast<int>(step);
  // The step must be a positive whole number that divides 360: 45 passes, 7.5 fails the round trip
  // through int, and 50 leaves a remainder of 10. Testing for zero or less before the modulo
  // prevents a division by zero.
  if (static_cast<float>(whole) != step || whole <= 0 || kFullTurn % whole != 0) {
    out.faults.push_back(
        {"points", "the step of " + std::to_string(step) + " degrees does not divide a full turn"});
    // Without a usable step there is no grid to hold need_state against, so the elements are not
    // looked at.
    return;
  }
  const std::vector<TSpriteStates>& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const int need = elements[i].need_state;
    // With a step of 45, a need_state of 90 passes, 100 is off the grid, and 360 is rejected
    // although it is a multiple, because the range ends at 359.
    if (need < 0 || need >= kFullTurn || need % whole != 0)
      out.faults.push_back({Where(i, "need_state"),
                            "need_state " + std::to_string(need) + " is not on the grid of " +
                                std::to_string(whole) + " degrees below 360, so it never aligns"});
  }
}

void CheckLockGate(const TWordsDesc& desc, TPuzzleCheck& out) {
  const std::vector<TSpriteStates>& elements = desc.Sprites_Desc_States;
  for (const int group : {1, 2}) {
    bool dial = false;
    // An element counts for its group only if it also has at least one state; one such dial is
    // enough for the group.
    for (const TSpriteStates& e : elements) dial = dial || (e.mutex == group && !e.States.empty());
    if (!dial)
      out.faults.push_back({"Sprites_Desc_States", "no dial with a picture in group " +
                                                       std::to_string(group) +
                                                       " (mutex), so the gate never opens"});
  }
  if (desc.points.empty()) {
    out.faults.push_back({"points", "no targets: the gate never opens"});
    return;
  }
  // Only the first point is read: its x and y are the two targets, each compared exactly with 0
  // and 45.
  const engVector& target = desc.points.front();
  for (const auto& [axis, value] : {std::pair{"x", target.x}, std::pair{"y", target.y}})
    if (value != 0.0f && value != 45.0f)
      out.faults.push_back({"points", std::string("the target ") + axis + " of " +
                                          std::to_string(static_cast<int>(value)) +
                                          " is neither 0 nor 45, which a dial reads modulo 90"});
}

}  // namespace

bool IsDialPuzzleType(int gameType) {
  return gameType == kCircles || gameType == kSuperCircles || gameType == kLockGate ||
         gameType == kSegments || gameType == kDiscs;
}

void CheckDialPuzzle(const TPuzzleDesc& board, const TWordsDesc& desc, int gameType,
                     TPuzzleCheck& out) {
  const std::vector<TSpriteStates>& elements = desc.Sprites_Desc_States;
  switch (gameType) {
    case kDiscs:
      CheckAngles(elements, out);
      CheckPartners(elements, false, out);
      break;
    case kCircles:
    case kSuperCircles:
      // The picture's name is only collected here, under the element that gave it; an empty name
      // adds nothing.
      if (!board.over_back_image.empty())
        out.pictures.push_back({"over_back_image", board.over_back_image});
      CheckAngles(elements, out);
      CheckCircles(elements, out);
      if (gameType == kSuperCircles) CheckPartners(elements, true, out);
      break;
    case kSegments:
      CheckSegments(desc, out);
      break;
    case kLockGate:
      CheckLockGate(desc, out);
      break;
    default:
      break;
  }
}
