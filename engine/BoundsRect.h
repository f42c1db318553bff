// The engine's float rectangle for bounding boxes and point tests.
#pragma once

struct engBoundsRect {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  bool clean = true;  // holds no point yet

  constexpr engBoundsRect() = default;
  constexpr engBoundsRect(float x1_, float y1_, float x2_, float y2_)
      : x1(x1_), y1(y1_), x2(x2_), y2(y2_), clean(false) {}

  void Clear() { clean = true; }
  // The first point after Clear sets both corners; later ones widen the box.
  void AddPoint(float x, float y);
  // The left and top edges are inside, the right and bottom edges outside.
  bool Contains(float x, float y) const;
};
