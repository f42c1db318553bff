/*
 * Exercises polygons built corner by corner: their bounding box and edge list, the point test, the
 * meeting of two polygons and the four-cornered strip built around a segment. Intersects returns
 * whether the polygons meet and writes one meeting point through its out pointer. Its flag
 * switches on the check of edge against edge, and its optional last argument asks for the crossing
 * nearest to a given point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "engine/VMPolygon.h"

namespace {

// Corners go in through AddPoint, not straight into points, so that the box and edgePoints are
// kept in step with them.
VMPolygon MakePolygon(std::initializer_list<engVector> corners) {
  VMPolygon p;
  for (const engVector& c : corners) p.AddPoint(c.x, c.y);
  return p;
}

VMPolygon UnitSquare() { return MakePolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }

}  // namespace

TEST(VMPolygon, FirstPointSetsTheBoxAndEdgesFollowThePoints) {
  VMPolygon p;
  p.AddPoint(5.0f, 6.0f);
  EXPECT_EQ(p.minX, 5.0f);
  EXPECT_EQ(p.minY, 6.0f);
  EXPECT_EQ(p.maxX, 5.0f);
  EXPECT_EQ(p.maxY, 6.0f);
  p.AddPoint(2.0f, 9.0f);
  p.AddPoint(7.0f, 1.0f);
  EXPECT_EQ(p.minX, 2.0f);
  EXPECT_EQ(p.minY, 1.0f);
  EXPECT_EQ(p.maxX, 7.0f);
  EXPECT_EQ(p.maxY, 9.0f);
  EXPECT_EQ(p.edgePoints, p.points);
}

TEST(VMPolygon, ContainsPointOnTheUnitSquare) {
  const VMPolygon square = UnitSquare();
  struct Case {
    float x, y;
    bool inside;
  };
  // With one side of each pair counted and the other not, a point on a border shared by two
  // neighbours goes to one of them: at x = 1 this square has it, while a square starting at x = 1
  // would not.
  const Case cases[] = {
      {0.5f, 0.5f, true},  {1.0f, 0.5f, true},   // right edge counts
      {0.0f, 0.5f, false},                       // left edge does not
      {0.5f, 0.0f, true},  {0.5f, 1.0f, false},  // lower y edge in, upper out
      {1.5f, 0.5f, false}, {-0.1f, 0.5f, false}, {0.5f, 1.01f, false}, {0.5f, -0.01f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(square.ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
}

TEST(VMPolygon, ContainsPointInAConcavePolygon) {
  // A U open at the top: the notch lies inside the bounding box.
  const VMPolygon u = MakePolygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  // The first two points lie in the arms and the third in the base. The last one, at (1.5, 2),
  // passes a box test, so it takes the edges to reject it.
  EXPECT_TRUE(u.ContainsPoint(0.5f, 2.0f));
  EXPECT_TRUE(u.ContainsPoint(2.5f, 2.0f));
  EXPECT_TRUE(u.ContainsPoint(1.5f, 0.5f));
  EXPECT_FALSE(u.ContainsPoint(1.5f, 2.0f));
}

TEST(VMPolygon, DegeneratePolygonsContainNothing) {
  const VMPolygon empty;
  EXPECT_FALSE(empty.ContainsPoint(0.0f, 0.0f));
  // The box of a single point is that point, and the box of the line below covers (2, 2), so a box
  // test alone would let both through.
  const VMPolygon point = MakePolygon({{2, 2}});
  EXPECT_FALSE(point.ContainsPoint(2.0f, 2.0f));
  const VMPolygon line = MakePolygon({{0, 0}, {4, 4}});
  EXPECT_FALSE(line.ContainsPoint(2.0f, 2.0f));
}

TEST(VMPolygon, CopyIsIndependent) {
  VMPolygon original = UnitSquare();
  const VMPolygon copy = original;
  // If the copy shared its storage with the original, it would now have five points and a maxX of
  // 10.
  original.AddPoint(10.0f, 10.0f);
  EXPECT_EQ(copy.points.size(), 4u);
  EXPECT_EQ(copy.edgePoints, copy.points);
  EXPECT_EQ(copy.maxX, 1.0f);
  EXPECT_TRUE(copy.ContainsPoint(0.5f, 0.5f));
}

TEST(VMPolygon, RebuildEdgesDispatchesThroughTheBase) {
  VMPolygon p = UnitSquare();
  // Pushing straight into points goes round AddPoint, so edgePoints has to be brought level by
  // RebuildEdges, called here through a reference to the base class.
  p.points.push_back({0.5f, 2.0f});
  VPolygon& base = p;
  base.RebuildEdges();
  EXPECT_EQ(p.edgePoints, p.points);
}

TEST(VMPolygonIntersects, VertexInsideTheOther) {
  const VMPolygon a = MakePolygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  const VMPolygon b = MakePolygon({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
  engVector out;
  ASSERT_TRUE(a.Intersects(b, &out, false, nullptr));
  // Corner (2, 2) of a lies in b and corner (1, 1) of b lies in a. The result shows that the
  // polygon's own vertices are tried before the other's.
  EXPECT_EQ(out, engVector(2.0f, 2.0f));

  // Only the other's vertices lie inside this one.
  const VMPolygon big = MakePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const VMPolygon small = MakePolygon({{4, 4}, {6, 4}, {6, 6}, {4, 6}});
  ASSERT_TRUE(big.Intersects(small, &out, false, nullptr));
  // All four corners of the small square lie inside, and the one added first is reported.
  EXPECT_EQ(out, engVector(4.0f, 4.0f));
}

TEST(VMPolygonIntersects, CrossShapeNeedsTheEdgeCheck) {
  const VMPolygon bar = MakePolygon({{0, 4}, {10, 4}, {10, 6}, {0, 6}});
  const VMPolygon post = MakePolygon({{4, 0}, {6, 0}, {6, 10}, {4, 10}});
  // No corner of either bar lies in the other, so the vertex check finds nothing. The preset -1
  // values show that a miss leaves out untouched.
  engVector out(-1.0f, -1.0f);
  EXPECT_FALSE(bar.Intersects(post, &out, false, nullptr));
  EXPECT_EQ(out, engVector(-1.0f, -1.0f));

  ASSERT_TRUE(bar.Intersects(post, &out, true, nullptr));
  // The lower edge of the bar meets the right edge of the post, from (6, 0) to (6, 10), before any
  // other pair of edges crosses.
  EXPECT_EQ(out, engVector(6.0f, 4.0f));  // first crossing found

  const engVector nearTopLeft(3.9f, 6.1f);
  ASSERT_TRUE(bar.Intersects(post, &out, true, &nearTopLeft));
  EXPECT_EQ(out, engVector(6.0f, 6.0f));  // nearest crossing of the walked edges
}

TEST(VMPolygonIntersects, BoxesSharingAnEdgeDoNotMeet) {
  // The right square's corners lie on the left square's right edge, which
  // the point test would count as inside.
  const VMPolygon left = UnitSquare();
  const VMPolygon right = MakePolygon({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
  ASSERT_TRUE(left.ContainsPoint(1.0f, 0.0f));
  engVector out;
  // The boxes overlap by zero width at x = 1. Both call orders must give false, so this has to be
  // settled before vertices are tried.
  EXPECT_FALSE(left.Intersects(right, &out, true, nullptr));
  EXPECT_FALSE(right.Intersects(left, &out, true, nullptr));
}

TEST(VMPolygonIntersects, DegeneratePolygons) {
  const VMPolygon square = MakePolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  const VMPolygon empty;
  engVector out;
  EXPECT_FALSE(square.Intersects(empty, &out, true, nullptr));
  EXPECT_FALSE(empty.Intersects(square, &out, true, nullptr));

  // A single point contains nothing, but its one vertex can still lie inside the square.
  const VMPolygon inner = MakePolygon({{1, 2}});
  ASSERT_TRUE(square.Intersects(inner, &out, true, nullptr));
  EXPECT_EQ(out, engVector(1.0f, 2.0f));

  // Two bare segments crossing.
  const VMPolygon flat = MakePolygon({{0, 5}, {10, 5}});
  const VMPolygon upright = MakePolygon({{5, 0}, {5, 10}});
  // Neither segment contains any point, so only the edge check can find the crossing.
  ASSERT_TRUE(flat.Intersects(upright, &out, true, nullptr));
  EXPECT_EQ(out, engVector(5.0f, 5.0f));
}

TEST(BuildThickLinePolygon, CornerTables) {
  // Corners are listed in the order they are built: start and end on one side, then end and start
  // on the other. The width of 2 passed below is the offset to each side, so the strip is 4
  // across. In the tilted case an offset of (0.16, 1.99) is about 1.996 long and leans by about
  // 0.08 radians.
  struct Case {
    engVector start, end;
    engVector corners[4];
    float tolerance;
  };
  const Case cases[] = {
      {{0, 0}, {0, 10}, {{-2, 0}, {-2, 10}, {2, 10}, {2, 0}}, 1e-4f},
      // The approximate normalisation tilts a horizontal line's offsets.
      {{0, 0},
       {10, 0},
       {{0.16f, 1.99f}, {10.16f, 1.99f}, {9.84f, -1.99f}, {-0.16f, -1.99f}},
       0.01f},
  };
  for (const Case& c : cases) {
    VMPolygon p;
    BuildThickLinePolygon(p, c.start, c.end, 2.0f);
    ASSERT_EQ(p.points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(p.points[i].x, c.corners[i].x, c.tolerance) << i;
      EXPECT_NEAR(p.points[i].y, c.corners[i].y, c.tolerance) << i;
    }
  }
}

TEST(BuildThickLinePolygon, StartsEmptyAndCoversTheSegment) {
  // The old corners reach x = 200. Had they been kept, maxX could not drop below 100.
  VMPolygon p = MakePolygon({{100, 100}, {200, 100}, {200, 200}});
  BuildThickLinePolygon(p, {10, 10}, {40, 50}, 3.0f);
  ASSERT_EQ(p.points.size(), 4u);
  EXPECT_EQ(p.edgePoints, p.points);
  EXPECT_LT(p.maxX, 100.0f);
  EXPECT_TRUE(p.ContainsPoint(25.0f, 30.0f));
  // This point is inside the strip's bounding box but 10 units from the line, well beyond the
  // offset of 3. The point tested before it is the middle of the segment.
  EXPECT_FALSE(p.ContainsPoint(30.0f, 20.0f));
}

TEST(BuildThickLinePolygon, ZeroLengthSegmentStaysFinite) {
  VMPolygon p;
  // A segment without length has no direction, and dividing by its length would give NaN corners.
  BuildThickLinePolygon(p, {5, 5}, {5, 5}, 2.0f);
  ASSERT_EQ(p.points.size(), 4u);
  for (const engVector& v : p.points) {
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  }
}
