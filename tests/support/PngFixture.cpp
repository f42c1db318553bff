/*
 * Encodes pixels to PNG in memory with libpng's simplified API.
 */
#include "PngFixture.h"

#include <png.h>

#include <cstring>

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  // On a little-endian machine 0xAARRGGBB lies in memory as B, G, R, A.
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // A null buffer only asks for the size.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}
