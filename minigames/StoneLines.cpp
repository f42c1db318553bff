/*
 * Slides three stones along a figure of segments and lights the segments they lie on.
 * LoadDescription checks the description before it builds the figure. Update reads the stones from
 * the elements with CollectStones, moves the dragged one to the place Step proposes if that is on
 * a line and clear of the others, and RefreshLines writes the result back. Slots pair with
 * elements by order alone: the n-th stone slot is the n-th stone element in the list. Stone places
 * are relative to the field origin, the pointer is not.
 */
#include "minigames/StoneLines.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/PinnedPointer.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;

float Dot(const engVector& a, const engVector& b) { return a.x * b.x + a.y * b.y; }

}  // namespace

CStoneLines::CStoneLines() {
  game_type = GAME_STONE_LINES;
  GetMousePos(&previous_pointer.x, &previous_pointer.y);
}

CStoneLines::~CStoneLines() = default;

bool CStoneLines::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  // Emptied before the checks, so a refused description leaves no stones or drag from an earlier
  // one.
  points = {};
  segments = {};
  stones = {};
  dragged = -1;
  state = 0;
  const auto refuse = [&](const char* what, int element) {
    if (g_Engine) {
      if (element >= 0)
        g_Engine->System_LogRefusal("Stones description %s refused: element %d %s", path, element,
                                    what);
      else
        g_Engine->System_LogRefusal("Stones description %s refused: %s", path, what);
    }
    return false;
  };
  const auto& elements = desc.Sprites_Desc_States;
  // Must come before the copy below: points holds exactly kPoints entries, and kEnds indexes up to
  // 13.
  if (desc.points.size() != kPoints) return refuse("needs exactly 14 points", -1);
  for (const engVector& p : desc.points)
    if (!WithinSavedRange(p)) return refuse("has a point out of range", -1);
  int stoneCount = 0, lineCount = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    if (e.mutex == kLine) ++lineCount;
    if (e.mutex != kStone) continue;
    if (++stoneCount > kStones) return refuse("is a fourth stone", int(i));
    if (e.states_sprites.empty()) return refuse("is a stone without a picture", int(i));
    if (!e.hit_sprite) return refuse("is a stone without a mask_spt picture", int(i));
  }
  if (stoneCount != kStones) return refuse("needs exactly three stones (mutex 1)", -1);
  if (lineCount != kSegments) return refuse("needs exactly nine lines (mutex 0)", -1);
  if (RefusedBeyondSavedRange(elements, true, "Stones", "element", path)) return false;
  std::copy(desc.points.begin(), desc.points.end(), points.begin());
  for (int k = 0; k < kSegments; ++k)
    segments[size_t(k)] = {points[size_t(kEnds[k][0])], points[size_t(kEnds[k][1])], false};
  CollectStones();
  RefreshLines();
  return loaded;
}

// A point on the segment splits its length exactly; off it, the two distances add up to more. For
// ends (0, 0) and (100, 0), the point (50, 2) gives 100.08 and counts as on the line, while (50,
// 3) gives 100.18 and does not.
bool CStoneLines::IsOnSegment(const engVector& q, const TLineSegment& s) {
  return std::fabs((s.b - s.a).Length() - (q - s.b).Length() - (q - s.a).Length()) < kOnSegment;
}

// The height that counts is the standing stone's, not the moving one's, and a distance equal to it
// is already too near.
bool CStoneLines::IsNearOtherStone(int stone, const engVector& q) const {
  for (int j = 0; j < kStones; ++j) {
    const TStoneSlot& other = stones[size_t(j)];
    if (j == stone || !other.hit) continue;
    if ((q - other.position).Length() <= other.hit->height) return true;
  }
  return false;
}

// Leaves held untouched, so a drag survives the reading in each Update. Reading again also keeps
// RefreshLines from overwriting positions changed in the elements since the last frame.
void CStoneLines::CollectStones() {
  size_t slot = 0;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.mutex != kStone || slot >= stones.size()) continue;
    TStoneSlot& s = stones[slot++];
    s.position = e.position;
    s.picture = e.states_sprites.empty() ? nullptr : e.states_sprites.front();
    s.hit = e.hit_sprite;
  }
}

