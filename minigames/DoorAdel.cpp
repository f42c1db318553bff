/*
 * Turns dials by dragging and lets two picked dials trade angles. Update drives three modes: a
 * press on a dial starts turning, Turn follows the pointer, and Release decides whether the press
 * was a turn or a pick. The second pick starts Swap, which ignores the mouse until both dials have
 * arrived. The dials are tested against their windows when a turn, a first pick or a swap ends.
 * Update locks the hint button on each frame and the destructor unlocks it.
 */
#include "minigames/DoorAdel.h"

#include <cmath>
#include <cstdlib>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/AngleTools.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kPi = 3.1415927f;
// Below the largest int (about 2.1e9), so a reading that passes this bound can be cast to int.
constexpr double kMaxReading = 1.0e9;

}  // namespace

CDoorAdel::CDoorAdel() { game_type = GAME_DOOR_ADEL; }

CDoorAdel::~CDoorAdel() { LockHintButton(false); }

bool CDoorAdel::LoadDescription(const char* path) {
  // These point into the element list, so they are dropped before the load can replace it.
  held = first_pick = second_pick = nullptr;
  mode = kIdle;
  if (!CTemplateMiniGame::LoadDescription(path)) return false;
  auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    TSpriteStates& e = elements[i];
    if (e.mutex != kDial) continue;
    if (std::abs(e.first_angle) > kMaxStartDegrees) {
      if (g_Engine)
        g_Engine->System_LogRefusal(
            "Dial door description %s refused: dial %zu starts at %d degrees", path, i,
            e.first_angle);
      return false;
    }
    e.angle = static_cast<float>(e.first_angle) * kPi / 180.0f;
  }
  // Decoration keeps its description angle: it is saved with the dials. The
  // pointer is carried about the places: they must stay whole pixels.
  if (RefusedBeyondSavedRange(elements, true, "Dial door", "element", path)) return false;
  if (!WithinSavedRange(board.field_data.position)) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Dial door description %s refused: field out of range", path);
    return false;
  }
  return true;
}

// Refused text returns early and leaves a drag or a pick as it stands.
bool CDoorAdel::LoadState(const char* text) {
  if (!SharedLoadAngles(text)) return false;
  held = first_pick = second_pick = nullptr;
  mode = kIdle;
  return true;
}

TSpriteStates* CDoorAdel::DialUnder(const engVector& point) {
  auto& elements = desc.Sprites_Desc_States;
  // Runs from the last element to the first, because later ones lie on top.
  for (size_t n = elements.size(); n-- > 0;) {
    TSpriteStates& e = elements[n];
    if (e.mutex != kDial) continue;
    // The picture test turns the point back about the hot spot, the dial's
    // centre.
    if (ElementHit(e, TestSpriteOf(e), point, e.angle)) return &e;
  }
  return nullptr;
}

// Each window is points entry 0 shifted by the dial's own angles: with entry (-10, 10) and angles
// 90 the dial must read 80 to 100. Readings are cut to whole degrees, so 100.9 still passes.
bool CDoorAdel::DialsRight() const {
  if (desc.points.empty()) return false;
  const engVector window = desc.points.front();
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.mutex != kDial) continue;
    const double degrees = std::trunc(e.angle * 180.0f / kPi);
    const double low = std::trunc(window.x + static_cast<float>(e.angles));
    const double high = std::trunc(window.y + static_cast<float>(e.angles));
    // Readings no int holds belong to no window.
    if (!(std::fabs(degrees) < kMaxReading) || !(std::fabs(low) < kMaxReading) ||
        !(std::fabs(high) < kMaxReading))
      return false;
    const int deg = static_cast<int>(degrees);
    int lo = static_cast<int>(low), hi = static_cast<int>(high);
    // A window across the rightward direction reads from the other side;
    // one wholly past it stays as it is (shifting only its upper end would
    // take in every reading from 271 to 359).
    if (deg >= 271 && deg <= 359 && lo < 0) {
      lo += 360;
      if (hi >= 0 && hi <= 89) hi += 360;
    }
    if (deg < lo || deg > hi) return false;
  }
  return true;
}

void CDoorAdel::Turn(float /*dt*/) {
  if (!held || (mouse.x == previous_mouse.x && mouse.y == previous_mouse.y)) return;
  const engVector centre = board.field_data.position + held->position;
  const float d = angle_tools::DragAngleDelta(centre, mouse, previous_mouse);
  if (d != 0.0f) {
    held->angle += d;
    // The grab vector turns with the dial, so its length, the grab radius, stays the same while
    // its direction follows the drag.
    grab.Rotate(d);
    last_turn = d;
  }
  // The pointer stays on the dial at the grab radius.
  float x = std::trunc(centre.x + grab.x), y = std::trunc(centre.y + grab.y);
  SetMousePos(&x, &y);
}

// Needs a held dial, which Update checks first. An angle exactly equal to the one at the press
// means a still click; any turn cancels an earlier pick.
void CDoorAdel::Release() {
  if (held->angle != grab_angle) {
    first_pick = second_pick = nullptr;
  } else if (!first_pick) {
    first_pick = held;
  } else {
    second_pick = held;
    mode = kSwapping;
    // The targets are crossed before either dial moves, so each one keeps the other's starting
    // angle. Clicking the same dial twice also comes this way, and Swap then drops both picks.
    first_pick->target_angle = second_pick->angle;
    second_pick->target_angle = first_pick->angle;
    grab = engVector();
    held = nullptr;
    return;
  }
  // Normalised before the test, because DialsRight compares readings within a single turn.
  NormalizeAngle(held->angle);
  mode = kIdle;
  solved = DialsRight();
  grab = engVector();
  held = nullptr;
}

void CDoorAdel::Swap(float dt) {
  if (!first_pick || !second_pick || first_pick == second_pick) {
    first_pick = second_pick = nullptr;
    mode = kIdle;
    return;
  }
  const float step = kSwapSpeed * dt;
  float taken = 0.0f;
  // Both dials step on each frame, and one that arrives early waits for the other. At a dt of 0.02
  // a step is 0.2 radians.
  const bool firstMoving =
      StepAngleTowards(first_pick->angle, first_pick->target_angle, step, &taken);
  const bool secondMoving =
      StepAngleTowards(second_pick->angle, second_pick->target_angle, step, &taken);
  if (firstMoving || secondMoving) return;
  // Set to the exact targets, so no rounding remainder from the steps is left in the traded
  // angles.
  first_pick->angle = first_pick->target_angle;
  second_pick->angle = second_pick->target_angle;
  first_pick = second_pick = nullptr;
  mode = kIdle;
  solved = DialsRight();
}

void CDoorAdel::Update(float dt) {
  LockHintButton(true);
  const bool down = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  GetMousePos(&mouse.x, &mouse.y);
  SetElementCursor(DialUnder(mouse));
  if (mode == kIdle && down) {
    held = DialUnder(mouse);
    if (held) {
      mode = kTurning;
      grab = mouse - board.field_data.position - held->position;
      grab_angle = held->angle;
    }
  } else if (mode == kTurning) {
    Turn(dt);
    if (held && g_Engine && g_Engine->Input_KeyWentUp(kLeftButton)) Release();
  } else if (mode == kSwapping) {
    Swap(dt);
  }
  // Stored in all modes, so the first turning frame measures its movement from the frame of the
  // press.
  previous_mouse = mouse;
}
