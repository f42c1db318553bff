/*
 * Checks how the software device turns quads and lines into pixels, covering edges, blending,
 * alpha and depth tests, filtering and viewports, and checks the matrix helpers as plain
 * arithmetic. A raster test builds its own GfxTestDevice, sets the state, draws, then reads the
 * result back with Pixel or CountPixels, so no device state carries over from one test to the
 * next. Expected colours are literals, except in the table of stage and blend modes, which
 * computes them with the per-pixel functions and then holds those functions to literals. The
 * matrix test uses no device and runs once, outside the thread parameter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GfxTestDevice.h"
#include "platform/gfx/GfxMatrix.h"
#include "platform/gfx/PixelSpans.h"

namespace {

// The tests read this as the untouched background, and several count it without filling the target
// first.
constexpr uint32_t kBlack = 0xFF000000u;
// Half-transparent white over black, blended once and twice.
constexpr uint32_t kOnce = 0xBF808080u;

uint32_t Blend(uint32_t dst, uint32_t src) {
  return gfxBlendPixel(dst, src, GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA);
}

// The device's pixel rules hold on one thread and with every draw split into
// bands drawn by three.
class SoftwareDeviceRaster : public ::testing::TestWithParam<int> {
 protected:
  static int Threads() { return GetParam(); }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Threads, SoftwareDeviceRaster, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The returned text becomes part of the test name, so it has to be
                           // unique for each value and free of spaces and punctuation. A third
                           // thread count would need a name of its own here.
                           return info.param == 1 ? std::string("OneThread")
                                                  : std::string("ThreeThreads");
                         });

TEST_P(SoftwareDeviceRaster, QuadOfTwoByTwoCoversExactlyFourPixels) {
  GfxTestDevice t(16, 16, false, Threads());
  t.Quad(4, 4, 6, 6, 0xFFFFFFFFu);
  // The count rules out stray pixels anywhere on the target; the loop after it shows that the four
  // are the right ones.
  EXPECT_EQ(t.CountPixels(0xFFFFFFFFu), 4);
  for (int y = 4; y < 6; ++y)
    for (int x = 4; x < 6; ++x) EXPECT_EQ(t.Pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}

TEST_P(SoftwareDeviceRaster, BothTrianglesOfAQuadBlendEachPixelOnce) {
  // Axis-aligned and rotated quads: every covered pixel blends exactly once.
  struct Case {
    float angle, scale;
  };
  // Angles are in radians. The largest reach is the 45 degree case: a half side of 8 * 1.3 = 10.4
  // puts a corner about 14.7 pixels from the centre at 16, still inside the 32 pixel target, so
  // nothing is clipped and the area check holds.
  for (const Case c :
       {Case{0.0f, 1.0f}, Case{0.3f, 1.0f}, Case{0.785398f, 1.3f}, Case{2.0f, 0.7f}}) {
    GfxTestDevice t(32, 32, false, Threads());
    gfxVertex v[4];
    const float corners[4][2] = {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}};
    for (int i = 0; i < 4; ++i) {
      const float x = corners[i][0] * c.scale, y = corners[i][1] * c.scale;
      v[i] = {16.0f + x * std::cos(c.angle) - y * std::sin(c.angle),
              16.0f + x * std::sin(c.angle) + y * std::cos(c.angle),
              0.5f,
              0x80FFFFFFu,
              0,
              0};
    }
    t.Quad(v);
    const int once = t.CountPixels(kOnce), background = t.CountPixels(kBlack);
    // A pixel blended by both triangles would have a third colour and break this sum. A pixel
    // missed by both still counts as background, so only the area check below limits those.
    EXPECT_EQ(once + background, 32 * 32) << "angle " << c.angle;
    const float area = 256.0f * c.scale * c.scale;
    // Pixel counts only approximate the area of a rotated quad, hence the 8% margin: at scale 0.7
    // the area is 125.44 and the count may be off by about 10.
    EXPECT_NEAR(float(once), area, area * 0.08f) << "angle " << c.angle;
  }
}

TEST_P(SoftwareDeviceRaster, SharedEdgesFollowTheTopLeftRule) {
  // Two quads side by side and two stacked, meeting at integral, half and
  // quarter pixel positions: no gap, no pixel drawn by both.
  for (const float edge : {4.0f, 4.5f, 4.25f, 4.75f}) {
    GfxTestDevice t(16, 16, false, Threads());
    t.Quad(1.5f, 2, edge, 10, 0x80FFFFFFu);
    t.Quad(edge, 2, 9.5f, 10, 0x80FFFFFFu);
    // The outer edges at 1.5 and 9.5 take in columns 1 to 8 wherever the shared edge lies. At 4.5
    // the edge is on the centre of pixel 4, which goes to the right quad (3 + 5 columns); at 4.75
    // it goes to the left one (4 + 4).
    EXPECT_EQ(t.CountPixels(kOnce), 8 * 8) << "vertical edge at " << edge;
    EXPECT_EQ(t.CountPixels(kOnce) + t.CountPixels(kBlack), 256);

    GfxTestDevice u(16, 16, false, Threads());
    u.Quad(2, 1.5f, 10, edge, 0x80FFFFFFu);
    u.Quad(2, edge, 10, 9.5f, 0x80FFFFFFu);
    EXPECT_EQ(u.CountPixels(kOnce), 8 * 8) << "horizontal edge at " << edge;
  }
}

TEST_P(SoftwareDeviceRaster, PixelCentresOnTheLeftAndTopEdgesAreIn) {
  // With the projection's half-pixel shift, a quad from 3.5 puts its left
  // edge exactly on the centre of pixel 3, which the left edge owns.
  GfxTestDevice t(16, 16, false, Threads());
  t.Quad(3.5f, 3.5f, 5.5f, 5.5f, 0xFFFFFFFFu);
  EXPECT_EQ(t.Pixel(3, 3), 0xFFFFFFFFu);
  EXPECT_EQ(t.Pixel(4, 4), 0xFFFFFFFFu);
  // The right and bottom edges at 5.5 lie on the centre of pixel 5 and leave it out, so a
  // neighbour starting at 5.5 can draw it without an overlap.
  EXPECT_EQ(t.Pixel(5, 4), kBlack);
  EXPECT_EQ(t.Pixel(4, 5), kBlack);
}

TEST_P(SoftwareDeviceRaster, StageAndBlendModesTable) {
  struct Case {
    uint32_t colorOp, destBlend, texel, diffuse, dst;
  };
  // The last row has zero source alpha, so the target must keep its colour whether the pixel is
  // dropped or blended.
  const Case cases[] = {
      {GFX_TOP_MODULATE, GFX_BLEND_INVSRCALPHA, 0xFFFF8000u, 0xFFFFFFFFu, 0xFF0000FFu},
      {GFX_TOP_MODULATE, GFX_BLEND_INVSRCALPHA, 0x80FF8000u, 0xFF808080u, 0xFF0000FFu},
      {GFX_TOP_MODULATE, GFX_BLEND_ONE, 0x80FF8000u, 0xFFFFFFFFu, 0xFF4040C0u},
      {GFX_TOP_ADD, GFX_BLEND_INVSRCALPHA, 0xC0402000u, 0x80808080u, 0xFF102030u},
      {GFX_TOP_ADD, GFX_BLEND_ONE, 0xFFF0F0F0u, 0xFF303030u, 0xFF808080u},
      {GFX_TOP_MODULATE, GFX_BLEND_INVSRCALPHA, 0x00FFFFFFu, 0xFFFFFFFFu, 0xFF123456u},
  };
  for (const Case& c : cases) {
    GfxTestDevice t(8, 8, false, Threads());
    t.Device().SetTextureStageState(0, gfxStageState::ColorOp, c.colorOp);
    t.Device().SetRenderState(gfxRenderState::DestBlend, c.destBlend);
    t.Device().SetTexture(0, t.MakeTexture(1, 1, {c.texel}));
    t.Fill(c.dst);
    t.Quad(0, 0, 8, 8, c.diffuse);
    // Alpha is modulated in every row, even where the colours are added, because the test changes
    // ColorOp alone.
    const uint32_t src = gfxCombinePixel(c.texel, c.diffuse, c.colorOp, GFX_TOP_MODULATE);
    const uint32_t expected = gfxBlendPixel(c.dst, src, GFX_BLEND_SRCALPHA, c.destBlend);
    // Every pixel, so both the vector and the scalar tails are covered.
    EXPECT_EQ(t.CountPixels(expected), 64) << std::hex << c.texel << " " << c.diffuse;
  }
  // The reference arithmetic itself.
  EXPECT_EQ(gfxCombinePixel(0xFFFF8000u, 0x80808080u, GFX_TOP_MODULATE, GFX_TOP_MODULATE),
            0x80804000u);
  // Addition saturates per channel: red F0 + 20 would be 110 and stops at FF. Alpha is still
  // multiplied, 192 * 128 / 255 = 96, or 60 in hex.
  EXPECT_EQ(gfxCombinePixel(0xC0F01000u, 0x80202020u, GFX_TOP_ADD, GFX_TOP_MODULATE), 0x60FF3020u);
  // Alpha goes through the same factors as colour: 128 * 128 / 255 + 255 * 127 / 255 is about 191,
  // which is the BF in kOnce.
  EXPECT_EQ(Blend(0xFF000000u, 0x80FFFFFFu), kOnce);
  EXPECT_EQ(gfxBlendPixel(0xFFF0F0F0u, 0xFF202020u, GFX_BLEND_SRCALPHA, GFX_BLEND_ONE),
            0xFFFFFFFFu);
}

TEST_P(SoftwareDeviceRaster, AlphaTestKeepsTransparentTexelsOutOfTheDepthBuffer) {
  GfxTestDevice t(8, 8, true, Threads());
  gfxDevice& d = t.Device();
  d.SetRenderState(gfxRenderState::ZWriteEnable, 1);
  d.SetTexture(0, t.MakeTexture(2, 1, {0x00FFFFFFu, 0xFFFFFFFFu}));
  d.SetSamplerState(0, gfxSamplerState::MagFilter, GFX_FILTER_POINT);
  // Drawn first and nearer, at 0.2, so wherever it writes depth the quad at 0.6 is hidden.
  t.Quad(0, 0, 8, 8, 0xFFFFFFFFu, 0.2f);
  // A farther red quad shows only where the transparent half wrote no depth.
  d.SetTexture(0, nullptr);
  t.Quad(0, 0, 8, 8, 0xFFFF0000u, 0.6f);
  EXPECT_EQ(t.Pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(t.Pixel(6, 1), 0xFFFFFFFFu);

  // A higher reference drops texels below it even without blending.
  GfxTestDevice u(8, 8, false, Threads());
  u.Device().SetRenderState(gfxRenderState::AlphaBlendEnable, 0);
  // The reference itself passes: alpha 0x7F (127) is dropped and 0x80 (128) is kept. With blending
  // off the kept pixel holds the source colour unchanged, its alpha included.
  u.Device().SetRenderState(gfxRenderState::AlphaRef, 128);
  u.Quad(0, 0, 4, 8, 0x7FFFFFFFu);
  u.Quad(4, 0, 8, 8, 0x80FFFFFFu);
  EXPECT_EQ(u.Pixel(1, 1), kBlack);
  EXPECT_EQ(u.Pixel(5, 1), 0x80FFFFFFu);
}

TEST_P(SoftwareDeviceRaster, DepthWritesFollowZWriteEnable) {
  for (const bool write : {true, false}) {
    GfxTestDevice t(8, 8, true, Threads());
    t.Device().SetRenderState(gfxRenderState::ZWriteEnable, write);
    t.Quad(0, 0, 8, 8, 0xFF00FF00u, 0.2f);
    t.Quad(0, 0, 8, 8, 0xFFFF0000u, 0.8f);
    // Without depth writes the first quad leaves nothing to test against, so the farther red one,
    // drawn later, replaces it.
    EXPECT_EQ(t.Pixel(3, 3), write ? 0xFF00FF00u : 0xFFFF0000u);
  }
}

TEST_P(SoftwareDeviceRaster, PointAndBilinearSamplingClampAtTheEdges) {
  // Two texels, red and blue, stretched over eight pixels.
  const std::vector<uint32_t> texels = {0xFFFF0000u, 0xFF0000FFu};
  // Hands back the whole device, not a pixel, so that the caller can read several pixels after the
  // draw.
  auto draw = [&](uint32_t filter, uint32_t address) {
    auto t = std::make_unique<GfxTestDevice>(8, 1, false, Threads());
    t->Device().SetTexture(0, t->MakeTexture(2, 1, texels));
    t->Device().SetSamplerState(0, gfxSamplerState::MagFilter, filter);
    t->Device().SetSamplerState(0, gfxSamplerState::AddressU, address);
    t->Quad(0, 0, 8, 1, 0xFFFFFFFFu);
    return t;
  };
  auto point = draw(GFX_FILTER_POINT, GFX_ADDRESS_CLAMP);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(point->Pixel(x, 0), x < 4 ? texels[0] : texels[1]) << x;

  auto linear = draw(GFX_FILTER_LINEAR, GFX_ADDRESS_CLAMP);
  EXPECT_EQ(linear->Pixel(0, 0), texels[0]);
  // Four pixels span one texel, so pixel x samples at (x + 0.5) / 4 - 0.5 counted from the first
  // texel's centre. Pixel 1 gives -0.125, which clamps to pure red; pixel 3 gives 0.375, a mix of
  // both texels.
  EXPECT_EQ(linear->Pixel(1, 0), texels[0]);
  EXPECT_EQ(linear->Pixel(7, 0), texels[1]);
  const uint32_t mid = linear->Pixel(3, 0);
  EXPECT_GT((mid >> 16) & 0xFF, 0u);
  EXPECT_GT(mid & 0xFF, 0u);
  // Wrapping instead mixes the far texel into the first pixel.
  auto wrapped = draw(GFX_FILTER_LINEAR, GFX_ADDRESS_WRAP);
  // Pixel 0 samples at -0.375, so wrapping takes about three eighths of its colour from the blue
  // texel.
  EXPECT_NE(wrapped->Pixel(0, 0), texels[0]);
}

TEST_P(SoftwareDeviceRaster, UnscaledSpritesSampleTexelsExactlyWithEitherFilter) {
  std::vector<uint32_t> texels(16 * 16);
  // The multiplier is odd, so all 256 texels differ in their low 24 bits and a sample off by one
  // texel shows up. The last product runs into bit 24, which the opaque alpha has already set.
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | uint32_t(i * 0x010203u);
  for (const uint32_t filter : {GFX_FILTER_POINT, GFX_FILTER_LINEAR}) {
    GfxTestDevice t(32, 32, false, Threads());
    t.Device().SetTexture(0, t.MakeTexture(16, 16, texels));
    t.Device().SetSamplerState(0, gfxSamplerState::MagFilter, filter);
    // Sixteen texels over sixteen pixels put each sample on a texel centre, where the linear
    // filter gives its neighbours no weight.
    t.Quad(5, 7, 21, 23, 0xFFFFFFFFu);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(t.Pixel(5 + x, 7 + y), texels[size_t(y) * 16 + x]);
  }
}

TEST_P(SoftwareDeviceRaster, ViewportClipsDrawingAndClearing) {
  GfxTestDevice t(16, 16, false, Threads());
  t.Device().SetViewport({4, 4, 4, 4, 0, 1});
  t.Fill(0xFF0000FFu);
  // Fill reaches only the 4 by 4 viewport, not the whole target.
  EXPECT_EQ(t.CountPixels(0xFF0000FFu), 16);
  t.Device().SetViewport({0, 0, 16, 16, 0, 1});
  t.Device().SetViewport({2, 2, 3, 3, 0, 1});
  t.SetScreenProjection(16, 16);
  t.Quad(-50, -50, 50, 50, 0xFFFFFFFFu);  // the viewport maps its own box
  // The projection's 16 by 16 range is squeezed into the 3 by 3 viewport. The quad overshoots that
  // range on every side, so it fills all 9 pixels and must not spill past them.
  EXPECT_EQ(t.CountPixels(0xFFFFFFFFu), 9);
}

TEST_P(SoftwareDeviceRaster, LinesStopBeforeTheirLastPixel) {
  GfxTestDevice t(16, 16, false, Threads());
  t.Line(2, 3, 9, 3, 0xFFFFFFFFu);
  // Columns 2 to 8 are drawn and 9 is left out, so a line continuing from (9, 3) would not draw
  // the joint twice.
  EXPECT_EQ(t.CountPixels(0xFFFFFFFFu), 7);
  for (int x = 2; x < 9; ++x) EXPECT_EQ(t.Pixel(x, 3), 0xFFFFFFFFu) << x;
  t.Fill(kBlack);
  t.Line(5, 1, 5, 11, 0xFFFFFFFFu);
  EXPECT_EQ(t.CountPixels(0xFFFFFFFFu), 10);
  EXPECT_EQ(t.Pixel(5, 1), 0xFFFFFFFFu);
}

TEST(GfxMatrix, HelpersComposeInRowVectorOrder) {
  gfxMatrix r, t, m;
  gfxMatrixRotationZ(&r, 1.5707963f);
  gfxMatrixTranslation(&t, 10, 0, 0);
  gfxMatrixMultiply(&m, &r, &t);  // rotate, then move
  // The point (1, 0) turns to (0, 1) and then moves to (10, 1). In the opposite order it would end
  // at (0, 11). Row 3 holds the translation.
  const float x = 1 * m.m[0][0] + m.m[3][0], y = 1 * m.m[0][1] + m.m[3][1];
  EXPECT_NEAR(x, 10.0f, 1e-5f);
  EXPECT_NEAR(y, 1.0f, 1e-5f);

  gfxMatrix o;
  gfxMatrixOrthoOffCenterLH(&o, 10, 30, -5, 5, 0, 1);
  // The x scale is 2 / (30 - 10) = 0.1 and the offset is -2, so 10 maps to -1 and 30 to 1.
  EXPECT_NEAR(10 * o.m[0][0] + o.m[3][0], -1.0f, 1e-6f);
  EXPECT_NEAR(30 * o.m[0][0] + o.m[3][0], 1.0f, 1e-6f);
  EXPECT_NEAR(5 * o.m[1][1] + o.m[3][1], 1.0f, 1e-6f);
  EXPECT_NEAR(1 * o.m[2][2] + o.m[3][2], 1.0f, 1e-6f);
  gfxMatrix s;
  gfxMatrixScaling(&s, 2, 3, 4);
  // The three factors differ, so a swapped axis would be noticed.
  EXPECT_EQ(s.m[1][1], 3.0f);
}
