// The rectangle fill of axis-aligned quads and the one-walk fill of other
// quads against the two triangles they replace: over many random quads,
// states and targets the pixels (and depths) must be the same, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/PixelSpansAvx2.h"
#include "platform/gfx/Rasterizer.h"

namespace {

// The pitch equals the width throughout, so pixel i of a buffer lies in column i % kWidth and row
// i / kWidth.
constexpr int kWidth = 40, kHeight = 32;

// Takes all its random choices from one seeded generator, so a failing run comes back when the
// test is run again. Adding, dropping or reordering a draw changes the cases after it, and with
// them the counts that the tests hold against their thresholds.
class QuadMaker {
 public:
  explicit QuadMaker(uint32_t seed) : m_Random(seed) {}

  uint32_t Bits() { return m_Random(); }
  int Int(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_Random); }
  bool Chance(int percent) { return Int(0, 99) < percent; }

  // Edge positions: whole pixels, pixel centres, the 1/256 grid, exact
  // halves between grid steps, and any float.
  float Position(float from, float to) {
    const float f = std::uniform_real_distribution<float>(from, to)(m_Random);
    switch (Int(0, 4)) {
      case 0:
        // The cast cuts towards zero, so the result may fall below the range asked for: 5.3 drawn
        // from 5.2 to 7.7 becomes 5. A quad's second edge can thus land on its first and leave no
        // area.
        return float(int(f));
      case 1:
        return float(int(f)) + 0.5f;
      case 2:
        return float(int(f * 256)) / 256;
      case 3:
        // Half steps are ties when a corner is rounded to the 1/256 grid, where two ways of
        // rounding would part.
        return (float(int(f * 256)) + 0.5f) / 256;
      default:
        return f;
    }
  }
  // Texture coordinates: the whole texture, flips, parts, past the edges.
  void Range(float& a, float& b) {
    switch (Int(0, 3)) {
      case 0:
        a = 0, b = 1;
        break;
      case 1:
        a = 1, b = 0;
        break;
      case 2:
        // Both ends may come out equal, which stretches a single texture coordinate across the
        // whole edge.
        a = float(Int(0, 8)) / 8, b = float(Int(0, 8)) / 8;
        break;
      default:
        a = std::uniform_real_distribution<float>(-1.5f, 2.5f)(m_Random);
        b = std::uniform_real_distribution<float>(-1.5f, 2.5f)(m_Random);
    }
  }
  uint32_t Colour() {
    static const uint32_t common[] = {0xFFFFFFFFu, 0x00000000u, 0xFF000000u, 0x80FFFFFFu};
    // Uniform bits would hardly ever hit exact white, zero or opaque black, so two colours in five
    // come from the table.
    return Chance(40) ? common[Int(0, 3)] : Bits();
  }

 private:
  std::mt19937 m_Random;
};

// The state holds plain pointers into the test's own buffers. A case is good until the texture
// vector is refilled for the next one.
struct QuadCase {
  gfxRasterState state;
  gfxRasterVertex corners[4];
};

