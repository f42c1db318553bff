#include "platform/gfx/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/PixelSpans.h"
#include "platform/gfx/PixelSpansAvx2.h"
#include "platform/gfx/TexelQuantize.h"
#include "platform/gfx/TextureSampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kSubBits = 8;  // vertex positions snap to 1/256 pixel
constexpr int64_t kSub = 1 << kSubBits;
constexpr float kMaxCoord = 4.0e6f;

int64_t Snap(float f) {
  if (!(f > -kMaxCoord)) f = -kMaxCoord;  // also catches NaN
  if (f > kMaxCoord) f = kMaxCoord;
  return gfxRound(double(f) * kSub);
}

// Snap of four x and four y coordinates at once, to the same values: the
// clamped coordinate times 256 is exact in float and below 2^31, so its
// truncation and fraction are exact too.
void SnapCorners(const float x[4], const float y[4], int64_t X[4], int64_t Y[4]) {
#if defined(__SSE2__)
  const __m128 lo = _mm_set1_ps(-kMaxCoord), hi = _mm_set1_ps(kMaxCoord);
  const __m128 scale = _mm_set1_ps(float(kSub)), half = _mm_set1_ps(0.5f);
  const __m128 minusHalf = _mm_set1_ps(-0.5f);
  auto snap = [&](const float* f, int64_t* out) {
    // max_ps gives its second operand for NaN, as Snap does.
    const __m128 v = _mm_mul_ps(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(f), lo), hi), scale);
    __m128i t = _mm_cvttps_epi32(v);
    const __m128 r = _mm_sub_ps(v, _mm_cvtepi32_ps(t));
    t = _mm_sub_epi32(t, _mm_castps_si128(_mm_cmpge_ps(r, half)));
    t = _mm_add_epi32(t, _mm_castps_si128(_mm_cmple_ps(r, minusHalf)));
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), t);
    for (int i = 0; i < 4; ++i) out[i] = lanes[i];
  };
  snap(x, X);
  snap(y, Y);
#else
  for (int i = 0; i < 4; ++i) X[i] = Snap(x[i]), Y[i] = Snap(y[i]);
#endif
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Scratch runs of pixels, one set per thread: every thread drawing a band
// has its own.
struct Scratch {
  std::vector<uint32_t> sampled, combined, colours;
  void Reserve(int n) {
    if (int(sampled.size()) < n) {
      sampled.resize(size_t(n));
      combined.resize(size_t(n));
      colours.resize(size_t(n));
    }
  }
};
thread_local Scratch t_Scratch;

// How a triangle's spans reach the target, chosen once per triangle.
enum class WriteMode { AlphaBlend, AddBlend, Copy, General };

WriteMode ChooseWriteMode(const gfxRasterState& s) {
  const bool depth = s.depth && (s.zEnable || s.zWrite);
  const bool standardTest = !s.alphaTest || s.alphaFunc == GFX_CMP_ALWAYS ||
                            (s.alphaFunc == GFX_CMP_GREATEREQUAL && s.alphaRef <= 1);
  if (!depth && standardTest && s.blend && s.srcBlend == GFX_BLEND_SRCALPHA) {
    if (s.dstBlend == GFX_BLEND_INVSRCALPHA) return WriteMode::AlphaBlend;
    if (s.dstBlend == GFX_BLEND_ONE) return WriteMode::AddBlend;
  }
  if (!depth && !s.alphaTest && !s.blend) return WriteMode::Copy;
  return WriteMode::General;
}

// Writes n combined source pixels into the target at (x, y), with alpha test,
// blending and depth.
void WriteSpan(const gfxRasterState& s, WriteMode mode, int x, int y, int n, const uint32_t* src,
               float z, float dzdx) {
  uint32_t* dst = s.target + size_t(y) * s.targetPitch + x;
  switch (mode) {
    case WriteMode::AlphaBlend:
      return gfxBlendAlphaSpan(dst, src, n);
    case WriteMode::AddBlend:
      return gfxBlendAddSpan(dst, src, n);
    case WriteMode::Copy:
      std::memcpy(dst, src, size_t(n) * 4);
      return;
    case WriteMode::General:
      break;
  }
  const bool depth = s.depth && (s.zEnable || s.zWrite);
  uint16_t* zrow = depth ? s.depth + size_t(y) * s.depthPitch + x : nullptr;
  for (int i = 0; i < n; ++i, z += dzdx) {
    const uint32_t p = src[i];
    if (s.alphaTest && !gfxCompare(s.alphaFunc, p >> 24, s.alphaRef)) continue;
    if (zrow) {
      const float zc = std::clamp(z, 0.0f, 1.0f);
      const uint16_t zv = uint16_t(zc * 65535.0f + 0.5f);
      if (s.zEnable && !gfxCompare(s.zFunc, zv, zrow[i])) continue;
      if (s.zWrite) zrow[i] = zv;
    }
    dst[i] = s.blend ? gfxBlendPixel(dst[i], p, s.srcBlend, s.dstBlend) : p;
  }
}

uint32_t PackColour(float a, float r, float g, float b) {
  auto q = [](float f) { return uint32_t(std::clamp(f, 0.0f, 255.0f) + 0.5f); };
  return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
}

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// One edge's bound on the pixels of a row, advanced row by row.
struct EdgeStep {
  int kind = 0;  // 1 lower bound, -1 upper bound, 0 whole row in or out
  int64_t divisor = 0, q = 0, r = 0, stepQ = 0, stepR = 0, rowC = 0, b = 0;

