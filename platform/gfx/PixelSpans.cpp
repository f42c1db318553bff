#include "platform/gfx/PixelSpans.h"

#include <algorithm>
#include <type_traits>

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/PixelSpansAvx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

uint32_t Factor(uint32_t blend, uint32_t srcAlpha) {
  switch (blend) {
    case GFX_BLEND_ZERO:
      return 0;
    case GFX_BLEND_SRCALPHA:
      return srcAlpha;
    case GFX_BLEND_INVSRCALPHA:
      return 255 - srcAlpha;
    default:
      return 255;
  }
}

#if defined(__SSE2__)
// Rounded division by 255 of eight 16-bit lanes holding at most 255 * 255:
// ((x + 128) * 257) >> 16 equals gfxDiv255 for every such x.
inline __m128i Div255(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
#endif

}  // namespace

uint32_t gfxCombinePixel(uint32_t texel, uint32_t diffuse, uint32_t colorOp, uint32_t alphaOp) {
  uint32_t rgb;
  switch (colorOp) {
    case GFX_TOP_DISABLE:
    case GFX_TOP_SELECTARG2:
      rgb = diffuse & 0x00FFFFFF;
      break;
    case GFX_TOP_SELECTARG1:
      rgb = texel & 0x00FFFFFF;
      break;
    case GFX_TOP_ADD:
      rgb = 0;
      for (int shift = 0; shift < 24; shift += 8)
        rgb |= std::min<uint32_t>(255, Channel(texel, shift) + Channel(diffuse, shift)) << shift;
      break;
    default:
      rgb = 0;
      for (int shift = 0; shift < 24; shift += 8)
        rgb |= gfxDiv255(Channel(texel, shift) * Channel(diffuse, shift)) << shift;
  }
  uint32_t a;
  const uint32_t op = colorOp == GFX_TOP_DISABLE ? GFX_TOP_SELECTARG2 : alphaOp;
  switch (op) {
    case GFX_TOP_DISABLE:
    case GFX_TOP_SELECTARG2:
      a = diffuse >> 24;
      break;
    case GFX_TOP_SELECTARG1:
      a = texel >> 24;
      break;
    case GFX_TOP_ADD:
      a = std::min<uint32_t>(255, (texel >> 24) + (diffuse >> 24));
      break;
    default:
      a = gfxDiv255((texel >> 24) * (diffuse >> 24));
  }
  return (a << 24) | rgb;
}

uint32_t gfxBlendPixel(uint32_t dst, uint32_t src, uint32_t srcBlend, uint32_t dstBlend) {
  const uint32_t sa = src >> 24;
  const uint32_t fs = Factor(srcBlend, sa), fd = Factor(dstBlend, sa);
  const bool lerp = fs + fd == 255 && srcBlend == GFX_BLEND_SRCALPHA;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t s = Channel(src, shift), d = Channel(dst, shift);
    const uint32_t v = lerp ? gfxDiv255(s * fs + d * fd) : gfxDiv255(s * fs) + gfxDiv255(d * fd);
    out |= std::min<uint32_t>(255, v) << shift;
  }
  return out;
}

bool gfxCompare(uint32_t func, uint32_t a, uint32_t b) {
  switch (func) {
    case GFX_CMP_NEVER:
      return false;
    case GFX_CMP_LESS:
      return a < b;
    case GFX_CMP_EQUAL:
      return a == b;
    case GFX_CMP_LESSEQUAL:
      return a <= b;
    case GFX_CMP_GREATER:
      return a > b;
    case GFX_CMP_NOTEQUAL:
      return a != b;
    case GFX_CMP_GREATEREQUAL:
      return a >= b;
    default:
      return true;
  }
}

namespace {

// The ramp's channels of pixel i, exactly, for any start and step.
uint32_t RampPixel(const int32_t start[4], const int32_t step[4], int i) {
  uint32_t p = 0;
  for (int k = 0; k < 4; ++k) {
    const int64_t v = (int64_t(start[k]) + int64_t(i) * step[k] + 32768) >> 16;
    p |= uint32_t(std::clamp<int64_t>(v, 0, 255)) << (24 - 8 * k);
  }
  return p;
}

// Whether every channel stays within 32-bit lanes over n pixels (the values
// move linearly, so the ends tell).
bool RampFitsLanes(const int32_t start[4], const int32_t step[4], int n) {
  constexpr int64_t limit = int64_t(1) << 30;
  for (int k = 0; k < 4; ++k) {
    const int64_t last = int64_t(start[k]) + int64_t(n - 1 + 8) * step[k];
    if (start[k] < -limit || start[k] > limit || last < -limit || last > limit) return false;
  }
  return true;
}

// The added term of an additive blend of one source pixel.
uint32_t AddTerm(uint32_t pixel) {
  const uint32_t a = pixel >> 24;
  uint32_t term = 0;
  for (int shift = 0; shift < 32; shift += 8) term |= gfxDiv255(Channel(pixel, shift) * a) << shift;
  return term;
}

}  // namespace