// Builds an axis-aligned quad of one colour and one depth under a random state. The caller's
// texture vector is resized and refilled here, and no depth buffer is set.
QuadCase MakeCase(QuadMaker& m, std::vector<uint32_t>& texture, uint32_t* target) {
  QuadCase c;
  gfxRasterState& s = c.state;
  s.target = target;
  s.targetPitch = kWidth;
  // The left and top limits stay in the first half and the right and bottom ones in the second, so
  // a clip is never reversed or outside the target. It can be empty, when left and right both come
  // out as 20.
  s.clipLeft = m.Chance(70) ? 0 : m.Int(0, kWidth / 2);
  s.clipTop = m.Chance(70) ? 0 : m.Int(0, kHeight / 2);
  s.clipRight = m.Chance(70) ? kWidth : m.Int(kWidth / 2, kWidth);
  s.clipBottom = m.Chance(70) ? kHeight : m.Int(kHeight / 2, kHeight);

  if (m.Chance(85)) {
    // Sizes are powers of two from 1 to 32 or anything from 1 to 24, so wrapping is tried both
    // where a bit mask would do and where it would not.
    s.texWidth = m.Chance(30) ? 1 << m.Int(0, 5) : m.Int(1, 24);
    s.texHeight = m.Chance(30) ? 1 << m.Int(0, 5) : m.Int(1, 24);
    texture.resize(size_t(s.texWidth) * s.texHeight);
    const bool opaqueAlpha = m.Chance(30);
    for (uint32_t& t : texture) {
      t = m.Bits();
      if (opaqueAlpha) t |= 0xFF000000u;
      // Coming after the opaque step, this leaves about 15% of the texels with zero alpha even in
      // a texture just made opaque.
      if (m.Chance(15)) t &= 0x00FFFFFFu;
    }
    s.texture = texture.data();
    // Set without regard to the alpha stored in the texels, so both ways of drawing have to read
    // the flag alike.
    s.texOpaque = m.Chance(15);
    s.magLinear = m.Chance(60);
    s.minLinear = m.Chance(60);
    s.clampU = m.Chance(75);
    s.clampV = m.Chance(75);
  }

  static const uint32_t colorOps[] = {GFX_TOP_MODULATE, GFX_TOP_ADD, GFX_TOP_SELECTARG1,
                                      GFX_TOP_SELECTARG2};
  // Modulate and add come up in 90% of the cases: 80% directly, and half of the remaining 20%.
  s.colorOp = m.Chance(80) ? colorOps[m.Int(0, 1)] : colorOps[m.Int(0, 3)];
  s.alphaOp = m.Chance(85) ? GFX_TOP_MODULATE : colorOps[m.Int(0, 3)];
  s.alphaTest = m.Chance(70);
  s.alphaRef = m.Chance(70) ? 1 : uint32_t(m.Int(0, 255));
  s.alphaFunc =
      m.Chance(80) ? GFX_CMP_GREATEREQUAL : uint32_t(m.Int(GFX_CMP_NEVER, GFX_CMP_ALWAYS));
  s.blend = m.Chance(80);
  s.srcBlend = m.Chance(85) ? GFX_BLEND_SRCALPHA : GFX_BLEND_ONE;
  static const uint32_t dstBlends[] = {GFX_BLEND_INVSRCALPHA, GFX_BLEND_ONE, GFX_BLEND_ZERO};
  s.dstBlend = dstBlends[m.Chance(80) ? m.Int(0, 1) : 2];
  static const uint32_t culls[] = {GFX_CULL_NONE, GFX_CULL_CW, GFX_CULL_CCW};
  s.cull = culls[m.Chance(70) ? 0 : m.Int(1, 2)];

  // Edges anywhere from tiny to larger than the target, partly outside it.
  float x0 = m.Position(-12, kWidth + 4), y0 = m.Position(-12, kHeight + 4);
  // A fifth of the quads reach up to 60 pixels, more than the target's width; two fifths stay
  // within 12 and two fifths within 2.5, where few or no pixel centres are covered.
  const float big = m.Chance(20) ? 60.0f : m.Chance(50) ? 12.0f : 2.5f;
  float x1 = m.Position(x0, x0 + big), y1 = m.Position(y0, y0 + big);
  // One swap mirrors the quad and turns its winding round; both together restore the winding.
  // Culling therefore meets both directions.
  if (m.Chance(50)) std::swap(x0, x1);
  if (m.Chance(50)) std::swap(y0, y1);
  float u0, u1, v0, v1;
  m.Range(u0, u1);
  m.Range(v0, v1);
  const bool turned = m.Chance(20);  // u along y, v along x
  const uint32_t colour = m.Colour();
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  // Any starting corner, either way round.
  const int start = m.Int(0, 3), dir = m.Chance(50) ? 1 : 3;
  for (int i = 0; i < 4; ++i) {
    // A step of 3 modulo 4 walks backwards without a negative remainder: start 1 gives corners 1,
    // 0, 3, 2.
    const int k = (start + i * dir) % 4;
    gfxRasterVertex& v = c.corners[i];
    v.x = xs[k];
    v.y = ys[k];
    v.z = 0.5f;
    v.colour = colour;
    v.u = turned ? vs[k] : us[k];
    v.v = turned ? us[k] : vs[k];
  }
  return c;
}

