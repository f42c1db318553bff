#include "platform/gfx/PixelSpansAvx2.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) && defined(__GNUC__)

namespace {
// Chosen before any AVX2 code runs; the code above the target switch below
// runs on any CPU.
bool Avx2Supported() {
  __builtin_cpu_init();  // static initialisers may run before the library's own
  return __builtin_cpu_supports("avx2");
}
std::atomic<bool> g_UseAvx2{Avx2Supported()};
}  // namespace

bool gfxHasAvx2() { return g_UseAvx2.load(std::memory_order_relaxed); }

void gfxAllowAvx2(bool allow) { g_UseAvx2 = allow && Avx2Supported(); }

// Only this file's own code is built for AVX2: standard headers come first,
// and everything below stays in this file.
#pragma GCC target("avx2")
#include <immintrin.h>

namespace {

inline __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void Store(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Lanes below rest of the last, partial group of eight.
inline __m256i TailMask(int rest) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
inline __m256i MaskedLoad(const uint32_t* p, __m256i mask) {
  return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
}
inline void MaskedStore(uint32_t* p, __m256i mask, __m256i v) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
}

// Rounded division by 255 of 16-bit lanes holding at most 255 * 255.
inline __m256i Div255(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// x + (y - x) * f / 256 rounded down on 16-bit lanes of 0..255, f << 7 in w.
inline __m256i LerpLanes(__m256i x, __m256i y, __m256i w) {
  const __m256i d = _mm256_sub_epi16(y, x);
  return _mm256_add_epi16(x, _mm256_mulhi_epi16(_mm256_add_epi16(d, d), w));
}

// The low 16 bits of each 64-bit half in all four of its 16-bit lanes.
inline __m256i SpreadWeight(__m256i v) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0), 0);
}

// Channels of one colour in the 16-bit lanes of every pixel.
inline __m256i ColourLanes(uint32_t colour) {
  return _mm256_unpacklo_epi8(_mm256_set1_epi32(int(colour)), _mm256_setzero_si256());
}

inline __m256i Modulate(__m256i s, __m256i c) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), c));
  const __m256i hi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), c));
  return _mm256_packus_epi16(lo, hi);
}

inline __m256i ModulateBy(__m256i s, __m256i c) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo =
      Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(c, zero)));
  const __m256i hi =
      Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(c, zero)));
  return _mm256_packus_epi16(lo, hi);
}

inline __m256i AlphaMask() { return _mm256_set1_epi32(int(0xFF000000u)); }

inline bool AllAlphaZero(__m256i s) { return _mm256_testz_si256(s, AlphaMask()); }
inline bool AllAlphaFull(__m256i s) { return _mm256_testc_si256(s, AlphaMask()); }

// The alpha of each pixel in both 16-bit halves of its 32-bit lane.
inline __m256i AlphaPairs(__m256i s) {
  return _mm256_shuffle_epi8(
      s, _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                          7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1));
}

// Every byte channel times its weight in the 16-bit lane of its even or odd
// byte, divided by 255 and rounded, with no channel unpacked.
inline __m256i ScaleBytes(__m256i x, __m256i evenWeight, __m256i oddWeight) {
  const __m256i even = _mm256_and_si256(x, _mm256_set1_epi16(0x00FF));
  const __m256i odd = _mm256_srli_epi16(x, 8);
  const __m256i e = Div255(_mm256_mullo_epi16(even, evenWeight));
  const __m256i o = Div255(_mm256_mullo_epi16(odd, oddWeight));
  return _mm256_or_si256(e, _mm256_slli_epi16(o, 8));
}

// src over dst with the source's alpha, as d + (s - d) * a / 255 rounded:
// one product of |s - d| and a per channel (see the SSE2 form).
inline __m256i BlendAlpha(__m256i s, __m256i d) {
  const __m256i up = _mm256_subs_epu8(s, d), down = _mm256_subs_epu8(d, s);
  const __m256i a = AlphaPairs(s);
  const __m256i m = ScaleBytes(_mm256_or_si256(up, down), a, a);
  return _mm256_subs_epu8(_mm256_adds_epu8(d, _mm256_min_epu8(m, up)), _mm256_min_epu8(m, down));
}

// The source weighed by its alpha, to be added with saturation.
inline __m256i AddTerm(__m256i s) {
  const __m256i a = AlphaPairs(s);
  return ScaleBytes(s, a, a);
}