void gfxFillSpan(uint32_t* out, uint32_t colour, size_t n) {
#if defined(__SSE2__)
  // Long runs (a clear's rows) in pairs of vector stores, also in builds
  // whose compiler would not vectorize the loop.
  if (n >= 512) {
    const __m128i c = _mm_set1_epi32(int(colour));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), c);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), c);
    }
    std::fill_n(out + i, n - i, colour);
    return;
  }
#endif
  std::fill_n(out, n, colour);
}

#if defined(__SSE2__)
namespace {

inline __m128i Load(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Runs a kernel over n pixels four at a time, kernel(src, dst) reading src
// and reading or writing dst; the last one to three pixels go through a
// small buffer, so they take the same arithmetic and nothing outside the runs
// is touched.
template <class Kernel>
inline void ForEachQuad(uint32_t* dst, const uint32_t* src, int n, Kernel kernel) {
  int i = 0;
  for (; i + 4 <= n; i += 4) kernel(src + i, dst + i);
  if (i < n) {
    uint32_t s[4] = {}, d[4] = {};
    const int rest = n - i;
    for (int k = 0; k < rest; ++k) s[k] = src[i + k], d[k] = dst[i + k];
    kernel(s, d);
    for (int k = 0; k < rest; ++k) dst[i + k] = d[k];
  }
}

// The first 1 to 3 pixels of a run in the low lanes, and back.
inline __m128i LoadPartial(const uint32_t* p, int n) {
  if (n == 1) return _mm_cvtsi32_si128(int(p[0]));
  const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  return n == 2 ? two : _mm_unpacklo_epi64(two, _mm_cvtsi32_si128(int(p[2])));
}
inline void StorePartial(uint32_t* p, __m128i v, int n) {
  if (n == 1) {
    p[0] = uint32_t(_mm_cvtsi128_si32(v));
    return;
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
  if (n == 3) p[2] = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
}

// Kernels on four pixels.
inline __m128i ColourLanes(uint32_t colour) {
  return _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), _mm_setzero_si128());
}

inline __m128i Modulate(__m128i s, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), c));
  const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), c));
  return _mm_packus_epi16(lo, hi);
}

inline __m128i ModulateBy(__m128i s, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo =
      Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(c, zero)));
  const __m128i hi =
      Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(c, zero)));
  return _mm_packus_epi16(lo, hi);
}

inline bool AllAlphaZero(__m128i s) {
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128())) ==
         0xFFFF;
}

// The alpha of each pixel in both 16-bit halves of its 32-bit lane.
inline __m128i AlphaPairs(__m128i s) {
  const __m128i a = _mm_srli_epi32(s, 24);
  return _mm_or_si128(a, _mm_slli_epi32(a, 16));
}

// Every byte channel x times its pixel's weight w (in both 16-bit halves of
// the pixel's lane), divided by 255 and rounded: even and odd bytes apart,
// so no channel is unpacked.
inline __m128i ScaleBytes(__m128i x, __m128i w) {
  const __m128i even = _mm_and_si128(x, _mm_set1_epi16(0x00FF));
  const __m128i odd = _mm_srli_epi16(x, 8);
  const __m128i e = Div255(_mm_mullo_epi16(even, w));
  const __m128i o = Div255(_mm_mullo_epi16(odd, w));
  return _mm_or_si128(e, _mm_slli_epi16(o, 8));
}

// src over dst with the source's alpha a: (s * a + d * (255 - a)) / 255
// rounded is d + (s - d) * a / 255 rounded (255 * d divides exactly, and no
// quotient falls on a half), so one product of |s - d| and a per channel,
// added to d or taken from it; the result stays within d..s, so the
// saturating byte steps never clamp.
inline __m128i Over(__m128i s, __m128i d) {
  const __m128i up = _mm_subs_epu8(s, d), down = _mm_subs_epu8(d, s);
  const __m128i m = ScaleBytes(_mm_or_si128(up, down), AlphaPairs(s));
  return _mm_subs_epu8(_mm_adds_epu8(d, _mm_min_epu8(m, up)), _mm_min_epu8(m, down));
}

