// A vertex's texture coordinate in 16.16 texels, as the rasterizer takes it:
// the coordinate times the texture's size, clamped to +-2^40 (NaN to the
// lower bound) and rounded half away from zero. One coordinate, or four at
// once to the same values.
#pragma once

#include <cstdint>

#include "platform/gfx/TextureSampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline int64_t gfxQuantizeTexel(float coord, int size) {
  constexpr double limit = double(int64_t(1) << 40);
  double a = double(coord) * size * 65536.0;
  if (!(a > -limit)) a = -limit;  // also catches NaN
  if (a > limit) a = limit;
  return gfxRound(a);
}

// The same products and clamp, then the nearest integer from adding
// 1.5 * 2^52 (ties to even, exact below 2^51), and ties moved away from
// zero as gfxRound does.
inline void gfxQuantizeTexels(const float coord[4], int size, int64_t out[4]) {
#if defined(__SSE2__)
  constexpr double limit = double(int64_t(1) << 40);
  const __m128d lo = _mm_set1_pd(-limit), hi = _mm_set1_pd(limit);
  const __m128d scale = _mm_set1_pd(double(size)), fixed = _mm_set1_pd(65536.0);
  const __m128d magic = _mm_set1_pd(6755399441055744.0);  // 1.5 * 2^52
  const __m128d half = _mm_set1_pd(0.5), minusHalf = _mm_set1_pd(-0.5);
  const __m128d zero = _mm_setzero_pd();
  const __m128 all = _mm_loadu_ps(coord);
  for (int k = 0; k < 2; ++k) {
    const __m128 pair = k == 0 ? all : _mm_movehl_ps(all, all);
    // max_pd gives its second operand for NaN.
    const __m128d a =
        _mm_min_pd(_mm_max_pd(_mm_mul_pd(_mm_mul_pd(_mm_cvtps_pd(pair), scale), fixed), lo), hi);
    const __m128d biased = _mm_add_pd(a, magic);
    const __m128d rest = _mm_sub_pd(a, _mm_sub_pd(biased, magic));
    const __m128i up =
        _mm_castpd_si128(_mm_and_pd(_mm_cmpeq_pd(rest, half), _mm_cmpgt_pd(a, zero)));
    const __m128i down =
        _mm_castpd_si128(_mm_and_pd(_mm_cmpeq_pd(rest, minusHalf), _mm_cmplt_pd(a, zero)));
    const __m128i n = _mm_sub_epi64(_mm_castpd_si128(biased), _mm_castpd_si128(magic));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k),
                     _mm_add_epi64(_mm_sub_epi64(n, up), down));
  }
#else
  for (int i = 0; i < 4; ++i) out[i] = gfxQuantizeTexel(coord[i], size);
#endif
}
