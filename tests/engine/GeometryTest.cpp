/*
 * Checks the grid, angle and segment helpers, which work on their arguments alone and need no
 * engine. The two grid functions are each other's inverse inside the grid and answer -1 outside
 * it.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <utility>

#include "engine/Geometry.h"

TEST(Grid, IndexOfCell) {
  struct Case {
    int column, row, columns, rows, index;
  };
  // Cells count row by row, so (2, 1) in four columns is 1 * 4 + 2 = 6. Column 4 of row 0 must be
  // refused, since the same sum would give 4, the index of cell (0, 1).
  const Case cases[] = {
      {2, 1, 4, 3, 6},  {4, 0, 4, 3, -1},  {0, 0, 4, 3, 0},   {3, 2, 4, 3, 11},
      {0, 3, 4, 3, -1}, {-1, 0, 4, 3, -1}, {0, -1, 4, 3, -1}, {0, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridIndexOf(c.column, c.row, c.columns, c.rows), c.index)
        << c.column << "," << c.row << " in " << c.columns << "x" << c.rows;
  }
}

TEST(Grid, CellOfIndex) {
  struct Case {
    int index, columns, rows;
    std::pair<int, int> cell;
  };
  // The last row has 100000 * 100000 cells, too many for a 32-bit int, so a range check by that
  // product would overflow. The cell is 2000000000 / 100000 = row 20000, column 0.
  const Case cases[] = {
      {6, 4, 3, {2, 1}},    {12, 4, 3, {-1, -1}},
      {11, 4, 3, {3, 2}},   {0, 4, 3, {0, 0}},
      {-1, 4, 3, {-1, -1}}, {0, 0, 3, {-1, -1}},
      {0, 4, 0, {-1, -1}},  {2000000000, 100000, 100000, {0, 20000}},
  };
  for (const Case& c : cases) {
    // Starts as neither a valid result nor (-1, -1), so a call that writes nothing fails.
    std::pair<int, int> cell{99, 99};
    GridCellOf(cell, c.index, c.columns, c.rows);
    EXPECT_EQ(cell, c.cell) << c.index << " in " << c.columns << "x" << c.rows;
  }
}

TEST(Grid, CellAndIndexRoundTrip) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 5; ++column) {
      std::pair<int, int> cell;
      GridCellOf(cell, GridIndexOf(column, row, 5, 3), 5, 3);
      EXPECT_EQ(cell, std::make_pair(column, row));
    }
  }
}

TEST(WrapAngle, OnlyNegativeAnglesMove) {
  constexpr float pi = std::numbers::pi_v<float>;
  // A full turn is added: -0.5 pi becomes 1.5 pi. There is no wrap from above, so 2 pi stays as it
  // is below.
  EXPECT_FLOAT_EQ(WrapAngle(-pi / 2.0f), 1.5f * pi);
  EXPECT_NEAR(WrapAngle(-2.0f * pi), 0.0f, 1e-6f);
  EXPECT_EQ(WrapAngle(0.0f), 0.0f);
  EXPECT_EQ(WrapAngle(1.0f), 1.0f);
  EXPECT_EQ(WrapAngle(2.0f * pi), 2.0f * pi);
}

TEST(SegmentIntersection, CrossingsAndMisses) {
  engVector out;
  ASSERT_TRUE(SegmentIntersection(0, 0, 2, 2, 0, 2, 2, 0, &out));
  EXPECT_FLOAT_EQ(out.x, 1.0f);
  EXPECT_FLOAT_EQ(out.y, 1.0f);

  // End points count: a T touching at the end of the first segment.
  ASSERT_TRUE(SegmentIntersection(0, 0, 1, 0, 1, -1, 1, 1, &out));
  EXPECT_FLOAT_EQ(out.x, 1.0f);
  EXPECT_FLOAT_EQ(out.y, 0.0f);

  const engVector untouched(-7.0f, -7.0f);
  struct Case {
    float c[8];
  };
  const Case misses[] = {
      {{0, 0, 1, 0, 0, 1, 1, 1}},           // parallel
      {{0, 0, 2, 0, 1, 0, 3, 0}},           // collinear and overlapping
      {{0, 0, 1, 1, 3, 0, 2, 1}},           // lines cross beyond the segments
      {{0, 0, 1, 0, 1.01f, -1, 1.01f, 1}},  // just past the end
  };
  for (const Case& m : misses) {
    // Set again for each row, to show that a miss leaves the output alone.
    out = untouched;
    EXPECT_FALSE(
        SegmentIntersection(m.c[0], m.c[1], m.c[2], m.c[3], m.c[4], m.c[5], m.c[6], m.c[7], &out));
    EXPECT_EQ(out, untouched);
  }
}
