/*
 * Keeps the lower edge of the used area as segments ordered from left to right, with y growing
 * downwards and free space below each. Insert tries the start of every segment through TopAt,
 * takes the place that ends highest up, then moves the edge down there. Space closed off above a
 * segment is not used again.
 */
#include "platform/particles/AtlasPacker.h"

#include <algorithm>

fxAtlasPacker::fxAtlasPacker(int width, int height, int gap)
    : m_Width(width), m_Height(height), m_Gap(std::max(0, gap)) {
  m_Skyline.push_back({0, 0, width});
}

// The rectangle must clear the deepest segment it spans: over {0, 10, 4} and {4, 6, 8}, width 6
// from index 0 gives 10, from index 1 gives 6.
int fxAtlasPacker::TopAt(size_t index, int width) const {
  const int x = m_Skyline[index].x;
  if (x + width > m_Width) return -1;
  // The segments lie side by side, so their widths add up from x.
  int top = 0, covered = 0;
  for (size_t i = index; covered < width && i < m_Skyline.size(); ++i) {
    top = std::max(top, m_Skyline[i].y);
    covered += m_Skyline[i].width;
  }
  return top;
}

std::optional<fxRect> fxAtlasPacker::Insert(int width, int height) {
  if (width <= 0 || height <= 0 || width > m_Width || height > m_Height) return std::nullopt;
  size_t best = m_Skyline.size();
  int bestTop = 0, bestBottom = 0;
  for (size_t i = 0; i < m_Skyline.size(); ++i) {
    const int top = TopAt(i, width);
    if (top < 0 || top + height > m_Height) continue;
    const int bottom = top + height;
    if (best == m_Skyline.size() || bottom < bestBottom ||
        (bottom == bestBottom && m_Skyline[i].x < m_Skyline[best].x)) {
      best = i;
      bestTop = top;
      bestBottom = bottom;
    }
  }
  if (best == m_Skyline.size()) return std::nullopt;

  const fxRect placed{m_Skyline[best].x, bestTop, width, height};
  // The reserved area takes the gap too, as far as the atlas reaches.
  const int reservedWidth = std::min(width + m_Gap, m_Width - placed.x);
  // Clipping the gap lets an image touch the atlas edge; the returned rectangle leaves the gap
  // out.
  const int reservedBottom = std::min(bestBottom + m_Gap, m_Height);
  const Segment added{placed.x, reservedBottom, reservedWidth};
  m_Skyline.insert(m_Skyline.begin() + std::ptrdiff_t(best), added);
  // Segments under the new one shrink or go.
  const int end = added.x + added.width;
  for (size_t i = best + 1; i < m_Skyline.size();) {
    Segment& s = m_Skyline[i];
    if (s.x >= end) break;
    // If the new segment ends at 10, one at x 4 with width 8 loses 6 and becomes x 10, width 2.
    const int cut = end - s.x;
    if (cut >= s.width) {
      m_Skyline.erase(m_Skyline.begin() + std::ptrdiff_t(i));
      continue;
    }
    s.x += cut;
    s.width -= cut;
    break;
  }
  // Neighbours at the same height become one.
  for (size_t i = 0; i + 1 < m_Skyline.size();) {
    // The index stays put after a merge, as the next segment may be level too.
    if (m_Skyline[i].y == m_Skyline[i + 1].y) {
      m_Skyline[i].width += m_Skyline[i + 1].width;
      m_Skyline.erase(m_Skyline.begin() + std::ptrdiff_t(i + 1));
    } else {
      ++i;
    }
  }
  m_Empty = false;
  return placed;
}