// Turns, scales, skews and shades a case's quad: corners anywhere round a
// centre, each with its own colour, texture coordinate and depth, sometimes
// a bow tie or with a corner on another.
void Distort(QuadMaker& m, QuadCase& c) {
  // The positions from MakeCase are thrown away here. Its state stays, and so do its colour and
  // texture coordinates unless they are redrawn below.
  const float cx = m.Position(-8, kWidth + 8), cy = m.Position(-8, kHeight + 8);
  const float size = m.Chance(20) ? 40.0f : m.Chance(50) ? 10.0f : 3.0f;
  const float angle = float(m.Int(0, 628)) / 100,
              skew = m.Chance(50) ? 0 : float(m.Int(-5, 5)) / 10;
  const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const bool shaded = m.Chance(40);
  const bool bowTie = m.Chance(5);
  for (int i = 0; i < 4; ++i) {
    // For the last two corners 5 - i exchanges 2 and 3. The order 0, 1, 3, 2 makes two opposite
    // edges cross.
    const int k = bowTie && i >= 2 ? 5 - i : i;
    // The height is scaled by a factor from 0.5 to 1.5 before the turn, so the shape is a turned
    // rectangle as long as no corner is moved on its own.
    float x = corner[k][0] * size, y = corner[k][1] * size * (1 + skew);
    if (m.Chance(10)) x += m.Position(-size, size);  // not a parallelogram
    gfxRasterVertex& v = c.corners[i];
    v.x = m.Chance(30) ? float(int(cx + x * std::cos(angle) - y * std::sin(angle)))
                       : cx + x * std::cos(angle) - y * std::sin(angle);
    v.y = cy + x * std::sin(angle) + y * std::cos(angle);
    v.z = float(m.Int(0, 100)) / 100;
    if (shaded) v.colour = m.Colour();
    // A coordinate changed at one corner generally gives the two triangles different texture
    // gradients, which a single walk over the quad must switch at the shared diagonal.
    if (m.Chance(30)) v.u = float(m.Int(-8, 16)) / 8, v.v = float(m.Int(-8, 16)) / 8;
  }
  // Triangle 0, 1, 2 then has no area, and what is left of the quad is triangle 2, 3, 0.
  if (m.Chance(3)) c.corners[2] = c.corners[1];  // a corner on another
}

}  // namespace

// Each case is drawn by gfxRasterQuad into one copy of the background and as triangles 0, 1, 2 and
// 2, 3, 0 into another. Comparing whole targets also catches pixels written outside the shape, and
// a blended pixel on the diagonal shows if it is drawn twice or left out.
TEST(RasterQuad, RectangleFillMatchesTheTwoTrianglesOverRandomQuads) {
  QuadMaker m(20240611);
  std::vector<uint32_t> texture, background(size_t(kWidth) * kHeight);
  std::vector<uint32_t> fast(background.size()), general(background.size());
  int filled = 0;
  for (int run = 0; run < 20000; ++run) {
    gfxAllowAvx2(run % 2 == 0);  // with and without the AVX2 forms
    for (uint32_t& p : background) p = m.Chance(50) ? m.Bits() : 0xFF204060u;
    fast = background;
    general = background;
    QuadCase c = MakeCase(m, texture, fast.data());
    const gfxRasterVertex* v = c.corners;
    // The result tells whether one of the special fills took the quad. The pixels have to match
    // whichever way it went, so it is only counted.
    filled += gfxRasterQuad(c.state, v[0], v[1], v[2], v[3]) ? 1 : 0;
    // Nothing but the target changes between the two drawings, so texture, clip and blend are the
    // same for both.
    c.state.target = general.data();
    gfxRasterTriangle(c.state, v[0], v[1], v[2]);
    gfxRasterTriangle(c.state, v[2], v[3], v[0]);
    for (size_t i = 0; i < fast.size(); ++i)
      ASSERT_EQ(fast[i], general[i])
          << "run " << run << " pixel " << i % kWidth << "," << i / kWidth << " corners (" << v[0].x
          << "," << v[0].y << ") (" << v[2].x << "," << v[2].y << ") uv (" << v[0].u << ","
          << v[0].v << ") (" << v[2].u << "," << v[2].v << ") texture " << c.state.texWidth << "x"
          << c.state.texHeight;
  }
  // The switch is global and outlives the test, so it is put back on for those that follow.
  gfxAllowAvx2(true);
  // Nearly every quad is a rectangle here (the rest have no area).
  EXPECT_GT(filled, 19000);
}

