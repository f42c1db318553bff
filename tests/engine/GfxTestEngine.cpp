#include "GfxTestEngine.h"

#include <png.h>

std::vector<uint8_t> MakeTestPng(int width, int height, uint32_t argb) {
  std::vector<uint32_t> pixels(size_t(width) * height, argb);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

std::vector<uint8_t> MakeTestDxt5(int width, int height) {
  std::vector<uint8_t> d(128, 0);
  auto put = [&d](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = uint8_t(v >> (8 * i));
  };
  std::memcpy(d.data(), "DDS ", 4);
  put(4, 124);
  put(12, uint32_t(height));
  put(16, uint32_t(width));
  put(76, 32);
  put(80, 0x4);
  std::memcpy(d.data() + 84, "DXT5", 4);
  // Alpha endpoints 255/255, colour endpoint 0 pure red, all indices 0.
  const uint8_t block[16] = {255, 255, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < (width / 4) * (height / 4); ++i) d.insert(d.end(), block, block + 16);
  return d;
}

engQuadPrim MakeQuad(float x0, float y0, float x1, float y1, const engTextureHandle& tex,
                     uint32_t colour, int blend) {
  engQuadPrim q;
  q.v[0] = {x0, y0, 0.5f, colour, 0, 0};
  q.v[1] = {x1, y0, 0.5f, colour, 1, 0};
  q.v[2] = {x1, y1, 0.5f, colour, 1, 1};
  q.v[3] = {x0, y1, 0.5f, colour, 0, 1};
  q.tex = tex;
  q.blend = blend;
  return q;
}
