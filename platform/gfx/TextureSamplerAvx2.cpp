#include "platform/gfx/TextureSamplerAvx2.h"

#include "platform/gfx/TextureSampler.h"

#if defined(__x86_64__) && defined(__GNUC__)

// Only this file's own code is built for AVX2: standard headers come first,
// and everything below stays in this file.
#pragma GCC target("avx2")
#include <immintrin.h>

namespace {

// Whether u + i * step stays inside 32-bit lanes for i in 0..n+7 (the last
// group of eight computes lanes past n).
bool FitsLanes(int64_t u, int64_t step, int n) {
  constexpr int64_t limit = int64_t(1) << 30;
  const int64_t last = u + (int64_t(n) + 8) * step;
  return u > -limit && u < limit && last > -limit && last < limit && step > -limit / 8 &&
         step < limit / 8;
}

bool PowerOfTwo(int v) { return (v & (v - 1)) == 0; }

// One texture axis of eight lanes: the first tap, the second (clamped or
// wrapped) and whether any lane needs a division to wrap.
struct Axis {
  int size;
  bool clamp;
  __m256i last, mask;
  Axis(int size, bool clamp)
      : size(size),
        clamp(clamp),
        last(_mm256_set1_epi32(size - 1)),
        mask(_mm256_set1_epi32(size - 1)) {}
  __m256i Address(__m256i i) const {
    if (clamp) return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), last);
    return _mm256_and_si256(i, mask);  // sizes that are powers of two
  }
  // Lanes with i and i + 1 inside 0..size-1.
  bool Inside(__m256i i) const {
    const __m256i below = _mm256_cmpgt_epi32(_mm256_setzero_si256(), i);
    const __m256i above = _mm256_cmpgt_epi32(i, _mm256_set1_epi32(size - 2));
    return _mm256_testz_si256(_mm256_or_si256(below, above), _mm256_set1_epi32(-1));
  }
  // Without a division every lane can be addressed.
  bool CanAddress() const { return clamp || PowerOfTwo(size); }
};

// Fractions (f << 7 in 32-bit lanes) spread over the 16-bit channel lanes of
// the unpacked low and high pixels of each 128-bit half.
inline void SpreadWeights(__m256i f, __m256i& lo, __m256i& hi) {
  const __m256i w16 = _mm256_packs_epi32(f, f);
  const __m256i pairs = _mm256_unpacklo_epi16(w16, w16);
  lo = _mm256_unpacklo_epi32(pairs, pairs);
  hi = _mm256_unpackhi_epi32(pairs, pairs);
}

// a + (b - a) * f / 256 rounded down on 16-bit lanes of 0..255.
inline __m256i LerpLanes(__m256i a, __m256i b, __m256i weight) {
  const __m256i d = _mm256_sub_epi16(b, a);
  return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_add_epi16(d, d), weight));
}

// Eight pixels a and b blended by their own weights.
inline __m256i Lerp(__m256i a, __m256i b, __m256i wLo, __m256i wHi) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = LerpLanes(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), wLo);
  const __m256i hi = LerpLanes(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), wHi);
  return _mm256_packus_epi16(lo, hi);
}

inline __m256i Gather(const uint32_t* base, __m256i index) {
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4);
}

