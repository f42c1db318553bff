/*
 * Lets the player paint flowers group by group, each group in a cyclic order, with the palette's
 * brush. Update reads the palette's view each frame and, in its state 2 with paint, calls Paint,
 * which finds the flower under the brush, adds it to painted and checks the run with
 * IsInCyclicOrder. A flower's look is read by comparing its front picture with the others, on
 * which Paint, SaveState and LoadState all rely. The painted run belongs to the current group and
 * is emptied when the group is finished or a mistake is made.
 */
#include "minigames/Flower.h"

#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "games/CurrentGame.h"
#include "games/GameHudQueries.h"
#include "games/GameType.h"
#include "gui/CursorSet.h"
#include "world/WindowState.h"
#include "xml/Game.h"
#include "xml/MiniGameState.h"
#include "xml/SpriteFlower.h"
#include "xml/StateText.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kHiddenCursor = -1;

// Look 0 holds for any element with pictures, as the front one equals itself. A negative look
// becomes a huge size_t and fails the range test.
bool Shows(const TSpriteStates& e, int look) {
  return static_cast<size_t>(look) < e.states_sprites.size() && !e.states_sprites.empty() &&
         e.states_sprites.front() == e.states_sprites[static_cast<size_t>(look)];
}

}  // namespace

CFlower::CFlower() { game_type = GAME_FLOWER; }

CFlower::~CFlower() {
  painted.clear();
  // Update takes this lock in each frame, so it has to be given up here.
  LockHintButton(false);
}

int CFlower::ShownLook(const TSpriteStates& e) {
  // Starts at 1 because entry 0 would match every time; 0 is left for when no other look fits.
  for (size_t k = 1; k < e.states_sprites.size(); ++k)
    if (Shows(e, static_cast<int>(k))) return static_cast<int>(k);
  return 0;
}

std::vector<int> CFlower::GroupMembers(int of_group) const {
  std::vector<int> members;
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (IsFlower(elements[i]) && elements[i].mutex == of_group)
      members.push_back(static_cast<int>(i));
  return members;
}

int CFlower::CountGroup(int of_group) const {
  return static_cast<int>(GroupMembers(of_group).size());
}

std::vector<int> CFlower::Ring(int of_group) const {
  const std::vector<int> members = GroupMembers(of_group);
  std::vector<int> ring;
  // Takes sequence 0, 1, 2 and so on until a number is missing: members numbered 0, 1 and 3 give a
  // ring of two. Of two members with the same number the first is used.
  for (int n = 0;; ++n) {
    auto it = std::find_if(members.begin(), members.end(), [&](int i) {
      return desc.Sprites_Desc_States[static_cast<size_t>(i)].sequence == n;
    });
    if (it == members.end()) break;
    ring.push_back(*it);
  }
  return ring;
}

bool CFlower::IsInCyclicOrder(const std::vector<int>& run, int of_group) const {
  if (run.empty()) return false;
  const std::vector<int> ring = Ring(of_group);
  if (ring.empty()) return false;
  const auto first = std::find(ring.begin(), ring.end(), run.front());
  // The run may begin anywhere in the ring. With ring 4, 7, 9 the run 9, 4 passes, as i goes 2, 3
  // and 3 wraps to 0, while 9, 7 fails. A first flower outside the ring starts at 0 and fails at
  // once in the loop.
  size_t i = first == ring.end() ? 0 : static_cast<size_t>(first - ring.begin());
  for (const int flower : run) {
    // The ring written twice: past its second copy nothing matches.
    if (i >= 2 * ring.size() || ring[i % ring.size()] != flower) return false;
    ++i;
  }
  return true;
}

int CFlower::FindElementUnderBrush(const engQuadSprite* brush, const engVector& at,
                                   int of_group) const {
  if (!brush) return -1;
  const engVector& origin = board.field_data.position;
  // Tried in element order, so the earliest flower wins where the brush covers two.
  for (const int i : GroupMembers(of_group)) {
    const TSpriteStates& e = desc.Sprites_Desc_States[static_cast<size_t>(i)];
    const engQuadSprite* picture = e.states_sprites.empty() ? nullptr : e.states_sprites.front();
    if (!picture) continue;
    const engVector corner = origin + e.position;
    if (SpritesOverlapByAlpha(picture, corner.x, corner.y, brush, at.x, at.y, 0, kBrushAlpha))
      return i;
  }
  return -1;
}

