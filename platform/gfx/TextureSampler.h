// Texture sampling of the software device: the texels of a run of pixels
// along a line of texture coordinates, point or bilinear, clamped or wrapped.
#pragma once

#include <cmath>
#include <cstdint>

struct gfxSampleSource {
  const uint32_t* texels = nullptr;  // ARGB rows of width pixels
  int width = 0, height = 0;
  bool clampU = true, clampV = true;
  bool opaque = false;  // alpha reads as 255
};

// std::llround without the library call for the usual magnitudes.
inline int64_t gfxRound(double x) {
  if (!(x > -4.0e15 && x < 4.0e15)) return std::llround(x);
  const int64_t t = int64_t(x);
  const double r = x - double(t);  // exact: the fraction of x
  return r >= 0.5 ? t + 1 : r <= -0.5 ? t - 1 : t;
}

// Texels for n pixels starting at (u, v) in texel units, stepping by (du, dv).
// Bilinear sampling weighs the 2x2 block around u - 0.5, v - 0.5 with 8-bit
// fractions; both filters give the same values whatever the run's length.
void gfxSampleSpan(const gfxSampleSource& source, bool linear, double u, double v, double du,
                   double dv, int n, uint32_t* out);
// The same from 16.16 texel coordinates; for bilinear sampling fu and fv are
// already shifted by half a texel. Pixel i's texel depends on fu + i * su and
// fv + i * sv only.
void gfxSampleSpanFixed(const gfxSampleSource& source, bool linear, int64_t fu, int64_t fv,
                        int64_t su, int64_t sv, int n, uint32_t* out);