  void Start(int64_t a, int64_t bb, int64_t c, int y) {
    b = bb;
    rowC = bb * y + c;
    if (a == 0) return;
    kind = a > 0 ? 1 : -1;
    divisor = a > 0 ? a : -a;
    // Lower bound: x >= ceil(-rowC / a); upper bound: x <= floor(rowC / -a).
    const int64_t n = a > 0 ? -rowC : rowC;
    const int64_t step = a > 0 ? -bb : bb;
    q = FloorDiv(n, divisor);
    r = n - q * divisor;
    stepQ = FloorDiv(step, divisor);
    stepR = step - stepQ * divisor;
  }
  void Bound(int64_t& lo, int64_t& hi) const {
    if (kind > 0)
      lo = std::max(lo, q + (r > 0));
    else if (kind < 0)
      hi = std::min(hi, q);
    else if (rowC < 0)
      hi = lo - 1;
  }
  void Next() {
    rowC += b;
    q += stepQ;
    r += stepR;
    // Without a branch: the carry comes in no pattern a predictor learns.
    const int64_t carry = -int64_t(r >= divisor);
    r -= divisor & carry;
    q -= carry;
  }
};

gfxSampleSource SourceOf(const gfxRasterState& s) {
  gfxSampleSource source;
  source.texels = s.texture;
  source.width = s.texWidth;
  source.height = s.texHeight;
  source.clampU = s.clampU;
  source.clampV = s.clampV;
  source.opaque = s.texOpaque;
  return source;
}

struct Plane {
  double dx = 0, dy = 0, at0 = 0;  // value at pixel (0, 0)
  double At(double x, double y) const { return at0 + dx * x + dy * y; }
};

using Int128 = __int128;

