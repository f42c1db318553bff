/*
 * Plays a tile board as a small state machine that Update advances once per frame. A click while
 * idle fills group with tile indices and gives each a target angle; the swelling, turning and
 * shrinking modes then work on that same list until it is cleared. The whole-number orientation in
 * first_state is what gets compared and saved, while angle and scale only draw it. During play
 * first_state moves on at the end of a turn, where the solved test also runs; the pictures follow
 * when the shrinking ends.
 */
#include "minigames/GameBoxRotate.h"

#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kOrientations = 4;

}  // namespace

CGameBoxRotate::CGameBoxRotate() { game_type = GAME_BOX_ROTATE; }

CGameBoxRotate::~CGameBoxRotate() { LockHintButton(false); }

bool CGameBoxRotate::LoadDescription(const char* path) {
  // A move in progress is dropped before the read, because group holds indices into a tile list
  // that the load may change.
  mode = kIdle;
  group.clear();
  load_ms = NowMs();
  if (!CTemplateMiniGame::LoadDescription(path)) return false;
  auto& tiles = desc.Sprites_Desc_States;
  for (size_t i = 0; i < tiles.size(); ++i) {
    TSpriteStates& e = tiles[i];
    // The orientations are what the state saves: only the four read back.
    if (e.first_state < 0 || e.first_state >= kOrientations) {
      if (g_Engine)
        g_Engine->System_LogRefusal("Tile description %s refused: tile %zu at orientation %d", path,
                                    i, e.first_state);
      return false;
    }
    e.scale = 1.0f;
    // The angle is derived from the orientation: a tile loaded at 3 is drawn at 3 * 1.57 = 4.71
    // radians.
    e.angle = static_cast<float>(e.first_state) * kQuarter;
  }
  return true;
}

bool CGameBoxRotate::TilesRight() const {
  return std::all_of(desc.Sprites_Desc_States.begin(), desc.Sprites_Desc_States.end(),
                     [](const TSpriteStates& e) { return e.first_state == e.need_state; });
}

// Slot 0 is overwritten from slot 2 or 1, which stay as they are, so the choice can be made again
// after each move. A tile with too few pictures keeps what slot 0 already held.
void CGameBoxRotate::RefreshPictures() {
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    auto& pictures = e.states_sprites;
    if (e.first_state == e.need_state) {
      if (pictures.size() >= 3) pictures[0] = pictures[2];
    } else if (pictures.size() >= 2) {
      pictures[0] = pictures[1];
    }
  }
}

// Matches the tile by address, so clicked must point into the tile list itself. A row is a quarter
// of the tile count: with 16 tiles, index 5 is row 1, column 1, in the upper left half of both
// directions, so it takes 4 to its left and 1 above. Index 10 takes 11 and 14, and a corner such
// as 0 turns alone.
std::vector<int> CGameBoxRotate::CollectQuarterTurnGroup(const TSpriteStates* clicked) const {
  const auto& tiles = desc.Sprites_Desc_States;
  const int n = static_cast<int>(tiles.size());
  int d = 0;
  for (int i = 0; i < n; ++i)
    if (&tiles[static_cast<size_t>(i)] == clicked) d = i;
  std::vector<int> found;
  if (n == 0) return found;
  found.push_back(d);
  const int c = n / 4;
  // Fewer than four tiles make no rows: the tile turns alone.
  if (c == 0) return found;
  const int h = c / 2, r = d / c, k = d % c;
  auto add = [&](int index) {
    if (index >= 0 && index < n) found.push_back(index);
  };
  if (k < h) {
    if (k - 1 >= 0) add(d - 1);
  } else if (k + 1 < c) {
    add(d + 1);
  }
  if (r < h) {
    if (r - 1 >= 0) add((r - 1) * c + k);
  } else if (r + 1 < c) {
    add((r + 1) * c + k);
  }
  return found;
}

