// The engine's 2D float vector: positions and sizes everywhere.
#pragma once

struct engVector {
  float x = 0.0f;
  float y = 0.0f;

  constexpr engVector() = default;
  constexpr engVector(float x_, float y_) : x(x_), y(y_) {}
  constexpr bool operator==(const engVector&) const = default;
};
