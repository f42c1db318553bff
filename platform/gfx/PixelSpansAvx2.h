// AVX2 forms of the busiest pixel spans, eight pixels at a time, for CPUs
// that have it. Each does the leading multiple of eight pixels and returns
// how many it did; the results equal the SSE2 and single-pixel forms.
#pragma once

#include <cstdint>

bool gfxHasAvx2();
// Tests turn the AVX2 forms off to run the SSE2 ones on any CPU.
void gfxAllowAvx2(bool allow);
int gfxModulateSpanAvx2(uint32_t* out, const uint32_t* src, uint32_t colour, int n);
int gfxBlendAlphaSpanAvx2(uint32_t* dst, const uint32_t* src, int n);
int gfxBlendAddSpanAvx2(uint32_t* dst, const uint32_t* src, int n);
int gfxBlendAlphaModulateSpanAvx2(uint32_t* dst, const uint32_t* src, uint32_t colour, int n);
int gfxBlendAddModulateSpanAvx2(uint32_t* dst, const uint32_t* src, uint32_t colour, int n);
// Rows a and b blended with weight f (0..255 of 256) per channel.
int gfxLerpSpanAvx2(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t f, int n);
// Pixel i blends column[u >> 16] and the next by the fraction of u, with u
// stepping by su (0 <= u < 2^31 throughout).
int gfxLerpColumnsAvx2(uint32_t* out, const uint32_t* column, int64_t u, int64_t su, int n);