Int128 FloorDiv128(Int128 a, Int128 b) {  // b > 0
  constexpr Int128 lo = INT64_MIN, hi = INT64_MAX;
  if (a >= lo && a <= hi && b <= hi) return FloorDiv(int64_t(a), int64_t(b));
  Int128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

// Without the library's conversion when the value fits 64 bits, as it
// nearly always does.
double ToDouble(Int128 v) {
  constexpr Int128 lo = INT64_MIN, hi = INT64_MAX;
  return v >= lo && v <= hi ? double(int64_t(v)) : double(v);
}

// Texture coordinates stay within +-2^30 texels in 16.16, so runs of pixels
// never overflow 64 bits.
constexpr int64_t kMaxFixed = int64_t(1) << 46;
int64_t ClampFixed(Int128 v) { return int64_t(std::clamp<Int128>(v, -kMaxFixed, kMaxFixed)); }

// One texture axis across a triangle, in 16.16 texels. The value at a pixel
// centre is exact from the snapped corners and quantized coordinates, then
// rounded: at column xr it is carried row by row as quotient and remainder;
// along a row it steps by the rounded per-pixel step. Two triangles on the
// same plane with the same xr therefore give every pixel the same value,
// whichever of them covers it.
struct AxisMap {
  Int128 gx = 0, gy = 0, area = 1;  // d/dx = gx / area, d/dy = gy / area per 1/256 pixel
  int64_t stepX = 0;
  Int128 q = 0, r = 0, stepQ = 0, stepR = 0, divisor = 2;

  void Gradient(const int64_t X[3], const int64_t Y[3], const int64_t A[3], int64_t d) {
    const Int128 a1 = A[1] - A[0], a2 = A[2] - A[0];
    gx = a1 * (Y[2] - Y[0]) - a2 * (Y[1] - Y[0]);
    gy = a2 * (X[1] - X[0]) - a1 * (X[2] - X[0]);
    area = d;
    divisor = 2 * area;
    stepX = ClampFixed(FloorDiv128(2 * kSub * gx + area, divisor));
  }
  double PerPixel(Int128 g) const { return ToDouble(g) * kSub / ToDouble(area) / 65536.0; }
  // Rounded value (minus shift) at pixel centre (xr, y).
  void Start(const int64_t X[3], const int64_t Y[3], const int64_t A[3], int xr, int y,
             int64_t shift) {
    const Int128 n =
        Int128(A[0]) * area + gx * (Int128(xr) * kSub - X[0]) + gy * (Int128(y) * kSub - Y[0]);
    const Int128 m = 2 * n + area - Int128(shift) * divisor;
    q = FloorDiv128(m, divisor);
    r = m - q * divisor;
    const Int128 step = 2 * kSub * gy;
    stepQ = FloorDiv128(step, divisor);
    stepR = step - stepQ * divisor;
  }
  int64_t At(int x, int xr) const { return ClampFixed(q + Int128(x - xr) * stepX); }
  void Next() {
    q += stepQ;
    r += stepR;
    const Int128 carry = -Int128(r >= divisor);
    r -= divisor & carry;
    q -= carry;
  }
};

// Shaded colours over one triangle: a plane per channel over the snapped
// corners, stepped across a row in 16.16 fixed point.
struct ColourPlanes {
  Plane p[4];  // a, r, g, b

  // Start and step of pixels xs.. of row y, for gfxColourRampSpan.
  void Ramp(int y, int xs, int32_t start[4], int32_t step[4]) const {
    constexpr double limit = double(1 << 30);
    for (int k = 0; k < 4; ++k) {
      start[k] = int32_t(gfxRound(std::clamp(p[k].At(xs, y) * 65536.0, -limit, limit)));
      step[k] = int32_t(gfxRound(std::clamp(p[k].dx * 65536.0, -limit / 16384, limit / 16384)));
    }
  }
};

// How the pixels of one triangle get their texels, colour and depth.
struct TriangleAttributes {
  bool textured = false, linear = false, flat = true;
  uint32_t colour = 0;
  AxisMap mu, mv;
  int xr = 0;
  ColourPlanes colours;
  Plane pz;

  // Corners X, Y (snapped) of positive doubled area, rows from y.
  void Setup(const gfxRasterState& s, bool needDepth, const int64_t X[3], const int64_t Y[3],
             const gfxRasterVertex* const v[3], int64_t area, int left, int y) {
    colour = v[0]->colour;
    flat = v[0]->colour == v[1]->colour && v[1]->colour == v[2]->colour;
    textured = s.texture != nullptr;
    if (textured) {
      const int64_t U[3] = {gfxQuantizeTexel(v[0]->u, s.texWidth),
                            gfxQuantizeTexel(v[1]->u, s.texWidth),
                            gfxQuantizeTexel(v[2]->u, s.texWidth)};
      const int64_t V[3] = {gfxQuantizeTexel(v[0]->v, s.texHeight),
                            gfxQuantizeTexel(v[1]->v, s.texHeight),
                            gfxQuantizeTexel(v[2]->v, s.texHeight)};
      MapTexture(s, X, Y, U, V, area, left, y);
    }
    if (flat && !needDepth) return;
    // Depth and shading planes over the snapped positions.
    const double fx[3] = {double(X[0]) / kSub, double(X[1]) / kSub, double(X[2]) / kSub};
    const double fy[3] = {double(Y[0]) / kSub, double(Y[1]) / kSub, double(Y[2]) / kSub};
    const double det = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
    auto plane = [&](double a0, double a1, double a2) {
      Plane p;
      p.dx = ((a1 - a0) * (fy[2] - fy[0]) - (a2 - a0) * (fy[1] - fy[0])) / det;
      p.dy = ((a2 - a0) * (fx[1] - fx[0]) - (a1 - a0) * (fx[2] - fx[0])) / det;
      p.at0 = a0 - p.dx * fx[0] - p.dy * fy[0];
      return p;
    };
    if (needDepth) pz = plane(v[0]->z, v[1]->z, v[2]->z);
    if (!flat)
      for (int k = 0; k < 4; ++k) {
        const int shift = 24 - 8 * k;  // a, r, g, b
        colours.p[k] = plane((v[0]->colour >> shift) & 0xFF, (v[1]->colour >> shift) & 0xFF,
                             (v[2]->colour >> shift) & 0xFF);
      }
  }

  // Texture axes from quantized corners.
  void MapTexture(const gfxRasterState& s, const int64_t X[3], const int64_t Y[3],
                  const int64_t U[3], const int64_t V[3], int64_t area, int left, int y) {
    mu.Gradient(X, Y, U, area);
    mv.Gradient(X, Y, V, area);
    // Minification when a pixel step covers more than one texel.
    const double ux = mu.PerPixel(mu.gx), vx = mv.PerPixel(mv.gx);
    const double uy = mu.PerPixel(mu.gy), vy = mv.PerPixel(mv.gy);
    linear = std::max(ux * ux + vx * vx, uy * uy + vy * vy) > 1.0 ? s.minLinear : s.magLinear;
    const int64_t shift = linear ? 32768 : 0;
    xr = left;
    mu.Start(X, Y, U, xr, y, shift);
    mv.Start(X, Y, V, xr, y, shift);
  }

  void NextRow() {
    if (!textured) return;
    mu.Next();
    mv.Next();
  }
};

// One edge walk: the pixels of a triangle, row by row.
struct TriangleEdges {
  EdgeStep edges[3];
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1, left = 0;

  // Corners of positive doubled area; false when no pixel of the clip
  // rectangle is covered.
  bool Setup(const gfxRasterState& s, const int64_t X[3], const int64_t Y[3]) {
    // Edge i runs from vertex i to i+1; inside is E >= 0 after the bias that
    // keeps pixel centres on right and bottom edges out (top-left rule).
    int64_t A[3], B[3], C[3];
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      const int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
      A[i] = -dy * kSub;
      B[i] = dx * kSub;
      C[i] = -dx * Y[i] + dy * X[i];
      const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
      if (!topLeft) C[i] -= 1;
    }
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    left = int(CeilDiv(minX, kSub));
    x0 = std::max(s.clipLeft, left);
    x1 = int(std::min<int64_t>(s.clipRight - 1, FloorDiv(maxX, kSub)));
    y0 = int(std::max<int64_t>(s.clipTop, CeilDiv(minY, kSub)));
    y1 = int(std::min<int64_t>(s.clipBottom - 1, FloorDiv(maxY, kSub)));
    if (x0 > x1 || y0 > y1) return false;
    // Each edge bounds the span on one side: x >= ceil(N / D) or
    // x <= floor(N / D) with N stepping by a constant per row; quotient and
    // remainder are carried from row to row instead of dividing again.
    for (int i = 0; i < 3; ++i) edges[i].Start(A[i], B[i], C[i], y0);
    return true;
  }
  // The span of the next row (from y0 on).
  void Span(int64_t& lo, int64_t& hi) {
    lo = x0, hi = x1;
    for (EdgeStep& e : edges) {
      e.Bound(lo, hi);
      e.Next();
    }
  }
};

// A triangle ready to draw: snapped corners in clockwise order.
struct SnappedTriangle {
  const gfxRasterVertex* v[3];
  int64_t X[3], Y[3], area = 0;

  // False when the triangle has no area or is culled.
  bool Snap3(const gfxRasterState& s, const gfxRasterVertex& a, const gfxRasterVertex& b,
             const gfxRasterVertex& c);
};

bool Culled(const gfxRasterState& s, int64_t area) {
  // Positive area is clockwise on screen (y down).
  return (s.cull == GFX_CULL_CW && area > 0) || (s.cull == GFX_CULL_CCW && area < 0);
}

bool SnappedTriangle::Snap3(const gfxRasterState& s, const gfxRasterVertex& a,
                            const gfxRasterVertex& b, const gfxRasterVertex& c) {
  v[0] = &a, v[1] = &b, v[2] = &c;
  for (int i = 0; i < 3; ++i) X[i] = Snap(v[i]->x), Y[i] = Snap(v[i]->y);
  area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (area == 0 || Culled(s, area)) return false;
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    area = -area;
  }
  return true;
}

