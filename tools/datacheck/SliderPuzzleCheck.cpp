/*
 * Checks a sliding puzzle's description against the rules of its game type and adds each broken
 * rule to the caller's list of faults. CheckSliderPuzzle picks one checker by type code, and that
 * checker walks the sprite elements, whose mutex number gives their role in four of the five
 * puzzles. The lift, board and shield checkers also ask the picture lookup for pixels or sizes,
 * and skip those rules when no picture comes back. The checkers keep no state between calls; they
 * stop early or skip an element only where a later rule would index something absent.
 */
#include "SliderPuzzleCheck.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "xml/SpriteStates.h"
#include "xml/WordsDesc.h"

namespace {

// The game type codes that CheckSliderPuzzle switches on. IsSliderPuzzleType lists the same five.
constexpr int kHeight = 28, kStones = 32, kBoard = 37, kLift = 48, kShield = 49;
// The lift's and the board's roles by mutex.
constexpr int kCabin = 1, kTrack = 2, kHandle = 3, kBoardPicture = 0, kPiece = 1;
constexpr size_t kLiftPictures = 3, kPiecePictures = 3, kArrowPictures = 5;
// The stones' figure: segment k runs between points kEnds[k].
constexpr size_t kFigurePoints = 14, kLines = 9, kStoneCount = 3;
constexpr int kLine = 0, kStone = 1;
// The indices run from 0 to 13, so they may be used only after points is known to hold
// kFigurePoints entries.
constexpr int kEnds[kLines][2] = {{8, 9},  {6, 13}, {0, 13}, {1, 12}, {7, 10},
                                  {5, 10}, {4, 11}, {2, 13}, {3, 10}};
// How far the two part lengths may exceed the whole segment's length in IsOnSegment. It is a
// difference of lengths, not a distance from the line.
constexpr float kOnSegment = 0.1f;
// The shield's numbers: plates 0 to 19, the tested ones below 10, arrows
// (m + 1) x 100 and (m + 1) x 100 + 1.
constexpr int kPlates = 20, kTestedPlates = 10, kArrowBase = 100;

using Element = TSpriteStates;

std::string Where(size_t i, const char* member = nullptr) {
  std::string where = "Sprite " + std::to_string(i);
  if (member) where += std::string(" <") + member + ">";
  return where;
}

// Writes a value within 0.001 of a whole number without decimals, so 300.0002 gives "300". Other
// values lose their trailing zeros: 12.5 becomes "12.500000" and then "12.5". The trimming cannot
// reach the decimal point, because a value that far from a whole number keeps a nonzero decimal.
std::string Number(float v) {
  const float whole = std::round(v);
  if (std::fabs(v - whole) < 0.001f) return std::to_string(static_cast<long>(whole));
  std::string text = std::to_string(v);
  while (text.back() == '0') text.pop_back();
  return text;
}

// The index of the last element of the group, or -1; how many there are.
int LastOf(const std::vector<Element>& elements, int group, int* count = nullptr) {
  // The -1 stays when no element has the group's number, so callers must test the index before
  // they cast it to size_t.
  int last = -1, n = 0;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex == group) {
      last = static_cast<int>(i);
      ++n;
    }
  if (count) *count = n;
  return last;
}

// Null means no lookup was given or the name is empty, and whatever the lookup itself returns is
// passed on. Callers treat null as "cannot tell" and report nothing.
const TPicturePixels* PictureOf(const TPictureLookup& pictures, const std::string& name) {
  return pictures && !name.empty() ? pictures(name) : nullptr;
}

// Whether the field point lies on an opaque pixel of the picture whose hot
// spot stands at place.
bool OnPicture(const TPicturePixels& picture, const engVector& place, const engVector& point) {
  // Moves the field point into the picture's own pixel coordinates. With the hot spot at pixel 20
  // and place.x at 100, the field point x 110 falls on pixel column 30.
  return picture.Opaque(point.x - place.x + picture.hotX, point.y - place.y + picture.hotY);
}

