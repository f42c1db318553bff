// The angle tools of the turning games: the turn of a drag around a centre,
// whole steps of an angle grid and whole-degree readings, so that a piece
// standing on a mark reads that mark.
#pragma once

#include <cmath>

#include "engine/Vector.h"

namespace angle_tools {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTurn = 6.2831855f;
inline constexpr float kQuarter = 1.5707964f;
inline constexpr float kThreeQuarters = 4.712389f;

// The direction of v from the rightward one, in [0, 2 pi).
inline float Direction(const engVector& v) {
  float a = std::atan2(v.y, v.x);
  if (a < 0.0f) a += kTurn;
  if (a >= kTurn) a -= kTurn;
  return a;
}

// The signed turn of the pointer around the centre since the previous
// pointer; a move across the rightward direction is the short way round.
inline float DragAngleDelta(const engVector& centre, const engVector& pointer,
                            const engVector& previous) {
  const float a = Direction(pointer - centre);
  float p = Direction(previous - centre);
  if (p < kQuarter && a > kThreeQuarters) p += kTurn;
  if (a < kQuarter && p > kThreeQuarters) return (a + kTurn) - p;
  return a - p;
}

// The whole steps of q: cut towards zero, one more away from zero when the
// first decimal of the fraction is 5 or more.
inline float WholeSteps(float q) {
  const float whole = std::trunc(q);
  const float tenths = std::trunc((q - whole) * 10.0f);
  if (tenths > 4.0f) return whole + 1.0f;
  if (tenths < -4.0f) return whole - 1.0f;
  return whole;
}

// The angle on the grid of the step nearest to it (halves away from zero).
inline float SnapToStep(float angle, float step) { return step * WholeSteps(angle / step); }

// The angle in whole degrees, rounded (3.14 standing for pi, as the
// descriptions' readings are written); 0 for an angle no int holds.
inline int WholeDegrees(float angle) {
  const float degrees = std::round(angle * 180.0f / 3.14f);
  return std::fabs(degrees) < 1.0e9f ? static_cast<int>(degrees) : 0;
}

}  // namespace angle_tools
