// The span sampler against pixel-by-pixel sampling, and the vector pixel
// spans against their single-pixel forms.
#include <gtest/gtest.h>

#include <algorithm>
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
// coordinates on the 1/65536 grid so a run and its single pixels agree; runs
// with and without the AVX2 forms, single pixels without.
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
        gfxAllowAvx2(pass == 0);
        gfxSampleSpan(source, c.linear, u, v, du, dv, n, whole.data());
        // Single pixels always without the AVX2 forms.
        gfxAllowAvx2(false);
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
      // White texels (glyphs) every fourth colour, in runs of whole groups.
      const bool white = c % 4 == 2 && i / 32 % 2 == 0;
      src[i] = a << 24 | (white ? 0xFFFFFFu : (255 - i) << 16 | i << 8 | (i ^ 0x5A));
    }
    // Opaque colours every eighth, so white texels meet them.
    const uint32_t colour = (c % 8 == 2 ? 255 : c) << 24 | (c ^ 0x33) << 16 | (255 - c) << 8 | c;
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

namespace {

// Channel k (a, r, g, b) of pixel i of a colour ramp, from the definition.
uint32_t RampPixel(const int32_t start[4], const int32_t step[4], int i) {
  uint32_t p = 0;
  for (int k = 0; k < 4; ++k) {
    const int64_t v = (int64_t(start[k]) + int64_t(i) * step[k] + 32768) >> 16;
    p |= uint32_t(std::clamp<int64_t>(v, 0, 255)) << (24 - 8 * k);
  }
  return p;
}

// Every span form over runs of every length up to 40 (the vector groups'
// masked and buffered tails) against its single-pixel form: per-pixel
// colours, one-pixel blends, colour ramps (ramps past 0..255 and too steep
// for 32-bit lanes among them).
TEST(PixelSpans, RunsOfAnyLengthMatchSinglePixels) {
  std::mt19937 random(99);
  for (int pass = 0; pass < 2; ++pass) {
    gfxAllowAvx2(pass == 0);
    for (int n = 1; n <= 40; ++n)
      for (int trial = 0; trial < 20; ++trial) {
        std::vector<uint32_t> src(size_t(n) + 1), colours(src.size()), dst(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
          src[i] = random(), colours[i] = random(), dst[i] = random();
          if (trial % 3 == 0) src[i] |= 0xFF000000u;
          if (trial % 3 == 1 && i % 2) src[i] &= 0x00FFFFFFu;
        }
        const uint32_t guard = dst[size_t(n)];
        std::vector<uint32_t> out = dst;
        gfxModulateColoursSpan(out.data(), src.data(), colours.data(), n);
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(out[size_t(i)], gfxCombinePixel(src[size_t(i)], colours[size_t(i)],
                                                    GFX_TOP_MODULATE, GFX_TOP_MODULATE));
        ASSERT_EQ(out[size_t(n)], guard);

        const uint32_t pixel = trial % 4 == 0 ? 0xFF123456u : trial % 4 == 1 ? 0x00FFFFFFu : src[0];
        out = dst;
        gfxBlendAlphaPixelSpan(out.data(), pixel, n);
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(out[size_t(i)], gfxBlendPixel(dst[size_t(i)], pixel, GFX_BLEND_SRCALPHA,
                                                  GFX_BLEND_INVSRCALPHA));
        ASSERT_EQ(out[size_t(n)], guard);
        out = dst;
        gfxBlendAddPixelSpan(out.data(), pixel, n);
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(out[size_t(i)],
                    gfxBlendPixel(dst[size_t(i)], pixel, GFX_BLEND_SRCALPHA, GFX_BLEND_ONE));
        ASSERT_EQ(out[size_t(n)], guard);

        int32_t start[4], step[4];
        for (int k = 0; k < 4; ++k) {
          start[k] = int32_t(random() % (300 << 16)) - (20 << 16);
          step[k] = trial == 19 ? int32_t(random()) : int32_t(random() % (40 << 16)) - (20 << 16);
        }
        out = dst;
        gfxColourRampSpan(out.data(), start, step, n);
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(out[size_t(i)], RampPixel(start, step, i)) << n << " " << i;
        ASSERT_EQ(out[size_t(n)], guard);
      }
  }
  gfxAllowAvx2(true);
}

// Fills short and long (in vector stores), from any pixel offset, write
// exactly their run.
TEST(PixelSpans, FillWritesExactlyItsRun) {
  std::vector<uint32_t> row(2100);
  for (size_t n :
       {size_t(0), size_t(1), size_t(7), size_t(511), size_t(512), size_t(513), size_t(2047)})
    for (size_t offset : {size_t(0), size_t(1), size_t(3)}) {
      std::fill(row.begin(), row.end(), 0x11223344u);
      gfxFillSpan(row.data() + offset, 0xFF405060u, n);
      for (size_t i = 0; i < row.size(); ++i)
        ASSERT_EQ(row[i], i >= offset && i < offset + n ? 0xFF405060u : 0x11223344u)
            << n << " " << offset << " " << i;
    }
}

// The alpha blend for every source value, destination value and alpha, in
// the colour and alpha channels, against the single-pixel form: the vector
// forms take one product of |s - d| and the alpha per channel.
TEST(PixelSpans, AlphaBlendRoundsLikeSinglePixelsForEveryValueAndAlpha) {
  std::vector<uint32_t> src(256), dst(256), out(256);
  for (uint32_t d = 0; d < 256; ++d) dst[d] = d << 24 | d << 16 | (255 - d) << 8 | d;
  for (int pass = 0; pass < 2; ++pass) {
    gfxAllowAvx2(pass == 0);
    for (uint32_t a = 0; a < 256; ++a)
      for (uint32_t v = 0; v < 256; ++v) {
        // Vector groups of mixed alphas: some pixels keep a, the others are
        // transparent or opaque, so no group takes a shortcut as a whole.
        for (uint32_t i = 0; i < 256; ++i) {
          const uint32_t alpha = i % 4 == 3 ? (i % 8 == 3 ? 0 : 255) : a;
          src[i] = alpha << 24 | v << 16 | v << 8 | (255 - v);
        }
        out = dst;
        gfxBlendAlphaSpan(out.data(), src.data(), 256);
        for (uint32_t i = 0; i < 256; ++i) {
          const uint32_t expected =
              src[i] >> 24 == 0
                  ? dst[i]
                  : gfxBlendPixel(dst[i], src[i], GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA);
          ASSERT_EQ(out[i], expected) << "alpha " << a << " value " << v << " pixel " << i;
        }
      }
  }
  gfxAllowAvx2(true);
}

// A rectangle blended in one call against a span call per row: both blends,
// white and coloured (opaque and not), glyph-like white texels and coloured
// ones, widths across the vector groups' tails, clear rows, any pitches.
TEST(PixelSpans, RectangleBlendsMatchASpanPerRow) {
  std::mt19937 random(7);
  const uint32_t colours[] = {0xFFFFFFFFu, 0xFFFFD040u, 0x80C0FF80u, 0xFF80C0FFu};
  for (int pass = 0; pass < 2; ++pass) {
    gfxAllowAvx2(pass == 0);
    for (int n = 1; n <= 40; ++n)
      for (uint32_t colour : colours)
        for (gfxRectBlend blend : {gfxRectBlend::Alpha, gfxRectBlend::Add}) {
          const int rows = 5, srcPitch = n + int(random() % 7), dstPitch = n + int(random() % 9);
          std::vector<uint32_t> src(size_t(srcPitch) * rows), dst(size_t(dstPitch) * rows + 1);
          for (size_t i = 0; i < src.size(); ++i) {
            // Row 1 wholly clear, as a glyph cell's top and bottom rows are.
            const uint32_t alpha = i / size_t(srcPitch) == 1 || i % 5 == 0 ? 0
                                   : i % 5 == 1                            ? 255
                                                                           : random() & 0xFF;
            src[i] = alpha << 24 | (i % 7 == 0 ? random() & 0xFFFFFF : 0xFFFFFF);
          }
          for (uint32_t& d : dst) d = random();
          std::vector<uint32_t> rect = dst, spans = dst;
          gfxBlendRect(blend, rect.data(), dstPitch, src.data(), srcPitch, colour, n, rows);
          for (int y = 0; y < rows; ++y) {
            uint32_t* d = spans.data() + size_t(y) * dstPitch;
            const uint32_t* t = src.data() + size_t(y) * srcPitch;
            if (blend == gfxRectBlend::Alpha)
              gfxBlendAlphaModulateSpan(d, t, colour, n);
            else
              gfxBlendAddModulateSpan(d, t, colour, n);
          }
          ASSERT_EQ(rect, spans) << n << " " << std::hex << colour;
        }
  }
  gfxAllowAvx2(true);
}

}  // namespace