inline bool AllAlphaFull(__m128i s) {
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xFFFF;
}

// Texels times one colour (MODULATE), channel by channel. White texels in an
// opaque colour (glyphs: the shape is all alpha) give the colour with the
// texel's alpha, with no product.
struct ModulateColour {
  __m128i even, odd, rgb;
  bool opaque;
  explicit ModulateColour(uint32_t colour)
      : even(_mm_and_si128(_mm_set1_epi32(int(colour)), _mm_set1_epi16(0x00FF))),
        odd(_mm_srli_epi16(_mm_set1_epi32(int(colour)), 8)),
        rgb(_mm_set1_epi32(int(colour & 0x00FFFFFFu))),
        opaque(colour >> 24 == 255) {}
  __m128i Apply(__m128i s) const {
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i ones = _mm_set1_epi32(-1);
    if (opaque && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s, alphaMask), ones)) == 0xFFFF)
      return _mm_or_si128(_mm_and_si128(s, alphaMask), rgb);
    const __m128i e = Div255(_mm_mullo_epi16(_mm_and_si128(s, _mm_set1_epi16(0x00FF)), even));
    const __m128i o = Div255(_mm_mullo_epi16(_mm_srli_epi16(s, 8), odd));
    return _mm_or_si128(e, _mm_slli_epi16(o, 8));
  }
};

// The added term of an additive blend of src modulated by the colour's
// lanes: the modulated source stays in 16-bit lanes for its own weighing
// (fewer steps than the byte form when a product by its alpha follows).
inline __m128i ModulatedAddTerm(__m128i s, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), c));
  const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), c));
  const __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
  const __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
  return _mm_packus_epi16(Div255(_mm_mullo_epi16(lo, aLo)), Div255(_mm_mullo_epi16(hi, aHi)));
}

// Wholly opaque groups, the most common in pictures, are tested first.
inline void BlendAlpha(__m128i s, uint32_t* dp) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
  const __m128i a = _mm_and_si128(s, alphaMask);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) return Store(dp, s);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
  Store(dp, Over(s, Load(dp)));
}

// The blends of four pixels without shortcuts; a clear source leaves dst
// as it is, an opaque one (alpha blend) gives the source.
inline __m128i Added(__m128i s, __m128i d) {
  return _mm_adds_epu8(d, ScaleBytes(s, AlphaPairs(s)));
}
inline __m128i OverModulated(__m128i s, __m128i d, const ModulateColour& c) {
  return Over(c.Apply(s), d);
}
inline __m128i AddedModulated(__m128i s, __m128i d, __m128i colourLanes) {
  return _mm_adds_epu8(d, ModulatedAddTerm(s, colourLanes));
}

inline void BlendAdd(__m128i s, uint32_t* dp) {
  if (AllAlphaZero(s)) return;
  Store(dp, Added(s, Load(dp)));
}

// The two blends of four texels modulated by a colour.
inline void BlendAlphaModulated(__m128i s, uint32_t* dp, const ModulateColour& c) {
  if (AllAlphaZero(s)) return;
  if (c.opaque && AllAlphaFull(s)) return Store(dp, c.Apply(s));
  Store(dp, OverModulated(s, Load(dp), c));
}

inline void BlendAddModulated(__m128i s, uint32_t* dp, __m128i colourLanes) {
  if (AllAlphaZero(s)) return;
  Store(dp, AddedModulated(s, Load(dp), colourLanes));
}

}  // namespace

void gfxModulateSpan(uint32_t* out, const uint32_t* src, uint32_t colour, int n) {
  if (gfxHasAvx2()) return gfxModulateSpanAvx2(out, src, colour, n);
  const __m128i c = ColourLanes(colour);
  ForEachQuad(out, src, n,
              [&](const uint32_t* sp, uint32_t* dp) { Store(dp, Modulate(Load(sp), c)); });
}

void gfxModulateColoursSpan(uint32_t* out, const uint32_t* src, const uint32_t* colours, int n) {
  if (gfxHasAvx2()) return gfxModulateColoursSpanAvx2(out, src, colours, n);
  int i = 0;
  for (; i + 4 <= n; i += 4) Store(out + i, ModulateBy(Load(src + i), Load(colours + i)));
  for (; i < n; ++i)
    out[i] = gfxCombinePixel(src[i], colours[i], GFX_TOP_MODULATE, GFX_TOP_MODULATE);
}