// Counts the three roles first, then looks at the track's and the handle's pictures, and last at
// where the handle starts. The order matters, since the mask test indexes pictures that the
// earlier steps have proved to exist.
void CheckLift(const TWordsDesc& desc, const TPictureLookup& pictures, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  const std::pair<int, const char*> roles[] = {
      {kCabin, "cabin"}, {kTrack, "track"}, {kHandle, "handle"}};
  for (const auto& [group, role] : roles) {
    int count = 0;
    LastOf(elements, group, &count);
    if (count != 1)
      out.faults.push_back({"Sprites_Desc_States", std::string("the lift needs one ") + role +
                                                       " (mutex " + std::to_string(group) +
                                                       "), it has " + std::to_string(count)});
  }
  // With duplicates, already reported above, the last element of the role stands for it in the
  // remaining rules.
  const int track = LastOf(elements, kTrack), handle = LastOf(elements, kHandle);
  const std::pair<int, const char*> pictured[] = {
      {track,
       "a track needs three pictures (drawn, where the handle may go, where the cabin "
       "stays up)"},
      {handle, "a handle needs three pictures (drawn, idle, held)"}};
  // Cleared when the track or the handle has fewer than three pictures. It guards the reads of the
  // track's States[1] and States[2] at the end of the method.
  bool complete = true;
  for (const auto& [index, why] : pictured)
    if (index >= 0 && elements[size_t(index)].States.size() < kLiftPictures) {
      complete = false;
      out.faults.push_back({Where(size_t(index), "States"),
                            std::string(why) + ", it has " +
                                std::to_string(elements[size_t(index)].States.size()) +
                                ": the lift does not move"});
    }
  if (handle < 0) return;
  const Element& h = elements[size_t(handle)];
  // Smaller y is higher on the screen, so min_height must be less than the starting y. A handle
  // starting at y 300 passes with min_height 120 and is reported with 300 or 320.
  if (h.min_height >= h.position.y)
    out.faults.push_back({Where(size_t(handle), "min_height"),
                          "min_height " + Number(h.min_height) +
                              " is not above the handle's start at y " + Number(h.position.y) +
                              ", so the lift is solved as soon as the handle is held"});
  if (track < 0 || !complete) return;
  const Element& t = elements[size_t(track)];
  const std::pair<size_t, const char*> masks[] = {
      {1, "where the handle may go (picture 1), so it never moves"},
      {2, "where the cabin stays up (picture 2), so its first move drops the cabin"}};
  // Both masks are tested at the handle's starting position, each placed at the track's position.
  // A mask without pixels to read is passed over, so one start can give two faults, one or none.
  for (const auto& [picture, why] : masks)
    if (const TPicturePixels* mask = PictureOf(pictures, t.States[picture]);
        mask && !OnPicture(*mask, t.position, h.position))
      out.faults.push_back({Where(size_t(handle), "position"),
                            "the handle starts off the track's mask of " + std::string(why)});
}

// A point on the segment splits it into two parts that add up to its length; off it, the sum is
// longer. For a segment of 100, a point 2 beside the middle gives 100.08 and passes, while one 10
// beside it gives about 101.98 and fails.
bool IsOnSegment(const engVector& q, const engVector& a, const engVector& b) {
  return std::fabs((b - a).Length() - (q - b).Length() - (q - a).Length()) < kOnSegment;
}

