// Where a tile dragged past one edge of the board re-enters at the other,
// and how it is drawn cut at the edge.
#include <cmath>

#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"

namespace {

// Kinds a wrapped tile may not stop on.
bool IsImpassable(int kind) {
  return kind == CELL_NONE || kind == CELL_BLOCKED || kind == CELL_HARD_BLOCKED ||
         kind == CELL_WALL || kind == CELL_DIVIDER || kind == CELL_FIXED;
}

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

void CMatch3::WrapPosition(engVector& out, const engVector& point, const engVector& direction) {
  const float w = static_cast<float>(board.width), h = static_cast<float>(board.height);
  const float cw = static_cast<float>(board.cell_width);
  const float ch = static_cast<float>(board.cell_height);
  engVector p = point;
  // A shift moves by at most one board width or height; two rounds reach
  // any point the drag can give.
  for (int round = 0; round < 2; ++round) {
    int col = 0, row = 0;
    (void)board.PointToCell(p.x, p.y, col, row, true);
    const float c = static_cast<float>(col), r = static_cast<float>(row);
    const bool colOver = col >= board.width, colUnder = col < 0;
    const bool rowOver = row >= board.height, rowUnder = row < 0;
    switch (board.orientation) {
      case 0:
        if (colOver) p.x -= w * cw;
        if (colUnder) p.x += (w + c + 1) * cw;
        if (rowOver) p.y -= h * ch;
        if (rowUnder) p.y += (h + r + 1) * ch;
        break;
      case 1:
        if (rowOver) p.x -= h * ch;
        if (rowUnder) p.x += (h + r + 1) * ch;
        if (colOver) p.y += w * cw;
        if (colUnder) p.y -= (w + c + 1) * cw;
        break;
      case 2:
        if (colUnder) p.x -= w * cw;
        if (colOver) p.x += w * cw;
        if (rowUnder) p.y -= h * ch;
        if (rowOver) p.y += h * ch;
        break;
      default:
        if (rowUnder) p.x -= h * ch;
        if (rowOver) p.x += h * ch;
        if (colUnder) p.y += w * cw;
        if (colOver) p.y -= w * cw;
        break;
    }
    engVector next;
    (void)StepAlongLine(p, next, direction, 0, 0);
    if (next.Length() == p.Length()) break;
    p = next;
  }
  out = p;
}

bool CMatch3::StepAlongLine(const engVector& src, engVector& dst, const engVector& direction, int a,
                            int b) {
  const float cw = static_cast<float>(board.cell_width);
  const float ch = static_cast<float>(board.cell_height);
  const float dx = Sign(direction.x), dy = Sign(direction.y);
  dst = src;
  // At most one try per cell of the line (and one past it).
  const int tries = board.width + board.height + 2;
  for (int k = 0; k < tries; ++k) {
    int col = 0, row = 0;
    (void)board.PointToCell(src.x, src.y, col, row, true);
    const int target = board.CellIndex(col + a, row + b);
    if (target == -1 || !IsImpassable(board.GetCellKind(target))) {
      const float fa = static_cast<float>(a), fb = static_cast<float>(b);
      switch (board.orientation) {
        case 0:
          if (a) dst.x = src.x + fa * cw;
          if (b) dst.y = src.y + fb * ch;
          break;
        case 1:
          if (a) dst.y = src.y - fa * cw;
          if (b) dst.x = src.x + fb * ch;
          break;
        case 2:
          if (a) dst.x = src.x - fa * cw;
          if (b) dst.y = src.y - fb * ch;
          break;
        default:
          if (a) dst.y = src.y + fa * cw;
          if (b) dst.x = src.x - fb * ch;
          break;
      }
      return true;
    }
    const int before = a + 1000 * b;
    const bool column = stretch_axis == 0;
    switch (board.orientation) {
      case 0:
        if (column)
          b += static_cast<int>(dy);
        else
          a += static_cast<int>(dx);
        break;
      case 1:
        if (column)
          b += static_cast<int>(dx);
        else
          a -= static_cast<int>(dy);
        break;
      case 2:
        if (column)
          b -= static_cast<int>(dy);
        else
          a -= static_cast<int>(dx);
        break;
      default:
        if (column)
          b -= static_cast<int>(dx);
        else
          a += static_cast<int>(dy);
        break;
    }
    // A direction without a component along the drag never moves on: the
    // point stays where it is.
    if (a + 1000 * b == before) return true;
  }
  return true;
}

void CMatch3::ClipTileToBoard(CMatch3WorldObject* tile, const engVector& direction,
                              const engVector& /*point*/, bool flag) {
  if (!tile) return;
  engVector p = tile->position;
  const int cell = board.PointToCellIndex(p.x, p.y);
  engVector corner;
  if (cell == -1 || !board.CellToPosition(cell, corner)) return;
  const bool turned = board.orientation == 1 || board.orientation == 3;
  const float e = static_cast<float>(turned ? board.cell_height : board.cell_width);
  const float d = static_cast<float>(turned ? board.cell_width : board.cell_height);
  engVector half(e / 2 * board.scale, d / 2 * board.scale);
  half.Rotate(board.angle);
  engVector m = corner + half;
  float ex = flag ? 0.0f : e;
  float dy = flag ? 0.0f : d;
  const bool alongX = std::fabs(direction.x) > 0.01f;
  const bool alongY = std::fabs(direction.y) > 0.01f;
  if (alongX) m.x += direction.x > 0.0f ? -ex / 2 : ex / 2;
  if (alongY) m.y += direction.y > 0.0f ? -dy / 2 : dy / 2;
  const engVector delta = p - m;
  const float px = 100.0f * delta.x / e;
  const float py = 100.0f * delta.y / d;
  if (flag) {
    if (alongX && direction.x < 0.0f) ex = 2 * e;
    if (alongY && direction.y < 0.0f) dy = 0.0f;
  }
  if (alongX) p.x += ex / 2;
  if (alongY) p.y += direction.y > 0.0f ? dy / 2 : dy / 2 + 1 - (delta.y + dy);
  tile->SetPosition(p.x, p.y);
  tile->SetAnimationClip(px, py, direction);
}