// What the rows of one primitive share: how texels and colours are combined
// and written, and the scratch runs of the drawing thread.
struct Shader {
  const gfxRasterState* s = nullptr;
  WriteMode mode = WriteMode::General;
  bool depth = false, modulate = false, addColour = false, keepsColour = false;
  gfxSampleSource source;
  uint32_t* sampled = nullptr;
  uint32_t* combined = nullptr;
  uint32_t* colours = nullptr;

  Shader(const gfxRasterState& state, int width) : Shader(state) { UseScratch(width); }
  // Without scratch runs, for rectangles blended straight from the texture.
  explicit Shader(const gfxRasterState& state) : s(&state), mode(ChooseWriteMode(state)) {
    depth = state.depth && (state.zEnable || state.zWrite);
    source = SourceOf(state);
    modulate = state.colorOp == GFX_TOP_MODULATE && state.alphaOp == GFX_TOP_MODULATE;
    addColour = state.colorOp == GFX_TOP_ADD && state.alphaOp == GFX_TOP_MODULATE;
    // Ops that give the diffuse colour itself from a white texel.
    const bool colourKept = state.colorOp == GFX_TOP_MODULATE ||
                            state.colorOp == GFX_TOP_SELECTARG2 || state.colorOp == GFX_TOP_DISABLE;
    const bool alphaKept = state.colorOp == GFX_TOP_DISABLE || state.alphaOp == GFX_TOP_MODULATE ||
                           state.alphaOp == GFX_TOP_SELECTARG2 || state.alphaOp == GFX_TOP_DISABLE;
    keepsColour = colourKept && alphaKept;
  }
  // Whether texels of a flat colour go to the target as they are, whatever
  // lies under them: an opaque texture, untinted, copied or alpha-blended
  // with its whole alpha.
  bool CopiesOpaque(uint32_t colour) const {
    return s->texOpaque && modulate && colour == kWhite &&
           (mode == WriteMode::AlphaBlend || mode == WriteMode::Copy);
  }
  // The drawing thread's scratch runs, for rows up to width pixels.
  void UseScratch(int width) {
    Scratch& scratch = t_Scratch;
    scratch.Reserve(width);
    sampled = scratch.sampled.data();
    combined = scratch.combined.data();
    colours = scratch.colours.data();
  }

  // Texels of pixels xs..xs+n-1 of t's current row into out, or straight
  // from the texture when they are its texels one to one (raw: alpha not
  // yet forced for an opaque texture).
  const uint32_t* Texels(const TriangleAttributes& t, int xs, int n, uint32_t* out, bool& raw,
                         bool direct) const {
    raw = false;
    const int64_t fu = t.mu.At(xs, t.xr), fv = t.mv.At(xs, t.xr);
    // Whole texel steps with no blend between texels: the texels themselves.
    if (direct && t.mu.stepX == 65536 && t.mv.stepX == 0 &&
        (!t.linear || ((fu | fv) & 0xFF00) == 0)) {
      const int64_t cu = fu >> 16, cv = fv >> 16;
      if (cu >= 0 && cu + n <= s->texWidth && cv >= 0 && cv < s->texHeight) {
        raw = s->texOpaque;
        return s->texture + size_t(cv) * size_t(s->texWidth) + size_t(cu);
      }
    }
    gfxSampleSpanFixed(source, t.linear, fu, fv, t.mu.stepX, t.mv.stepX, n, out);
    return out;
  }

  // Shaded colours of pixels xs..xs+n-1 of row y: true with the one colour
  // when they are all the same (flat, or shaded only down the rows), false
  // with the colours in out otherwise.
  static bool Shade(const TriangleAttributes& t, int y, int xs, int n, uint32_t* out,
                    uint32_t& colour) {
    colour = t.colour;
    if (t.flat) return true;
    int32_t start[4], step[4];
    t.colours.Ramp(y, xs, start, step);
    if ((step[0] | step[1] | step[2] | step[3]) == 0) {
      gfxColourRampSpan(&colour, start, step, 1);
      return true;
    }
    gfxColourRampSpan(out, start, step, n);
    return false;
  }

  // One whole triangle's pixels xs..xs+n-1 of row y.
  void Part(const TriangleAttributes& t, int y, int xs, int n) {
    uint32_t colour;
    const uint32_t* shaded = Shade(t, y, xs, n, colours, colour) ? nullptr : colours;
    bool raw = false;
    if (t.textured && !shaded && CopiesOpaque(colour)) {
      // Opaque texels as they are: sampled straight into the target.
      uint32_t* dst = s->target + size_t(y) * s->targetPitch + xs;
      const uint32_t* texels = Texels(t, xs, n, dst, raw, true);
      if (texels != dst) gfxOpaqueSpan(dst, texels, n);
      return;
    }
    const uint32_t* tex = t.textured ? Texels(t, xs, n, sampled, raw, true) : nullptr;
    const float z = depth ? float(t.pz.At(xs, y)) : 0.0f, dz = depth ? float(t.pz.dx) : 0.0f;
    Write(y, xs, n, tex, raw, shaded, colour, z, dz);
  }