// Checks the number of points, stones and line pictures, and that each stone starts on a line of
// the figure. Elements with a mutex other than 0 or 1 are neither counted nor tested.
void CheckStones(const TWordsDesc& desc, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  if (desc.points.size() != kFigurePoints)
    out.faults.push_back({"points", std::to_string(desc.points.size()) +
                                        " points, not fourteen: the figure of nine lines needs "
                                        "exactly fourteen, so the game does not load"});
  size_t stones = 0, lines = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    if (e.mutex == kLine) ++lines;
    if (e.mutex != kStone) continue;
    ++stones;
    if (e.States.empty() || e.mask_spt.empty())
      out.faults.push_back({Where(i),
                            "a stone needs a picture and a mask_spt (how near another "
                            "may come), so the game does not load"});
    // With any other number of points the figure is undefined and kEnds could index past the end.
    // The wrong number is already reported, and the stones are still counted.
    if (desc.points.size() != kFigurePoints) continue;
    bool onLine = false;
    // One matching segment is enough, so a stone at a point shared by several lines passes too.
    for (const auto& ends : kEnds)
      onLine = onLine ||
               IsOnSegment(e.position, desc.points[size_t(ends[0])], desc.points[size_t(ends[1])]);
    if (!onLine)
      out.faults.push_back(
          {Where(i, "position"), "the stone starts on none of the nine lines, so it never moves"});
  }
  if (stones != kStoneCount)
    out.faults.push_back({"Sprites_Desc_States", std::to_string(stones) +
                                                     " stones (mutex 1), not three, so the game "
                                                     "does not load"});
  if (lines != kLines)
    out.faults.push_back({"Sprites_Desc_States", std::to_string(lines) +
                                                     " line pictures (mutex 0), not nine, so the "
                                                     "game does not load"});
}

// The picture the template's hit test takes: the mask when there is one.
const std::string& HitPicture(const Element& e) {
  // The method returns a reference, so the empty name needs an object that outlives the call; a
  // local string would leave the reference dangling.
  static const std::string none;
  if (!e.mask_spt.empty()) return e.mask_spt;
  return e.States.empty() ? none : e.States.front();
}

// The lack of a board, a piece or a goal point is reported independently, so one run can show all
// three. Only then does the method return where the piece or the board is absent, because the last
// rules read both elements.
void CheckBoardPiece(const TWordsDesc& desc, const TPictureLookup& pictures, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  const int board = LastOf(elements, kBoardPicture), piece = LastOf(elements, kPiece);
  if (board < 0)
    out.faults.push_back({"Sprites_Desc_States", "no board (mutex 0), so the game does not load"});
  if (piece < 0) out.faults.push_back({"Sprites_Desc_States", "no piece (mutex 1) to drag"});
  if (desc.points.empty())
    out.faults.push_back({"points",
                          "no entry: the goal point is entry 0, so the piece is never "
                          "home"});
  if (piece < 0) return;
  const Element& p = elements[size_t(piece)];
  if (p.States.size() < kPiecePictures)
    out.faults.push_back({Where(size_t(piece), "States"),
                          "a piece needs three pictures (drawn, at rest, held), it has " +
                              std::to_string(p.States.size())});
  if (board < 0) return;
  const Element& b = elements[size_t(board)];
  // Uses the same picture as the hit test: a board with a mask_spt is judged by that mask and not
  // by its drawn picture.
  if (const TPicturePixels* picture = PictureOf(pictures, HitPicture(b));
      picture && !OnPicture(*picture, b.position, p.position))
    out.faults.push_back({Where(size_t(piece), "position"),
                          "the piece starts off the board's opaque pixels, so it never moves"});
}