// Works like the rectangle test, but on distorted quads with depth and colour varying between
// corners, and in a quarter of the runs with a depth buffer whose contents are compared as well.
TEST(RasterQuad, OneWalkMatchesTheTwoTrianglesOverRandomQuads) {
  QuadMaker m(777);
  std::vector<uint32_t> texture, background(size_t(kWidth) * kHeight);
  std::vector<uint32_t> fast(background.size()), general(background.size());
  std::vector<uint16_t> depth(background.size()), fastDepth, generalDepth;
  int oneWalk = 0;
  for (int run = 0; run < 20000; ++run) {
    gfxAllowAvx2(run % 2 == 0);
    for (uint32_t& p : background) p = m.Chance(50) ? m.Bits() : 0xFF204060u;
    for (uint16_t& z : depth) z = uint16_t(m.Bits());
    fast = background;
    general = background;
    fastDepth = depth;
    generalDepth = depth;
    QuadCase c = MakeCase(m, texture, fast.data());
    Distort(m, c);
    gfxRasterState& s = c.state;
    if (m.Chance(25)) {
      s.depth = fastDepth.data();
      s.depthPitch = kWidth;
      s.zEnable = m.Chance(70);
      s.zWrite = m.Chance(70);
      // Testing and writing are drawn apart from each other, so writing with the test off is among
      // the combinations.
      s.zFunc = uint32_t(m.Int(GFX_CMP_NEVER, GFX_CMP_ALWAYS));
    }
    const gfxRasterVertex* v = c.corners;
    oneWalk += gfxRasterQuad(s, v[0], v[1], v[2], v[3]) ? 1 : 0;
    s.target = general.data();
    // The depth pointer has to move along with the target. Otherwise the triangles would be tested
    // against depths that the quad has already written.
    if (s.depth) s.depth = generalDepth.data();
    gfxRasterTriangle(s, v[0], v[1], v[2]);
    gfxRasterTriangle(s, v[2], v[3], v[0]);
    ASSERT_EQ(fastDepth, generalDepth) << "run " << run;
    for (size_t i = 0; i < fast.size(); ++i)
      ASSERT_EQ(fast[i], general[i])
          << "run " << run << " pixel " << i % kWidth << "," << i / kWidth << " corners (" << v[0].x
          << "," << v[0].y << ") (" << v[1].x << "," << v[1].y << ") (" << v[2].x << "," << v[2].y
          << ") (" << v[3].x << "," << v[3].y << ") texture " << s.texWidth << "x" << s.texHeight;
  }
  gfxAllowAvx2(true);
  // Bow ties alone make up about 5% of the runs, some 1000 of the 20000; the bound leaves room for
  // other shapes that fall to the triangles.
  EXPECT_GT(oneWalk, 17000);
}

// Rectangles with edges far outside the target, beyond the snapping range,
// infinite or not numbers, and on exact half steps of the 1/256 grid: the
// quad's corners snap as the triangles' do.
TEST(RasterQuad, CornersAtTheLimitsSnapLikeTheTriangles) {
  // The half steps come with both signs because roundings differ below zero: -1.5 steps becomes -2
  // when rounded away from zero but -1 when rounded up.
  const float specials[] = {-1e7f,      -4.0e6f,         -4.5e6f,        1e7f,
                            4.0e6f,     3.99e6f,         INFINITY,       -INFINITY,
                            NAN,        -0.5f / 256,     0.5f / 256,     -1.5f / 256,
                            7.5f / 256, 10 + 0.5f / 256, -3 - 0.5f / 256};
  std::vector<uint32_t> fast(size_t(kWidth) * kHeight), general(fast.size());
  gfxRasterState s;
  s.targetPitch = kWidth;
  s.clipRight = kWidth;
  s.clipBottom = kHeight;
  s.colorOp = s.alphaOp = GFX_TOP_MODULATE;
  for (float edge : specials)
    for (int side = 0; side < 4; ++side) {
      // One side at a time takes the special value and the other three stay inside the target,
      // which makes 15 values times 4 sides, or 60 rectangles. A left edge of 1e7 also lies beyond
      // the right one and so reverses the quad.
      float x0 = 3.25f, y0 = 2.5f, x1 = 30.0f, y1 = 20.75f;
      (side == 0 ? x0 : side == 1 ? y0 : side == 2 ? x1 : y1) = edge;
      gfxRasterVertex q[4];
      const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
      for (int i = 0; i < 4; ++i) q[i].x = xs[i], q[i].y = ys[i], q[i].colour = 0xFF8040C0u;
      std::fill(fast.begin(), fast.end(), 0u);
      std::fill(general.begin(), general.end(), 0u);
      s.target = fast.data();
      // The result is left unchecked: for such corners just the pixels are laid down, not which
      // fill draws them.
      gfxRasterQuad(s, q[0], q[1], q[2], q[3]);
      s.target = general.data();
      gfxRasterTriangle(s, q[0], q[1], q[2]);
      gfxRasterTriangle(s, q[2], q[3], q[0]);
      ASSERT_EQ(fast, general) << "edge " << edge << " side " << side;
    }
}

