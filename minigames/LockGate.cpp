/*
 * Turns two dials in fixed steps and checks them against a target pair. A press turns the dial
 * under the pointer and moves press_state to pressed; the release moves it back and judges the
 * gate. A held button therefore gives one step, and the dials are compared only once the button is
 * up.
 */
#include "minigames/LockGate.h"

#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/AngleTools.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kQuarterDegrees = 90;

bool IsDial(const TSpriteStates& e) {
  return e.mutex == CLockGate::kFirstDial || e.mutex == CLockGate::kSecondDial;
}

}  // namespace

CLockGate::CLockGate() { game_type = GAME_LOCK_GATE; }

bool CLockGate::LoadDescription(const char* path) {
  press_state = kWaiting;
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  if (RefusedBeyondSavedRange(desc.Sprites_Desc_States, false, "Lock gate", "element", path))
    return false;
  return loaded;
}

bool CLockGate::LoadState(const char* text) {
  if (!SharedLoadAngles(text)) return false;
  // A restore drops any press in progress, and the gate is judged at once instead of waiting for a
  // release.
  press_state = kWaiting;
  solved = IsOpen();
  return true;
}

int CLockGate::Degrees(float angle) {
  int degrees = angle_tools::WholeDegrees(angle);
  if (degrees >= 360) degrees -= 360;
  return degrees;
}

TSpriteStates* CLockGate::DialAtPoint(const engVector& point) {
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    if (!IsDial(e) || e.states_sprites.empty()) continue;
    if (ElementHit(e, e.states_sprites.front(), point, e.angle)) return &e;
  }
  return nullptr;
}

bool CLockGate::IsOpen() const {
  if (desc.points.empty()) return false;
  const TSpriteStates* dials[2] = {nullptr, nullptr};
  for (const TSpriteStates& e : desc.Sprites_Desc_States)
    if (IsDial(e)) dials[e.mutex - kFirstDial] = &e;
  if (!dials[0] || !dials[1]) return false;
  const engVector target = desc.points.front();
  // Targets no int holds are never read.
  if (!(std::fabs(target.x) < 1.0e9f) || !(std::fabs(target.y) < 1.0e9f)) return false;
  // Quarter turns read alike: 45 and 135 degrees both give 45. A target of 45.9 is read as 45, and
  // one of 90 or more is never met.
  return Degrees(dials[0]->angle) % kQuarterDegrees == static_cast<int>(std::trunc(target.x)) &&
         Degrees(dials[1]->angle) % kQuarterDegrees == static_cast<int>(std::trunc(target.y));
}

void CLockGate::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  SetElementCursor(HitTestElement(pointer, nullptr));
  if (!g_Engine) return;
  if (press_state == kWaiting) {
    TSpriteStates* dial = g_Engine->Input_KeyWentDown(kLeftButton) ? DialAtPoint(pointer) : nullptr;
    if (!dial) return;
    dial->angle += kStep;
    // Eight steps make 6.28, which is taken off once reached: 5.6 + 0.785 = 6.385 becomes 0.105.
    if (kStep * kSteps <= dial->angle) dial->angle -= kStep * kSteps;
    press_state = kPressed;
  } else if (g_Engine->Input_KeyWentUp(kLeftButton)) {
    press_state = kWaiting;
    solved = IsOpen();
  }
}
