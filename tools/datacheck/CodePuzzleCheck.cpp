/*
 * Looks for mistakes in the descriptions of four puzzle types, told apart by number.
 * CheckCodePuzzle passes the description to the checker for its type, which reads the sprite
 * elements, sorted by their mutex, and in three of the four cases the points. Findings are
 * appended to the caller's list as a place and a sentence, so a description with no findings
 * leaves the list as it was.
 */
#include "CodePuzzleCheck.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "xml/SpriteStates.h"
#include "xml/WordsDesc.h"

namespace {

constexpr int kLocker = 33, kGears = 41, kKeys = 45, kFlowerPainting = 46;
// Exactly 100 is neither key nor lamp: CheckKeys takes keys below it and lamps above it.
constexpr int kKeyDecoration = 100, kFailLamp = 1000;
constexpr size_t kLockerPins = 24;
constexpr size_t kFlowerLooks = 6;

// Counts from zero, so the third element's States member is "Sprite 2 <States>".
std::string Where(size_t i, const char* member) {
  return "Sprite " + std::to_string(i) + " <" + member + ">";
}

// Keys enter their mutex (below 100); lamps are 101, 102, ... and the fail
// lamp 1000, which counts as a lamp: a code as long as all lamps fails
// before its last press is read.
void CheckKeys(const TWordsDesc& desc, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  std::set<int> keys;
  size_t lamps = 0;
  bool failLamp = false;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    if (e.mutex < kKeyDecoration) keys.insert(e.mutex);
    if (e.mutex <= kKeyDecoration) continue;
    // Counted before the fail lamp is singled out, so the total includes it. The fail lamp is
    // exempt from the two-picture test.
    ++lamps;
    if (e.mutex == kFailLamp) {
      failLamp = true;
    } else if (e.States.size() < 2) {
      out.faults.push_back({Where(i, "States"), "a lamp of fewer than two pictures never lights"});
    }
  }
  if (!failLamp)
    out.faults.push_back(
        {"Sprites_Desc_States", "no fail lamp (mutex 1000): a wrong code is never told"});
  // With lamps 101 to 104 and the fail lamp the count is 5: a code of 4 entries passes, one of 5
  // is reported.
  if (desc.points.size() >= lamps)
    out.faults.push_back({"points", "a code of " + std::to_string(desc.points.size()) +
                                        " entries for " + std::to_string(lamps) +
                                        " lamps with the fail lamp: the fail display comes first"});
  for (size_t i = 0; i < desc.points.size(); ++i) {
    const float x = desc.points[i].x;
    // The comparison is negated so that NaN is caught too, and it comes first because converting a
    // float outside int's range is undefined. The fraction is dropped: 3.9 stands for key 3.
    if (!(std::fabs(x) < 1.0e9f) || !keys.count(static_cast<int>(std::trunc(x))))
      out.faults.push_back({"points entry " + std::to_string(i),
                            "code value " + std::to_string(x) + " is entered by no key"});
  }
}

// Pins are the points (the combination reads pins 0-23); the two halves
// take their picture and hit picture from the elements of mutex 0 and 1,
// mutex 2 is the reset lever.
void CheckLocker(const TWordsDesc& desc, TPuzzleCheck& out) {
  if (desc.points.size() < kLockerPins)
    out.faults.push_back({"points", std::to_string(desc.points.size()) +
                                        " pins, fewer than 24: the game does not load"});
  bool halves[2] = {false, false}, lever = false;
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    // This test also keeps the mutex within the two-entry array. Every element of a half is
    // checked, not just the first.
    if (e.mutex == 0 || e.mutex == 1) {
      halves[e.mutex] = true;
      if (e.States.empty() || e.mask_spt.empty())
        out.faults.push_back(
            {Where(i, "mask_spt"),
             "a half without a picture and a mask_spt: its pins never show or take a click"});
    }
    if (e.mutex == 2) lever = true;
  }
  for (int half : {0, 1})
    if (!halves[half])
      out.faults.push_back({"Sprites_Desc_States", "no element of mutex " + std::to_string(half) +
                                                       ": half the pins have no picture"});
  if (!lever)
    out.faults.push_back(
        {"Sprites_Desc_States", "no reset lever (mutex 2): the game does not load"});
}

// Gears (mutex 0) mesh on axles (mutex 1) from the first to the last, with
// overlaps between points entry 0's x and y.
void CheckGears(const TWordsDesc& desc, TPuzzleCheck& out) {
  size_t axles = 0;
  for (const TSpriteStates& e : desc.Sprites_Desc_States)
    if (e.mutex == 1) ++axles;
  if (axles < 2)
    out.faults.push_back(
        {"Sprites_Desc_States", "fewer than two axles: no train from the first to the last"});
  // The empty case has to be ruled out before front() is called. Equal bounds are accepted.
  if (desc.points.empty())
    out.faults.push_back({"points", "no overlap range: no gears ever mesh"});
  else if (desc.points.front().x > desc.points.front().y)
    out.faults.push_back(
        {"points entry 0", "the least overlap is above the greatest: no gears ever mesh"});
}

// Flowers are the elements of groups 0 and 1, painted in the ring of their
// sequence numbers; each needs its six looks, or no flower paints at all.
void CheckFlowerPainting(const TWordsDesc& desc, TPuzzleCheck& out) {
  std::vector<int> sequences[2];
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    if (e.mutex != 0 && e.mutex != 1) {
      // Other elements may be mere scenery, so one is reported only if it carries a flower's data:
      // a sequence number or a dialog.
      if (e.sequence != 0 || !e.dialog.empty() || !e.error_dialog.empty())
        out.faults.push_back(
            {Where(i, "mutex"), "a flower outside groups 0 and 1 is never painted"});
      continue;
    }
    sequences[e.mutex].push_back(e.sequence);
    if (e.States.size() < kFlowerLooks)
      out.faults.push_back({Where(i, "States"), std::to_string(e.States.size()) +
                                                    " pictures, fewer than six: no flower paints"});
  }
  for (int group : {0, 1}) {
    std::vector<int>& ring = sequences[group];
    std::sort(ring.begin(), ring.end());
    // An empty group counts as a fault. After sorting, each number must equal its position: 2, 0,
    // 1 passes, while 0, 1, 1 fails at position 2, which catches gaps and repeats alike.
    bool runs = !ring.empty();
    for (size_t n = 0; n < ring.size(); ++n) runs = runs && ring[n] == static_cast<int>(n);
    if (!runs)
      out.faults.push_back(
          {"Sprites_Desc_States", "the sequence numbers of group " + std::to_string(group) +
                                      " do not run 0 to " + std::to_string(ring.size()) +
                                      " - 1 once each: the group cannot be painted"});
  }
}

}  // namespace

bool IsCodePuzzleType(int gameType) {
  return gameType == kLocker || gameType == kGears || gameType == kKeys ||
         gameType == kFlowerPainting;
}

// For a type that IsCodePuzzleType rejects, no checker runs and the list stays unchanged.
void CheckCodePuzzle(const TWordsDesc& desc, int gameType, TPuzzleCheck& out) {
  if (gameType == kKeys) CheckKeys(desc, out);
  if (gameType == kLocker) CheckLocker(desc, out);
  if (gameType == kGears) CheckGears(desc, out);
  if (gameType == kFlowerPainting) CheckFlowerPainting(desc, out);
}