  // Rows y0..y1 of pixels x0..x0+n-1 whose texels are the texture's own one
  // to one, from texels on down the texture; a flat colour.
  void Blit(const uint32_t* texels, int x0, int y0, int y1, int n, uint32_t colour) {
    const int pitch = s->targetPitch, texPitch = s->texWidth, rows = y1 - y0 + 1;
    uint32_t* dst = s->target + size_t(y0) * size_t(pitch) + x0;
    if (s->texOpaque) {
      if (CopiesOpaque(colour))
        return gfxForEachRow(dst, pitch, texels, texPitch, n, rows,
                             [n](uint32_t* d, const uint32_t* t) { gfxOpaqueSpan(d, t, n); });
    } else if (modulate && mode == WriteMode::AlphaBlend) {
      return gfxBlendRect(gfxRectBlend::Alpha, dst, pitch, texels, texPitch, colour, n, rows);
    } else if (modulate && mode == WriteMode::AddBlend) {
      return gfxBlendRect(gfxRectBlend::Add, dst, pitch, texels, texPitch, colour, n, rows);
    }
    if (!sampled) UseScratch(n);
    for (int y = y0; y <= y1; ++y, texels += texPitch)
      Write(y, x0, n, texels, s->texOpaque, nullptr, colour, 0.0f, 0.0f);
  }

  // Combines texels (null: untextured) with the shaded colours (null: the
  // flat colour) and writes n pixels at (xs, y).
  void Write(int y, int xs, int n, const uint32_t* tex, bool raw, const uint32_t* shaded,
             uint32_t colour, float z, float dz) {
    uint32_t* dst = s->target + size_t(y) * s->targetPitch + xs;
    if (raw) {
      // An opaque texture one to one: copied when nothing changes it.
      if (!shaded && CopiesOpaque(colour)) return gfxOpaqueSpan(dst, tex, n);
      gfxOpaqueSpan(sampled, tex, n);
      tex = sampled;
    }
    const uint32_t* src;
    if (!shaded) {
      if (!tex) {
        const uint32_t p = gfxCombinePixel(kWhite, colour, s->colorOp, s->alphaOp);
        switch (mode) {
          case WriteMode::AlphaBlend:
            return gfxBlendAlphaPixelSpan(dst, p, n);
          case WriteMode::AddBlend:
            return gfxBlendAddPixelSpan(dst, p, n);
          case WriteMode::Copy:
            gfxFillSpan(dst, p, size_t(n));
            return;
          case WriteMode::General:
            break;
        }
        std::fill_n(combined, n, p);
        src = combined;
      } else if (modulate && colour == kWhite) {
        src = tex;
      } else if (modulate && mode == WriteMode::AlphaBlend) {
        return gfxBlendAlphaModulateSpan(dst, tex, colour, n);
      } else if (modulate && mode == WriteMode::AddBlend) {
        return gfxBlendAddModulateSpan(dst, tex, colour, n);
      } else if (modulate) {
        gfxModulateSpan(combined, tex, colour, n);
        src = combined;
      } else if (addColour) {
        gfxAddColourSpan(combined, tex, colour, n);
        src = combined;
      } else {
        for (int i = 0; i < n; ++i)
          combined[i] = gfxCombinePixel(tex[i], colour, s->colorOp, s->alphaOp);
        src = combined;
      }
    } else if (!tex && keepsColour) {
      src = shaded;
    } else if (tex && modulate) {
      gfxModulateColoursSpan(combined, tex, shaded, n);
      src = combined;
    } else {
      for (int i = 0; i < n; ++i)
        combined[i] = gfxCombinePixel(tex ? tex[i] : kWhite, shaded[i], s->colorOp, s->alphaOp);
      src = combined;
    }
    WriteSpan(*s, mode, xs, y, n, src, z, dz);
  }
};

}  // namespace

void gfxRasterTriangle(const gfxRasterState& s, const gfxRasterVertex& a, const gfxRasterVertex& b,
                       const gfxRasterVertex& c) {
  SnappedTriangle t;
  if (!t.Snap3(s, a, b, c)) return;
  TriangleEdges edges;
  if (!edges.Setup(s, t.X, t.Y)) return;
  Shader shader(s, edges.x1 - edges.x0 + 1);
  TriangleAttributes attributes;
  attributes.Setup(s, shader.depth, t.X, t.Y, t.v, t.area, edges.left, edges.y0);
  for (int y = edges.y0; y <= edges.y1; ++y, attributes.NextRow()) {
    int64_t lo, hi;
    edges.Span(lo, hi);
    if (lo <= hi) shader.Part(attributes, y, int(lo), int(hi - lo + 1));
  }
}

