// 4x4 matrices in the row-vector convention (v' = v * M) and the few helpers
// the engine builds its view and projection from.
#pragma once

struct gfxMatrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

gfxMatrix* gfxMatrixIdentity(gfxMatrix* out);
gfxMatrix* gfxMatrixScaling(gfxMatrix* out, float sx, float sy, float sz);
gfxMatrix* gfxMatrixTranslation(gfxMatrix* out, float x, float y, float z);
gfxMatrix* gfxMatrixRotationZ(gfxMatrix* out, float angle);
// out = a * b: a applies first. out may be a or b.
gfxMatrix* gfxMatrixMultiply(gfxMatrix* out, const gfxMatrix* a, const gfxMatrix* b);
// Left-handed orthographic projection of the box l..r, b..t, zn..zf onto -1..1, -1..1, 0..1.
gfxMatrix* gfxMatrixOrthoOffCenterLH(gfxMatrix* out, float l, float r, float b, float t, float zn,
                                     float zf);