// The added term of an additive blend of src modulated by colour lanes c,
// the modulated source kept in 16-bit lanes for its own weighing (fewer
// steps than the byte form when a product by its alpha follows).
inline __m256i ModulatedAddTerm(__m256i s, __m256i c) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), c));
  const __m256i hi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), c));
  const __m256i aLo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xFF), 0xFF);
  const __m256i aHi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xFF), 0xFF);
  return _mm256_packus_epi16(Div255(_mm256_mullo_epi16(lo, aLo)),
                             Div255(_mm256_mullo_epi16(hi, aHi)));
}

// Texels times one colour (MODULATE). White texels in an opaque colour
// (glyphs) give the colour with the texel's alpha, with no product.
struct ModulateColour {
  __m256i lanes, even, odd, rgb;
  bool opaque;
  explicit ModulateColour(uint32_t colour)
      : lanes(ColourLanes(colour)),
        even(_mm256_and_si256(_mm256_set1_epi32(int(colour)), _mm256_set1_epi16(0x00FF))),
        odd(_mm256_srli_epi16(_mm256_set1_epi32(int(colour)), 8)),
        rgb(_mm256_set1_epi32(int(colour & 0x00FFFFFFu))),
        opaque(colour >> 24 == 255) {}
  __m256i Apply(__m256i s) const {
    const __m256i alphaMask = AlphaMask();
    if (opaque && _mm256_testc_si256(s, _mm256_set1_epi32(0x00FFFFFF)))
      return _mm256_or_si256(_mm256_and_si256(s, alphaMask), rgb);
    return ScaleBytes(s, even, odd);
  }
};

// Blends eight source pixels (already combined) into dst, storing groups
// that are wholly opaque (the most common in pictures, so tested first) and
// skipping wholly transparent ones.
inline void BlendAlphaGroup(uint32_t* dp, __m256i s) {
  if (AllAlphaFull(s)) return Store(dp, s);
  if (AllAlphaZero(s)) return;
  Store(dp, BlendAlpha(s, Load(dp)));
}

inline void BlendAddGroup(uint32_t* dp, __m256i s) {
  if (AllAlphaZero(s)) return;
  Store(dp, _mm256_adds_epu8(Load(dp), AddTerm(s)));
}

// d * keep + term per channel, divided by 255.
inline __m256i KeepAndAdd(__m256i d, __m256i keep, __m256i term) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo =
      Div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep), term));
  const __m256i hi =
      Div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep), term));
  return _mm256_packus_epi16(lo, hi);
}

// Eight ramp pixels from channel lanes a, r, g, b (with the rounding half
// added): shifted, clamped by the saturating packs, interleaved into
// B G R A bytes.
inline __m256i RampPixels(const __m256i c[4]) {
  const __m256i order = _mm256_setr_epi8(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15, 0, 8,
                                         4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15);
  const __m256i br = _mm256_packs_epi32(_mm256_srai_epi32(c[3], 16), _mm256_srai_epi32(c[1], 16));
  const __m256i ga = _mm256_packs_epi32(_mm256_srai_epi32(c[2], 16), _mm256_srai_epi32(c[0], 16));
  return _mm256_shuffle_epi8(_mm256_packus_epi16(br, ga), order);
}

// The blends of a span: whole groups of eight with the shortcuts above, the
// last few pixels with masked loads and stores.
enum class Kind { Alpha, Add, AlphaModulate, AddModulate };

template <Kind kind>
inline void BlendGroup(uint32_t* dp, __m256i s, const ModulateColour& c) {
  switch (kind) {
    case Kind::Alpha:
      return BlendAlphaGroup(dp, s);
    case Kind::Add:
      return BlendAddGroup(dp, s);
    case Kind::AlphaModulate:
      if (AllAlphaZero(s)) return;
      // Opaque texels in an opaque colour stay opaque.
      if (c.opaque && AllAlphaFull(s)) return Store(dp, c.Apply(s));
      Store(dp, BlendAlpha(c.Apply(s), Load(dp)));
      return;
    case Kind::AddModulate:
      if (!AllAlphaZero(s)) Store(dp, _mm256_adds_epu8(Load(dp), ModulatedAddTerm(s, c.lanes)));
      return;
  }
}

