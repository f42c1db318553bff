// AVX2 forms of the texture sampler along any line of texture coordinates,
// eight pixels at a time, each lane addressed (clamped, or wrapped on sides
// that are powers of two) on its own. Each returns how many of the n pixels
// it did, from the first: all of them, or fewer when the coordinates leave
// 32-bit lanes or a wrapped lane would need a division; the caller samples
// the rest. The texels equal those of the SSE2 and single-pixel forms.
#pragma once

#include <cstdint>

struct gfxSampleSource;

// 16.16 coordinates, already shifted by half a texel.
int gfxSampleBilinearAvx2(const gfxSampleSource& source, int64_t fu, int64_t fv, int64_t su,
                          int64_t sv, int n, uint32_t* out);
int gfxSamplePointAvx2(const gfxSampleSource& source, int64_t fu, int64_t fv, int64_t su,
                       int64_t sv, int n, uint32_t* out);