TEST(RasterQuad, OnlyBowTiesGoToTheTriangles) {
  std::vector<uint32_t> fast(size_t(kWidth) * kHeight), general(fast.size());
  gfxRasterState s;
  s.targetPitch = kWidth;
  s.clipRight = kWidth;
  s.clipBottom = kHeight;
  auto corner = [](float x, float y, uint32_t colour) {
    gfxRasterVertex v;
    v.x = x, v.y = y, v.colour = colour;
    return v;
  };
  const uint32_t white = 0xFFFFFFFFu;
  // Rotated, warped, shaded: one walk; corners out of order (a bow tie): the
  // two triangles.
  const gfxRasterVertex quads[][4] = {
      {corner(10, 2, white), corner(20, 10, white), corner(12, 20, white), corner(2, 12, white)},
      {corner(2, 2, white), corner(30, 2, white), corner(20, 20, white), corner(8, 20, white)},
      {corner(2, 2, white), corner(30, 2, 0xFF000000u), corner(30, 20, white),
       corner(2, 20, white)},
      {corner(2, 2, white), corner(30, 20, white), corner(30, 2, white), corner(2, 20, white)}};
  for (const auto& q : quads) {
    std::fill(fast.begin(), fast.end(), 0u);
    std::fill(general.begin(), general.end(), 0u);
    s.target = fast.data();
    // Comparing addresses picks out the last quad, which works because the loop binds q by
    // reference. A false result still means the quad was drawn: the comparison below holds for the
    // bow tie too.
    EXPECT_EQ(gfxRasterQuad(s, q[0], q[1], q[2], q[3]), &q != &quads[3]);
    s.target = general.data();
    gfxRasterTriangle(s, q[0], q[1], q[2]);
    gfxRasterTriangle(s, q[2], q[3], q[0]);
    EXPECT_EQ(fast, general);
  }
}

