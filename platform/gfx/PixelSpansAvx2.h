// AVX2 forms of the pixel spans, eight pixels at a time, for CPUs that have
// it. The span forms do every pixel, the last few with masked loads and
// stores; the two lerps do the leading multiple of eight and return how many
// they did. The results equal the SSE2 and single-pixel forms.
#pragma once

#include <cstdint>

#include "platform/gfx/PixelSpans.h"

bool gfxHasAvx2();
// Tests and benchmarks turn the AVX2 forms off to run the SSE2 ones on any CPU.
void gfxAllowAvx2(bool allow);
void gfxModulateSpanAvx2(uint32_t* out, const uint32_t* src, uint32_t colour, int n);
void gfxModulateColoursSpanAvx2(uint32_t* out, const uint32_t* src, const uint32_t* colours, int n);
void gfxBlendAlphaSpanAvx2(uint32_t* dst, const uint32_t* src, int n);
void gfxBlendAddSpanAvx2(uint32_t* dst, const uint32_t* src, int n);
void gfxBlendAlphaModulateSpanAvx2(uint32_t* dst, const uint32_t* src, uint32_t colour, int n);
void gfxBlendAddModulateSpanAvx2(uint32_t* dst, const uint32_t* src, uint32_t colour, int n);
void gfxBlendRectAvx2(gfxRectBlend blend, uint32_t* dst, int dstPitch, const uint32_t* src,
                      int srcPitch, uint32_t colour, int n, int rows);
void gfxBlendAlphaPixelSpanAvx2(uint32_t* dst, uint32_t pixel, int n);
void gfxColourRampSpanAvx2(uint32_t* out, const int32_t start[4], const int32_t step[4], int n);
// Rows a and b blended with weight f (0..255 of 256) per channel.
int gfxLerpSpanAvx2(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t f, int n);
// Pixel i blends column[u >> 16] and the next by the fraction of u, with u
// stepping by su (0 <= u < 2^31 throughout).
int gfxLerpColumnsAvx2(uint32_t* out, const uint32_t* column, int64_t u, int64_t su, int n);
