/*
 * Grows a bounding box point by point and tests points with half-open edges, so boxes that touch
 * share no point.
 */
#include "engine/BoundsRect.h"

#include <algorithm>

void engBoundsRect::AddPoint(float x, float y) {
  if (clean) {
    x1 = x2 = x;
    y1 = y2 = y;
    clean = false;
    return;
  }
  x1 = std::min(x1, x);
  x2 = std::max(x2, x);
  y1 = std::min(y1, y);
  y2 = std::max(y2, y);
}

bool engBoundsRect::Contains(float x, float y) const {
  return x1 <= x && x < x2 && y1 <= y && y < y2;
}