void gfxColourRampSpan(uint32_t* out, const int32_t start[4], const int32_t step[4], int n) {
  if (n <= 0) return;
  if (!RampFitsLanes(start, step, n)) {
    for (int i = 0; i < n; ++i) out[i] = RampPixel(start, step, i);
    return;
  }
  if (gfxHasAvx2()) return gfxColourRampSpanAvx2(out, start, step, n);
  // Channels a, r, g, b in 32-bit lanes of four pixels, rounded, clamped by
  // the saturating packs, then interleaved into B G R A bytes.
  __m128i c[4], step4[4];
  for (int k = 0; k < 4; ++k) {
    c[k] = _mm_add_epi32(_mm_set1_epi32(start[k] + 32768),
                         _mm_setr_epi32(0, step[k], 2 * step[k], 3 * step[k]));
    step4[k] = _mm_set1_epi32(step[k] * 4);
  }
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i br = _mm_packs_epi32(_mm_srai_epi32(c[3], 16), _mm_srai_epi32(c[1], 16));
    const __m128i ga = _mm_packs_epi32(_mm_srai_epi32(c[2], 16), _mm_srai_epi32(c[0], 16));
    const __m128i x = _mm_packus_epi16(br, ga);                        // b0-3 r0-3 g0-3 a0-3
    const __m128i pairs = _mm_unpacklo_epi8(x, _mm_srli_si128(x, 8));  // b g .. r a ..
    Store(out + i, _mm_unpacklo_epi16(pairs, _mm_srli_si128(pairs, 8)));
    for (int k = 0; k < 4; ++k) c[k] = _mm_add_epi32(c[k], step4[k]);
  }
  for (; i < n; ++i) out[i] = RampPixel(start, step, i);
}

void gfxAddColourSpan(uint32_t* out, const uint32_t* src, uint32_t colour, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaOnly = _mm_set1_epi32(int(0xFF000000u));
  const __m128i rgb = _mm_set1_epi32(int(colour & 0x00FFFFFF));
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour | 0x00FFFFFF)), zero);
  ForEachQuad(out, src, n, [&](const uint32_t* sp, uint32_t* dp) {
    const __m128i s = Load(sp);
    const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), c));
    const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), c));
    const __m128i alpha = _mm_and_si128(_mm_packus_epi16(lo, hi), alphaOnly);
    const __m128i sum = _mm_andnot_si128(alphaOnly, _mm_adds_epu8(s, rgb));
    Store(dp, _mm_or_si128(alpha, sum));
  });
}

void gfxOpaqueSpan(uint32_t* out, const uint32_t* src, int n) {
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) Store(out + i, _mm_or_si128(Load(src + i), alpha));
  for (; i < n; ++i) out[i] = src[i] | 0xFF000000u;
}

void gfxBlendAlphaSpan(uint32_t* dst, const uint32_t* src, int n) {
  if (gfxHasAvx2()) return gfxBlendAlphaSpanAvx2(dst, src, n);
  ForEachQuad(dst, src, n, [](const uint32_t* sp, uint32_t* dp) { BlendAlpha(Load(sp), dp); });
}

void gfxBlendAddSpan(uint32_t* dst, const uint32_t* src, int n) {
  if (gfxHasAvx2()) return gfxBlendAddSpanAvx2(dst, src, n);
  ForEachQuad(dst, src, n, [](const uint32_t* sp, uint32_t* dp) { BlendAdd(Load(sp), dp); });
}

void gfxBlendAlphaPixelSpan(uint32_t* dst, uint32_t pixel, int n) {
  const uint32_t a = pixel >> 24;
  if (a == 0 || n <= 0) return;
  if (a == 255) {
    gfxFillSpan(dst, pixel, size_t(n));
    return;
  }
  if (gfxHasAvx2()) return gfxBlendAlphaPixelSpanAvx2(dst, pixel, n);
  // dst * (255 - a) + pixel * a per channel, the second term the same for all.
  const __m128i zero = _mm_setzero_si128();
  const __m128i term = _mm_mullo_epi16(ColourLanes(pixel), _mm_set1_epi16(int16_t(a)));
  const __m128i keep = _mm_set1_epi16(int16_t(255 - a));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i d = Load(dst + i);
    const __m128i lo =
        Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), term));
    const __m128i hi =
        Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), term));
    Store(dst + i, _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i)
    dst[i] = gfxBlendPixel(dst[i], pixel, GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA);
}

