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

// std::floor without the library call for the usual magnitudes.
double Floor(double x) {
  if (!(x > -4.0e15 && x < 4.0e15)) return std::floor(x);
  const double t = double(int64_t(x));
  return t > x ? t - 1 : t;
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

}  // namespace

void gfxRasterTriangle(const gfxRasterState& s, const gfxRasterVertex& a, const gfxRasterVertex& b,
                       const gfxRasterVertex& c) {
  const gfxRasterVertex* v[3] = {&a, &b, &c};
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) X[i] = Snap(v[i]->x), Y[i] = Snap(v[i]->y);
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (area == 0) return;
  // Positive area is clockwise on screen (y down).
  if ((s.cull == GFX_CULL_CW && area > 0) || (s.cull == GFX_CULL_CCW && area < 0)) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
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
  const int x0 = int(std::max<int64_t>(s.clipLeft, CeilDiv(minX, kSub)));
  const int x1 = int(std::min<int64_t>(s.clipRight - 1, FloorDiv(maxX, kSub)));
  const int y0 = int(std::max<int64_t>(s.clipTop, CeilDiv(minY, kSub)));
  const int y1 = int(std::min<int64_t>(s.clipBottom - 1, FloorDiv(maxY, kSub)));
  if (x0 > x1 || y0 > y1) return;

  // Attribute planes over the snapped positions.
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
  const bool textured = s.texture != nullptr;
  const gfxSampleSource source = SourceOf(s);
  Plane pu, pv;
  if (textured) {
    pu = plane(double(v[0]->u) * s.texWidth, double(v[1]->u) * s.texWidth,
               double(v[2]->u) * s.texWidth);
    pv = plane(double(v[0]->v) * s.texHeight, double(v[1]->v) * s.texHeight,
               double(v[2]->v) * s.texHeight);
  }
  const Plane pz = plane(v[0]->z, v[1]->z, v[2]->z);
  const bool flat = v[0]->colour == v[1]->colour && v[1]->colour == v[2]->colour;
  Plane pc[4];
  if (!flat)
    for (int k = 0; k < 4; ++k) {
      const int shift = 24 - 8 * k;  // a, r, g, b
      pc[k] = plane((v[0]->colour >> shift) & 0xFF, (v[1]->colour >> shift) & 0xFF,
                    (v[2]->colour >> shift) & 0xFF);
    }

  // Filter: minification when a pixel step covers more than one texel.
  bool linear = false, oneToOne = false;
  if (textured) {
    const double scale = std::max(std::hypot(pu.dx, pv.dx), std::hypot(pu.dy, pv.dy));
    linear = scale > 1.0 ? s.minLinear : s.magLinear;
    constexpr double eps = 1e-5;
    oneToOne = std::abs(pu.dx - 1) < eps && std::abs(pu.dy) < eps && std::abs(pv.dx) < eps &&
               std::abs(pv.dy - 1) < eps;
  }
  const bool modulate = s.colorOp == GFX_TOP_MODULATE && s.alphaOp == GFX_TOP_MODULATE;
  const bool addColour = s.colorOp == GFX_TOP_ADD && s.alphaOp == GFX_TOP_MODULATE;

  const WriteMode mode = ChooseWriteMode(s);
  Scratch& scratch = t_Scratch;
  scratch.Reserve(x1 - x0 + 1);
  uint32_t* sampled = scratch.sampled.data();
  uint32_t* combined = scratch.combined.data();
  static const uint32_t kWhite = 0xFFFFFFFFu;

  // Each edge bounds the span on one side: x >= ceil(N / D) or x <= floor(N / D)
  // with N stepping by a constant per row; quotient and remainder are carried
  // from row to row instead of dividing again.
  EdgeStep edges[3];
  for (int i = 0; i < 3; ++i) edges[i].Start(A[i], B[i], C[i], y0);

  for (int y = y0; y <= y1; ++y) {
    int64_t lo = x0, hi = x1;
    for (EdgeStep& e : edges) {
      e.Bound(lo, hi);
      e.Next();
    }
    if (lo > hi) continue;
    const int xs = int(lo), n = int(hi - lo + 1);

    // Texels.
    const uint32_t* tex = nullptr;
    if (textured) {
      const double u = pu.At(xs, y), vv = pv.At(xs, y);
      bool direct = false;
      if (oneToOne) {
        const double cu = Floor(u), cv = Floor(vv);
        const double ru = u - cu, rv = vv - cv;
        const bool centred =
            linear ? (std::abs(ru - 0.5) < 1.0 / 512 && std::abs(rv - 0.5) < 1.0 / 512)
                   : (ru > 1e-3 && ru < 1 - 1e-3 && rv > 1e-3 && rv < 1 - 1e-3);
        if (centred && cu >= 0 && cu + n <= s.texWidth && cv >= 0 && cv < s.texHeight) {
          tex = s.texture + size_t(cv) * s.texWidth + size_t(cu);
          direct = true;
          if (s.texOpaque) {
            gfxOpaqueSpan(sampled, tex, n);
            tex = sampled;
          }
        }
      }
      if (!direct) {
        gfxSampleSpan(source, linear, u, vv, pu.dx, pv.dx, n, sampled);
        tex = sampled;
      }
    }

    // Texture stage.
    const uint32_t* src;
    if (flat) {
      const uint32_t colour = v[0]->colour;
      if (!textured) {
        const uint32_t p = gfxCombinePixel(kWhite, colour, s.colorOp, s.alphaOp);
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
          combined[i] = gfxCombinePixel(tex[i], colour, s.colorOp, s.alphaOp);
        src = combined;
      }
    } else {
      double ca = pc[0].At(xs, y), cr = pc[1].At(xs, y), cg = pc[2].At(xs, y), cb = pc[3].At(xs, y);
      for (int i = 0; i < n; ++i) {
        const uint32_t d = PackColour(float(ca), float(cr), float(cg), float(cb));
        combined[i] = gfxCombinePixel(textured ? tex[i] : kWhite, d, s.colorOp, s.alphaOp);
        ca += pc[0].dx, cr += pc[1].dx, cg += pc[2].dx, cb += pc[3].dx;
      }
      src = combined;
    }

    WriteSpan(s, mode, xs, y, n, src, float(pz.At(xs, y)), float(pz.dx));
  }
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