bool CFlower::IsOverOtherWindow(const engVector& pointer) const {
  if (!g_CurrentGameDesc) return false;
  for (const auto& [number, rec] : g_CurrentGameDesc->open_windows) {
    // The window this game plays in does not count.
    CBaseGame* window = rec ? rec->window_game : nullptr;
    if (!window || window == this || !window->window_back_sprite) continue;
    const engQuadSprite* back = window->window_back_sprite;
    // The hit test gets the pointer relative to the picture's corner, which lies one hot spot
    // before the window's position.
    const engVector corner = window->window_back_pos - engVector(back->hotX, back->hotY);
    if (SpriteAlphaHitTest(back, pointer - corner, 0.0f, kWindowAlpha, false, true, true))
      return true;
  }
  return false;
}

void CFlower::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  LockHintButton(true);
  const bool pressed = g_Engine && g_Engine->Input_KeyWentDown(kLeftButton);
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);

  TPaletteView palette;
  const bool hasPalette = QueryPaletteView(palette);
  if (hasPalette) {
    has_paint = palette.has_paint;
    if (palette.cursor != 0) {
      g_CursorSet.SetCursor(palette.cursor);
      cursor_index = palette.cursor;
    }
    // Comes after the palette's own cursor and so overrides it in states 1 and 2.
    if (palette.state == 1 || palette.state == 2) g_CursorSet.SetCursor(kHiddenCursor);
    const bool used = palette.state == 3;
    // Leaving here keeps a press over another window from painting a flower or opening its dialog.
    if (IsOverOtherWindow(pointer)) {
      if (!used) SetPaletteDrawBrushOf(false);
      return;
    }
    if (!used) SetPaletteDrawBrushOf(true);
    if (palette.state == 2 && has_paint)
      Paint(pointer, palette.brush, palette.grab_offset, pressed);
  }

  // In states other than 0 and 3 the flowers offer no dialog, so a press that paints does not open
  // one too.
  if (hasPalette && palette.state != 0 && palette.state != 3) return;
  TSpriteStates* t = HitTestElement(pointer, nullptr);
  if (!t || !IsFlower(*t)) return;
  SetElementCursor(t);
  if (pressed) ShowElementDialog(t);
}

void CFlower::Paint(const engVector& pointer, const engQuadSprite* brush, const engVector& grab,
                    bool pressed) {
  auto& elements = desc.Sprites_Desc_States;
  // Flowers of all groups are checked before a look is set, because the looks used below need
  // these pictures to exist.
  for (const TSpriteStates& e : elements)
    if (IsFlower(e) && e.states_sprites.size() < kFlowerPictures) return;
  const std::vector<int> members = GroupMembers(group);
  // Takes back the touched look of an earlier frame; a flower still under the brush gets it again
  // below.
  for (const int i : members) {
    TSpriteStates& e = elements[static_cast<size_t>(i)];
    if (!Shows(e, kPainted) && !Shows(e, kWrong)) SetElementState(&e, kUnpainted);
  }
  // The wrong look stays until more than kWrongMarkMs have passed, and a new mistake starts the
  // wait again.
  if (wrong_mark_pending && NowMs() - wrong_mark_time > kWrongMarkMs)
    for (const int i : members) {
      TSpriteStates& e = elements[static_cast<size_t>(i)];
      if (!Shows(e, kWrong)) continue;
      SetElementState(&e, kUnpainted);
      wrong_mark_pending = false;
      wrong_mark_time = 0;
    }

  const int b = FindElementUnderBrush(brush, pointer - grab, group);
  if (b < 0) return;
  TSpriteStates& flower = elements[static_cast<size_t>(b)];
  if (!Shows(flower, kPainted) && !Shows(flower, kWrong)) SetElementState(&flower, kTouched);
  if (!pressed) return;
  SetElementState(&flower, kPainted);
  // The flower joins the run before the check. Pressing a painted one again repeats it, which
  // breaks the order: in ring 4, 7, 9 the run 4, 4 fails where 7 was due.
  painted.push_back(b);
  if (IsInCyclicOrder(painted, group)) {
    // An ordered run shorter than the group just waits for its next flower. The second test keeps
    // group from passing kGroups.
    if (static_cast<int>(painted.size()) < CountGroup(group) || group >= kGroups) return;
    for (const int i : members) SetElementState(&elements[static_cast<size_t>(i)], kFinished);
    // Raised only after the finished look is set; members was listed under the old number and
    // still means the group just completed.
    ++group;
    painted.clear();
    if (group == kGroups) solved = true;
    if (group == 1) ShowText(desc.bonus_matrix);
    return;
  }
  // One mistake costs the whole run. An older wrong mark is cleared as well, so only the latest
  // shows.
  for (const int i : members)
    if (i != b) SetElementState(&elements[static_cast<size_t>(i)], kUnpainted);
  SetElementState(&flower, kWrong);
  ShowText(flower.error_dialog);
  painted.clear();
  wrong_mark_time = NowMs();
  wrong_mark_pending = true;
}