void CStoneLines::RefreshLines() {
  for (TLineSegment& segment : segments) {
    // Worked out afresh, so a line goes dark once the last stone on it has left.
    segment.lit = false;
    for (const TStoneSlot& s : stones)
      segment.lit = segment.lit || IsOnSegment(s.position, segment);
  }
  size_t line = 0, stone = 0;
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.mutex == kLine && line < segments.size()) e.shown = segments[line++].lit;
    if (e.mutex == kStone && stone < stones.size()) e.position = stones[stone++].position;
  }
}

// Three stones can light nine segments only by standing where several meet. A held stone blocks
// completion, so the release clears held before asking.
bool CStoneLines::IsComplete() const {
  for (const TStoneSlot& s : stones)
    if (s.held) return false;
  return std::all_of(segments.begin(), segments.end(), [](const TLineSegment& s) { return s.lit; });
}

// Keeps the length of the motion and changes only its direction. On a segment from (-50, 0) to
// (50, 0), a stone at (0, 0) moved by (3, 4) has a negative cosine to the first end, takes the
// second and lands on (5, 0). The result may overshoot the end; the caller has to check it.
engVector CStoneLines::Step(const engVector& s, const engVector& d) const {
  const float length = d.Length();
  if (!(length > 0.0f)) return s;
  // Larger than any value acos returns, so the first candidate is taken.
  float best = 100.0f;
  engVector direction;
  bool found = false;
  // The cosine of the angle between the end and the motion; an end the
  // stone stands on gives no direction.
  const auto cosine = [&](const engVector& e) {
    // Rounding can push the quotient slightly past 1, where acos would give no number.
    return std::clamp(Dot(e, d) / (length * e.Length()), -1.0f, 1.0f);
  };
  for (const TLineSegment& segment : segments) {
    if (!IsOnSegment(s, segment)) continue;
    const engVector e1 = segment.a - s, e2 = segment.b - s;
    engVector candidate;
    float angle = 0.0f;
    if (e1.Length() > 0.0f && cosine(e1) >= 0.0f) {
      candidate = e1;
      angle = std::acos(cosine(e1));
    } else if (e2.Length() > 0.0f) {
      candidate = e2;
      angle = std::acos(cosine(e2));
    } else {
      continue;
    }
    if (angle < best) {
      best = angle;
      direction = candidate;
      found = true;
    }
  }
  if (!found) return s;
  return s + direction * (length / direction.Length());
}

void CStoneLines::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  CollectStones();
  if (!g_Engine) return;
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  const engVector d = pointer - previous_pointer;
  const bool wentDown = g_Engine->Input_KeyWentDown(kLeftButton);
  if (TSpriteStates* over = HitTestElement(pointer, nullptr); over && over->mutex == kStone)
    SetElementCursor(over);
  const engVector& origin = board.field_data.position;

  if (state == 1 && dragged >= 0 && dragged < kStones) {
    TStoneSlot& stone = stones[size_t(dragged)];
    if ((d.x != 0.0f || d.y != 0.0f) && std::fabs(d.x) < kJump && std::fabs(d.y) < kJump) {
      const engVector n = Step(stone.position, d);
      // Step can run past an end, so the new place must lie on some segment. A failing move is
      // dropped whole, not shortened: 8 units with 5 left to a dead end leave the stone where it
      // was.
      const bool onLines = std::any_of(segments.begin(), segments.end(),
                                       [&](const TLineSegment& s) { return IsOnSegment(n, s); });
      if (onLines && !IsNearOtherStone(dragged, n)) stone.position = n;
    }
    // The pinned place also becomes previous_pointer below, so the next motion is measured from
    // the stone and not from where the mouse had strayed.
    pointer = PinPointer(origin + stone.position + grab + engVector(2.0f, 0.0f));
    if (g_Engine->Input_KeyWentUp(kLeftButton)) {
      stone.held = false;
      dragged = -1;
      state = 0;
      // The lines as the stone now stands, moved in this frame too.
      RefreshLines();
      solved = IsComplete();
    }
  }
  if (state == 0 && wentDown) {
    for (int i = 0; i < kStones; ++i) {
      TStoneSlot& stone = stones[size_t(i)];
      if (!OnPicture(stone.picture, origin + stone.position, pointer)) continue;
      stone.held = true;
      dragged = i;
      // Keeps the stone from jumping under the pointer. With the origin at (100, 100), the stone
      // at (40, 20) and the pointer at (145, 123), grab is (5, 3).
      grab = pointer - origin - stone.position;
      state = 1;
      break;
    }
  }
  RefreshLines();
  previous_pointer = pointer;
}