// Glyph quads of a font atlas, a texel per pixel: blended as whole
// rectangles, they give the two triangles' pixels at every offset (partly
// off the target too), under clip rectangles, in white, opaque and
// translucent colours, with both filters and both blends.
TEST(RasterQuad, OneToOneGlyphQuadsMatchTheTwoTriangles) {
  // The atlas is one row of four glyph cells, 32 by 8 texels in all.
  constexpr int kCell = 8, kColumns = 4;
  std::vector<uint32_t> atlas(size_t(kCell * kColumns) * kCell);
  std::mt19937 random(5);
  for (size_t i = 0; i < atlas.size(); ++i) {
    // White shapes of any alpha, a few coloured texels among them.
    const uint32_t alpha = i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : random() & 0xFF;
    atlas[i] = alpha << 24 | (i % 11 == 0 ? random() & 0xFFFFFF : 0xFFFFFF);
  }
  struct Clip {
    int left, top, right, bottom;
  };
  // Right and bottom limits are exclusive, so the last clip keeps row 9 alone.
  const Clip clips[] = {{0, 0, kWidth, kHeight}, {3, 5, 21, 17}, {0, 9, kWidth, 10}};
  const uint32_t colours[] = {0xFFFFFFFFu, 0xFFFFD040u, 0x9080C0FFu, 0x00FFFFFFu};
  const int offsets[][2] = {{0, 0}, {5, 3}, {-3, -2}, {kWidth - 5, kHeight - 4}, {17, 11}};
  std::vector<uint32_t> background(size_t(kWidth) * kHeight);
  for (uint32_t& p : background) p = random() | 0xFF000000u;
  std::vector<uint32_t> fast, general;
  for (int pass = 0; pass < 2; ++pass) {
    gfxAllowAvx2(pass == 0);
    for (const Clip& clip : clips)
      for (uint32_t colour : colours)
        for (const auto& offset : offsets)
          for (int variant = 0; variant < 4; ++variant) {
            gfxRasterState s;
            s.targetPitch = kWidth;
            s.clipLeft = clip.left, s.clipTop = clip.top;
            s.clipRight = clip.right, s.clipBottom = clip.bottom;
            s.texture = atlas.data();
            s.texWidth = kCell * kColumns;
            s.texHeight = kCell;
            // The variants pair both filters with both blends: 0 and 2 are linear, 1 and 3 are
            // not, while 0 and 1 blend by alpha and 2 and 3 add.
            s.magLinear = s.minLinear = variant % 2 == 0;
            s.colorOp = s.alphaOp = GFX_TOP_MODULATE;
            s.blend = true;
            s.srcBlend = GFX_BLEND_SRCALPHA;
            s.dstBlend = variant < 2 ? GFX_BLEND_INVSRCALPHA : GFX_BLEND_ONE;
            // Adding 8 keeps the remainder from going negative: offset -3 gives cell 1, and 35
            // gives cell 3.
            const int glyph = (offset[0] + 8) % kColumns;
            const float u0 = float(glyph) / kColumns, u1 = float(glyph + 1) / kColumns;
            // Pixel centres on whole coordinates: the texels' centres on them.
            const float x0 = float(offset[0]) - 0.5f, y0 = float(offset[1]) - 0.5f;
            // The quad is 8 pixels wide and spans a quarter of the atlas, so u moves by 1/32, one
            // texel, per pixel. At offset 5 the left edge is 4.5, and pixel 5 samples half a texel
            // into the cell, its exact centre.
            const float xs[4] = {x0, x0 + kCell, x0 + kCell, x0};
            const float ys[4] = {y0, y0, y0 + kCell, y0 + kCell};
            const float us[4] = {u0, u1, u1, u0}, vs[4] = {0, 0, 1, 1};
            gfxRasterVertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = {xs[i], ys[i], 0.5f, colour, us[i], vs[i]};
            fast = background;
            general = background;
            s.target = fast.data();
            // True means the quad was taken care of, not that a pixel changed. It is also expected
            // for the colour with zero alpha and where the clip leaves nothing, as at offset 0, 0,
            // whose rows 0 to 7 miss the clip of row 9.
            ASSERT_TRUE(gfxRasterQuad(s, v[0], v[1], v[2], v[3]));
            s.target = general.data();
            gfxRasterTriangle(s, v[0], v[1], v[2]);
            gfxRasterTriangle(s, v[2], v[3], v[0]);
            ASSERT_EQ(fast, general)
                << "offset " << offset[0] << "," << offset[1] << " clip " << clip.left << ","
                << clip.top << " colour " << std::hex << colour << " variant " << variant;
          }
  }
  gfxAllowAvx2(true);
}

