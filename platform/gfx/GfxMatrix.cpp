/*
 * Builds 4x4 matrices in the caller's storage, the builders changing just some cells of an
 * identity, and returns out so that calls can nest.
 */
#include "platform/gfx/GfxMatrix.h"

#include <cmath>

gfxMatrix* gfxMatrixIdentity(gfxMatrix* out) {
  *out = gfxMatrix();
  return out;
}

gfxMatrix* gfxMatrixScaling(gfxMatrix* out, float sx, float sy, float sz) {
  *out = gfxMatrix();
  out->m[0][0] = sx;
  out->m[1][1] = sy;
  out->m[2][2] = sz;
  return out;
}

gfxMatrix* gfxMatrixTranslation(gfxMatrix* out, float x, float y, float z) {
  *out = gfxMatrix();
  out->m[3][0] = x;
  out->m[3][1] = y;
  out->m[3][2] = z;
  return out;
}

gfxMatrix* gfxMatrixRotationZ(gfxMatrix* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = gfxMatrix();
  // In radians; a quarter turn takes row vector (1, 0) to (0, 1), x towards y.
  out->m[0][0] = c;
  out->m[0][1] = s;
  out->m[1][0] = -s;
  out->m[1][1] = c;
  return out;
}

gfxMatrix* gfxMatrixMultiply(gfxMatrix* out, const gfxMatrix* a, const gfxMatrix* b) {
  // Summed apart from out, which may be an input whose cells later sums still read.
  gfxMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                  a->m[i][3] * b->m[3][j];
  *out = r;
  return out;
}

gfxMatrix* gfxMatrixOrthoOffCenterLH(gfxMatrix* out, float l, float r, float b, float t, float zn,
                                     float zf) {
  *out = gfxMatrix();
  // Opposite bounds must differ, or these divisions are by zero.
  out->m[0][0] = 2.0f / (r - l);
  out->m[1][1] = 2.0f / (t - b);
  out->m[2][2] = 1.0f / (zf - zn);
  // For l = 0, r = 640 this is -1, so x = 640 gives 640 * 2/640 - 1 = 1.
  out->m[3][0] = (l + r) / (l - r);
  out->m[3][1] = (t + b) / (b - t);
  out->m[3][2] = zn / (zn - zf);
  return out;
}
