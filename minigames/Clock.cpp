/*
 * Moves two hands round a dial by switching which picture is shown, not by rotating one.
 * LoadDescription and LoadState set the hour and the minute and show the matching pictures. Update
 * then runs a two-state drag: a held button takes a hand, a change of dial sector swaps its
 * picture, and the release compares both hands with the target. The k-th picture of a kind stands
 * for position k, so the order of the elements in the description matters.
 */
#include "minigames/Clock.h"

#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kTurn = 6.2831855f;
// The dial is cut into twelve sectors of 30 degrees centred on their marks, so the edges lie 15
// degrees to either side and the sector of 3 starts at 345 degrees and runs on past zero.
constexpr float kHalfSector = 0.2617994f;
constexpr float kSector = 0.5235988f;
constexpr float kLastSectorStart = 6.021386f;

// The whole part of a description's position; 0 (no position) for values
// no int holds.
int WholePosition(float value) { return std::fabs(value) < 1.0e6f ? static_cast<int>(value) : 0; }

}  // namespace

CClock::CClock() { game_type = GAME_CLOCK; }

// The reset and the setup run even when the template load failed, so no drag carries over from an
// earlier description.
bool CClock::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  held = nullptr;
  mode = kIdle;
  held_kind = -1;
  current_position = 0;
  // Without a start no hand shows.
  const engVector start = desc.points.empty() ? engVector() : desc.points.front();
  hour = WholePosition(start.x);
  minute = WholePosition(start.y);
  int i = 0, j = 0;
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.mutex == kHour) {
      // Each hour picture overwrites the centre, so the last one in the description decides it.
      centre = e.position;
      e.shown = ++i == hour;
    } else if (e.mutex == kMinute) {
      e.shown = ++j == minute;
    }
  }
  return loaded;
}

// The angle grows clockwise from the right, as y grows downwards. Straight down is 90 degrees: (90
// + 15) / 30 truncates to 3, which gives 6. At 300 degrees the quotient is 10, so 13 wraps to 1.
int CClock::ClockPosition(const engVector& point) const {
  const engVector at = board.field_data.position + centre;
  float a = std::atan2(point.y - at.y, point.x - at.x) - std::atan2(0.0f, 50.0f);
  if (a < 0.0f) a += kTurn;
  // No direction (a point or centre beyond any float): the rightward one.
  if (!(a >= 0.0f && a <= kTurn)) return 3;
  if ((a > kLastSectorStart && a <= kTurn) || (a >= 0.0f && a < kHalfSector)) return 3;
  int g = 3 - static_cast<int>(std::trunc((a + kHalfSector) / -kSector));
  if (g > kPositions) g -= kPositions;
  return g;
}

TSpriteStates* CClock::ImageUnder(const engVector& point, bool handsOnly) {
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    if (!e.shown || (handsOnly && e.mutex != kHour && e.mutex != kMinute)) continue;
    if (HitTestElement(point, &e)) return &e;
  }
  return nullptr;
}

TSpriteStates* CClock::KthImage(int kind, int k) {
  int seen = 0;
  for (TSpriteStates& e : desc.Sprites_Desc_States)
    if (e.mutex == kind && ++seen == k) {
      e.shown = true;
      return &e;
    }
  return nullptr;
}

bool CClock::HandsAtTarget() const {
  if (desc.points.size() < 2) return false;
  return static_cast<float>(hour) == desc.points[1].x &&
         static_cast<float>(minute) == desc.points[1].y;
}

void CClock::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const engVector mouse(mx, my);
  SetElementCursor(ImageUnder(mouse, false));
  if (mode == kIdle) {
    // This asks for a held button, not a fresh press, so a pointer that slides onto a hand with
    // the button down takes it too.
    if (!g_Engine || !g_Engine->Input_IsKeyHeld(kLeftButton)) return;
    // Only a hand can be taken: the face and its decoration stay put.
    held = ImageUnder(mouse, true);
    if (!held) return;
    current_position = ClockPosition(mouse);
    mode = kDragging;
    held_kind = held->mutex;
    return;
  }
  const int b = ClockPosition(mouse);
  if (b != current_position) {
    // A position the hand has no picture for keeps the one it shows.
    if (TSpriteStates* next = KthImage(held_kind, b)) {
      // KthImage has already shown the new picture, so the old one is hidden here. If both are the
      // same picture, hiding it would leave no hand.
      if (held && held != next) held->shown = false;
      held = next;
      current_position = b;
    }
  }
  if (b == current_position) (held_kind == kHour ? hour : minute) = b;
  if (g_Engine && g_Engine->Input_KeyWentUp(kLeftButton)) {
    mode = kIdle;
    held = nullptr;
    held_kind = -1;
    current_position = 0;
    // The target is tested here and in LoadState but not during the drag, so a hand passing over
    // the right position does not complete the game.
    solved = HandsAtTarget();
  }
}

bool CClock::HasPictures(int h, int m) const {
  if (h < 1 || h > kPositions || m < 1 || m > kPositions) return false;
  int hours = 0, minutes = 0;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    hours += e.mutex == kHour;
    minutes += e.mutex == kMinute;
  }
  return h <= hours && m <= minutes;
}

std::string CClock::SaveState() {
  // Hands off the dial (a description without its start or pictures) are
  // not kept: the restore starts from the description as before.
  if (!HasPictures(hour, minute)) return {};
  TSerializeIntArray state;
  state.int_array = {hour, minute};
  return WriteStateText(state);
}

bool CClock::LoadState(const char* text) {
  TSerializeIntArray state;
  if (!text || !ReadMiniGameState(text, &state) || state.int_array.size() != 2) return false;
  const int h = state.int_array[0], m = state.int_array[1];
  // Checked before anything changes, so refused text leaves the dial as it was and both KthImage
  // calls below find a picture.
  if (!HasPictures(h, m)) return false;
  for (TSpriteStates& e : desc.Sprites_Desc_States)
    if (e.mutex == kHour || e.mutex == kMinute) e.shown = false;
  static_cast<void>(KthImage(kHour, h));
  static_cast<void>(KthImage(kMinute, m));
  hour = h;
  minute = m;
  mode = kIdle;
  held = nullptr;
  held_kind = -1;
  current_position = 0;
  solved = HandsAtTarget();
  return true;
}