template <Kind kind>
inline __m256i Blended(__m256i s, __m256i d, const ModulateColour& c) {
  switch (kind) {
    case Kind::Alpha:
      return BlendAlpha(s, d);
    case Kind::Add:
      return _mm256_adds_epu8(d, AddTerm(s));
    case Kind::AlphaModulate:
      return BlendAlpha(c.Apply(s), d);
    case Kind::AddModulate:
      return _mm256_adds_epu8(d, ModulatedAddTerm(s, c.lanes));
  }
  return d;
}

template <Kind kind>
inline void BlendRow(uint32_t* dst, const uint32_t* src, const ModulateColour& c, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) BlendGroup<kind>(dst + i, Load(src + i), c);
  if (i < n) {
    const __m256i mask = TailMask(n - i);
    MaskedStore(dst + i, mask,
                Blended<kind>(MaskedLoad(src + i, mask), MaskedLoad(dst + i, mask), c));
  }
}

template <Kind kind>
void BlendSpan(uint32_t* dst, const uint32_t* src, uint32_t colour, int n) {
  BlendRow<kind>(dst, src, ModulateColour(colour), n);
}

// gfxForEachRow's loop written out: its template is not built for AVX2, so
// it would call the row's code instead of taking it in, and every row of a
// narrow rectangle (a glyph) would make the loop's constants again.
template <Kind kind>
void BlendRows(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, uint32_t colour,
               int n, int rows) {
  const ModulateColour c(colour);
  for (int y = 0; y < gfxRowsAhead; ++y) gfxFetchRow(dst, dstPitch, n, y, rows);
  for (int y = 0; y < rows; ++y) {
    gfxFetchRow(dst, dstPitch, n, y + gfxRowsAhead, rows);
    BlendRow<kind>(dst + ptrdiff_t(y) * dstPitch, src + ptrdiff_t(y) * srcPitch, c, n);
  }
}

// Rows of gfxNarrowRectWidth pixels or fewer, as two groups at most: every
// group blended, wholly clear rows (a glyph cell's empty top and bottom)
// skipped. Of 8 pixels or more the groups are 0..7 and the last eight; of 4
// to 7, 0..3 and the last four, blended as one; either pair overlaps, but
// both groups are blended from the pixels as they were before either is
// stored, so an overlapped pixel gets the same value twice. Masked stores,
// slow on some processors, are left to rows of fewer than 4 pixels.
static_assert(gfxNarrowRectWidth <= 16);
template <Kind kind>
void BlendNarrowRows(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch,
                     uint32_t colour, int n, int rows) {
  const ModulateColour c(colour);
  for (int y = 0; y < gfxRowsAhead; ++y) gfxFetchRow(dst, dstPitch, n, y, rows);
  auto ahead = [&](int y) { gfxFetchRow(dst, dstPitch, n, gfxRowsAhead, rows - y); };
  if (n >= 8) {
    const int last = n - 8;
    for (int y = 0; y < rows; ++y, dst += dstPitch, src += srcPitch) {
      ahead(y);
      const __m256i s0 = Load(src), s1 = Load(src + last);
      if (AllAlphaZero(_mm256_or_si256(s0, s1))) continue;
      const __m256i r0 = Blended<kind>(s0, Load(dst), c);
      const __m256i r1 = Blended<kind>(s1, Load(dst + last), c);
      Store(dst + last, r1);
      Store(dst, r0);
    }
  } else if (n >= 4) {
    const int last = n - 4;
    auto load = [last](const uint32_t* p) {
      return _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + last)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    };
    for (int y = 0; y < rows; ++y, dst += dstPitch, src += srcPitch) {
      ahead(y);
      const __m256i s = load(src);
      if (AllAlphaZero(s)) continue;
      const __m256i r = Blended<kind>(s, load(dst), c);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + last), _mm256_extracti128_si256(r, 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(r));
    }
  } else {
    const __m256i mask = TailMask(n);
    for (int y = 0; y < rows; ++y, dst += dstPitch, src += srcPitch) {
      ahead(y);
      const __m256i s = MaskedLoad(src, mask);
      if (AllAlphaZero(s)) continue;
      MaskedStore(dst, mask, Blended<kind>(s, MaskedLoad(dst, mask), c));
    }
  }
}

