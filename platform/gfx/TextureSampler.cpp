/*
 * Fetches a run of texels along a straight line through a texture, with positions in 16.16 fixed
 * point: the texel index above bit 16, the fraction below it. gfxSampleSpan converts
 * floating-point input and gfxSampleSpanFixed picks a point, general bilinear or single-row
 * sampler. These samplers let a vector routine do the leading pixels where it can, then carry on
 * from the count it returns. Positions whose texels do not all lie inside the texture end up in
 * SampleAddressed, which clamps or wraps. The scalar and SSE2 blends round alike, so a pixel's
 * value does not depend on which of them made it.
 */
#include "platform/gfx/TextureSampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/PixelSpans.h"
#include "platform/gfx/PixelSpansAvx2.h"
#include "platform/gfx/TextureSamplerAvx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

int64_t FloorDivide(int64_t a, int64_t b) {  // b > 0
  // C++ division truncates towards zero, so a negative inexact quotient is lowered by one: -7 / 2
  // gives -3, then -4.
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

int Address(int i, int size, bool clamp) {
  // For size 4, index -1 clamps to 0 or wraps to 3. The remainder of a negative index is negative,
  // hence the added size.
  if (clamp) return std::clamp(i, 0, size - 1);
  i %= size;
  return i < 0 ? i + size : i;
}

inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {  // f 0..255 of 256
  // Two channels are blended per multiplication, each with 8 spare bits above it. The weights sum
  // to 256, so a channel reaches at most 255 * 256 = 65280 and never carries into its neighbour.
  // Weight 0 returns a exactly; 0 to 255 at weight 128 gives 32640 >> 8 = 127.
  const uint32_t g = 256 - f;
  const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  // These channels were shifted down before multiplying, so their results already sit in the upper
  // byte of each half and only need masking.
  const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// Pixels near or past the texture's border, with the addressing mode. Like
// every path, bilinear blends the two rows first, then the two columns.
void SampleAddressed(const gfxSampleSource& s, bool linear, int64_t fu, int64_t fv, int64_t su,
                     int64_t sv, int from, int to, uint32_t* out) {
  const uint32_t* tex = s.texels;
  const int w = s.width, h = s.height;
  fu += su * from;
  fv += sv * from;
  for (int i = from; i < to; ++i, fu += su, fv += sv) {
    // The right shift rounds down, so a position just left of the texture (fu = -1) is texel -1
    // with fraction 255, not texel 0.
    const int ix = int(fu >> 16), iy = int(fv >> 16);
    if (!linear) {
      out[i] = tex[size_t(Address(iy, h, s.clampV)) * w + Address(ix, w, s.clampU)];
      continue;
    }
    const uint32_t fx = uint32_t(fu >> 8) & 0xFF, fy = uint32_t(fv >> 8) & 0xFF;
    // The neighbour is addressed on its own: past the last column of a 4-wide texture, x1 is 0
    // when wrapping and 3 when clamping.
    const int x0 = Address(ix, w, s.clampU), x1 = Address(ix + 1, w, s.clampU);
    const uint32_t* r0 = tex + size_t(Address(iy, h, s.clampV)) * w;
    const uint32_t* r1 = tex + size_t(Address(iy + 1, h, s.clampV)) * w;
    out[i] = Lerp(Lerp(r0[x0], r1[x0], fy), Lerp(r0[x1], r1[x1], fy), fx);
  }
}

#if defined(__SSE2__)
// a + (b - a) * f / 256 rounded down, on 16-bit lanes holding 0..255, with
// f << 7 in the weight lanes; the same as (a * (256 - f) + b * f) >> 8.
inline __m128i LerpLanes(__m128i a, __m128i b, __m128i weight) {
  // The doubled difference is at most 510 either way and the weight at most 32640, so both fit
  // signed 16-bit lanes. The high half of the product is d * f / 256 rounded down, also for
  // negative d: 200 to 100 at f = 64 gives 200 - 25 = 175, as Lerp does.
  const __m128i d = _mm_sub_epi16(b, a);
  return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_add_epi16(d, d), weight));
}

