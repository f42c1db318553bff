// The software device's rasterizer: screen-space triangles and lines with
// Direct3D 9's rules (pixel centres at integer coordinates, top-left fill),
// one texture stage, alpha test, blending and a 16-bit depth buffer.
#pragma once

#include <cstdint>

struct gfxRasterVertex {
  float x = 0, y = 0, z = 0;  // screen pixels and depth 0..1
  uint32_t colour = 0;
  float u = 0, v = 0;
};

struct gfxRasterState {
  uint32_t* target = nullptr;
  int targetPitch = 0;  // pixels
  // Pixels outside left..right-1, top..bottom-1 are never touched.
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;

  uint16_t* depth = nullptr;  // null: no depth buffer
  int depthPitch = 0;         // values
  bool zEnable = false, zWrite = false;
  uint32_t zFunc = 0;

  const uint32_t* texture = nullptr;  // null samples as opaque white
  int texWidth = 0, texHeight = 0;
  bool texOpaque = false;
  bool magLinear = false, minLinear = false;
  bool clampU = true, clampV = true;

  uint32_t colorOp = 0, alphaOp = 0;
  bool alphaTest = false;
  uint32_t alphaRef = 0, alphaFunc = 0;
  bool blend = false;
  uint32_t srcBlend = 0, dstBlend = 0;
  uint32_t cull = 0;
};

void gfxRasterTriangle(const gfxRasterState& state, const gfxRasterVertex& a,
                       const gfxRasterVertex& b, const gfxRasterVertex& c);
// Four corners in order along the edge, as triangles a-b-c and c-d-a, with
// exactly the triangles' pixels and values. An axis-aligned rectangle with
// one colour and planar texture coordinates is filled row by row; any other
// quad whose triangles face the same way is drawn in one walk down its rows
// (both return true); a quad whose triangles face apart (a bow tie) is drawn
// as the two triangles (returns false).
bool gfxRasterQuad(const gfxRasterState& state, const gfxRasterVertex& a, const gfxRasterVertex& b,
                   const gfxRasterVertex& c, const gfxRasterVertex& d);

// What a quad's rows need, worked out once for the whole clip rectangle so
// that bands of it (the same state clipped to fewer rows) draw without
// setting the quad up again: an axis-aligned rectangle's pixels and texels.
struct gfxQuadPlan {
  enum class Kind : uint8_t {
    Walk,     // not such a rectangle: set up in every call
    Empty,    // no pixel, or culled
    Fill,     // untextured, one colour
    Blit,     // the texture's texels one to one, from texels down its rows
    Sampled,  // texels sampled along the texture axes, its corners taken again when drawn
  };
  Kind kind = Kind::Walk;
  int x0 = 0, n = 0, y0 = 0, y1 = -1;  // pixels x0..x0+n-1 of rows y0..y1
  uint32_t colour = 0;
  int left = 0;  // Sampled: the first pixel column of the rectangle, unclipped
  const uint32_t* texels = nullptr;
};
gfxQuadPlan gfxPlanQuad(const gfxRasterState& state, const gfxRasterVertex& a,
                        const gfxRasterVertex& b, const gfxRasterVertex& c,
                        const gfxRasterVertex& d);
// gfxRasterQuad with the plan made for the same state (or one clipped to
// fewer rows) and corners.
bool gfxRasterPlannedQuad(const gfxRasterState& state, const gfxQuadPlan& plan,
                          const gfxRasterVertex& a, const gfxRasterVertex& b,
                          const gfxRasterVertex& c, const gfxRasterVertex& d);
// Whether the planned quad writes every pixel of its rectangle with values
// that do not depend on the target's (an opaque texture, untinted, neither
// blended with what lies under it nor tested): what it covers need not be
// cleared first.
bool gfxPlanOverwrites(const gfxRasterState& state, const gfxQuadPlan& plan);
void gfxRasterLine(const gfxRasterState& state, const gfxRasterVertex& a, const gfxRasterVertex& b);
