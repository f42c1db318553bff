// Shared plane helpers: grid index conversions, angle wrapping and the
// segment crossing test behind the polygon tests.
#pragma once

#include <utility>

#include "engine/Vector.h"

// row * columns + column for a cell inside the grid, else -1.
int GridIndexOf(int column, int row, int columns, int rows);

// (column, row) of a cell index inside the grid, else (-1, -1).
void GridCellOf(std::pair<int, int>& out, int index, int columns, int rows);

// Brings an angle of -2 pi .. 2 pi into 0 .. 2 pi.
float WrapAngle(float angle);

// Crossing of segments p1-p2 and p3-p4, end points included. Parallel
// segments never cross. out is written only on true.
bool SegmentIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4, engVector* out);
