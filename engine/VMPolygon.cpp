/*
 * Builds polygons point by point and tests them for holding a point or meeting another polygon.
 * AddPoint keeps the bounding box and the copy in edgePoints in step with the vertices, and the
 * tests read only that box and that copy. Code that changes points directly must therefore renew
 * the box as well as call RebuildEdges. Both builders at the end go through AddPoint, so their
 * results are ready to test.
 */
#include "engine/VMPolygon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Geometry.h"

void VMPolygon::AddPoint(float x, float y) {
  // The first point sets the box; starting from the default zeros would always keep the origin
  // inside it.
  if (points.empty()) {
    minX = maxX = x;
    minY = maxY = y;
  } else {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  points.emplace_back(x, y);
  RebuildEdges();
}

void VMPolygon::RebuildEdges() { edgePoints = points; }

bool VMPolygon::ContainsPoint(float x, float y) const {
  if (x < minX || x > maxX || y < minY || y > maxY) return false;
  const size_t n = edgePoints.size();
  bool inside = false;
  // j trails i by one, so the first turn handles the closing edge. With no points n - 1 wraps
  // round, but the loop never runs and the answer is false.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const engVector& pi = edgePoints[i];
    const engVector& pj = edgePoints[j];
    // The half-open ranges in y leave horizontal edges out, so the division never meets zero. In a
    // box from (0, 0) to (10, 10) the point (4, 5) lies to the right of the left edge only, so
    // inside flips once and ends true.
    if (((pi.y <= y && y < pj.y) || (pj.y <= y && y < pi.y)) &&
        x > pi.x + (y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y)) {
      inside = !inside;
    }
  }
  return inside;
}

namespace {
bool EdgesCross(const engVector& a1, const engVector& a2, const engVector& b1, const engVector& b2,
                engVector* out) {
  return SegmentIntersection(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, out);
}
}  // namespace

bool VMPolygon::Intersects(const VMPolygon& other, engVector* out, bool checkEdges,
                           const engVector* nearPoint) const {
  // Both sides are doubled, which saves halving: the sums are twice the centres, the differences
  // full sizes. Spans 0..4 and 3..5 give |4 - 8| = 4 < 4 + 2, an overlap.
  const bool boxesOverlap = std::fabs((minX + maxX) - (other.minX + other.maxX)) <
                                (maxX - minX) + (other.maxX - other.minX) &&
                            std::fabs((minY + maxY) - (other.minY + other.maxY)) <
                                (maxY - minY) + (other.maxY - other.minY);
  if (!boxesOverlap) return false;
  // Vertices come first, this polygon's before the other's, so one found inside wins over any
  // crossing and nearPoint is not consulted.
  for (const engVector& p : edgePoints) {
    if (other.ContainsPoint(p.x, p.y)) {
      *out = p;
      return true;
    }
  }
  for (const engVector& p : other.edgePoints) {
    if (ContainsPoint(p.x, p.y)) {
      *out = p;
      return true;
    }
  }
  if (!checkEdges) return false;
  // Without edges there is nothing left to cross.
  if (edgePoints.empty() || other.edgePoints.empty()) return false;

  const size_t n = edgePoints.size();
  const size_t m = other.edgePoints.size();
  float bestDistance = 99999.0f;
  bool found = false;
  engVector best;
  for (size_t k = 0; k + 1 < n; ++k) {
    for (size_t a = 0; a + 1 < m; ++a) {
      engVector crossing;
      if (!EdgesCross(edgePoints[k], edgePoints[k + 1], other.edgePoints[a],
                      other.edgePoints[a + 1], &crossing)) {
        continue;
      }
      if (!nearPoint) {
        *out = crossing;
        return true;
      }
      const float distance = (crossing - *nearPoint).Length();
      if (distance < bestDistance) {
        bestDistance = distance;
        best = crossing;
        found = true;
      }
    }
  }
  if (found) {
    *out = best;
    return true;
  }
  // The closing edges are tried against each other only.
  return EdgesCross(edgePoints[n - 1], edgePoints[0], other.edgePoints[m - 1], other.edgePoints[0],
                    out);
}

VMPolygon BuildBoxPolygon(float x, float y, float width, float height) {
  VMPolygon box;
  box.AddPoint(x, y);
  box.AddPoint(x + width, y);
  box.AddPoint(x + width, y + height);
  box.AddPoint(x, y + height);
  return box;
}

void BuildThickLinePolygon(VMPolygon& out, engVector start, engVector end, float w) {
  out = VMPolygon();
  engVector d = end - start;
  d.Normalize();
  const engVector reference = engVector(-1.0f, 0.0f) * FastInverseSqrt(1.0f);
  float t = d.Angle(&reference);
  // acos gives only 0 to pi, so the cross product supplies the side. Its sine has the same sign,
  // as the product of two near-unit vectors stays around 1 at most.
  if (std::sin(d.y * reference.x - d.x * reference.y) < 0.0f) t = -t;
  constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;
  engVector a(-w, 0.0f);
  a.Rotate(WrapAngle(t - halfPi));
  engVector b(-w, 0.0f);
  b.Rotate(WrapAngle(t + halfPi));
  const engVector corners[] = {start + b, end + b, end + a, start + a};
  for (const engVector& c : corners) out.AddPoint(c.x, c.y);
}