void CGameBoxRotate::Update(float dt) {
  LockHintButton(true);
  if (NowMs() - load_ms < kLockoutMs) return;
  const bool wentDown = g_Engine && g_Engine->Input_KeyWentDown(kLeftButton);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  TSpriteStates* over = nullptr;
  auto& all = desc.Sprites_Desc_States;
  // The topmost tile, turned as drawn.
  for (size_t n = all.size(); n-- > 0 && !over;)
    if (ElementHit(all[n], TestSpriteOf(all[n]), engVector(mx, my), all[n].angle)) over = &all[n];
  SetElementCursor(over);
  auto& tiles = desc.Sprites_Desc_States;
  const float steps = FrameSteps(dt);
  switch (mode) {
    case kIdle:
      if (wentDown && over) {
        group = CollectQuarterTurnGroup(over);
        for (const int i : group) {
          TSpriteStates& t = tiles[static_cast<size_t>(i)];
          // The target is relative to the present angle, so a tile goes on the same way round:
          // from orientation 3 it turns from 4.71 to 6.28, while first_state wraps to 0.
          t.target_angle = t.angle + kQuarter;
        }
        mode = kSwelling;
      }
      break;
    case kSwelling: {
      bool ready = false;
      for (const int i : group) {
        TSpriteStates& t = tiles[static_cast<size_t>(i)];
        // From 1.0 to 1.1 takes about ten steps of 0.01. The clamp keeps a long frame from
        // swelling the tile further.
        t.scale = std::min(t.scale + kScaleStep * steps, kSwollen);
        if (t.scale >= kSwollen) ready = true;
      }
      if (ready || group.empty()) mode = kTurning;
      break;
    }
    case kTurning: {
      bool done = group.empty();
      for (const int i : group) {
        TSpriteStates& t = tiles[static_cast<size_t>(i)];
        t.angle = std::min(t.angle + kTurnStep * steps, t.target_angle);
        if (t.target_angle <= t.angle) done = true;
      }
      if (done) {
        // The group ends together: no tile stays a step short.
        for (const int i : group) {
          TSpriteStates& t = tiles[static_cast<size_t>(i)];
          t.angle = t.target_angle;
          // The orientation moves on exactly once per turn, here and not at the click, so a state
          // saved during the turn still holds the old one.
          t.first_state = t.first_state + 1 >= kOrientations ? 0 : t.first_state + 1;
        }
        mode = kShrinking;
        // The board can count as solved from here on, before the group has shrunk back and the
        // right looks appear.
        solved = TilesRight();
      }
      break;
    }
    case kShrinking: {
      bool done = group.empty();
      for (const int i : group) {
        TSpriteStates& t = tiles[static_cast<size_t>(i)];
        t.scale = std::max(t.scale - kScaleStep * steps, 1.0f);
        if (t.scale <= 1.0f) done = true;
      }
      if (done) {
        for (const int i : group) tiles[static_cast<size_t>(i)].scale = 1.0f;
        RefreshPictures();
        mode = kIdle;
        group.clear();
      }
      break;
    }
    // A mode outside the four goes back to idle; the next click replaces whatever group still
    // holds.
    default:
      mode = kIdle;
      break;
  }
}

bool CGameBoxRotate::LoadState(const char* text) {
  TSerializeIntArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& tiles = desc.Sprites_Desc_States;
  // A shorter save leaves the remaining tiles alone, and surplus values are neither checked nor
  // used.
  const size_t count = std::min(tiles.size(), state.int_array.size());
  for (size_t i = 0; i < count; ++i)
    if (state.int_array[i] < 0 || state.int_array[i] >= kOrientations) return false;
  // Writing starts only after the whole prefix has passed the range check, so a bad value late in
  // the list cannot leave the board half restored.
  for (size_t i = 0; i < count; ++i) {
    tiles[i].first_state = state.int_array[i];
    tiles[i].angle = static_cast<float>(state.int_array[i]) * kQuarter;
  }
  RefreshPictures();
  return true;
}
