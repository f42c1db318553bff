#include "platform/gfx/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/PixelSpans.h"
#include "platform/gfx/TextureSampler.h"

namespace {

constexpr int kSubBits = 8;  // vertex positions snap to 1/256 pixel
constexpr int64_t kSub = 1 << kSubBits;
constexpr float kMaxCoord = 4.0e6f;

int64_t Snap(float f) {
  if (!(f > -kMaxCoord)) f = -kMaxCoord;  // also catches NaN
  if (f > kMaxCoord) f = kMaxCoord;
  return gfxRound(double(f) * kSub);
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Scratch runs of pixels, one set per thread.
struct Scratch {
  std::vector<uint32_t> sampled, combined;
  void Reserve(int n) {
    if (int(sampled.size()) < n) {
      sampled.resize(size_t(n));
      combined.resize(size_t(n));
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
    if (r >= divisor) r -= divisor, ++q;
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

// Texture coordinates stay within +-2^30 texels in 16.16, so runs of pixels
// never overflow 64 bits.
constexpr int64_t kMaxFixed = int64_t(1) << 46;
int64_t ClampFixed(Int128 v) { return int64_t(std::clamp<Int128>(v, -kMaxFixed, kMaxFixed)); }

// A vertex's texture coordinate in 16.16 texels.
int64_t Quantize(float coord, int size) {
  constexpr double limit = double(int64_t(1) << 40);
  double a = double(coord) * size * 65536.0;
  if (!(a > -limit)) a = -limit;  // also catches NaN
  if (a > limit) a = limit;
  return gfxRound(a);
}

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
  double PerPixel(Int128 g) const { return double(g) * kSub / double(area) / 65536.0; }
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
    if (r >= divisor) r -= divisor, ++q;
  }
};

// What the rows of one triangle or rectangle share.
struct RowSetup {
  const gfxRasterState* s = nullptr;
  WriteMode mode = WriteMode::General;
  bool textured = false, linear = false, flat = true, modulate = false, addColour = false;
  gfxSampleSource source;
  AxisMap mu, mv;
  int xr = 0;
  uint32_t colour = 0;
  Plane pz, pc[4];
  uint32_t* sampled = nullptr;
  uint32_t* combined = nullptr;

  void Begin(const gfxRasterState& state, int width) {
    s = &state;
    mode = ChooseWriteMode(state);
    textured = state.texture != nullptr;
    source = SourceOf(state);
    modulate = state.colorOp == GFX_TOP_MODULATE && state.alphaOp == GFX_TOP_MODULATE;
    addColour = state.colorOp == GFX_TOP_ADD && state.alphaOp == GFX_TOP_MODULATE;
    Scratch& scratch = t_Scratch;
    scratch.Reserve(width);
    sampled = scratch.sampled.data();
    combined = scratch.combined.data();
  }

  // Texture axes from three corners of positive doubled area d, rows from y.
  void MapTexture(const int64_t X[3], const int64_t Y[3], const gfxRasterVertex* const v[3],
                  int64_t d, int left, int y) {
    if (!textured) return;
    const int64_t U[3] = {Quantize(v[0]->u, s->texWidth), Quantize(v[1]->u, s->texWidth),
                          Quantize(v[2]->u, s->texWidth)};
    const int64_t V[3] = {Quantize(v[0]->v, s->texHeight), Quantize(v[1]->v, s->texHeight),
                          Quantize(v[2]->v, s->texHeight)};
    mu.Gradient(X, Y, U, d);
    mv.Gradient(X, Y, V, d);
    // Minification when a pixel step covers more than one texel.
    const double scale = std::max(std::hypot(mu.PerPixel(mu.gx), mv.PerPixel(mv.gx)),
                                  std::hypot(mu.PerPixel(mu.gy), mv.PerPixel(mv.gy)));
    linear = scale > 1.0 ? s->minLinear : s->magLinear;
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

  // Texels, texture stage and write of pixels xs..xs+n-1 of row y.
  void Row(int y, int xs, int n) {
    static const uint32_t kWhite = 0xFFFFFFFFu;
    const uint32_t* tex = nullptr;
    if (textured) {
      const int64_t fu = mu.At(xs, xr), fv = mv.At(xs, xr);
      // Whole texel steps with no blend between texels: the texels themselves.
      if (mu.stepX == 65536 && mv.stepX == 0 && (!linear || ((fu | fv) & 0xFF00) == 0)) {
        const int64_t cu = fu >> 16, cv = fv >> 16;
        if (cu >= 0 && cu + n <= s->texWidth && cv >= 0 && cv < s->texHeight) {
          tex = s->texture + size_t(cv) * size_t(s->texWidth) + size_t(cu);
          if (s->texOpaque) {
            gfxOpaqueSpan(sampled, tex, n);
            tex = sampled;
          }
        }
      }
      if (!tex) {
        gfxSampleSpanFixed(source, linear, fu, fv, mu.stepX, mv.stepX, n, sampled);
        tex = sampled;
      }
    }

    if (flat && textured && modulate && colour != kWhite &&
        (mode == WriteMode::AlphaBlend || mode == WriteMode::AddBlend)) {
      uint32_t* dst = s->target + size_t(y) * s->targetPitch + xs;
      if (mode == WriteMode::AlphaBlend)
        gfxBlendAlphaModulateSpan(dst, tex, colour, n);
      else
        gfxBlendAddModulateSpan(dst, tex, colour, n);
      return;
    }

    const uint32_t* src;
    if (flat) {
      if (!textured) {
        const uint32_t p = gfxCombinePixel(kWhite, colour, s->colorOp, s->alphaOp);
        std::fill_n(combined, n, p);
        src = combined;
      } else if (modulate && colour == kWhite) {
        src = tex;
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
    } else {
      double ca = pc[0].At(xs, y), cr = pc[1].At(xs, y), cg = pc[2].At(xs, y), cb = pc[3].At(xs, y);
      for (int i = 0; i < n; ++i) {
        const uint32_t d = PackColour(float(ca), float(cr), float(cg), float(cb));
        combined[i] = gfxCombinePixel(textured ? tex[i] : kWhite, d, s->colorOp, s->alphaOp);
        ca += pc[0].dx, cr += pc[1].dx, cg += pc[2].dx, cb += pc[3].dx;
      }
      src = combined;
    }

    WriteSpan(*s, mode, xs, y, n, src, float(pz.At(xs, y)), float(pz.dx));
  }
};

bool Culled(const gfxRasterState& s, int64_t area) {
  // Positive area is clockwise on screen (y down).
  return (s.cull == GFX_CULL_CW && area > 0) || (s.cull == GFX_CULL_CCW && area < 0);
}

}  // namespace

void gfxRasterTriangle(const gfxRasterState& s, const gfxRasterVertex& a, const gfxRasterVertex& b,
                       const gfxRasterVertex& c) {
  const gfxRasterVertex* v[3] = {&a, &b, &c};
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) X[i] = Snap(v[i]->x), Y[i] = Snap(v[i]->y);
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (area == 0 || Culled(s, area)) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    area = -area;
  }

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
  const int left = int(CeilDiv(minX, kSub));
  const int x0 = std::max(s.clipLeft, left);
  const int x1 = int(std::min<int64_t>(s.clipRight - 1, FloorDiv(maxX, kSub)));
  const int y0 = int(std::max<int64_t>(s.clipTop, CeilDiv(minY, kSub)));
  const int y1 = int(std::min<int64_t>(s.clipBottom - 1, FloorDiv(maxY, kSub)));
  if (x0 > x1 || y0 > y1) return;

  RowSetup row;
  row.Begin(s, x1 - x0 + 1);
  row.MapTexture(X, Y, v, area, left, y0);

  // Depth and gouraud colour planes over the snapped positions.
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
  row.pz = plane(v[0]->z, v[1]->z, v[2]->z);
  row.colour = v[0]->colour;
  row.flat = v[0]->colour == v[1]->colour && v[1]->colour == v[2]->colour;
  if (!row.flat)
    for (int k = 0; k < 4; ++k) {
      const int shift = 24 - 8 * k;  // a, r, g, b
      row.pc[k] = plane((v[0]->colour >> shift) & 0xFF, (v[1]->colour >> shift) & 0xFF,
                        (v[2]->colour >> shift) & 0xFF);
    }

  // Each edge bounds the span on one side: x >= ceil(N / D) or x <= floor(N / D)
  // with N stepping by a constant per row; quotient and remainder are carried
  // from row to row instead of dividing again.
  EdgeStep edges[3];
  for (int i = 0; i < 3; ++i) edges[i].Start(A[i], B[i], C[i], y0);

  for (int y = y0; y <= y1; ++y, row.NextRow()) {
    int64_t lo = x0, hi = x1;
    for (EdgeStep& e : edges) {
      e.Bound(lo, hi);
      e.Next();
    }
    if (lo <= hi) row.Row(y, int(lo), int(hi - lo + 1));
  }
}

bool gfxRasterQuad(const gfxRasterState& s, const gfxRasterVertex& a, const gfxRasterVertex& b,
                   const gfxRasterVertex& c, const gfxRasterVertex& d) {
  const gfxRasterVertex* v[4] = {&a, &b, &c, &d};
  int64_t X[4], Y[4];
  for (int i = 0; i < 4; ++i) X[i] = Snap(v[i]->x), Y[i] = Snap(v[i]->y);
  // Corners in order round an axis-aligned rectangle, one colour, no depth,
  // and texture coordinates on one plane: every pixel gets the same value
  // from either triangle, so the rectangle is filled row by row.
  const bool rectangle = (X[0] == X[3] && X[1] == X[2] && Y[0] == Y[1] && Y[2] == Y[3]) ||
                         (X[0] == X[1] && X[2] == X[3] && Y[0] == Y[3] && Y[1] == Y[2]);
  bool fast = rectangle && X[0] != X[2] && Y[0] != Y[2] && !(s.depth && (s.zEnable || s.zWrite)) &&
              a.colour == b.colour && b.colour == c.colour && c.colour == d.colour;
  if (fast && s.texture) {
    auto planar = [](int64_t q0, int64_t q1, int64_t q2, int64_t q3) { return q0 + q2 == q1 + q3; };
    fast = planar(Quantize(a.u, s.texWidth), Quantize(b.u, s.texWidth), Quantize(c.u, s.texWidth),
                  Quantize(d.u, s.texWidth)) &&
           planar(Quantize(a.v, s.texHeight), Quantize(b.v, s.texHeight),
                  Quantize(c.v, s.texHeight), Quantize(d.v, s.texHeight));
  }
  if (!fast) {
    gfxRasterTriangle(s, a, b, c);
    gfxRasterTriangle(s, c, d, a);
    return false;
  }

  // Both triangles wind the same way.
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (Culled(s, area)) return true;
  const gfxRasterVertex* t[3] = {v[0], v[1], v[2]};
  int64_t TX[3] = {X[0], X[1], X[2]}, TY[3] = {Y[0], Y[1], Y[2]};
  if (area < 0) {
    std::swap(t[1], t[2]);
    std::swap(TX[1], TX[2]);
    std::swap(TY[1], TY[2]);
    area = -area;
  }

  // Left and top edges take the pixel centres on them, right and bottom don't.
  const int64_t minX = std::min(X[0], X[2]), maxX = std::max(X[0], X[2]);
  const int64_t minY = std::min(Y[0], Y[2]), maxY = std::max(Y[0], Y[2]);
  const int left = int(CeilDiv(minX, kSub));
  const int x0 = std::max(s.clipLeft, left);
  const int x1 = int(std::min<int64_t>(s.clipRight, CeilDiv(maxX, kSub))) - 1;
  const int y0 = int(std::max<int64_t>(s.clipTop, CeilDiv(minY, kSub)));
  const int y1 = int(std::min<int64_t>(s.clipBottom, CeilDiv(maxY, kSub))) - 1;
  if (x0 > x1 || y0 > y1) return true;

  RowSetup row;
  row.Begin(s, x1 - x0 + 1);
  row.MapTexture(TX, TY, t, area, left, y0);
  row.colour = a.colour;
  row.flat = true;
  const int n = x1 - x0 + 1;
  // Short rows of small quads land anywhere in the target: fetch the target
  // a few rows ahead so blending does not wait for memory.
  constexpr int kAhead = 4;
  const bool prefetch = n <= 256;
  auto fetch = [&](int y) {
    const char* p = reinterpret_cast<const char*>(s.target + size_t(y) * s.targetPitch + x0);
    for (int b = 0; b < n * 4 + 63; b += 64) __builtin_prefetch(p + b, 1);
  };
  if (prefetch)
    for (int y = y0; y < y0 + kAhead && y <= y1; ++y) fetch(y);
  for (int y = y0; y <= y1; ++y, row.NextRow()) {
    if (prefetch && y + kAhead <= y1) fetch(y + kAhead);
    row.Row(y, x0, n);
  }
  return true;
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
