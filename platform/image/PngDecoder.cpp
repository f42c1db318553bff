// PNG through libpng's simplified reader, straight into B,G,R,A bytes (which
// is ARGB as a little-endian 32-bit value).
#include <png.h>

#include <cstring>

#include "platform/image/Image.h"

bool imgDecodePng(std::span<const uint8_t> data, imgImage& out) {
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