namespace {

// A quad whose triangles a-b-c and c-d-a wind the same way, drawn in one
// walk down its rows: each row's pixels of the two triangles are found by
// each triangle's own edges (so exactly the triangles' pixels), take their
// texels and colours from their own triangle, and go out in one write when
// they lie side by side.
void RasterPolygon(const gfxRasterState& s, const SnappedTriangle& first,
                   const SnappedTriangle& second) {
  const SnappedTriangle* t[2] = {&first, &second};
  TriangleEdges edges[2];
  bool any[2];
  for (int k = 0; k < 2; ++k) any[k] = edges[k].Setup(s, t[k]->X, t[k]->Y);
  if (!any[0] && !any[1]) return;
  const int y0 = std::min(any[0] ? edges[0].y0 : INT32_MAX, any[1] ? edges[1].y0 : INT32_MAX);
  const int y1 = std::max(any[0] ? edges[0].y1 : INT32_MIN, any[1] ? edges[1].y1 : INT32_MIN);
  const int x0 = std::min(any[0] ? edges[0].x0 : INT32_MAX, any[1] ? edges[1].x0 : INT32_MAX);
  const int x1 = std::max(any[0] ? edges[0].x1 : INT32_MIN, any[1] ? edges[1].x1 : INT32_MIN);
  Shader shader(s, x1 - x0 + 1);
  TriangleAttributes attributes[2];
  for (int k = 0; k < 2; ++k) {
    if (!any[k]) continue;
    // Texture axes step from the first row of either triangle.
    attributes[k].Setup(s, shader.depth, t[k]->X, t[k]->Y, t[k]->v, t[k]->area, edges[k].left, y0);
  }
  const bool joinable = shader.mode != WriteMode::General;
  // Rows of small quads land anywhere in the target: fetch a row a few rows
  // ahead, about where this row's pixels are, so blending does not wait for
  // memory.
  const bool prefetch = x1 - x0 < 256;
  for (int y = y0; y <= y1; ++y) {
    int64_t lo[2] = {1, 1}, hi[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
      if (any[k] && y >= edges[k].y0 && y <= edges[k].y1) edges[k].Span(lo[k], hi[k]);
    const bool has0 = lo[0] <= hi[0], has1 = lo[1] <= hi[1];
    if (prefetch && (has0 || has1) && y + gfxRowsAhead <= y1) {
      const int64_t from =
          std::max<int64_t>(x0, std::min(has0 ? lo[0] : hi[1], has1 ? lo[1] : hi[0]) - 8);
      const int64_t to =
          std::min<int64_t>(x1, std::max(has0 ? hi[0] : lo[1], has1 ? hi[1] : lo[0]) + 8);
      const char* p =
          reinterpret_cast<const char*>(s.target + size_t(y + gfxRowsAhead) * s.targetPitch);
      for (int64_t x = from & ~int64_t(15); x <= to; x += 16) __builtin_prefetch(p + x * 4, 1);
    }
    if (has0 && has1 && joinable && (hi[0] + 1 == lo[1] || hi[1] + 1 == lo[0])) {
      const int a = hi[0] + 1 == lo[1] ? 0 : 1, b = 1 - a;  // a on the left
      const int xs = int(lo[a]), na = int(hi[a] - lo[a] + 1), nb = int(hi[b] - lo[b] + 1);
      const TriangleAttributes& ta = attributes[a];
      const TriangleAttributes& tb = attributes[b];
      const uint32_t* tex = nullptr;
      if (ta.textured) {
        bool raw = false;
        shader.Texels(ta, xs, na, shader.sampled, raw, false);
        shader.Texels(tb, xs + na, nb, shader.sampled + na, raw, false);
        tex = shader.sampled;
      }
      uint32_t ca, cb;
      const bool sameA = Shader::Shade(ta, y, xs, na, shader.colours, ca);
      const bool sameB = Shader::Shade(tb, y, xs + na, nb, shader.colours + na, cb);
      const uint32_t* shaded = nullptr;
      if (!sameA || !sameB || ca != cb) {
        if (sameA) std::fill_n(shader.colours, na, ca);
        if (sameB) std::fill_n(shader.colours + na, nb, cb);
        shaded = shader.colours;
      }
      shader.Write(y, xs, na + nb, tex, false, shaded, ca, 0.0f, 0.0f);
    } else {
      if (has0) shader.Part(attributes[0], y, int(lo[0]), int(hi[0] - lo[0] + 1));
      if (has1) shader.Part(attributes[1], y, int(lo[1]), int(hi[1] - lo[1] + 1));
    }
    for (int k = 0; k < 2; ++k)
      if (any[k]) attributes[k].NextRow();
  }
}

// The texel of pixel x0 of the first row when a rectangle's texels are the
// texture's own one to one (a texel per pixel across and down, no blend
// between texels) and all inside it; null otherwise.
const uint32_t* OneToOne(const gfxRasterState& s, const TriangleAttributes& t, int x0, int n,
                         int rows) {
  const AxisMap& u = t.mu;
  const AxisMap& v = t.mv;
  if (u.stepX != 65536 || u.stepQ != 0 || u.stepR != 0 || v.stepX != 0 || v.stepQ != 65536 ||
      v.stepR != 0)
    return nullptr;
  const int64_t fu = u.At(x0, t.xr), fv = v.At(x0, t.xr);
  if (t.linear && ((fu | fv) & 0xFF00) != 0) return nullptr;
  const int64_t cu = fu >> 16, cv = fv >> 16;
  if (cu < 0 || cu + n > s.texWidth || cv < 0 || cv + rows > s.texHeight) return nullptr;
  return s.texture + size_t(cv) * size_t(s.texWidth) + size_t(cu);
}

// OneToOne straight from the corners, without the texture axes: a texel per
// pixel across and down means the gradients are exactly 256 texel steps of
// 1/65536 per 1/256 pixel, so every value is exact and needs no division.
template <typename Wide>
bool UnitGradients(const int64_t X[3], const int64_t Y[3], const int64_t U[3], const int64_t V[3],
                   int64_t area) {
  auto gradients = [&](const int64_t A[3], Wide& gx, Wide& gy) {
    const Wide a1 = A[1] - A[0], a2 = A[2] - A[0];
    gx = a1 * (Y[2] - Y[0]) - a2 * (Y[1] - Y[0]);
    gy = a2 * (X[1] - X[0]) - a1 * (X[2] - X[0]);
  };
  Wide ux, uy, vx, vy;
  gradients(U, ux, uy);
  gradients(V, vx, vy);
  const Wide unit = Wide(area) * kSub;
  return ux == unit && uy == 0 && vx == 0 && vy == unit;
}

// True when |a[i] - a[0]| < 2^bits for every corner.
bool Near(const int64_t a[3], int bits) {
  const int64_t limit = int64_t(1) << bits;
  const int64_t d1 = a[1] - a[0], d2 = a[2] - a[0];
  return d1 > -limit && d1 < limit && d2 > -limit && d2 < limit;
}

const uint32_t* OneToOneAtOnce(const gfxRasterState& s, const int64_t X[3], const int64_t Y[3],
                               const int64_t U[3], const int64_t V[3], int64_t area, int x0, int y0,
                               int n, int rows) {
  // Corners within 2^16 pixels and coordinates within 2^20 texels of each
  // other keep every product below 2^61 (and the area times 256 below 2^57):
  // 64 bits give the same values as 128, at a fraction of the cost.
  const bool near = Near(X, 24) && Near(Y, 24) && Near(U, 36) && Near(V, 36);
  if (!(near ? UnitGradients<int64_t>(X, Y, U, V, area) : UnitGradients<Int128>(X, Y, U, V, area)))
    return nullptr;
  // A pixel step covers one texel: the magnification filter. The values
  // stay below 2^48 (coordinates within 2^40, corners within 2^31 * 256).
  const int64_t shift = s.magLinear ? 32768 : 0;
  const int64_t fu = U[0] + (x0 * kSub - X[0]) * kSub - shift;
  const int64_t fv = V[0] + (y0 * kSub - Y[0]) * kSub - shift;
  if (s.magLinear && ((fu | fv) & 0xFF00) != 0) return nullptr;
  const int64_t cu = fu >> 16, cv = fv >> 16;
  if (cu < 0 || cu + n > s.texWidth || cv < 0 || cv + rows > s.texHeight) return nullptr;
  return s.texture + size_t(cv) * size_t(s.texWidth) + size_t(cu);
}

}  // namespace

namespace {

// An axis-aligned rectangle's corners snapped, its texture coordinates
// quantized, and its triangle a-b-c in the order of positive area.
struct RectangleCorners {
  int64_t X[4], Y[4], U[4] = {}, V[4] = {};
  int64_t TX[3], TY[3], TU[3], TV[3], area = 0;

