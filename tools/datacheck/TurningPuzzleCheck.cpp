/*
 * Checks a turning puzzle's description against the rules of its game type, and for the door of
 * beams also gathers the sounds and the effect it names. CheckTurningPuzzle chooses one checker by
 * type code; the checkers are independent and add their results to the caller's lists. The relief
 * and tile rules look at each element, while the clock and the doors mostly count elements by
 * mutex through CountOf. The relief's valid targets are worked out with the game's own constants
 * and reading method, so they follow the game when it changes.
 */
#include "TurningPuzzleCheck.h"

#include <algorithm>
#include <set>
#include <string>

#include "minigames/BasRelief.h"
#include "xml/WordsDesc.h"

namespace {

constexpr int kClock = 36, kRelief = 38, kDials = 42, kBeams = 50, kTiles = 52;
// Mutex numbers mean different things in each puzzle: 0 is the hour hand for the clock and a dial
// for the door of dials, and 1 is the minute hand or a beam.
constexpr int kHour = 0, kMinute = 1, kDial = 0, kBeam = 1, kTarget = 2;
constexpr size_t kTileCount = 16;    // the four-by-four square
constexpr size_t kTilePictures = 3;  // drawn, normal, right
constexpr int kClockPositions = 12;
constexpr size_t kClockPoints = 2;  // start and target

std::string ElementName(size_t i) { return "Sprite " + std::to_string(i); }

// With withPictures set, an element whose States is empty does not count, so a beam that has no
// picture is treated as absent.
int CountOf(const std::vector<TSpriteStates>& elements, int mutex, bool withPictures = false) {
  return static_cast<int>(std::count_if(
      elements.begin(), elements.end(), [mutex, withPictures](const TSpriteStates& e) {
        return e.mutex == mutex && (!withPictures || !e.States.empty());
      }));
}

// The degrees the relief reads at each eighth of a turn, as the game turns
// and reads its pieces.
std::set<int> ReliefReadings() {
  std::set<int> readings;
  float angle = 0.0f;
  // Adds the step in float and wraps at a full turn, as the game does, instead of multiplying.
  // Rounding can affect the whole degrees read, so a table of exact multiples might differ from
  // what the game compares.
  for (int step = 0; step < 8; ++step) {
    readings.insert(CBasRelief::Degrees(angle));
    angle += CBasRelief::kStep;
    if (angle >= CBasRelief::kTurn) angle -= CBasRelief::kTurn;
  }
  return readings;
}

void CheckRelief(const std::vector<TSpriteStates>& elements, TPuzzleCheck& out) {
  const std::set<int> readings = ReliefReadings();
  std::string list;
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) about
  // a literal put before a temporary string.
  for (const int r : readings) {
    if (!list.empty()) list += ' ';
    list += std::to_string(r);
  }
  // The target must equal a reading exactly, since both are whole numbers; there is no tolerance
  // for a value one degree off.
  for (size_t i = 0; i < elements.size(); ++i)
    if (!readings.count(elements[i].angles))
      out.faults.push_back(
          {ElementName(i) + " <angles>", "target " + std::to_string(elements[i].angles) +
                                             " is no reading of a piece (" + list +
                                             "), so the relief is never complete"});
}

void CheckTiles(const std::vector<TSpriteStates>& elements, TPuzzleCheck& out) {
  // The count and the pictures are separate rules: with 15 tiles the count is reported and the 15
  // are still tested for their three pictures.
  if (elements.size() != kTileCount)
    out.faults.push_back(
        {"Sprites_Desc_States", "the board has " + std::to_string(elements.size()) +
                                    " tiles; only 16 make the four-by-four square its turns are "
                                    "counted on"});
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].States.size() < kTilePictures)
      out.faults.push_back({ElementName(i) + " <States>",
                            "a tile needs three pictures (drawn, normal, right), it has " +
                                std::to_string(elements[i].States.size())});
}

void CheckClock(const TWordsDesc& desc, TPuzzleCheck& out) {
  const std::pair<int, const char*> hands[] = {{kHour, "hour"}, {kMinute, "minute"}};
  // Each hand needs exactly twelve images, so both 11 and 13 are reported, and the two hands are
  // counted separately.
  for (const auto& [mutex, name] : hands) {
    const int count = CountOf(desc.Sprites_Desc_States, mutex);
    if (count != kClockPositions)
      out.faults.push_back(
          {"Sprites_Desc_States", std::string("the ") + name + " hand (mutex " +
                                      std::to_string(mutex) + ") has " + std::to_string(count) +
                                      " images, not one for each of the twelve positions"});
  }
  // Entry 0 is the start and entry 1 the target, so at least two are needed; further points are
  // not reported.
  if (desc.points.size() < kClockPoints)
    out.faults.push_back({"points", "the clock needs its start and its target time, it has " +
                                        std::to_string(desc.points.size()) + " points"});
}

void CheckDials(const TWordsDesc& desc, TPuzzleCheck& out) {
  if (desc.points.empty())
    out.faults.push_back(
        {"points", "no tolerance window (points entry 0), so the door never opens"});
  if (CountOf(desc.Sprites_Desc_States, kDial) == 0)
    out.faults.push_back({"Sprites_Desc_States", "the door has no dial (mutex 0)"});
}

// Gathers names first and checks rules afterwards, so the sounds and the effect are listed even
// for a door that breaks a rule. Sounds are taken from each element whatever its mutex, and empty
// names are left out.
void CheckBeams(const TWordsDesc& desc, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    if (!e.user_sound_rotate.empty())
      out.sounds.push_back({ElementName(i) + " <user_sound_rotate>", e.user_sound_rotate});
    if (!e.user_sound_place.empty())
      out.sounds.push_back({ElementName(i) + " <user_sound_place>", e.user_sound_place});
  }
  if (!desc.accept_particle.empty())
    out.effects.push_back({"accept_particle", desc.accept_particle});
  if (CountOf(elements, kBeam, true) == 0)
    out.faults.push_back({"Sprites_Desc_States", "the door has no beam (mutex 1) with a picture"});
  // A door without targets has nothing left to light, so it would count as solved at once; that is
  // why an element without a picture does not satisfy this rule.
  if (CountOf(elements, kTarget, true) == 0)
    out.faults.push_back(
        {"Sprites_Desc_States",
         "the door has no target (mutex 2) with a picture, so it opens at the first release"});
}

}  // namespace

// Must list the same five codes as the switch in CheckTurningPuzzle, where an unlisted code adds
// nothing.
bool IsTurningPuzzleType(int gameType) {
  return gameType == kClock || gameType == kRelief || gameType == kDials || gameType == kBeams ||
         gameType == kTiles;
}

void CheckTurningPuzzle(const TWordsDesc& desc, int gameType, TPuzzleCheck& out) {
  switch (gameType) {
    case kRelief:
      CheckRelief(desc.Sprites_Desc_States, out);
      break;
    case kTiles:
      CheckTiles(desc.Sprites_Desc_States, out);
      break;
    case kClock:
      CheckClock(desc, out);
      break;
    case kDials:
      CheckDials(desc, out);
      break;
    case kBeams:
      CheckBeams(desc, out);
      break;
    default:
      break;
  }
}
