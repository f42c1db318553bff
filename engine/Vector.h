// The engine's 2D float vector: positions and sizes everywhere, with a fast
// approximate normalisation for the hot paths.
#pragma once

struct engVector {
  float x = 0.0f;
  float y = 0.0f;

  constexpr engVector() = default;
  constexpr engVector(float x_, float y_) : x(x_), y(y_) {}
  constexpr bool operator==(const engVector&) const = default;

  constexpr engVector Add(const engVector& v) const { return {x + v.x, y + v.y}; }
  constexpr engVector Subtract(const engVector& v) const { return {x - v.x, y - v.y}; }
  constexpr engVector operator+(const engVector& v) const { return Add(v); }
  constexpr engVector operator-(const engVector& v) const { return Subtract(v); }
  constexpr engVector operator*(float k) const { return {x * k, y * k}; }

  float Length() const;
  // In place, through FastInverseSqrt: the length ends between 0.9983 and
  // 1.0001; a zero vector stays zero.
  engVector& Normalize();
  // In place, counter-clockwise in a y-up frame (clockwise on screen).
  engVector& Rotate(float angle);
  // Without another vector: the direction, atan2(y, x). With one: the angle
  // between both, from approximately normalised copies (so parallel vectors
  // give about 0.08, not 0).
  float Angle(const engVector* other = nullptr) const;
};

// Approximate 1 / sqrt(x): one Newton step with 0.4999 in place of 0.5
// (1.0 gives about 0.99840).
float FastInverseSqrt(float x);

// Exact normalisation in place; a zero vector stays zero.
void NormalizeVector2(engVector* v);
