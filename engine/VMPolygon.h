// Polygon with point-in-polygon and polygon-polygon tests, used for hit tests
// of rotated pieces and thick lines.
#pragma once

#include "engine/VPolygon.h"
#include "engine/Vector.h"

class VMPolygon : public VPolygon {
 public:
  VMPolygon() = default;
  VMPolygon(const VMPolygon&) = default;
  VMPolygon& operator=(const VMPolygon&) = default;

  // Appends a vertex, widens the bounding box and rebuilds the edges.
  void AddPoint(float x, float y);
  void RebuildEdges() override;

  // Even-odd test inside the inclusive bounding box; a point on a left-hand
  // edge is outside, on a right-hand edge inside.
  bool ContainsPoint(float x, float y) const;

  // True when a vertex of either lies inside the other (out = that vertex)
  // or, with checkEdges, when edges cross (out = the crossing, the one
  // nearest to *nearPoint when given). Boxes that only touch never meet.
  bool Intersects(const VMPolygon& other, engVector* out, bool checkEdges,
                  const engVector* nearPoint) const;

  // Edge i runs from edge point i to i + 1; the closing edge from the last to
  // the first.
  std::vector<engVector> edgePoints;
};

// Axis-aligned rectangle at (x, y) of the size, corners clockwise from the
// top left.
VMPolygon BuildBoxPolygon(float x, float y, float width, float height);

// Rectangle of half width w around the segment start-end, corners in the
// order start + B, end + B, end + A, start + A. Built with the approximate
// Normalize and Angle, so the offsets turn slightly off the perpendicular
// (the corners of a horizontal line of half width 2 shift 0.16 along it);
// hit areas follow that shape.
void BuildThickLinePolygon(VMPolygon& out, engVector start, engVector end, float w);
