// Places rectangles in one atlas without overlap (a skyline, lowest and then
// leftmost place first), keeping a gap of free texels after each one so
// neighbouring images never bleed into each other.
#pragma once

#include <optional>
#include <vector>

struct fxRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class fxAtlasPacker {
 public:
  fxAtlasPacker(int width, int height, int gap);

  // A place for width × height texels, or nothing when the atlas is too full.
  std::optional<fxRect> Insert(int width, int height);
  bool Empty() const { return m_Empty; }

 private:
  struct Segment {
    int x, y, width;
  };
  // The lowest top at which width texels from segment index start fit, or -1.
  int TopAt(size_t index, int width) const;

  int m_Width, m_Height, m_Gap;
  bool m_Empty = true;
  std::vector<Segment> m_Skyline;
};
