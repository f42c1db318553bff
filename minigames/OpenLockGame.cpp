/*
 * Runs a lock puzzle in which keys are carried to keyholes and the lock opens when every hole is
 * filled from one set of keys. Holes and keys share the element list; a hole is shown only while a
 * key is in it, and that key is hidden meanwhile. Update is a state machine going from idle to
 * carrying, then back to idle, to returning or to opening. The placed list of hole and key indices
 * is what IsUnlocked judges and what SaveState and LoadState exchange.
 */
#include "minigames/OpenLockGame.h"

#include <algorithm>
#include <set>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "games/GameType.h"
#include "gui/CursorSet.h"
#include "gui/InterfaceSound.h"
#include "media/AnimationLibrary.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;

engQuadSprite* FirstPicture(const TSpriteStates& e) {
  return e.states_sprites.empty() ? nullptr : e.states_sprites.front();
}

}  // namespace

COpenLockGame::COpenLockGame() { game_type = GAME_OPEN_LOCK_GAME; }

COpenLockGame::~COpenLockGame() { ReleaseAnimation(); }

// Resetting the handle to -1 makes a second call do nothing, so both Init and the destructor can
// use it.
void COpenLockGame::ReleaseAnimation() {
  if (open_anim != -1) static_cast<void>(g_AnimationLibrary.Release(open_anim, false));
  open_anim = -1;
}

bool COpenLockGame::Init() {
  static_cast<void>(CFindWords::Init());
  // Releases the handle of an earlier Init before it is overwritten, which would otherwise leave
  // that animation without an owner.
  ReleaseAnimation();
  open_anim = g_AnimationLibrary.Create(desc.fire_anim.c_str());
  return true;
}

// The range test comes first, so LoadState can pass in any number from a saved text.
bool COpenLockGame::IsHole(int i) const {
  return i >= 0 && static_cast<size_t>(i) < desc.Sprites_Desc_States.size() &&
         desc.Sprites_Desc_States[static_cast<size_t>(i)].mutex == kKeyhole;
}

bool COpenLockGame::IsKey(int i) const {
  return i >= 0 && static_cast<size_t>(i) < desc.Sprites_Desc_States.size() &&
         desc.Sprites_Desc_States[static_cast<size_t>(i)].mutex != kKeyhole;
}

bool COpenLockGame::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  placed.clear();
  returning.clear();
  held = -1;
  state = kIdle;
  hole_count = 0;
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    // For a hole, shown means filled, so all holes start hidden and all keys visible.
    e.shown = e.mutex != kKeyhole;
    if (e.mutex == kKeyhole) ++hole_count;
  }
  return loaded;
}

int COpenLockGame::HoleAtPoint(const engVector& pointer) {
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& hole = elements[i];
    engQuadSprite* picture = FirstPicture(hole);
    if (hole.mutex != kKeyhole || !picture) continue;
    // Turns the pointer into coordinates relative to the hole: pointer x 500, board 100 and hole
    // 250 give 150. Empty holes are found too; the caller has to check shown.
    const engVector at = pointer - board.field_data.position - hole.position;
    if (SpriteAlphaHitTest(picture, at, 0.0f, kHoleHitAlpha, false, true, true))
      return static_cast<int>(i);
  }
  return -1;
}

int COpenLockGame::HoleUnderKey(const TSpriteStates& key) const {
  engQuadSprite* own = FirstPicture(key);
  if (!own) return -1;
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& hole = elements[i];
    engQuadSprite* picture = FirstPicture(hole);
    if (hole.mutex != kKeyhole || !picture) continue;
    // Both positions are relative to the board, so its origin is not needed here. The first
    // overlapping hole in list order wins.
    if (SpritesOverlapByAlpha(picture, hole.position.x, hole.position.y, own, key.position.x,
                              key.position.y, 0, kOverlapAlpha))
      return static_cast<int>(i);
  }
  return -1;
}

// The set is taken from the first placed key and the others must match it. With two holes, two
// keys of one nonzero mutex unlock; keys of two different ones do not, nor does a single filled
// hole.
bool COpenLockGame::IsUnlocked() const {
  if (placed.empty() || static_cast<int>(placed.size()) != hole_count) return false;
  const auto& elements = desc.Sprites_Desc_States;
  const int set = elements[static_cast<size_t>(placed.front().second)].mutex;
  return set != 0 &&
         std::all_of(placed.begin(), placed.end(), [&](const std::pair<int, int>& pair) {
           return elements[static_cast<size_t>(pair.second)].mutex == set;
         });
}

// Writes flat pairs: hole 0 with key 3 and hole 1 with key 4 give 0, 3, 1, 4. A key being carried
// or returning is not recorded, so it is back at its start after a restore.
std::string COpenLockGame::SaveState() {
  TSerializeIntArray state_text;
  for (const auto& [hole, key] : placed) {
    state_text.int_array.push_back(hole);
    state_text.int_array.push_back(key);
  }
  return WriteStateText(state_text);
}

