// fx_images: draws the particle images of the bundled effects (soft glow,
// spark, star, ring and a four-frame flame strip) as PNG files into the
// given folder.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Alpha 0..1 per pixel centre (x, y in 0..1 of the frame); the colour is
// white, so the particle colour tints it.
using Shape = std::function<float(float x, float y, int frame)>;

bool Write(const std::string& path, int frameSide, int frames, const Shape& shape) {
  const int width = frameSide * frames, height = frameSide;
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < frameSide; ++x) {
        const float u = (float(x) + 0.5f) / float(frameSide);
        const float v = (float(y) + 0.5f) / float(frameSide);
        const float a = std::clamp(shape(u, v, f), 0.0f, 1.0f);
        pixels[size_t(y) * width + size_t(f * frameSide + x)] =
            uint32_t(a * 255.0f + 0.5f) << 24 | 0xFFFFFFu;
      }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "fx_images: cannot write %s: %s\n", path.c_str(), image.message);
    return false;
  }
  return true;
}

float Distance(float x, float y) { return std::hypot(x - 0.5f, y - 0.5f) * 2.0f; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fx_images FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const auto glow = [](float x, float y, int) {
    const float r = Distance(x, y);
    return r >= 1.0f ? 0.0f : std::pow(1.0f - r, 2.0f);
  };
  const auto spark = [](float x, float y, int) {
    const float r = Distance(x, y);
    return r < 0.3f ? 1.0f : r >= 1.0f ? 0.0f : std::pow((1.0f - r) / 0.7f, 3.0f);
  };
  const auto star = [](float x, float y, int) {
    const float dx = std::fabs(x - 0.5f) * 2.0f, dy = std::fabs(y - 0.5f) * 2.0f;
    const float arms = std::max(1.0f - dx - 6.0f * dy, 1.0f - dy - 6.0f * dx);
    const float core = 1.0f - Distance(x, y) * 2.5f;
    return std::max(arms, core);
  };
  const auto ring = [](float x, float y, int) {
    const float r = Distance(x, y);
    return 1.0f - std::fabs(r - 0.75f) / 0.2f;
  };
  // A tongue of flame narrowing upwards, leaning a little differently in
  // each frame.
  const auto flame = [](float x, float y, int frame) {
    const float lean = 0.08f * std::sin(float(frame) * 1.6f) * (1.0f - y);
    const float width = 0.42f * std::sqrt(std::max(0.0f, y)) * (1.0f - 0.2f * y);
    if (width <= 0.0f) return 0.0f;
    const float across = std::fabs(x - 0.5f - lean) / width;
    // The lower part rounds off like the bottom of an ellipse.
    const float below = y < 0.6f ? 0.0f : (y - 0.6f) / 0.4f;
    return 1.0f - across * across - below * below;
  };
  const bool ok =
      Write(folder + "glow.png", 32, 1, glow) && Write(folder + "spark.png", 16, 1, spark) &&
      Write(folder + "star.png", 32, 1, star) && Write(folder + "ring.png", 32, 1, ring) &&
      Write(folder + "flame.png", 32, 4, flame);
  return ok ? 0 : 1;
}