void gfxBlendAddPixelSpan(uint32_t* dst, uint32_t pixel, int n) {
  if (pixel >> 24 == 0) return;
  const uint32_t term = AddTerm(pixel);
  const __m128i t = _mm_set1_epi32(int(term));
  int i = 0;
  for (; i + 4 <= n; i += 4) Store(dst + i, _mm_adds_epu8(Load(dst + i), t));
  for (; i < n; ++i) dst[i] = gfxBlendPixel(dst[i], pixel, GFX_BLEND_SRCALPHA, GFX_BLEND_ONE);
}

void gfxBlendAlphaModulateSpan(uint32_t* dst, const uint32_t* src, uint32_t colour, int n) {
  if (gfxHasAvx2()) return gfxBlendAlphaModulateSpanAvx2(dst, src, colour, n);
  const ModulateColour c(colour);
  ForEachQuad(dst, src, n,
              [&](const uint32_t* sp, uint32_t* dp) { BlendAlphaModulated(Load(sp), dp, c); });
}

void gfxBlendAddModulateSpan(uint32_t* dst, const uint32_t* src, uint32_t colour, int n) {
  if (gfxHasAvx2()) return gfxBlendAddModulateSpanAvx2(dst, src, colour, n);
  const __m128i lanes = ColourLanes(colour);
  ForEachQuad(dst, src, n,
              [&](const uint32_t* sp, uint32_t* dp) { BlendAddModulated(Load(sp), dp, lanes); });
}

void gfxBlendRect(gfxRectBlend blend, uint32_t* dst, int dstPitch, const uint32_t* src,
                  int srcPitch, uint32_t colour, int n, int rows) {
  if (gfxHasAvx2()) return gfxBlendRectAvx2(blend, dst, dstPitch, src, srcPitch, colour, n, rows);
  auto each = [&](auto kernel, auto blended) {
    if (n > gfxNarrowRectWidth)
      return gfxForEachRow(
          dst, dstPitch, src, srcPitch, n, rows,
          [n, &kernel](uint32_t* d, const uint32_t* s) { ForEachQuad(d, s, n, kernel); });
    if (n < 4)
      return gfxForEachRow(dst, dstPitch, src, srcPitch, n, rows,
                           [n, &blended](uint32_t* d, const uint32_t* s) {
                             const __m128i sv = LoadPartial(s, n);
                             if (!AllAlphaZero(sv))
                               StorePartial(d, blended(sv, LoadPartial(d, n)), n);
                           });
    // Groups of four at 0, 4, ... and the last at n - 4, overlapping the one
    // before: every group is blended from the pixels as they were before any
    // is stored, so an overlapped pixel gets the same value twice.
    // The count of groups a template argument, so that the rows' loop keeps
    // them all in registers.
    auto rowsOf = [&](auto groupCount) {
      static constexpr int groups = decltype(groupCount)::value;
      gfxForEachRow(dst, dstPitch, src, srcPitch, n, rows,
                    [n, &blended](uint32_t* d, const uint32_t* s) {
                      __m128i sv[groups], out[groups];
                      __m128i any = _mm_setzero_si128();
                      for (int k = 0; k < groups; ++k)
                        any = _mm_or_si128(any, sv[k] = Load(s + std::min(4 * k, n - 4)));
                      if (AllAlphaZero(any)) return;
                      for (int k = 0; k < groups; ++k)
                        out[k] = blended(sv[k], Load(d + std::min(4 * k, n - 4)));
                      for (int k = 0; k < groups; ++k) Store(d + std::min(4 * k, n - 4), out[k]);
                    });
    };
    static_assert(gfxNarrowRectWidth <= 16);
    switch ((n + 3) / 4) {
      case 1:
        return rowsOf(std::integral_constant<int, 1>());
      case 2:
        return rowsOf(std::integral_constant<int, 2>());
      case 3:
        return rowsOf(std::integral_constant<int, 3>());
      default:
        return rowsOf(std::integral_constant<int, 4>());
    }
  };
  const bool white = colour == 0xFFFFFFFFu;
  if (blend == gfxRectBlend::Alpha && white)
    return each([](const uint32_t* sp, uint32_t* dp) { BlendAlpha(Load(sp), dp); },
                [](__m128i s, __m128i d) { return Over(s, d); });
  if (blend == gfxRectBlend::Alpha) {
    const ModulateColour c(colour);
    return each([&c](const uint32_t* sp, uint32_t* dp) { BlendAlphaModulated(Load(sp), dp, c); },
                [&c](__m128i s, __m128i d) { return OverModulated(s, d, c); });
  }
  if (white)
    return each([](const uint32_t* sp, uint32_t* dp) { BlendAdd(Load(sp), dp); },
                [](__m128i s, __m128i d) { return Added(s, d); });
  const __m128i lanes = ColourLanes(colour);
  each([&lanes](const uint32_t* sp, uint32_t* dp) { BlendAddModulated(Load(sp), dp, lanes); },
       [&lanes](__m128i s, __m128i d) { return AddedModulated(s, d, lanes); });
}

