/*
 * Holds a board description that has already been read against the rules of one of four puzzles.
 * CheckMovingPuzzle picks one helper by game type code, and the helper appends an element and a
 * message for each broken rule. The description is only read, and an empty result means either
 * that no rule was broken or that the code is none of the four.
 */
#include "MovingPuzzleCheck.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "xml/SpriteStates.h"
#include "xml/WordsDesc.h"

namespace {

// CheckMovingPuzzle's switch and IsMovingPuzzleType both list these codes, so a new puzzle has to
// go into both.
constexpr int kMaze = 34, kGarden = 35, kGate = 40, kCards = 54;
// These are mutex values whose meaning depends on the puzzle: 0 is a bar, a decoration or the
// maze's board.
constexpr int kBar = 0, kDecoration = 0, kBedBase = 100, kBoard = 0, kBall = 1;
constexpr int kGateDown = 3;

using Faults = std::vector<std::pair<std::string, std::string>>;

std::string ElementName(size_t i) { return "Sprite " + std::to_string(i); }

void CheckGate(const TWordsDesc& desc, Faults& out) {
  size_t bars = 0;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) bars += e.mutex == kBar ? 1 : 0;
  if (bars != desc.points.size())
    out.push_back({"points", std::to_string(bars) + " bars (mutex 0) but " +
                                 std::to_string(desc.points.size()) +
                                 " points entries, so the combination never passes"});
  int down = 0;
  // The cast drops the fraction, so an x of 0.9 counts as zero, while 1 and -1 each count as a
  // lowered bar.
  for (const engVector& p : desc.points) down += static_cast<int>(p.x) != 0 ? 1 : 0;
  if (down != kGateDown)
    out.push_back({"points", "the combination lowers " + std::to_string(down) +
                                 " bars, not three, so the gate never opens"});
}

void CheckCards(const TWordsDesc& desc, Faults& out) {
  // Each pair's cards in element order.
  std::map<int, std::vector<size_t>> pairs;
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex != kDecoration) pairs[elements[i].mutex].push_back(i);
  // A pair gets its entry together with its first card, so cards.front() below exists.
  for (const auto& [pair, cards] : pairs)
    if (cards.size() != 2)
      out.push_back({ElementName(cards.front()) + " <mutex>",
                     "pair " + std::to_string(pair) + " is on " + std::to_string(cards.size()) +
                         (cards.size() == 1 ? " card" : " cards") +
                         ", not two, so a card is never matched"});
}

void CheckGarden(const TWordsDesc& desc, Faults& out) {
  const auto& elements = desc.Sprites_Desc_States;
  // The kind list as the game builds it: the first run of kinds 0, 1, 2 ...
  // in element order.
  std::vector<size_t> kinds;
  // The list's size is the next kind looked for. Mutexes 0, 2, 1, 2 give kinds from elements 0, 2
  // and 3: the first 2 comes too early and is passed over.
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex == static_cast<int>(kinds.size())) kinds.push_back(i);
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    const std::string where = ElementName(i) + " <mutex>";
    // With three kinds in the list, 0 to 2 pass, 3 to 99 are faults, and values from 100 up are
    // beds, which need a picture.
    if (e.mutex < 0)
      out.push_back({where, "mutex " + std::to_string(e.mutex) + " is negative: no kind or bed"});
    else if (e.mutex < kBedBase && e.mutex >= static_cast<int>(kinds.size()))
      out.push_back({where, "kind " + std::to_string(e.mutex) +
                                " is not in the kind list (the kinds run 0 to " +
                                std::to_string(static_cast<int>(kinds.size()) - 1) +
                                " in element order), so the door refuses the description"});
    else if (e.mutex >= kBedBase && e.States.empty())
      out.push_back({ElementName(i) + " <States>", "a bed without a picture is never hit"});
  }
  // The picture is asked of the element that put the kind in the list; later elements of the same
  // kind are not tested here.
  for (size_t k = 0; k < kinds.size(); ++k)
    if (elements[kinds[k]].States.empty())
      out.push_back({ElementName(kinds[k]) + " <States>",
                     "kind " + std::to_string(k) + " of the kind list has no picture to drag"});
  // A negative max_count is raised to 0 before the cast, which would otherwise make it huge and
  // hide any surplus.
  if (desc.points.size() > static_cast<size_t>(std::max(desc.max_count, 0)))
    out.push_back({"points", std::to_string(desc.points.size()) + " entries, more than max_count " +
                                 std::to_string(desc.max_count) + " kinds counted"});
}

void CheckMaze(const TWordsDesc& desc, Faults& out) {
  int boards = 0, balls = 0;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    boards += e.mutex == kBoard ? 1 : 0;
    balls += e.mutex == kBall ? 1 : 0;
  }
  if (boards != 1)
    out.push_back({"Sprites_Desc_States",
                   "the maze needs one board (mutex 0), it has " + std::to_string(boards)});
  if (balls != 1)
    out.push_back({"Sprites_Desc_States",
                   "the maze needs one ball (mutex 1), it has " + std::to_string(balls)});
  if (desc.points.empty())
    out.push_back({"points", "no entry: the buttons and the drag are switched by entry 0"});
}

}  // namespace

bool IsMovingPuzzleType(int gameType) {
  return gameType == kMaze || gameType == kGarden || gameType == kGate || gameType == kCards;
}

Faults CheckMovingPuzzle(const TWordsDesc& desc, int gameType) {
  Faults out;
  switch (gameType) {
    case kGate:
      CheckGate(desc, out);
      break;
    case kCards:
      CheckCards(desc, out);
      break;
    case kGarden:
      CheckGarden(desc, out);
      break;
    case kMaze:
      CheckMaze(desc, out);
      break;
    default:
      break;
  }
  return out;
}
