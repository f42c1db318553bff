/*
 * Carries out the vector operations that need roots or trigonometry; Normalize and the angle
 * between two vectors use the approximate inverse root, Length and NormalizeVector2 the exact one.
 */
#include "engine/Vector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

float FastInverseSqrt(float x) {
  int32_t i = std::bit_cast<int32_t>(x);
  // The shift halves the exponent and the subtraction negates it, which gives a first guess for
  // the step below to refine. Zero yields a large finite number, so a zero vector multiplied by it
  // stays zero.
  i = 0x5F3759DF - (i >> 1);
  const float y = std::bit_cast<float>(i);
  return y * (1.5f - 0.4999f * x * y * y);
}

void NormalizeVector2(engVector* v) {
  const float lengthSq = v->x * v->x + v->y * v->y;
  // 1 / 0 would turn a zero vector into NaNs.
  if (lengthSq == 0.0f) return;
  const float k = 1.0f / std::sqrt(lengthSq);
  v->x *= k;
  v->y *= k;
}

float engVector::Length() const { return std::sqrt(x * x + y * y); }

engVector& engVector::Normalize() {
  const float k = FastInverseSqrt(x * x + y * y);
  x *= k;
  y *= k;
  return *this;
}

engVector& engVector::Rotate(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // Held apart because the line for y still needs the old x.
  const float nx = x * c - y * s;
  y = x * s + y * c;
  x = nx;
  return *this;
}

float engVector::Angle(const engVector* other) const {
  if (!other) return std::atan2(y, x);
  engVector a = *this;
  engVector b = *other;
  a.Normalize();
  b.Normalize();
  // The approximate lengths can push the dot product just past 1.
  const float dot = std::clamp(a.x * b.x + a.y * b.y, -1.0f, 1.0f);
  return std::acos(dot);
}
