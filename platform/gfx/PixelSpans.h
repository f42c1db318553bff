// Per-pixel colour arithmetic of the software device on runs of 32-bit ARGB
// pixels: texture stage combine, alpha blending, comparisons. The span forms
// and the single-pixel forms round the same way.
//
// The span forms use SSE2 always and AVX2 where the processor has it
// (gfxAllowAvx2); every path computes the same integers: division by 255
// rounded, 8-bit bilinear weights with the two rows blended first, ramps in
// 16.16. The alpha blend is d + (s - d) * a / 255 rounded, which equals the
// rounded (s * a + d * (255 - a)) / 255 exactly with one product a channel.
#pragma once

#include <cstddef>
#include <cstdint>

// x / 255 rounded to nearest, exact for x up to 65535.
inline uint32_t gfxDiv255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Texture stage: colour and alpha operations on (texel, diffuse).
uint32_t gfxCombinePixel(uint32_t texel, uint32_t diffuse, uint32_t colorOp, uint32_t alphaOp);
// Frame-buffer blend of one pixel with the given source and destination factors.
uint32_t gfxBlendPixel(uint32_t dst, uint32_t src, uint32_t srcBlend, uint32_t dstBlend);
// a <func> b with the device's comparison functions.
bool gfxCompare(uint32_t func, uint32_t a, uint32_t b);

// n pixels of one colour. Long runs go in plain vector stores: on a cold
// target they measured faster than the processor's string store.
void gfxFillSpan(uint32_t* out, uint32_t colour, size_t n);
// out = src * colour per channel (MODULATE for colour and alpha).
void gfxModulateSpan(uint32_t* out, const uint32_t* src, uint32_t colour, int n);
// The same with a colour per pixel.
void gfxModulateColoursSpan(uint32_t* out, const uint32_t* src, const uint32_t* colours, int n);
// Shaded colours stepping linearly in 16.16 fixed point: channel k (a, r, g,
// b) of pixel i is (start[k] + i * step[k]) / 65536 rounded, clamped to
// 0..255.
void gfxColourRampSpan(uint32_t* out, const int32_t start[4], const int32_t step[4], int n);
// out.rgb = saturate(src.rgb + colour.rgb), out.a = src.a * colour.a.
void gfxAddColourSpan(uint32_t* out, const uint32_t* src, uint32_t colour, int n);
// out = src with alpha forced to 255.
void gfxOpaqueSpan(uint32_t* out, const uint32_t* src, int n);
// dst = src * srcAlpha + dst * (1 - srcAlpha).
void gfxBlendAlphaSpan(uint32_t* dst, const uint32_t* src, int n);
// dst = saturate(src * srcAlpha + dst).
void gfxBlendAddSpan(uint32_t* dst, const uint32_t* src, int n);
// The two blends of one source pixel over a run, as if every src[i] were pixel.
void gfxBlendAlphaPixelSpan(uint32_t* dst, uint32_t pixel, int n);
void gfxBlendAddPixelSpan(uint32_t* dst, uint32_t pixel, int n);
// The two blends of src modulated by colour, in one pass.
void gfxBlendAlphaModulateSpan(uint32_t* dst, const uint32_t* src, uint32_t colour, int n);
void gfxBlendAddModulateSpan(uint32_t* dst, const uint32_t* src, uint32_t colour, int n);
// The four blends above over a rectangle in one call: rows of n pixels, dst
// and src each stepping by its own pitch (pixels); src is modulated by colour
// unless it is white. The same pixels as a span call per row.
enum class gfxRectBlend { Alpha, Add };
// Rectangles this wide or narrower (glyphs) blend every group of pixels and
// skip only wholly clear rows: there, whether a group is clear, opaque or
// mixed follows no pattern a branch could learn. Wider ones take shortcuts
// for wholly clear and wholly opaque groups.
constexpr int gfxNarrowRectWidth = 16;
void gfxBlendRect(gfxRectBlend blend, uint32_t* dst, int dstPitch, const uint32_t* src,
                  int srcPitch, uint32_t colour, int n, int rows);

// Rows of narrow rectangles land anywhere in the target: a row a few rows
// ahead is fetched while one is blended, so blending does not wait for
// memory (wide rows measured no faster with it). Row loops call
// gfxFetchRow(y + gfxRowsAhead) before blending row y, after fetching the
// first gfxRowsAhead rows.
constexpr int gfxRowsAhead = 4;
inline void gfxFetchRow(const uint32_t* dst, int dstPitch, int n, int y, int rows) {
  if (n > 256 || y >= rows) return;
  const char* p = reinterpret_cast<const char*>(dst + ptrdiff_t(y) * dstPitch);
  for (int k = 0; k < n * 4 + 63; k += 64) __builtin_prefetch(p + k, 1);
}

template <class RowSpan>
inline void gfxForEachRow(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int n,
                          int rows, RowSpan span) {
  for (int y = 0; y < gfxRowsAhead; ++y) gfxFetchRow(dst, dstPitch, n, y, rows);
  for (int y = 0; y < rows; ++y) {
    gfxFetchRow(dst, dstPitch, n, y + gfxRowsAhead, rows);
    span(dst + ptrdiff_t(y) * dstPitch, src + ptrdiff_t(y) * srcPitch);
  }
}
