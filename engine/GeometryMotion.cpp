/*
 * Each step scales the remaining difference by delta * speed / distance, so its length does not
 * depend on how far away the target is. The early distance test snaps close values and also keeps
 * that division away from zero. After the step, the new difference is compared with the old
 * direction to catch overshoot.
 */
#include "engine/GeometryMotion.h"

#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

namespace {
// Point moves are given in a smaller unit than value moves.
constexpr float kPointSpeedFactor = 333.0f;
}  // namespace

bool MoveTowardsValue(float* value, float target, float speed) {
  const float d = target - *value;
  const float dist = std::fabs(d);
  if (dist < 1.0f) {
    *value = target;
    return false;
  }
  *value += d * (g_Engine->Timer_GetFrameDelta() * speed / dist);
  // A negative product means the step passed the target: from 0 towards 10, a step of 12 leaves
  // -2, and -2 * 10 < 0.
  if ((target - *value) * d < 0.0f) {
    *value = target;
    return false;
  }
  return true;
}

bool MoveTowards(float* value, float* target, float speed) {
  // Measured from target to value, the reverse of MoveTowardsValue, hence the -d in the step.
  const float d = *value - *target;
  const float sign = d > 0.0f ? 1.0f : -1.0f;
  const float dist = std::fabs(d);
  if (dist < 0.01f) {
    *value = *target;
    return false;
  }
  *value += -d * (g_Engine->Timer_GetFrameDelta() * speed / dist);
  const float after = *value - *target;
  if (std::fabs(after) < 1.0f || (after > 0.0f && sign < 0.0f) || (after < 0.0f && sign > 0.0f)) {
    *value = *target;
    return false;
  }
  return true;
}

bool MovePointTowards(engVector* point, engVector* target, float speed) {
  const engVector d = *target - *point;
  const float len = d.Length();
  if (len < 1.0f) {
    *point = *target;
    return false;
  }
  const float k = g_Engine->Timer_GetFrameDelta() * (speed * kPointSpeedFactor) / len;
  *point = *point + d * k;
  const engVector left = *target - *point;
  // The dot product turns negative once the point is past the target; landing exactly gives 0, so
  // arrival is reported by the next call.
  if (d.x * left.x + d.y * left.y < 0.0f) {
    *point = *target;
    return false;
  }
  return true;
}