// Fractions (f << 7 in 32-bit lanes) of four pixels spread over the channel
// lanes of pixels 0-1 and 2-3.
inline void SpreadWeights(__m128i f, __m128i& lo, __m128i& hi) {
  // The signed pack cannot saturate, as f << 7 is at most 32640. Doubling twice then gives four
  // equal lanes per pixel, one for each channel.
  const __m128i w16 = _mm_packs_epi32(f, f);
  const __m128i pairs = _mm_unpacklo_epi16(w16, w16);
  lo = _mm_unpacklo_epi32(pairs, pairs);
  hi = _mm_unpackhi_epi32(pairs, pairs);
}

inline __m128i Load2(const uint32_t* p) {
  // Reads a texel and its right neighbour together, so p + 1 must be readable too.
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
#endif

// Bilinear texels; groups of four pixels whose taps all lie inside the texture
// (true when the first and the last do) take the vector path.
void SampleBilinear(const gfxSampleSource& s, int64_t fu, int64_t fv, int64_t su, int64_t sv, int n,
                    uint32_t* out) {
  const uint32_t* tex = s.texels;
  const size_t w = size_t(s.width);
  // One less than the size, because the right and lower neighbours are read as well. A texture 1
  // texel wide or high therefore has no inside.
  const uint64_t limitU = uint64_t(s.width - 1) << 16, limitV = uint64_t(s.height - 1) << 16;
  // As unsigned numbers, negative positions become huge, so one comparison checks both ends.
  auto inside = [&](int64_t u, int64_t v) { return uint64_t(u) < limitU && uint64_t(v) < limitV; };
  auto one = [&](int64_t u, int64_t v, uint32_t& texel) {
    if (!inside(u, v)) return SampleAddressed(s, true, u, v, 0, 0, 0, 1, &texel);
    const uint32_t* r0 = tex + size_t(v >> 16) * w + size_t(u >> 16);
    const uint32_t fx = uint32_t(u >> 8) & 0xFF, fy = uint32_t(v >> 8) & 0xFF;
    texel = Lerp(Lerp(r0[0], r0[w], fy), Lerp(r0[1], r0[w + 1], fy), fx);
  };
  // The count may fall short of n; the coordinates are moved on by it and the code below finishes
  // the run.
  int i = gfxHasAvx2() ? gfxSampleBilinearAvx2(s, fu, fv, su, sv, n, out) : 0;
  fu += su * i;
  fv += sv * i;
#if defined(__SSE2__)
  // 16.16 coordinates inside a texture below 32768 texels fit 32-bit lanes,
  // and texel offsets iy * w + ix come from one multiply-add of 16-bit halves.
  if (n - i >= 4 && s.width < 32768 && s.height < 32768) {
    auto lanes = [](int64_t f, int64_t step) {
      // The lanes keep only the low 32 bits. They may wrap while the line is outside, but are
      // exact again for a group that lies inside.
      return _mm_setr_epi32(int32_t(uint32_t(f)), int32_t(uint32_t(f + step)),
                            int32_t(uint32_t(f + 2 * step)), int32_t(uint32_t(f + 3 * step)));
    };
    __m128i vu = lanes(fu, su), vv = lanes(fv, sv);
    const __m128i stepU = _mm_set1_epi32(int32_t(uint32_t(su * 4)));
    const __m128i stepV = _mm_set1_epi32(int32_t(uint32_t(sv * 4)));
    const __m128i fracMask = _mm_set1_epi32(0xFF << 7);
    const __m128i zero = _mm_setzero_si128();
    // Each lane holds the width in its high half and 1 in its low half. Multiplied by iy and ix
    // and added, row 3, column 5 of a 256-wide texture gives 3 * 256 + 5 = 773.
    const __m128i rowStep = _mm_set1_epi32(int32_t(uint32_t(w) << 16 | 1u));
    const __m128i highHalf = _mm_set1_epi32(int32_t(0xFFFF0000u));
    alignas(16) int32_t offsets[4];
    for (; i + 4 <= n; i += 4, fu += 4 * su, fv += 4 * sv) {
      const __m128i u4 = vu, v4 = vv;
      // The lanes advance before the border test, so that the continue below leaves them in step
      // with fu and fv.
      vu = _mm_add_epi32(vu, stepU);
      vv = _mm_add_epi32(vv, stepV);
      if (!inside(fu, fv) || !inside(fu + 3 * su, fv + 3 * sv)) {
        for (int k = 0; k < 4; ++k) one(fu + k * su, fv + k * sv, out[i + k]);
        continue;
      }
      const __m128i xy = _mm_or_si128(_mm_srli_epi32(u4, 16), _mm_and_si128(v4, highHalf));
      _mm_store_si128(reinterpret_cast<__m128i*>(offsets), _mm_madd_epi16(xy, rowStep));
      const uint32_t* p[4] = {tex + offsets[0], tex + offsets[1], tex + offsets[2],
                              tex + offsets[3]};
      // The unpacking regroups the pairs by position: tl ends up with the upper left taps of the
      // four pixels, tr with their upper right ones, and bl and br likewise for the lower row.
      const __m128i top01 = _mm_unpacklo_epi32(Load2(p[0]), Load2(p[1]));
      const __m128i top23 = _mm_unpacklo_epi32(Load2(p[2]), Load2(p[3]));
      const __m128i bot01 = _mm_unpacklo_epi32(Load2(p[0] + w), Load2(p[1] + w));
      const __m128i bot23 = _mm_unpacklo_epi32(Load2(p[2] + w), Load2(p[3] + w));
      const __m128i tl = _mm_unpacklo_epi64(top01, top23), tr = _mm_unpackhi_epi64(top01, top23);
      const __m128i bl = _mm_unpacklo_epi64(bot01, bot23), br = _mm_unpackhi_epi64(bot01, bot23);

      __m128i wxLo, wxHi, wyLo, wyHi;
      // Shifting right by one moves fraction bits 8..15 to 7..14, the f << 7 form that LerpLanes
      // takes.
      SpreadWeights(_mm_and_si128(_mm_srli_epi32(u4, 1), fracMask), wxLo, wxHi);
      SpreadWeights(_mm_and_si128(_mm_srli_epi32(v4, 1), fracMask), wyLo, wyHi);

      // Rows are blended before columns, as in the scalar code. Each blend rounds down, so the
      // other order could change the lowest bit.
      const __m128i leftLo =
          LerpLanes(_mm_unpacklo_epi8(tl, zero), _mm_unpacklo_epi8(bl, zero), wyLo);
      const __m128i leftHi =
          LerpLanes(_mm_unpackhi_epi8(tl, zero), _mm_unpackhi_epi8(bl, zero), wyHi);
      const __m128i rightLo =
          LerpLanes(_mm_unpacklo_epi8(tr, zero), _mm_unpacklo_epi8(br, zero), wyLo);
      const __m128i rightHi =
          LerpLanes(_mm_unpackhi_epi8(tr, zero), _mm_unpackhi_epi8(br, zero), wyHi);
      const __m128i lo = LerpLanes(leftLo, rightLo, wxLo);
      const __m128i hi = LerpLanes(leftHi, rightHi, wxHi);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  for (; i < n; ++i, fu += su, fv += sv) one(fu, fv, out[i]);
}

// Bilinear texels of a run along one texel row (v fixed) moving at most one
// texel per pixel: each texel column is blended vertically once, then the
// pixels blend neighbouring columns. SampleBilinear also blends vertically
// first, so the values are the same; pixels with taps outside the texture go
// through it.
void SampleBilinearRow(const gfxSampleSource& s, int64_t fu, int64_t fv, int64_t su, int n,
                       uint32_t* out) {
  const int64_t limitU = int64_t(s.width - 1) << 16, limitV = int64_t(s.height - 1) << 16;
  // A row on or past the upper or lower border needs addressing, which the general path provides.
  if (fv < 0 || fv >= limitV) return SampleBilinear(s, fu, fv, su, 0, n, out);
  // The pixels with 0 <= u < limitU, a single run as u moves one way.
  int64_t from = 0, to = n;
  if (su > 0) {
    // The first pixel at or past 0, and then the first at or past limitU. With fu = -100000 and su
    // = 65536 the quotient rounds down to -2, so from is 2, where u is 31072.
    from = -FloorDivide(fu, su);  // ceil(-fu / su)
    to = -FloorDivide(fu - limitU, su);
  } else if (su < 0) {
    // Moving left, u must first drop below limitU, and equality does not count, hence the + 1. The
    // last pixel with u >= 0 is floor(fu / -su), so to is one past it: fu = 150000 at su = -65536
    // gives 3.
    from = FloorDivide(fu - limitU, -su) + 1;
    to = FloorDivide(fu, -su) + 1;
  } else if (fu < 0 || fu >= limitU) {
    to = 0;
  }
  // The run may begin or end beyond the span, so both ends are limited to it, and an empty run
  // becomes from == to.
  from = std::clamp<int64_t>(from, 0, n);
  to = std::clamp<int64_t>(to, from, n);
  if (from == to) return SampleBilinear(s, fu, fv, su, 0, n, out);
  if (from > 0) SampleBilinear(s, fu, fv, su, 0, int(from), out);
  if (to < n) SampleBilinear(s, fu + to * su, fv, su, 0, int(n - to), out + to);

  const size_t w = size_t(s.width);
  const uint32_t* r0 = s.texels + size_t(fv >> 16) * w;
  const uint32_t fy = uint32_t(fv >> 8) & 0xFF;
  const int64_t first = fu + from * su, last = fu + (to - 1) * su;
  // u moves one way, so the two ends bound the columns. The + 1 takes in the last right neighbour,
  // which still exists because u < limitU.
  const int cmin = int(std::min(first, last) >> 16), cmax = int(std::max(first, last) >> 16) + 1;
  // Columns cmin..cmax blended between rows iy and iy + 1 (row iy itself when fy is 0).
  const uint32_t* column = r0;
  // Weight 0 would return the upper row unchanged, so in that case its texels are read directly.
  if (fy != 0) {
    // Scratch space that grows to the longest run seen and is then reused; each thread has its
    // own, so spans may be sampled at once.
    thread_local std::vector<uint32_t> t_Columns;
    const int count = cmax - cmin + 1;
    if (int(t_Columns.size()) < count) t_Columns.resize(size_t(count));
    uint32_t* blended = t_Columns.data();
    const uint32_t* top = r0 + cmin;
    const uint32_t* bottom = top + w;
    int c = gfxHasAvx2() ? gfxLerpSpanAvx2(blended, top, bottom, fy, count) : 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(int16_t(fy << 7));
    for (; c + 4 <= count; c += 4) {
      const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + c));
      const __m128i lo = LerpLanes(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero), weight);
      const __m128i hi = LerpLanes(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero), weight);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(blended + c), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; c < count; ++c) blended[c] = Lerp(top[c], bottom[c], fy);
    // Shifted so that texture column numbers index it directly, as they do in r0: column cmin is
    // blended[0]. Only cmin..cmax may be read through it.
    column = blended - cmin;
  }

  int i = int(from);
  int64_t u = first;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // A step of exactly one texel leaves the fraction unchanged, so one weight serves the whole run.
  if (su == 65536) {
    // Whole texel steps: one weight, neighbouring columns in order.
    const __m128i weight = _mm_set1_epi16(int16_t((uint32_t(u >> 8) & 0xFF) << 7));
    const uint32_t* left = column + (u >> 16);
    if (gfxHasAvx2()) {
      const int done =
          gfxLerpSpanAvx2(out + i, left, left + 1, uint32_t(u >> 8) & 0xFF, int(to) - i);
      // The position moves on together with the pointer, since the scalar loop at the end resumes
      // from u and not from left.
      i += done, left += done, u += done * su;
    }
    for (; i + 4 <= to; i += 4, left += 4, u += 4 * su) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + 1));
      const __m128i lo = LerpLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), weight);
      const __m128i hi = LerpLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), weight);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
  } else {
    // u lanes hold at most 32 bits here: inside, 0 <= u < 2^31.
    if (gfxHasAvx2()) {
      const int done = gfxLerpColumnsAvx2(out + i, column, u, su, int(to) - i);
      i += done, u += done * su;
    }
    __m128i vu =
        _mm_setr_epi32(int32_t(u), int32_t(u + su), int32_t(u + 2 * su), int32_t(u + 3 * su));
    const __m128i step = _mm_set1_epi32(int32_t(su * 4));
    const __m128i fracMask = _mm_set1_epi32(0xFF << 7);
    alignas(16) int32_t index[4];
    for (; i + 4 <= to; i += 4, u += 4 * su, vu = _mm_add_epi32(vu, step)) {
      _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_srli_epi32(vu, 16));
      // Each load brings a blended column and its right neighbour; a then collects the left values
      // of four pixels and b the right ones.
      const __m128i p01 = _mm_unpacklo_epi32(Load2(column + index[0]), Load2(column + index[1]));
      const __m128i p23 = _mm_unpacklo_epi32(Load2(column + index[2]), Load2(column + index[3]));
      const __m128i a = _mm_unpacklo_epi64(p01, p23), b = _mm_unpackhi_epi64(p01, p23);
      __m128i wLo, wHi;
      SpreadWeights(_mm_and_si128(_mm_srli_epi32(vu, 1), fracMask), wLo, wHi);
      const __m128i lo = LerpLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wLo);
      const __m128i hi = LerpLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wHi);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  // Finishes the last pixels of the run, or the whole run where there is no SSE2. It stops at to,
  // as the pixels from there on are already written.
  for (; i < to; ++i, u += su) {
    const uint32_t* p = column + (u >> 16);
    out[i] = Lerp(p[0], p[1], uint32_t(u >> 8) & 0xFF);
  }
}

