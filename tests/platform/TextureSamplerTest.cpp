// The span sampler against pixel-by-pixel sampling, and the vector pixel
// spans against their single-pixel forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/PixelSpans.h"
#include "platform/gfx/PixelSpansAvx2.h"
#include "platform/gfx/TextureSampler.h"

namespace {

struct SamplerCase {
  int width, height;
  bool linear, clamp;
};

// Runs across the texture and past its borders, in every direction, with
// coordinates on the 1/65536 grid so a run and its single pixels agree.
TEST(TextureSampler, RunsGiveTheSameTexelsAsSinglePixels) {
  const SamplerCase cases[] = {{16, 16, true, true}, {16, 16, false, true}, {7, 5, true, false},
                               {7, 5, false, false}, {1, 9, true, true},    {2, 2, true, false},
                               {33, 3, true, true},  {64, 64, true, true}};
  std::mt19937 random(12345);
  for (int pass = 0; pass < 2; ++pass) {
    gfxAllowAvx2(pass == 0);  // with and without the AVX2 forms
    for (const SamplerCase& c : cases) {
      std::vector<uint32_t> texels(size_t(c.width * c.height));
      for (uint32_t& t : texels) t = random();
      gfxSampleSource source;
      source.texels = texels.data();
      source.width = c.width;
      source.height = c.height;
      source.clampU = source.clampV = c.clamp;
      auto grid = [&](double range) {
        return double(int64_t(random() % uint32_t(range * 2 * 65536)) - int64_t(range * 65536)) /
               65536.0;
      };
      for (int run = 0; run < 400; ++run) {
        const double u = grid(c.width * 1.5), v = grid(c.height * 1.5);
        // Every other run moves along a texel row by at most a texel per pixel.
        const bool alongRow = run % 2 == 1;
        const double du = grid(alongRow ? 1.0 : 2.0), dv = alongRow ? 0.0 : grid(2.0);
        const int n = 1 + int(random() % 40);
        std::vector<uint32_t> whole(static_cast<size_t>(n));
        uint32_t single[1] = {};
        gfxSampleSpan(source, c.linear, u, v, du, dv, n, whole.data());
        for (int i = 0; i < n; ++i) {
          gfxSampleSpan(source, c.linear, u + i * du, v + i * dv, 0, 0, 1, single);
          ASSERT_EQ(whole[size_t(i)], single[0])
              << c.width << "x" << c.height << " linear " << c.linear << " clamp " << c.clamp
              << " pixel " << i << " of " << n << " from " << u << "," << v << " step " << du << ","
              << dv;
        }
      }
    }
  }
  gfxAllowAvx2(true);
}

TEST(TextureSampler, BilinearWeighsNeighboursByEighths) {
  // Two texels side by side; a quarter of the way from the first centre.
  const uint32_t texels[2] = {0xFF000000u, 0xFFFFFFFFu};
  gfxSampleSource source;
  source.texels = texels;
  source.width = 2;
  source.height = 1;
  uint32_t out[3] = {};
  gfxSampleSpan(source, true, 0.75, 0.5, 0.25, 0, 3, out);
  EXPECT_EQ(out[0], 0xFF3F3F3Fu);  // 255 * 64 / 256, rounded down
  EXPECT_EQ(out[1], 0xFF7F7F7Fu);
  EXPECT_EQ(out[2], 0xFFBFBFBFu);
  source.opaque = true;
  const uint32_t clear[2] = {0x00102030u, 0x00102030u};
  source.texels = clear;
  gfxSampleSpan(source, false, 0.5, 0.5, 0, 0, 1, out);
  EXPECT_EQ(out[0], 0xFF102030u);
}

// Every pair of channel values through the vector spans and the single-pixel
// forms: modulate, colour add, alpha blend and additive blend, and the
// one-pass modulated blends against two passes.
TEST(PixelSpans, SpanFormsRoundLikeSinglePixels) {
  std::vector<uint32_t> src(256), dst(256), out(256);
  for (uint32_t k = 0; k < 512; ++k) {
    gfxAllowAvx2(k < 256);  // with and without the AVX2 forms
    const uint32_t c = k % 256;
    // Alpha rising pixel by pixel, or in runs of 16 (whole vector groups
    // transparent or opaque) every other colour.
    for (uint32_t i = 0; i < 256; ++i) {
      const uint32_t a = c % 2 ? i : (i / 16 % 3 == 0 ? 0 : i / 16 % 3 == 1 ? 255 : i);
      src[i] = a << 24 | (255 - i) << 16 | i << 8 | (i ^ 0x5A);
    }
    const uint32_t colour = c << 24 | (c ^ 0x33) << 16 | (255 - c) << 8 | c;
    gfxModulateSpan(out.data(), src.data(), colour, 256);
    for (uint32_t i = 0; i < 256; ++i)
      ASSERT_EQ(out[i], gfxCombinePixel(src[i], colour, GFX_TOP_MODULATE, GFX_TOP_MODULATE));
    gfxAddColourSpan(out.data(), src.data(), colour, 256);
    for (uint32_t i = 0; i < 256; ++i)
      ASSERT_EQ(out[i], gfxCombinePixel(src[i], colour, GFX_TOP_ADD, GFX_TOP_MODULATE));
    for (uint32_t i = 0; i < 256; ++i) dst[i] = colour ^ (i * 0x01010101u);
    std::vector<uint32_t> blended = dst;
    gfxBlendAlphaSpan(blended.data(), src.data(), 256);
    for (uint32_t i = 0; i < 256; ++i) {
      const uint32_t expected =
          src[i] >> 24 == 0
              ? dst[i]
              : gfxBlendPixel(dst[i], src[i], GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA);
      ASSERT_EQ(blended[i], expected) << c << " " << i;
    }
    blended = dst;
    gfxBlendAddSpan(blended.data(), src.data(), 256);
    for (uint32_t i = 0; i < 256; ++i) {
      const uint32_t expected =
          src[i] >> 24 == 0 ? dst[i]
                            : gfxBlendPixel(dst[i], src[i], GFX_BLEND_SRCALPHA, GFX_BLEND_ONE);
      ASSERT_EQ(blended[i], expected) << c << " " << i;
    }
    // Modulate and blend in one pass, as in two.
    std::vector<uint32_t> twoPasses = dst;
    blended = dst;
    gfxModulateSpan(out.data(), src.data(), colour, 256);
    gfxBlendAlphaSpan(twoPasses.data(), out.data(), 256);
    gfxBlendAlphaModulateSpan(blended.data(), src.data(), colour, 256);
    ASSERT_EQ(blended, twoPasses) << c;
    twoPasses = dst;
    blended = dst;
    gfxBlendAddSpan(twoPasses.data(), out.data(), 256);
    gfxBlendAddModulateSpan(blended.data(), src.data(), colour, 256);
    ASSERT_EQ(blended, twoPasses) << c;
  }
  gfxAllowAvx2(true);
}

}  // namespace