#else

void gfxModulateSpan(uint32_t* out, const uint32_t* src, uint32_t colour, int n) {
  for (int i = 0; i < n; ++i)
    out[i] = gfxCombinePixel(src[i], colour, GFX_TOP_MODULATE, GFX_TOP_MODULATE);
}

void gfxModulateColoursSpan(uint32_t* out, const uint32_t* src, const uint32_t* colours, int n) {
  for (int i = 0; i < n; ++i)
    out[i] = gfxCombinePixel(src[i], colours[i], GFX_TOP_MODULATE, GFX_TOP_MODULATE);
}

void gfxColourRampSpan(uint32_t* out, const int32_t start[4], const int32_t step[4], int n) {
  for (int i = 0; i < n; ++i) out[i] = RampPixel(start, step, i);
}

void gfxAddColourSpan(uint32_t* out, const uint32_t* src, uint32_t colour, int n) {
  for (int i = 0; i < n; ++i)
    out[i] = gfxCombinePixel(src[i], colour, GFX_TOP_ADD, GFX_TOP_MODULATE);
}

void gfxOpaqueSpan(uint32_t* out, const uint32_t* src, int n) {
  for (int i = 0; i < n; ++i) out[i] = src[i] | 0xFF000000u;
}

void gfxBlendAlphaSpan(uint32_t* dst, const uint32_t* src, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t a = src[i] >> 24;
    if (a == 0) continue;
    dst[i] = a == 255 ? src[i]
                      : gfxBlendPixel(dst[i], src[i], GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA);
  }
}

void gfxBlendAddSpan(uint32_t* dst, const uint32_t* src, int n) {
  for (int i = 0; i < n; ++i)
    if (src[i] >> 24) dst[i] = gfxBlendPixel(dst[i], src[i], GFX_BLEND_SRCALPHA, GFX_BLEND_ONE);
}

void gfxBlendAlphaPixelSpan(uint32_t* dst, uint32_t pixel, int n) {
  for (int i = 0; i < n; ++i) gfxBlendAlphaSpan(dst + i, &pixel, 1);
}

void gfxBlendAddPixelSpan(uint32_t* dst, uint32_t pixel, int n) {
  for (int i = 0; i < n; ++i) gfxBlendAddSpan(dst + i, &pixel, 1);
}

void gfxBlendAlphaModulateSpan(uint32_t* dst, const uint32_t* src, uint32_t colour, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = gfxCombinePixel(src[i], colour, GFX_TOP_MODULATE, GFX_TOP_MODULATE);
    gfxBlendAlphaSpan(dst + i, &p, 1);
  }
}

void gfxBlendAddModulateSpan(uint32_t* dst, const uint32_t* src, uint32_t colour, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = gfxCombinePixel(src[i], colour, GFX_TOP_MODULATE, GFX_TOP_MODULATE);
    gfxBlendAddSpan(dst + i, &p, 1);
  }
}

void gfxBlendRect(gfxRectBlend blend, uint32_t* dst, int dstPitch, const uint32_t* src,
                  int srcPitch, uint32_t colour, int n, int rows) {
  const bool white = colour == 0xFFFFFFFFu;
  gfxForEachRow(dst, dstPitch, src, srcPitch, n, rows, [&](uint32_t* d, const uint32_t* s) {
    if (blend == gfxRectBlend::Alpha)
      white ? gfxBlendAlphaSpan(d, s, n) : gfxBlendAlphaModulateSpan(d, s, colour, n);
    else
      white ? gfxBlendAddSpan(d, s, n) : gfxBlendAddModulateSpan(d, s, colour, n);
  });
}

#endif