bool COpenLockGame::LoadState(const char* text) {
  TSerializeIntArray saved;
  if (!text || !ReadMiniGameState(text, &saved)) return false;
  const std::vector<int>& list = saved.int_array;
  if (list.size() % 2 != 0) return false;
  // The whole list is checked before anything changes. One set serves holes and keys alike, since
  // no index can be both; a hole or key named twice is refused.
  std::set<int> used;
  for (size_t i = 0; i < list.size(); i += 2) {
    if (!IsHole(list[i]) || !IsKey(list[i + 1])) return false;
    if (!used.insert(list[i]).second || !used.insert(list[i + 1]).second) return false;
  }
  auto& elements = desc.Sprites_Desc_States;
  placed.clear();
  returning.clear();
  held = -1;
  state = kIdle;
  // Empties every hole and sends every key home first, so pairs placed before the restore leave no
  // trace.
  for (TSpriteStates& e : elements) {
    e.shown = e.mutex != kKeyhole;
    if (e.mutex != kKeyhole) {
      e.position = e.start_position;
      e.angle = 0.0f;
    }
  }
  for (size_t i = 0; i < list.size(); i += 2) {
    elements[static_cast<size_t>(list[i])].shown = true;
    elements[static_cast<size_t>(list[i + 1])].shown = false;
    placed.emplace_back(list[i], list[i + 1]);
  }
  // The chest opened before the save stays open; its animation is not
  // played again.
  solved = IsUnlocked();
  return true;
}

void COpenLockGame::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  auto& elements = desc.Sprites_Desc_States;
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  const bool wentDown = g_Engine && g_Engine->Input_KeyWentDown(kLeftButton);

  TSpriteStates* over = HitTestElement(pointer, nullptr);
  if (over && over->shown) SetElementCursor(over);
  const int holeUnder = HoleAtPoint(pointer);
  // Comes after the element's cursor so that a hole under the pointer takes precedence.
  if (holeUnder >= 0) SetElementCursor(&elements[static_cast<size_t>(holeUnder)]);
  if (held >= 0) g_CursorSet.SetCursor(-1);

  switch (state) {
    case kIdle:
      if (!wentDown) break;
      // A filled hole is tested before the keys, so a click on it takes its key out.
      if (holeUnder >= 0 && elements[static_cast<size_t>(holeUnder)].shown) {
        auto pair = std::find_if(placed.begin(), placed.end(), [&](const std::pair<int, int>& p) {
          return p.first == holeUnder;
        });
        if (pair == placed.end()) break;
        const int key = pair->second;
        placed.erase(pair);
        elements[static_cast<size_t>(holeUnder)].shown = false;
        // The key still has the position where it was dropped, so it glides home from the hole.
        // After a restore it is already at its start.
        elements[static_cast<size_t>(key)].shown = true;
        returning.push_back(key);
        state = kReturning;
      } else if (over && over->shown && over->mutex != kKeyhole) {
        held = static_cast<int>(over - elements.data());
        // Keeps the grabbed spot under the pointer: pointer 120 on a key at 100 gives offset 20,
        // so at pointer 150 the key stands at 130.
        grab_offset = pointer - over->position;
        state = kCarrying;
      }
      break;
    case kCarrying: {
      if (held < 0) {
        state = kIdle;
        break;
      }
      TSpriteStates& key = elements[static_cast<size_t>(held)];
      key.position = pointer - grab_offset;
      // The key follows the pointer without the button being held; a second click drops it.
      if (!wentDown) break;
      const int hole = HoleUnderKey(key);
      // A key dropped beside the holes or on a filled one goes back to its start.
      if (hole < 0 || elements[static_cast<size_t>(hole)].shown) {
        returning.push_back(held);
        held = -1;
        state = kReturning;
        PlayInterfaceSound(key.user_sound2);
        break;
      }
      elements[static_cast<size_t>(hole)].shown = true;
      key.shown = false;
      // The pair must be stored before held is reset to -1 on the next line.
      placed.emplace_back(hole, held);
      held = -1;
      state = kIdle;
      PlayInterfaceSound(key.user_sound1);
      if (IsUnlocked()) {
        // With an animation, solved waits until it has finished; without one the game is solved at
        // once.
        if (open_anim != -1) {
          state = kOpening;
          static_cast<void>(g_AnimationLibrary.Play(open_anim, true, false, false));
        } else {
          solved = true;
        }
      }
      break;
    }
    case kReturning:
      for (auto it = returning.begin(); it != returning.end(); ++it) {
        TSpriteStates& key = elements[static_cast<size_t>(*it)];
        key.angle += kSpin * FrameSteps(dt);
        if (MovePointTowards(&key.position, &key.start_position, kReturnSpeed)) continue;
        key.position = key.start_position;
        key.angle = 0.0f;
        // erase invalidates the iterator, so the loop has to stop here; keys further on in the
        // list move on with the next frame.
        returning.erase(it);
        break;
      }
      if (returning.empty()) state = kIdle;
      break;
    case kOpening:
      g_AnimationLibrary.Update(open_anim, dt);
      // The flag belongs to the library, not to this animation, so it is read directly after this
      // animation's own Update.
      if (g_AnimationLibrary.LastUpdateFinished) solved = true;
      break;
    default:
      break;
  }
}

void COpenLockGame::Render() {
  CTemplateMiniGame::Render();
  // The opening is drawn over the elements. Its state is entered only with a valid handle, so
  // open_anim needs no test here.
  if (state != kOpening) return;
  const engVector at = board.field_data.position + desc.fire_position;
  g_AnimationLibrary.Render(open_anim, at.x, at.y, 0.0f, nullptr, nullptr);
}
