/*
 * Turns stacked segments by a fixed step per click and checks them against their goal angles.
 * LoadDescription derives the step and the starting angles, and Update picks a segment through
 * ElementAt, turns it on the press and asks AreSegmentsAligned on the release. Angles run in
 * radians while need_state is in degrees, so the check counts whole steps instead of converting
 * the angle back.
 */
#include "minigames/Sphere.h"

#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/AngleTools.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kPi = angle_tools::kPi;
constexpr float kTurn = angle_tools::kTurn;

}  // namespace

CSphere::CSphere() { game_type = GAME_SPHERE; }

bool CSphere::LoadDescription(const char* path) {
  // Cleared first, so a description without points leaves clicks that turn nothing.
  step = 0.0f;
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  if (!desc.points.empty()) {
    const float degrees = desc.points.front().x;
    // Clicks keep the angles within a turn only for steps up to a turn.
    if (!(degrees >= 0.0f && degrees <= static_cast<float>(kMaxStartDegrees))) {
      if (g_Engine)
        g_Engine->System_LogRefusal("Segments description %s refused: a step of %g degrees", path,
                                    static_cast<double>(degrees));
      return false;
    }
    step = std::trunc(degrees * kPi / 180.0f * 1000.0f) / 1000.0f;
  }
  auto& segments = desc.Sprites_Desc_States;
  for (TSpriteStates& e : segments) e.angle = e.rotate * kPi / 180.0f;
  if (RefusedBeyondSavedRange(segments, false, "Segments", "segment", path)) return false;
  return loaded;
}

TSpriteStates* CSphere::ElementAt(const engVector& point) {
  auto& segments = desc.Sprites_Desc_States;
  // The one drawn on top takes the click, as the player sees it.
  for (size_t n = segments.size(); n-- > 0;) {
    TSpriteStates& e = segments[n];
    if (ElementHit(e, TestSpriteOf(e), point, e.angle)) return &e;
  }
  return nullptr;
}

bool CSphere::AreSegmentsAligned() const {
  // A zero step counts no steps at all.
  if (desc.points.empty() || !(step > 0.0f)) return false;
  const double perStep = std::trunc(static_cast<double>(desc.points.front().x));
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    // With 45 degrees the step is cut from 0.7853 to 0.785, and eight clicks from 0 give 6.28,
    // still short of kTurn. The count then reads 8 * 45 = 360, which the next line folds to 0.
    double degrees = perStep * static_cast<double>(angle_tools::WholeSteps(e.angle / step));
    if (degrees >= 360.0) degrees -= 360.0;
    if (degrees != static_cast<double>(e.need_state)) return false;
  }
  return true;
}

void CSphere::Update(float /*dt*/) {
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  TSpriteStates* over = ElementAt(pointer);
  SetElementCursor(over);
  if (!g_Engine) return;
  if (over && g_Engine->Input_KeyWentDown(kLeftButton)) {
    over->angle += step;
    if (over->angle >= kTurn) over->angle -= kTurn;
  }
  // Assigned at each release, not just set, so turning a segment away again clears it.
  if (g_Engine->Input_KeyWentUp(kLeftButton)) solved = AreSegmentsAligned();
}
