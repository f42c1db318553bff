// A closed polygon: its vertices in order and their bounding box. The base of
// the hit-test polygon VMPolygon.
#pragma once

#include <vector>

#include "engine/Vector.h"

class VPolygon {
 public:
  VPolygon() = default;
  virtual ~VPolygon() = default;
  VPolygon(const VPolygon&) = default;
  VPolygon& operator=(const VPolygon&) = default;

  // Derived polygons refresh what they derive from the points; nothing here.
  virtual void RebuildEdges() {}

  std::vector<engVector> points;  // closed from the last back to the first
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
};
