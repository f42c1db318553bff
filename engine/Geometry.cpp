/*
 * Stateless plane helpers: cells map to row-major indices and back, negative angles gain one full
 * turn, and segment crossings come from solving two line equations.
 */
#include "engine/Geometry.h"

#include <cstdint>
#include <numbers>

int GridIndexOf(int column, int row, int columns, int rows) {
  if (column < 0 || column >= columns || row < 0 || row >= rows) return -1;
  return row * columns + column;
}

void GridCellOf(std::pair<int, int>& out, int index, int columns, int rows) {
  // Widened so a large grid cannot overflow the cell count.
  if (index < 0 || static_cast<int64_t>(index) >= static_cast<int64_t>(columns) * rows) {
    // With zero columns the cell count is 0, so every index leaves here before the division below.
    out = {-1, -1};
    return;
  }
  out = {index % columns, index / columns};
}

float WrapAngle(float angle) {
  if (angle < 0.0f) return angle + 2.0f * std::numbers::pi_v<float>;
  return angle;
}

bool SegmentIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4, engVector* out) {
  const float den = (x2 - x1) * (y3 - y4) - (x3 - x4) * (y2 - y1);
  if (den == 0.0f) return false;
  // r runs along p1-p2 and s along p3-p4; (0,0)-(4,0) against (1,-1)-(1,3) gives den -16, r 0.25,
  // s 0.25 and the crossing (1,0).
  const float r = ((y3 - y4) * (x3 - x1) - (x3 - x4) * (y3 - y1)) / den;
  const float s = ((x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1)) / den;
  if (r < 0.0f || r > 1.0f || s < 0.0f || s > 1.0f) return false;
  out->x = x2 * r + x1 * (1.0f - r);
  out->y = y2 * r + y1 * (1.0f - r);
  return true;
}