inline __m256i Lanes(int64_t start, int64_t step) {
  return _mm256_add_epi32(_mm256_set1_epi32(int32_t(start)),
                          _mm256_mullo_epi32(_mm256_set1_epi32(int32_t(step)),
                                             _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

inline __m256i TailMask(int rest) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

inline void Put(uint32_t* out, int rest, __m256i v) {
  if (rest >= 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
  else
    _mm256_maskstore_epi32(reinterpret_cast<int*>(out), TailMask(rest), v);
}

}  // namespace

int gfxSampleBilinearAvx2(const gfxSampleSource& s, int64_t fu, int64_t fv, int64_t su, int64_t sv,
                          int n, uint32_t* out) {
  if (n <= 0 || !FitsLanes(fu, su, n) || !FitsLanes(fv, sv, n) || s.width >= 32768 ||
      s.height >= 32768)
    return 0;
  const Axis ax(s.width, s.clampU), ay(s.height, s.clampV);
  const __m256i width = _mm256_set1_epi32(s.width);
  const __m256i fracMask = _mm256_set1_epi32(0xFF << 7);
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i rowStep = _mm256_set1_epi32(int32_t(uint32_t(s.width) << 16 | 1u));
  const auto* pairs = reinterpret_cast<const long long*>(s.texels);
  __m256i vu = Lanes(fu, su), vv = Lanes(fv, sv);
  const __m256i stepU = _mm256_set1_epi32(int32_t(su * 8)),
                stepV = _mm256_set1_epi32(int32_t(sv * 8));
  int i = 0;
  for (; i < n; i += 8, vu = _mm256_add_epi32(vu, stepU), vv = _mm256_add_epi32(vv, stepV)) {
    const __m256i ix = _mm256_srai_epi32(vu, 16), iy = _mm256_srai_epi32(vv, 16);
    if (ax.Inside(ix) && ay.Inside(iy)) {
      // Every 2x2 block inside: each row's two texels in one 64-bit gather,
      // blended down in that order, then the left and right results apart
      // and blended across. Texel offsets iy * width + ix from one
      // multiply-add of 16-bit halves (both below 32768 inside).
      const __m256i xy = _mm256_or_si256(_mm256_srli_epi32(vu, 16),
                                         _mm256_and_si256(vv, _mm256_set1_epi32(int(0xFFFF0000u))));
      const __m256i offset = _mm256_madd_epi16(xy, rowStep);
      const __m256i below = _mm256_add_epi32(offset, width);
      const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(vu, 1), fracMask);
      const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(vv, 1), fracMask);
      const __m256i wx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
      const __m256i wy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
      // Pixels 0-3, then 4-7: the gathered pairs hold pixels k, k+1 in the
      // low half and k+2, k+3 in the high half; unpacking the low bytes
      // spreads pixels k and k+2 over 16-bit lanes, the high bytes k+1, k+3.
      __m256i across[2];
      for (int half = 0; half < 2; ++half) {
        const __m128i at =
            half ? _mm256_extracti128_si256(offset, 1) : _mm256_castsi256_si128(offset);
        const __m128i atBelow =
            half ? _mm256_extracti128_si256(below, 1) : _mm256_castsi256_si128(below);
        const __m256i top = _mm256_i32gather_epi64(pairs, at, 4);
        const __m256i bottom = _mm256_i32gather_epi64(pairs, atBelow, 4);
        const int k = half * 4;
        const __m256i wEven = _mm256_permutevar8x32_epi32(
            wy, _mm256_setr_epi32(k, k, k, k, k + 2, k + 2, k + 2, k + 2));
        const __m256i wOdd = _mm256_permutevar8x32_epi32(
            wy, _mm256_setr_epi32(k + 1, k + 1, k + 1, k + 1, k + 3, k + 3, k + 3, k + 3));
        const __m256i even =
            LerpLanes(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero), wEven);
        const __m256i odd =
            LerpLanes(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero), wOdd);
        // [left k, left k+1 | left k+2, left k+3] and the same of the rights.
        const __m256i lefts = _mm256_unpacklo_epi64(even, odd);
        const __m256i rights = _mm256_unpackhi_epi64(even, odd);
        const __m256i w = _mm256_permutevar8x32_epi32(
            wx, _mm256_setr_epi32(k, k, k + 1, k + 1, k + 2, k + 2, k + 3, k + 3));
        across[half] = LerpLanes(lefts, rights, w);
      }
      // packus gives [p0 p1 p4 p5 | p2 p3 p6 p7].
      Put(out + i, n - i,
          _mm256_permute4x64_epi64(_mm256_packus_epi16(across[0], across[1]), 0xD8));
      continue;
    }
    {
      if (!ax.CanAddress() || !ay.CanAddress()) return i;
      __m256i wxLo, wxHi, wyLo, wyHi;
      SpreadWeights(_mm256_and_si256(_mm256_srli_epi32(vu, 1), fracMask), wxLo, wxHi);
      SpreadWeights(_mm256_and_si256(_mm256_srli_epi32(vv, 1), fracMask), wyLo, wyHi);
      const __m256i x0 = ax.Address(ix), x1 = ax.Address(_mm256_add_epi32(ix, one));
      const __m256i y0 = _mm256_mullo_epi32(ay.Address(iy), width);
      const __m256i y1 = _mm256_mullo_epi32(ay.Address(_mm256_add_epi32(iy, one)), width);
      const __m256i left = Lerp(Gather(s.texels, _mm256_add_epi32(y0, x0)),
                                Gather(s.texels, _mm256_add_epi32(y1, x0)), wyLo, wyHi);
      const __m256i right = Lerp(Gather(s.texels, _mm256_add_epi32(y0, x1)),
                                 Gather(s.texels, _mm256_add_epi32(y1, x1)), wyLo, wyHi);
      Put(out + i, n - i, Lerp(left, right, wxLo, wxHi));
    }
  }
  return n;
}

int gfxSamplePointAvx2(const gfxSampleSource& s, int64_t fu, int64_t fv, int64_t su, int64_t sv,
                       int n, uint32_t* out) {
  if (n <= 0 || !FitsLanes(fu, su, n) || !FitsLanes(fv, sv, n) || s.width >= 32768 ||
      s.height >= 32768)
    return 0;
  const Axis ax(s.width, s.clampU), ay(s.height, s.clampV);
  if (!ax.CanAddress() || !ay.CanAddress()) return 0;
  const __m256i width = _mm256_set1_epi32(s.width);
  __m256i vu = Lanes(fu, su), vv = Lanes(fv, sv);
  const __m256i stepU = _mm256_set1_epi32(int32_t(su * 8)),
                stepV = _mm256_set1_epi32(int32_t(sv * 8));
  for (int i = 0; i < n;
       i += 8, vu = _mm256_add_epi32(vu, stepU), vv = _mm256_add_epi32(vv, stepV)) {
    const __m256i x = ax.Address(_mm256_srai_epi32(vu, 16));
    const __m256i y = ay.Address(_mm256_srai_epi32(vv, 16));
    Put(out + i, n - i, Gather(s.texels, _mm256_add_epi32(_mm256_mullo_epi32(y, width), x)));
  }
  return n;
}

#else

int gfxSampleBilinearAvx2(const gfxSampleSource&, int64_t, int64_t, int64_t, int64_t, int,
                          uint32_t*) {
  return 0;
}
int gfxSamplePointAvx2(const gfxSampleSource&, int64_t, int64_t, int64_t, int64_t, int, uint32_t*) {
  return 0;
}

#endif
