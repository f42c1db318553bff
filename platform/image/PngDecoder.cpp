// PNG through libpng's simplified reader, straight into B,G,R,A bytes (which
// is ARGB as a little-endian 32-bit value).
#include <png.h>

#include <cstring>

#include "platform/image/Image.h"

namespace {

// Deflate packs at most 1032 bytes into one, so a file shorter than its
// pixel bytes over that cannot hold them: refused before anything is
// allocated for them. The header chunk comes first, at a fixed place.
bool PixelsCanFit(std::span<const uint8_t> d) {
  if (d.size() < 33) return false;
  auto be32 = [&](size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) |
           d[at + 3];
  };
  const uint64_t width = be32(16), height = be32(20);
  if (width == 0 || height == 0 || width > IMG_MAX_SIDE || height > IMG_MAX_SIDE) return false;
  const int depth = d[24], colourType = d[25];
  const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  const uint64_t rowBytes = (width * uint64_t(depth) * channels + 7) / 8;
  return height * rowBytes <= uint64_t(d.size()) * 1032;
}

}  // namespace

bool imgDecodePng(std::span<const uint8_t> data, imgImage& out) {
  if (!PixelsCanFit(data)) return false;
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return false;
  if (image.width == 0 || image.height == 0 || image.width > IMG_MAX_SIDE ||
      image.height > IMG_MAX_SIDE) {
    png_image_free(&image);
    return false;
  }
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out.width = int(image.width);
  out.height = int(image.height);
  out.hasAlpha = alpha;
  out.pixels = std::move(pixels);
  return true;
}