void SamplePoint(const gfxSampleSource& s, int64_t fu, int64_t fv, int64_t su, int64_t sv, int n,
                 uint32_t* out) {
  const uint32_t* tex = s.texels;
  const size_t w = size_t(s.width);
  // Here the limit is the full size, since a point sample reads no neighbours.
  const uint64_t limitU = uint64_t(s.width) << 16, limitV = uint64_t(s.height) << 16;
  int i = gfxHasAvx2() ? gfxSamplePointAvx2(s, fu, fv, su, sv, n, out) : 0;
  fu += su * i;
  fv += sv * i;
  for (; i < n; ++i, fu += su, fv += sv) {
    if (uint64_t(fu) < limitU && uint64_t(fv) < limitV)
      out[i] = tex[size_t(fv >> 16) * w + size_t(fu >> 16)];
    else
      SampleAddressed(s, false, fu, fv, su, sv, 0, 1, out + i);
  }
}

}  // namespace

void gfxSampleSpan(const gfxSampleSource& s, bool linear, double u, double v, double du, double dv,
                   int n, uint32_t* out) {
  // Texel centres lie at half positions, so bilinear coordinates move back by half a texel: u =
  // 2.5 becomes 2.0, which is texel 2 with fraction 0. Point sampling keeps 2.5 and rounds down to
  // texel 2.
  const double shift = linear ? 0.5 : 0.0;
  gfxSampleSpanFixed(s, linear, gfxRound((u - shift) * 65536.0), gfxRound((v - shift) * 65536.0),
                     gfxRound(du * 65536.0), gfxRound(dv * 65536.0), n, out);
}

void gfxSampleSpanFixed(const gfxSampleSource& s, bool linear, int64_t fu, int64_t fv, int64_t su,
                        int64_t sv, int n, uint32_t* out) {
  // Bilinear callers must have taken off the half texel already, as gfxSampleSpan does. An empty
  // run writes nothing.
  if (n <= 0) return;
  if (linear) {
    // The row path blends each column between the run's ends, which pays only if v is fixed and
    // steps are at most one texel: at 3 texels per pixel it would blend columns no pixel reads.
    // The width limit keeps u within its 32-bit lanes.
    if (sv == 0 && su >= -65536 && su <= 65536 && n >= 8 && s.width < 32768)
      SampleBilinearRow(s, fu, fv, su, n, out);
    else
      SampleBilinear(s, fu, fv, su, sv, n, out);
  } else {
    SamplePoint(s, fu, fv, su, sv, n, out);
  }
  // Done in place on the finished texels, so the samplers need not know whether the source is
  // opaque.
  if (s.opaque) gfxOpaqueSpan(out, out, n);
}