template <Kind kind>
void BlendRectRows(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, uint32_t colour,
                   int n, int rows) {
  if (n <= gfxNarrowRectWidth)
    return BlendNarrowRows<kind>(dst, dstPitch, src, srcPitch, colour, n, rows);
  BlendRows<kind>(dst, dstPitch, src, srcPitch, colour, n, rows);
}

}  // namespace

void gfxModulateSpanAvx2(uint32_t* out, const uint32_t* src, uint32_t colour, int n) {
  const __m256i c = ColourLanes(colour);
  int i = 0;
  for (; i + 8 <= n; i += 8) Store(out + i, Modulate(Load(src + i), c));
  if (i < n) {
    const __m256i mask = TailMask(n - i);
    MaskedStore(out + i, mask, Modulate(MaskedLoad(src + i, mask), c));
  }
}

void gfxModulateColoursSpanAvx2(uint32_t* out, const uint32_t* src, const uint32_t* colours,
                                int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) Store(out + i, ModulateBy(Load(src + i), Load(colours + i)));
  if (i < n) {
    const __m256i mask = TailMask(n - i);
    MaskedStore(out + i, mask,
                ModulateBy(MaskedLoad(src + i, mask), MaskedLoad(colours + i, mask)));
  }
}

void gfxBlendAlphaSpanAvx2(uint32_t* dst, const uint32_t* src, int n) {
  BlendSpan<Kind::Alpha>(dst, src, 0, n);
}

void gfxBlendAddSpanAvx2(uint32_t* dst, const uint32_t* src, int n) {
  BlendSpan<Kind::Add>(dst, src, 0, n);
}

void gfxBlendAlphaModulateSpanAvx2(uint32_t* dst, const uint32_t* src, uint32_t colour, int n) {
  BlendSpan<Kind::AlphaModulate>(dst, src, colour, n);
}

void gfxBlendAddModulateSpanAvx2(uint32_t* dst, const uint32_t* src, uint32_t colour, int n) {
  BlendSpan<Kind::AddModulate>(dst, src, colour, n);
}

void gfxBlendRectAvx2(gfxRectBlend blend, uint32_t* dst, int dstPitch, const uint32_t* src,
                      int srcPitch, uint32_t colour, int n, int rows) {
  const bool white = colour == 0xFFFFFFFFu;
  if (blend == gfxRectBlend::Alpha)
    return white
               ? BlendRectRows<Kind::Alpha>(dst, dstPitch, src, srcPitch, colour, n, rows)
               : BlendRectRows<Kind::AlphaModulate>(dst, dstPitch, src, srcPitch, colour, n, rows);
  return white ? BlendRectRows<Kind::Add>(dst, dstPitch, src, srcPitch, colour, n, rows)
               : BlendRectRows<Kind::AddModulate>(dst, dstPitch, src, srcPitch, colour, n, rows);
}

void gfxBlendAlphaPixelSpanAvx2(uint32_t* dst, uint32_t pixel, int n) {
  // dst * (255 - a) + pixel * a per channel, the second term the same for all.
  const uint32_t a = pixel >> 24;
  const __m256i term = _mm256_mullo_epi16(ColourLanes(pixel), _mm256_set1_epi16(int16_t(a)));
  const __m256i keep = _mm256_set1_epi16(int16_t(255 - a));
  int i = 0;
  for (; i + 8 <= n; i += 8) Store(dst + i, KeepAndAdd(Load(dst + i), keep, term));
  if (i < n) {
    const __m256i mask = TailMask(n - i);
    MaskedStore(dst + i, mask, KeepAndAdd(MaskedLoad(dst + i, mask), keep, term));
  }
}

void gfxColourRampSpanAvx2(uint32_t* out, const int32_t start[4], const int32_t step[4], int n) {
  const __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i c[4], step8[4];
  for (int k = 0; k < 4; ++k) {
    c[k] = _mm256_add_epi32(_mm256_set1_epi32(start[k] + 32768),
                            _mm256_mullo_epi32(index, _mm256_set1_epi32(step[k])));
    step8[k] = _mm256_set1_epi32(step[k] * 8);
  }
  int i = 0;
  for (; i < n; i += 8) {
    if (i + 8 <= n)
      Store(out + i, RampPixels(c));
    else
      MaskedStore(out + i, TailMask(n - i), RampPixels(c));
    for (int k = 0; k < 4; ++k) c[k] = _mm256_add_epi32(c[k], step8[k]);
  }
}