  // Walk when the quad is no such rectangle, Empty when it is culled, and
  // Sampled otherwise. The same corners give the same values every time.
  gfxQuadPlan::Kind Set(const gfxRasterState& s, const gfxRasterVertex& a, const gfxRasterVertex& b,
                        const gfxRasterVertex& c, const gfxRasterVertex& d) {
    const float xs[4] = {a.x, b.x, c.x, d.x}, ys[4] = {a.y, b.y, c.y, d.y};
    SnapCorners(xs, ys, X, Y);
    // Corners in order round an axis-aligned rectangle, one colour, no
    // depth, and texture coordinates on one plane: every pixel gets the same
    // value from either triangle, so the rectangle is filled row by row.
    const bool rectangle = (X[0] == X[3] && X[1] == X[2] && Y[0] == Y[1] && Y[2] == Y[3]) ||
                           (X[0] == X[1] && X[2] == X[3] && Y[0] == Y[3] && Y[1] == Y[2]);
    bool fast = rectangle && X[0] != X[2] && Y[0] != Y[2] &&
                !(s.depth && (s.zEnable || s.zWrite)) && a.colour == b.colour &&
                b.colour == c.colour && c.colour == d.colour;
    if (fast && s.texture) {
      const float us[4] = {a.u, b.u, c.u, d.u}, vs[4] = {a.v, b.v, c.v, d.v};
      gfxQuantizeTexels(us, s.texWidth, U);
      gfxQuantizeTexels(vs, s.texHeight, V);
      fast = U[0] + U[2] == U[1] + U[3] && V[0] + V[2] == V[1] + V[3];
    }
    if (!fast) return gfxQuadPlan::Kind::Walk;

    // Both triangles wind the same way.
    area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (Culled(s, area)) return gfxQuadPlan::Kind::Empty;
    for (int i = 0; i < 3; ++i) TX[i] = X[i], TY[i] = Y[i], TU[i] = U[i], TV[i] = V[i];
    if (area < 0) {
      std::swap(TX[1], TX[2]);
      std::swap(TY[1], TY[2]);
      std::swap(TU[1], TU[2]);
      std::swap(TV[1], TV[2]);
      area = -area;
    }
    return gfxQuadPlan::Kind::Sampled;
  }
};

}  // namespace

gfxQuadPlan gfxPlanQuad(const gfxRasterState& s, const gfxRasterVertex& a, const gfxRasterVertex& b,
                        const gfxRasterVertex& c, const gfxRasterVertex& d) {
  gfxQuadPlan plan;
  // Blended by a source alpha that the vertices' zero alpha makes zero, the
  // quad leaves every pixel as it is (a layer faded out but still drawn).
  const WriteMode mode = ChooseWriteMode(s);
  if ((mode == WriteMode::AlphaBlend || mode == WriteMode::AddBlend) &&
      s.alphaOp == GFX_TOP_MODULATE && ((a.colour | b.colour | c.colour | d.colour) >> 24) == 0) {
    plan.kind = gfxQuadPlan::Kind::Empty;
    return plan;
  }
  RectangleCorners r;
  plan.kind = r.Set(s, a, b, c, d);
  if (plan.kind != gfxQuadPlan::Kind::Sampled) return plan;
  plan.kind = gfxQuadPlan::Kind::Empty;

  // Left and top edges take the pixel centres on them, right and bottom don't.
  const int64_t minX = std::min(r.X[0], r.X[2]), maxX = std::max(r.X[0], r.X[2]);
  const int64_t minY = std::min(r.Y[0], r.Y[2]), maxY = std::max(r.Y[0], r.Y[2]);
  const int left = int(CeilDiv(minX, kSub));
  const int x0 = std::max(s.clipLeft, left);
  const int x1 = int(std::min<int64_t>(s.clipRight, CeilDiv(maxX, kSub))) - 1;
  const int y0 = int(std::max<int64_t>(s.clipTop, CeilDiv(minY, kSub)));
  const int y1 = int(std::min<int64_t>(s.clipBottom, CeilDiv(maxY, kSub))) - 1;
  if (x0 > x1 || y0 > y1) return plan;

  const int n = x1 - x0 + 1;
  plan.x0 = x0, plan.n = n, plan.y0 = y0, plan.y1 = y1;
  plan.colour = a.colour;
  if (!s.texture) {
    plan.kind = gfxQuadPlan::Kind::Fill;
    return plan;
  }
  if (const uint32_t* texels =
          OneToOneAtOnce(s, r.TX, r.TY, r.TU, r.TV, r.area, x0, y0, n, y1 - y0 + 1)) {
    plan.kind = gfxQuadPlan::Kind::Blit;
    plan.texels = texels;
    return plan;
  }
  // Sampled: the corners are taken again and the texture axes set up in the
  // rows drawn, which keeps the plans of the many small quads small.
  plan.kind = gfxQuadPlan::Kind::Sampled;
  plan.left = left;
  return plan;
}

bool gfxRasterPlannedQuad(const gfxRasterState& s, const gfxQuadPlan& plan,
                          const gfxRasterVertex& a, const gfxRasterVertex& b,
                          const gfxRasterVertex& c, const gfxRasterVertex& d) {
  using Kind = gfxQuadPlan::Kind;
  if (plan.kind == Kind::Walk) {
    // Not a rectangle filled row by row: as two triangles, in one walk when
    // they face the same way.
    SnappedTriangle first, second;
    const bool drawFirst = first.Snap3(s, a, b, c), drawSecond = second.Snap3(s, c, d, a);
    int64_t X[4], Y[4];
    const float xs[4] = {a.x, b.x, c.x, d.x}, ys[4] = {a.y, b.y, c.y, d.y};
    SnapCorners(xs, ys, X, Y);
    const int64_t area0 = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    const int64_t area1 = (X[3] - X[2]) * (Y[0] - Y[2]) - (Y[3] - Y[2]) * (X[0] - X[2]);
    if (area0 != 0 && area1 != 0 && (area0 > 0) == (area1 > 0)) {
      if (drawFirst && drawSecond) RasterPolygon(s, first, second);
      return true;
    }
    if (drawFirst) gfxRasterTriangle(s, a, b, c);
    if (drawSecond) gfxRasterTriangle(s, c, d, a);
    return false;
  }
  if (plan.kind == Kind::Empty) return true;
  // The plan's rows within the clip rectangle (a band of them, when drawn in bands).
  const int y0 = std::max(plan.y0, s.clipTop), y1 = std::min(plan.y1, s.clipBottom - 1);
  if (y0 > y1) return true;
  const int x0 = plan.x0, n = plan.n;
  Shader shader(s);
  if (plan.kind == Kind::Blit) {
    shader.Blit(plan.texels + size_t(y0 - plan.y0) * size_t(s.texWidth), x0, y0, y1, n,
                plan.colour);
    return true;
  }
  shader.UseScratch(n);
  TriangleAttributes attributes;
  attributes.colour = plan.colour;
  attributes.textured = plan.kind == Kind::Sampled;
  if (attributes.textured) {
    RectangleCorners r;
    static_cast<void>(r.Set(s, a, b, c, d));  // Sampled, as when planned
    attributes.MapTexture(s, r.TX, r.TY, r.TU, r.TV, r.area, plan.left, y0);
    if (const uint32_t* texels = OneToOne(s, attributes, x0, n, y1 - y0 + 1)) {
      shader.Blit(texels, x0, y0, y1, n, plan.colour);
      return true;
    }
  }
  for (int y = y0; y <= y1; ++y, attributes.NextRow()) shader.Part(attributes, y, x0, n);
  return true;
}

bool gfxPlanOverwrites(const gfxRasterState& s, const gfxQuadPlan& plan) {
  using Kind = gfxQuadPlan::Kind;
  return (plan.kind == Kind::Blit || plan.kind == Kind::Sampled) && s.texture &&
         Shader(s).CopiesOpaque(plan.colour);
}

bool gfxRasterQuad(const gfxRasterState& s, const gfxRasterVertex& a, const gfxRasterVertex& b,
                   const gfxRasterVertex& c, const gfxRasterVertex& d) {
  return gfxRasterPlannedQuad(s, gfxPlanQuad(s, a, b, c, d), a, b, c, d);
}

void gfxRasterLine(const gfxRasterState& s, const gfxRasterVertex& a, const gfxRasterVertex& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const WriteMode mode = ChooseWriteMode(s);
  const float major0 = xMajor ? a.x : a.y, major1 = xMajor ? b.x : b.y;
  const float lenMajor = major1 - major0;
  // Pixel centres from the start up to, not including, the end.
  int from = int(std::ceil(std::min(major0, major1)));
  int to = int(std::ceil(std::max(major0, major1))) - 1;
  for (int m = from; m <= to; ++m) {
    const float t = (float(m) - major0) / lenMajor;
    const float minor = xMajor ? a.y + dy * t : a.x + dx * t;
    const int px = xMajor ? m : int(std::floor(minor + 0.5f));
    const int py = xMajor ? int(std::floor(minor + 0.5f)) : m;
    if (px < s.clipLeft || px >= s.clipRight || py < s.clipTop || py >= s.clipBottom) continue;
    auto mix = [t](uint32_t c0, uint32_t c1, int shift) {
      const float f0 = float((c0 >> shift) & 0xFF), f1 = float((c1 >> shift) & 0xFF);
      return f0 + (f1 - f0) * t;
    };
    const uint32_t colour = PackColour(mix(a.colour, b.colour, 24), mix(a.colour, b.colour, 16),
                                       mix(a.colour, b.colour, 8), mix(a.colour, b.colour, 0));
    uint32_t texel = 0xFFFFFFFFu;
    if (s.texture) {
      const double u = (a.u + (b.u - a.u) * t) * double(s.texWidth);
      const double v = (a.v + (b.v - a.v) * t) * double(s.texHeight);
      gfxSampleSpan(SourceOf(s), false, u, v, 0, 0, 1, &texel);
    }
    const uint32_t p = gfxCombinePixel(texel, colour, s.colorOp, s.alphaOp);
    WriteSpan(s, mode, px, py, 1, &p, a.z + (b.z - a.z) * t, 0.0f);
  }
}
