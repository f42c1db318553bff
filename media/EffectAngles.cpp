/*
 * Wraps angles into one turn and measures the angle between two vectors as a difference of their
 * directions.
 */
#include "media/EffectAngles.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}  // namespace

void NormalizeAngle(float& angle) {
  // An infinity would keep a loop below running for ever, because adding or taking 2π leaves it
  // unchanged.
  if (!std::isfinite(angle)) return;
  while (angle > kTwoPi) angle -= kTwoPi;
  while (angle < 0.0f) angle += kTwoPi;
}

float AngleBetweenVectors(const engVector& a, const engVector& b) {
  float angle = std::atan2(a.y, a.x) - std::atan2(b.y, b.x);
  // Each atan2 lies within -π..π, so the difference is never below -2π and one added turn is
  // enough: -3π/2 becomes π/2.
  if (angle < 0.0f) angle += kTwoPi;
  return angle;
}