void CFlower::Render() {
  const engVector& origin = board.field_data.position;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.states_sprites.empty() || !e.states_sprites.front()) continue;
    const engVector at = origin + e.position;
    DrawSpriteEx(e.states_sprites.front(), at.x, at.y, 0.0f, 1.0f, 1.0f, nullptr, nullptr);
  }
}

std::string CFlower::SaveState() {
  const std::vector<int> members = GroupMembers(group);
  int first = -1;
  // Only the run's start is kept, as a place among the group's members, or -1 for an empty run.
  // With members 4, 7, 9 and run 9, 4 it is 2.
  if (!painted.empty()) {
    const auto it = std::find(members.begin(), members.end(), painted.front());
    if (it != members.end()) first = static_cast<int>(it - members.begin());
  }
  std::vector<TSpriteFlower> state;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    if (!IsFlower(e)) continue;
    TSpriteFlower entry;
    entry.spt_number = ShownLook(e);
    if (entry.spt_number > 0 && static_cast<size_t>(entry.spt_number) < e.States.size())
      entry.spt_name = e.States[static_cast<size_t>(entry.spt_number)];
    entry.coord = e.position;
    // The start and the group are the same in each entry; LoadState uses those of the last entry
    // it reads.
    entry.coormove = first;
    entry.activflower = group;
    entry.angle = e.angle;
    state.push_back(entry);
  }
  return WriteStateText(state);
}

bool CFlower::LoadState(const char* text) {
  std::vector<TSpriteFlower> state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& elements = desc.Sprites_Desc_States;
  // Checked whole before anything changes.
  int newGroup = group, first = -1;
  size_t n = 0;
  for (const TSpriteStates& e : elements) {
    if (!IsFlower(e)) continue;
    // A short list is accepted, and flowers past its end keep their place and look.
    if (n >= state.size()) break;
    const TSpriteFlower& entry = state[n++];
    if (entry.activflower < 0 || entry.activflower > kGroups) return false;
    // Look 0 is the first picture as drawn, or none.
    if (entry.spt_number < 0 ||
        (entry.spt_number > 0 && static_cast<size_t>(entry.spt_number) >= e.states_sprites.size()))
      return false;
    newGroup = entry.activflower;
    first = entry.coormove;
  }
  // Here -1 means no run; any other value has to name a member, since it indexes GroupMembers
  // below.
  if (first >= CountGroup(newGroup) || first < -1) return false;

  painted.clear();
  n = 0;
  for (TSpriteStates& e : elements) {
    if (!IsFlower(e)) continue;
    if (n >= state.size()) break;
    const TSpriteFlower& entry = state[n++];
    e.position = entry.coord;
    SetElementState(&e, entry.spt_number);
  }
  group = newGroup;
  ClearPaletteSelectionOf();
  if (first >= 0) {
    const std::vector<int> ring = Ring(group);
    int paintedCount = 0;
    for (const int i : GroupMembers(group))
      if (Shows(elements[static_cast<size_t>(i)], kPainted)) ++paintedCount;
    const int start = GroupMembers(group)[static_cast<size_t>(first)];
    const auto at = std::find(ring.begin(), ring.end(), start);
    painted.push_back(start);
    // Rebuilds the run by walking the ring from its start until it is as long as the number of
    // painted looks: start 9 with two painted in ring 4, 7, 9 gives 9, 4.
    if (at != ring.end())
      for (size_t k = 1; static_cast<int>(painted.size()) < paintedCount && k < ring.size(); ++k)
        painted.push_back(ring[(static_cast<size_t>(at - ring.begin()) + k) % ring.size()]);
  }
  // Follows from the group, as the saved entries hold no flag for it.
  solved = group >= kGroups;
  return true;
}
