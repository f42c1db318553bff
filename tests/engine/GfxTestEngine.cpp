/*
 * Builds the small images and quads that the graphics tests draw with.
 */
#include "GfxTestEngine.h"

#include "support/DxtFixture.h"
#include "support/PngFixture.h"

std::vector<uint8_t> MakeTestPng(int width, int height, uint32_t argb) {
  return EncodePng(width, height, std::vector<uint32_t>(size_t(width) * height, argb));
}

std::vector<uint8_t> MakeTestDxt5(int width, int height) {
  std::vector<uint8_t> d = DdsHeader(width, height, "DXT5");
  // Alpha endpoints 255/255, colour endpoint 0 pure red, all indices 0.
  const uint8_t block[16] = {255, 255, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0, 0, 0, 0, 0, 0};
  // One 16-byte block covers 4 x 4 texels, so 8 x 8 takes four blocks. A size that is no multiple
  // of 4 would lose its remainder here.
  for (int i = 0; i < (width / 4) * (height / 4); ++i) d.insert(d.end(), block, block + 16);
  return d;
}

engQuadPrim MakeQuad(float x0, float y0, float x1, float y1, const engTextureHandle& tex,
                     uint32_t colour, int blend) {
  engQuadPrim q;
  // The corners go round the rectangle, and the texture coordinates from 0 to 1 stretch the whole
  // texture over it.
  q.v[0] = {x0, y0, 0.5f, colour, 0, 0};
  q.v[1] = {x1, y0, 0.5f, colour, 1, 0};
  q.v[2] = {x1, y1, 0.5f, colour, 1, 1};
  q.v[3] = {x0, y1, 0.5f, colour, 0, 1};
  q.tex = tex;
  q.blend = blend;
  return q;
}