// Sorts each element by its mutex into a negative number, a repeated plate, a tested plate or an
// arrow. The branches exclude each other, so an element is judged under one role only; numbers
// matching none of them pass as decoration.
void CheckShield(const TWordsDesc& desc, const TPictureLookup& pictures, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  if (desc.points.empty())
    out.faults.push_back({"points", "no entry: the plates have no limits, so they never move"});
  // Collected before the main loop because an arrow may stand earlier in the file than its plate.
  std::set<int> plates;
  for (const Element& e : elements)
    if (e.mutex >= 0 && e.mutex < kPlates) plates.insert(e.mutex);
  const std::string decoration = "; a decoration needs mutex 20 or more outside the arrow numbers";
  // Filled by the insert inside the branch condition below. The first element of a plate number
  // inserts it and falls through to the range test; a later one fails to insert and is reported.
  // The test against kPlates comes first, so decoration and arrow numbers never enter the set.
  std::set<int> seen;
  for (size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    const int m = e.mutex;
    if (m < 0) {
      out.faults.push_back({Where(i, "mutex"), "mutex " + std::to_string(m) +
                                                   " is tested for the solution but is no plate" +
                                                   decoration});
    } else if (m < kPlates && !seen.insert(m).second) {
      out.faults.push_back(
          {Where(i, "mutex"), "plate " + std::to_string(m) +
                                  " again: its arrows move only the first element of the number" +
                                  decoration});
    } else if (m < kPlates && m < kTestedPlates && !desc.points.empty()) {
      const TPicturePixels* picture =
          PictureOf(pictures, e.States.empty() ? std::string() : e.States.front());
      if (!picture) continue;
      // The limits hold the left edge, X less the hot spot.
      const engVector& p = desc.points.front();
      // The left edge goes no further right than p.x, and the right edge no further left than p.y;
      // adding hotX turns edges into positions. With p (100, 400), width 500 and hotX 250, the
      // reach is 400 - 500 + 250 = 150 to 100 + 250 = 350.
      const float lowest = p.y - static_cast<float>(picture->width) + picture->hotX;
      const float highest = p.x + picture->hotX;
      // The target range must be in order and lie wholly within the reach; touching its ends is
      // allowed. For a reach of 150 to 350, a target of 150 to 200 passes and 340 to 360 is
      // reported.
      if (e.min_height > e.max_height || e.min_height < lowest || e.max_height > highest)
        out.faults.push_back({Where(i, "min_height"),
                              "target range " + Number(e.min_height) + " to " +
                                  Number(e.max_height) + " is not within the plate's reach " +
                                  Number(lowest) + " to " + Number(highest) +
                                  ", so the shutter never opens"});
    } else if (m >= kArrowBase && m % kArrowBase <= 1 && m / kArrowBase - 1 < kPlates) {
      // Undoes the arrow numbering: 300 and 301 both give plate 2, and 2001 gives plate 19. The
      // branch condition leaves out 302, whose remainder is above 1, and 2100, which would be
      // plate 20.
      const int plate = m / kArrowBase - 1;
      if (!plates.count(plate))
        out.faults.push_back({Where(i, "mutex"), "an arrow of plate " + std::to_string(plate) +
                                                     ", which is not there" + decoration});
      else if (e.States.size() < kArrowPictures)
        out.faults.push_back({Where(i, "States"),
                              "an arrow needs five pictures (drawn, normal, under the pointer, "
                              "pressed, at a limit), it has " +
                                  std::to_string(e.States.size()) + decoration});
    }
  }
}

// Treats each element as a slider, whatever its mutex, and tests its start and its mark against
// its own limits.
void CheckHeights(const TWordsDesc& desc, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    const std::string interval =
        "the open interval (" + Number(e.min_height) + ", " + Number(e.max_height) + ")";
    // Both ends are excluded. With limits 100 and 300, a y of 101 is inside while 100 and 300 are
    // outside; equal or reversed limits leave nothing inside, so both rules fail.
    const auto inside = [&e](float y) { return e.min_height < y && y < e.max_height; };
    if (!inside(e.position.y))
      out.faults.push_back(
          {Where(i, "position"),
           "starts at y " + Number(e.position.y) + ", outside " + interval + ", so it is stuck"});
    if (!inside(e.need_position.y))
      out.faults.push_back({Where(i, "need_position"),
                            "the mark at y " + Number(e.need_position.y) + " is outside " +
                                interval + ", so the slider never reaches it"});
  }
}

}  // namespace

// Must name the same codes as the switch in CheckSliderPuzzle. A code added only here would reach
// the default case there and get no checks.
bool IsSliderPuzzleType(int gameType) {
  return gameType == kHeight || gameType == kStones || gameType == kBoard || gameType == kLift ||
         gameType == kShield;
}

void CheckSliderPuzzle(const TWordsDesc& desc, int gameType, const TPictureLookup& pictures,
                       TPuzzleCheck& out) {
  switch (gameType) {
    case kLift:
      CheckLift(desc, pictures, out);
      break;
    case kStones:
      CheckStones(desc, out);
      break;
    case kBoard:
      CheckBoardPiece(desc, pictures, out);
      break;
    case kShield:
      CheckShield(desc, pictures, out);
      break;
    case kHeight:
      CheckHeights(desc, out);
      break;
    default:
      break;
  }
}