int gfxLerpSpanAvx2(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t f, int n) {
  // a + (b - a) * f / 256 rounded down, as the bilinear sampler does.
  const __m256i zero = _mm256_setzero_si256();
  const __m256i weight = _mm256_set1_epi16(int16_t(f << 7));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i x = Load(a + i), y = Load(b + i);
    const __m256i lo =
        LerpLanes(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero), weight);
    const __m256i hi =
        LerpLanes(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero), weight);
    Store(out + i, _mm256_packus_epi16(lo, hi));
  }
  return i;
}

int gfxLerpColumnsAvx2(uint32_t* out, const uint32_t* column, int64_t u, int64_t su, int n) {
  // Pixel k blends column[u_k >> 16] and the next by ((u_k >> 8) & 255) / 256;
  // u stays below 2^31 and each pair is fetched as one 64-bit gather.
  const __m256i zero = _mm256_setzero_si256();
  const __m256i fracMask = _mm256_set1_epi32(0xFF << 7);
  const __m256i firstPairs = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
  const __m256i lastPairs = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
  const auto* base = reinterpret_cast<const long long*>(column);
  __m256i vu = _mm256_add_epi32(_mm256_set1_epi32(int32_t(u)),
                                _mm256_mullo_epi32(_mm256_set1_epi32(int32_t(su)),
                                                   _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
  const __m256i step = _mm256_set1_epi32(int32_t(su * 8));
  int i = 0;
  for (; i + 8 <= n; i += 8, vu = _mm256_add_epi32(vu, step)) {
    const __m256i index = _mm256_srli_epi32(vu, 16);
    // Pairs (left, right) of pixels 0-3 and 4-7, then lefts and rights apart
    // within each half: [l0 l1 r0 r1 | l2 l3 r2 r3].
    const __m256i g0 =
        _mm256_shuffle_epi32(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(index), 4), 0xD8);
    const __m256i g1 = _mm256_shuffle_epi32(
        _mm256_i32gather_epi64(base, _mm256_extracti128_si256(index, 1), 4), 0xD8);
    // Each pixel's weight in its four channel lanes.
    const __m256i w = _mm256_and_si256(_mm256_srli_epi32(vu, 1), fracMask);
    const __m256i w0 = SpreadWeight(_mm256_permutevar8x32_epi32(w, firstPairs));
    const __m256i w1 = SpreadWeight(_mm256_permutevar8x32_epi32(w, lastPairs));
    const __m256i r0 =
        LerpLanes(_mm256_unpacklo_epi8(g0, zero), _mm256_unpackhi_epi8(g0, zero), w0);
    const __m256i r1 =
        LerpLanes(_mm256_unpacklo_epi8(g1, zero), _mm256_unpackhi_epi8(g1, zero), w1);
    // packus gives [p0 p1 p4 p5 | p2 p3 p6 p7].
    Store(out + i, _mm256_permute4x64_epi64(_mm256_packus_epi16(r0, r1), 0xD8));
  }
  return i;
}

#else

bool gfxHasAvx2() { return false; }
void gfxAllowAvx2(bool) {}
void gfxModulateSpanAvx2(uint32_t*, const uint32_t*, uint32_t, int) {}
void gfxModulateColoursSpanAvx2(uint32_t*, const uint32_t*, const uint32_t*, int) {}
void gfxBlendAlphaSpanAvx2(uint32_t*, const uint32_t*, int) {}
void gfxBlendAddSpanAvx2(uint32_t*, const uint32_t*, int) {}
void gfxBlendAlphaModulateSpanAvx2(uint32_t*, const uint32_t*, uint32_t, int) {}
void gfxBlendAddModulateSpanAvx2(uint32_t*, const uint32_t*, uint32_t, int) {}
void gfxBlendRectAvx2(gfxRectBlend, uint32_t*, int, const uint32_t*, int, uint32_t, int, int) {}
void gfxBlendAlphaPixelSpanAvx2(uint32_t*, uint32_t, int) {}
void gfxColourRampSpanAvx2(uint32_t*, const int32_t[4], const int32_t[4], int) {}
int gfxLerpSpanAvx2(uint32_t*, const uint32_t*, const uint32_t*, uint32_t, int) { return 0; }
int gfxLerpColumnsAvx2(uint32_t*, const uint32_t*, int64_t, int64_t, int) { return 0; }

#endif