// A plan said to overwrite its rectangle gives the same pixels there over any
// target, so a clear under it may be left out.
TEST(RasterQuad, PlansThatOverwriteDependOnNoPixelUnderThem) {
  // Plans a quad, asks whether the plan overwrites its rectangle, and if so draws the same plan
  // over two unrelated targets. Whatever shines through from below would make the two differ.
  QuadMaker m(20261217);
  std::vector<uint32_t> texture, first(size_t(kWidth) * kHeight), second(first.size());
  int overwriting = 0;
  for (int run = 0; run < 20000; ++run) {
    gfxAllowAvx2(run % 2 == 0);
    for (uint32_t& p : first) p = m.Bits();
    // This is a fresh draw, not the complement of the first target. A pixel left unwritten would
    // match by luck about once in four thousand million.
    for (uint32_t& p : second) p = ~m.Bits();
    QuadCase c = MakeCase(m, texture, first.data());
    if (m.Chance(50)) {  // the background's usual state: opaque and untinted
      // Blending stays as MakeCase chose it. With an alpha of 255, source alpha and its inverse
      // weigh the source by 1 and the target by 0, so even a blended quad can hide what lies under
      // it.
      c.state.texOpaque = true;
      c.state.colorOp = c.state.alphaOp = GFX_TOP_MODULATE;
      for (gfxRasterVertex& v : c.corners) v.colour = 0xFFFFFFFFu;
    }
    const gfxRasterVertex* v = c.corners;
    const gfxQuadPlan plan = gfxPlanQuad(c.state, v[0], v[1], v[2], v[3]);
    // A plan that makes no such promise is no failure; it is skipped, and the count at the end
    // guards against skipping too many.
    if (!gfxPlanOverwrites(c.state, plan)) continue;
    ++overwriting;
    ASSERT_TRUE(gfxRasterPlannedQuad(c.state, plan, v[0], v[1], v[2], v[3]));
    c.state.target = second.data();
    ASSERT_TRUE(gfxRasterPlannedQuad(c.state, plan, v[0], v[1], v[2], v[3]));
    // Row y1 belongs to the rectangle, while columns are given by the count n. Outside it the
    // targets differ from the start, so nothing there is compared.
    for (int y = plan.y0; y <= plan.y1; ++y)
      for (int x = plan.x0; x < plan.x0 + plan.n; ++x)
        ASSERT_EQ(first[size_t(y) * kWidth + x], second[size_t(y) * kWidth + x])
            << "run " << run << " pixel " << x << "," << y;
  }
  gfxAllowAvx2(true);
  EXPECT_GT(overwriting, 500);  // the generator reaches such plans
}

// A quad whose vertices' alpha is zero changes no pixel under an alpha or an
// additive blend, so it plans nothing; other writes still draw it.
TEST(RasterQuad, ZeroAlphaBlendsPlanNothing) {
  // Modulating the texel's alpha 255 by the vertices' 0 gives 0. Both blends then add nothing to
  // the target and keep it whole, while a plain copy would still write, and alpha taken from the
  // texture alone stays 255.
  struct Case {
    const char* name;
    bool blend;
    uint32_t dstBlend, alphaOp;
    bool empty;
  };
  const Case cases[] = {
      {"alpha blend", true, GFX_BLEND_INVSRCALPHA, GFX_TOP_MODULATE, true},
      {"additive blend", true, GFX_BLEND_ONE, GFX_TOP_MODULATE, true},
      {"no blend: copied", false, GFX_BLEND_INVSRCALPHA, GFX_TOP_MODULATE, false},
      {"alpha from the texture alone", true, GFX_BLEND_INVSRCALPHA, GFX_TOP_SELECTARG1, false},
  };
  std::vector<uint32_t> target(size_t(kWidth) * kHeight), texel{0xFF804020u};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfxRasterState s;
    s.target = target.data();
    s.targetPitch = kWidth;
    s.clipRight = kWidth, s.clipBottom = kHeight;
    s.texture = texel.data();
    s.texWidth = s.texHeight = 1;
    s.colorOp = GFX_TOP_MODULATE;
    s.alphaOp = c.alphaOp;
    s.blend = c.blend;
    s.srcBlend = GFX_BLEND_SRCALPHA;
    s.dstBlend = c.dstBlend;
    gfxRasterVertex v[4] = {{0, 0, 0.5f, 0x00FFFFFFu, 0, 0},
                            {8, 0, 0.5f, 0x00FFFFFFu, 1, 0},
                            {8, 8, 0.5f, 0x00FFFFFFu, 1, 1},
                            {0, 8, 0.5f, 0x00FFFFFFu, 0, 1}};
    // Planning is all that happens here; nothing is drawn into the target.
    EXPECT_EQ(gfxPlanQuad(s, v[0], v[1], v[2], v[3]).kind == gfxQuadPlan::Kind::Empty, c.empty);
  }
}
