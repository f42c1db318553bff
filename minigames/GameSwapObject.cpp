/*
 * Runs a row of elements in which two picked neighbours trade places. Update handles the hover and
 * picked looks, collects two picks in first and second, then moves t from 0 to 1 while both
 * elements follow Bezier curves, and at the end exchanges their records and tests the pairs. The
 * order of the element list is the order of the slots, so swapping and restoring both reorder that
 * list, and first, second and hovered are indices into it.
 */
#include "minigames/GameSwapObject.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "gui/InterfaceSound.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;

}  // namespace

CGameSwapObject::CGameSwapObject() { game_type = GAME_SWAP_OBJECT; }

CGameSwapObject::~CGameSwapObject() { LockHintButton(false); }

bool CGameSwapObject::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  first = second = hovered = -1;
  state = 0;
  t = 0.0f;
  load_ms = NowMs();
  return loaded;
}

engVector CGameSwapObject::BezierPoint(float t, const engVector& p0, const engVector& p1,
                                       const engVector& p2, const engVector& p3) {
  const float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
}

// With 5 elements k runs over 1 and 2: slots 0 and 1 need mutex 1, slots 2 and 3 need mutex 2, and
// the odd last slot is not tested. A row of fewer than two elements counts as together.
bool CGameSwapObject::ArePairsTogether() const {
  const auto& row = desc.Sprites_Desc_States;
  for (size_t k = 1; k <= row.size() / 2; ++k)
    if (row[2 * k - 2].mutex != static_cast<int>(k) || row[2 * k - 1].mutex != static_cast<int>(k))
      return false;
  return true;
}

void CGameSwapObject::SwapSpriteStates(int a, int b) {
  auto& row = desc.Sprites_Desc_States;
  std::swap(row[static_cast<size_t>(a)], row[static_cast<size_t>(b)]);
}

bool CGameSwapObject::IsPickable(int i) const {
  return i >= 0 && static_cast<size_t>(i) < desc.Sprites_Desc_States.size() &&
         desc.Sprites_Desc_States[static_cast<size_t>(i)].mutex != 0;
}

void CGameSwapObject::Look(int i, int look) {
  if (i >= 0 && static_cast<size_t>(i) < desc.Sprites_Desc_States.size())
    SetElementState(&desc.Sprites_Desc_States[static_cast<size_t>(i)], look);
}

bool CGameSwapObject::LoadState(const char* text) {
  TSerializeIntArray saved;
  if (!text || !ReadMiniGameState(text, &saved)) return false;
  auto& row = desc.Sprites_Desc_States;
  std::vector<int> have, want = saved.int_array;
  for (const TSpriteStates& e : row) have.push_back(e.first_state);
  std::sort(have.begin(), have.end());
  std::sort(want.begin(), want.end());
  // Equal sorted lists mean each saved value has its own element, duplicates included, so the
  // search below finds an untaken match before j passes the end. For first_states 1, 2, 3 and a
  // saved 3, 1, 2 the slots take old elements 2, 0, 1.
  if (have != want) return false;
  std::vector<TSpriteStates> ordered;
  std::vector<bool> taken(row.size(), false);
  for (size_t slot = 0; slot < row.size(); ++slot) {
    size_t j = 0;
    while (taken[j] || row[j].first_state != saved.int_array[slot]) ++j;  // a permutation
    taken[j] = true;
    ordered.push_back(row[j]);
    TSpriteStates& e = ordered.back();
    // The places are read from row, which stays unchanged until the whole new order is built. All
    // three positions are set because the exchange curves start from start_position.
    e.position = e.start_position = e.collect_position = row[slot].position;
  }
  row = std::move(ordered);
  first = second = hovered = -1;
  state = 0;
  t = 0.0f;
  solved = ArePairsTogether();
  return true;
}

void CGameSwapObject::Update(float dt) {
  LockHintButton(true);
  if (NowMs() - load_ms < kLockoutMs) return;
  auto& row = desc.Sprites_Desc_States;
  const bool wentDown = g_Engine && g_Engine->Input_KeyWentDown(kLeftButton);
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  TSpriteStates* over = HitTestElement(pointer, nullptr);
  SetElementCursor(over);
  const int under = over ? static_cast<int>(over - row.data()) : -1;

  // The looks are ordered normal, over, picked, so the comparisons here and below keep hovering
  // from overwriting the look of a picked element.
  if (IsPickable(under) && over->state_number < kOver) Look(under, kOver);
  if (hovered >= 0 && hovered != under && static_cast<size_t>(hovered) < row.size() &&
      row[static_cast<size_t>(hovered)].state_number < kPicked)
    Look(hovered, kNormal);
  hovered = under;

  if (state == 0) {
    if (wentDown && IsPickable(under)) {
      if (first < 0) {
        first = under;
        Look(under, kPicked);
      } else if (second < 0) {
        second = under;
        Look(under, kPicked);
      }
    }
    if (first >= 0 && second >= 0) {
      // Picking the same element twice, or two that are not neighbours such as 4 and 2, drops both
      // picks. Picks 3 and 2 go on, reordered so that first is the left slot, which selects the
      // points entry.
      if (first == second || std::abs(first - second) != 1) {
        Look(first, kNormal);
        Look(second, kNormal);
        first = second = -1;
      } else {
        if (first > second) std::swap(first, second);
        TSpriteStates& a = row[static_cast<size_t>(first)];
        TSpriteStates& b = row[static_cast<size_t>(second)];
        a.need_position = b.position;
        b.need_position = a.position;
        state = kExchanging;
        Look(first, kNormal);
        Look(second, kNormal);
        PlayInterfaceSound(a.user_sound1);
      }
    }
    return;
  }
  if (state != kExchanging) return;
  // This ends the exchange: the frame that completes it clears the indices but leaves state alone,
  // so the next frame arrives here and returns to picking.
  if (first < 0 || second < 0) {
    state = 0;
    return;
  }
  // The extra progress is given per frame at 60 frames a second.
  t += dt + desc.coeff_swap / 1000.0f * FrameSteps(dt);
  TSpriteStates& a = row[static_cast<size_t>(first)];
  TSpriteStates& b = row[static_cast<size_t>(second)];
  if (t >= 1.0f) {
    a.position = a.start_position = a.need_position;
    b.position = b.start_position = b.need_position;
    // The positions are settled before the records change slots, so list order and places on the
    // screen still agree when the pairs are tested.
    SwapSpriteStates(first, second);
    first = second = -1;
    solved = ArePairsTogether();
    t = 0.0f;
    return;
  }
  // Without a points entry for the left slot both elements stay put until t reaches 1, then take
  // their new places at once.
  if (static_cast<size_t>(first) >= desc.points.size()) return;
  // The control points mirror each other about the midpoint. For a at (0, 0), b at (100, 0) and v
  // (20, 30), a bends through controls (30, -30) and (70, -30), b through (70, 30) and (30, 30),
  // so they pass on opposite sides. The start_positions stay fixed throughout, as the curves are
  // worked out afresh from them each frame.
  const engVector m = (a.start_position + b.start_position) * 0.5f;
  const engVector& v = desc.points[static_cast<size_t>(first)];
  a.position =
      BezierPoint(t, a.start_position, m - v, engVector(m.x + v.x, m.y - v.y), a.need_position);
  b.position =
      BezierPoint(t, b.start_position, m + v, engVector(m.x - v.x, m.y + v.y), b.need_position);
}
