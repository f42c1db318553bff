// jigsaw_art: draws the bundled jigsaw's region maps (black cut lines on
// white, one texel wide and without blended texels, so no grey texel joins
// two pieces), the edge maps that go with them (the pieces' alpha in red,
// softened along the lines) and the snap sparkle's particle file, into the
// given folder.
#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr float kPi = 3.14159265f;

struct Point {
  float x, y;
};

// The cut lines as a mask, drawn texel by texel.
class LineMask {
 public:
  LineMask() : m_Lines(size_t(kWidth) * kHeight, 0) {}

  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < kWidth && y < kHeight && m_Lines[size_t(y) * kWidth + x];
  }

  // An eight-connected line between two texels: a four-neighbour fill never
  // crosses it.
  void Line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
      Plot(x0, y0);
      if (x0 == x1 && y0 == y1) return;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }

  void Path(const std::vector<Point>& points) {
    for (size_t i = 1; i < points.size(); ++i)
      Line(int(std::lround(points[i - 1].x)), int(std::lround(points[i - 1].y)),
           int(std::lround(points[i].x)), int(std::lround(points[i].y)));
  }

 private:
  void Plot(int x, int y) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) m_Lines[size_t(y) * kWidth + x] = 1;
  }
  std::vector<uint8_t> m_Lines;
};

// A fixed sequence of draws, so two runs draw the same knobs.
class Draws {
 public:
  explicit Draws(uint32_t seed) : m_State(seed) {}
  float Next() {
    m_State = m_State * 1664525u + 1013904223u;
    return float(m_State >> 8) / float(1u << 24);
  }

 private:
  uint32_t m_State;
};

// An edge from a to b with a round knob near its middle on the side `side`
// (+1 or -1 of the normal turned left from a to b).
std::vector<Point> KnobEdge(Point a, Point b, float side, float middle) {
  const float length = std::hypot(b.x - a.x, b.y - a.y);
  const Point along{(b.x - a.x) / length, (b.y - a.y) / length};
  const Point normal{-along.y * side, along.x * side};
  const auto at = [&](float u, float v) {
    return Point{a.x + along.x * u + normal.x * v, a.y + along.y * u + normal.y * v};
  };
  const float neck = 0.08f * length, radius = 0.14f * length, reach = 0.18f * length;
  const float c = middle * length;
  const float base = reach - std::sqrt(radius * radius - neck * neck);
  std::vector<Point> path{at(0, 0), at(c - neck, 0), at(c - neck, base)};
  // Round the far side of the head, from the left neck to the right one.
  const float from = std::atan2(base - reach, -neck), to = std::atan2(base - reach, neck) - 2 * kPi;
  constexpr int kSteps = 96;
  for (int i = 1; i < kSteps; ++i) {
    const float angle = from + (to - from) * float(i) / float(kSteps);
    path.push_back(at(c + radius * std::cos(angle), reach + radius * std::sin(angle)));
  }
  path.push_back(at(c + neck, base));
  path.push_back(at(c + neck, 0));
  path.push_back(at(length, 0));
  return path;
}

LineMask CutLines(int columns, int rows, uint32_t seed) {
  LineMask mask;
  Draws draws(seed);
  const auto gridX = [columns](int i) { return std::min(kWidth - 1, i * kWidth / columns); };
  const auto gridY = [rows](int j) { return std::min(kHeight - 1, j * kHeight / rows); };
  const auto knob = [&draws](Point a, Point b) {
    const float side = draws.Next() < 0.5f ? -1.0f : 1.0f;
    return KnobEdge(a, b, side, 0.44f + 0.12f * draws.Next());
  };
  for (int j = 1; j < rows; ++j)
    for (int i = 0; i < columns; ++i)
      mask.Path(knob({float(gridX(i)), float(gridY(j))}, {float(gridX(i + 1)), float(gridY(j))}));
  for (int i = 1; i < columns; ++i)
    for (int j = 0; j < rows; ++j)
      mask.Path(knob({float(gridX(i)), float(gridY(j))}, {float(gridX(i)), float(gridY(j + 1))}));
  return mask;
}

bool WritePng(const std::string& path, const std::vector<uint32_t>& texels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(kWidth);
  image.height = png_uint_32(kHeight);
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, texels.data(), 0, nullptr)) {
    std::fprintf(stderr, "jigsaw_art: %s: %s\n", path.c_str(), image.message);
    return false;
  }
  return true;
}

// White regions, black lines.
std::vector<uint32_t> RegionMap(const LineMask& mask) {
  std::vector<uint32_t> texels(size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      texels[size_t(y) * kWidth + x] = mask.At(x, y) ? 0xFF000000u : 0xFFFFFFFFu;
  return texels;
}

// Red is the pieces' alpha: faint on the lines, softer beside them, whole
// elsewhere; the alpha channel (the edge shading's strength) stays whole.
std::vector<uint32_t> EdgeMap(const LineMask& mask) {
  std::vector<uint32_t> texels(size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint32_t red = 255;
      if (mask.At(x, y))
        red = 110;
      else if (mask.At(x - 1, y) || mask.At(x + 1, y) || mask.At(x, y - 1) || mask.At(x, y + 1))
        red = 210;
      texels[size_t(y) * kWidth + x] = 0xFF000000u | red << 16;
    }
  return texels;
}

// The sprite particle file of the snap sparkle: a short golden burst of
// stars in every direction.
bool WriteSparkle(const std::string& path) {
  std::vector<uint32_t> words;
  const auto f = [&words](float v) { words.push_back(std::bit_cast<uint32_t>(v)); };
  words.push_back(0);    // the sprite slot
  words.push_back(160);  // particles per second
  f(0.4f);               // seconds of emission
  f(0.35f);              // particle life
  f(0.7f);
  f(0.0f);  // direction
  f(2.0f * kPi);
  words.push_back(0);  // not relative
  f(60.0f);            // speed
  f(150.0f);
  f(40.0f);  // gravity
  f(80.0f);
  f(-20.0f);  // radial acceleration
  f(0.0f);
  f(0.0f);  // tangential acceleration
  f(0.0f);
  f(0.7f);  // size: start, end, variation
  f(0.15f);
  f(0.2f);
  f(0.0f);  // spin: start, end, variation
  f(4.0f);
  f(0.5f);
  for (float v : {1.0f, 0.86f, 0.4f, 1.0f}) f(v);  // colour at birth
  for (float v : {1.0f, 1.0f, 0.85f, 0.0f}) f(v);  // colour at death
  f(0.1f);                                         // colour variation
  f(0.2f);                                         // alpha variation
  std::vector<uint8_t> bytes;
  for (uint32_t w : words)
    for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(w >> (8 * k)));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: jigsaw_art <folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  struct Cut {
    int pieces, columns, rows;
  };
  bool ok = true;
  for (const Cut& cut : {Cut{12, 4, 3}, Cut{20, 5, 4}, Cut{30, 6, 5}, Cut{42, 7, 6}}) {
    const LineMask mask = CutLines(cut.columns, cut.rows, 0x5eedu + uint32_t(cut.pieces));
    const std::string n = std::to_string(cut.pieces);
    ok = ok && WritePng(folder + "jigsaw_cut" + n + ".png", RegionMap(mask)) &&
         WritePng(folder + "jigsaw_edge" + n + ".png", EdgeMap(mask));
  }
  ok = ok && WriteSparkle(folder + "jigsaw_snap.psi");
  return ok ? 0 : 1;
}
