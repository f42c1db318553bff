/*
 * Draws sprites, quads and lines, changing a sprite's colour, blend mode or texture rectangle for
 * one call and putting it back before returning. DrawSpriteEx does the sprite drawing; the view
 * and segment variants work out position, scale or rectangle and pass on to it. World positions go
 * through g_ViewTransform, whereas DrawWideLine uses its end points as given and scales only its
 * widths by the view.
 */
#include "engine/ViewDrawing.h"

#include <numbers>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/Vector.h"
#include "engine/ViewTransform.h"

void DrawSpriteEx(engQuadSprite* sprite, float x, float y, float rotation, float hscale,
                  float vscale, const uint32_t* colour, const SpriteGlow* glow) {
  if (colour) {
    // Only the first corner's colour is kept and put back, so the sprite is expected to have one
    // colour at all corners.
    const uint32_t kept = sprite->quad.v[0].colour;
    sprite->SetColor(*colour);
    sprite->RenderTransformed(x, y, rotation, hscale, vscale);
    sprite->SetColor(kept);
  } else {
    sprite->RenderTransformed(x, y, rotation, hscale, vscale);
  }
  if (!glow) return;
  // Read after the temporary colour is gone, so the glow restores the sprite's own colour.
  const uint32_t keptColour = sprite->quad.v[0].colour;
  const int keptBlend = sprite->quad.blend;
  sprite->quad.blend = 0;  // colour multiply, additive alpha, no depth write
  // Alpha loses its fraction and moves to the top byte: 128.7 with colour 0xFF8000 gives
  // 0x80FF8000.
  sprite->SetColor((static_cast<uint32_t>(static_cast<int>(glow->alpha)) << 24) |
                   (glow->colour & 0xFFFFFFu));
  for (int i = 0; i < glow->passes; ++i) sprite->RenderTransformed(x, y, rotation, hscale, vscale);
  sprite->SetColor(keptColour);
  sprite->quad.blend = keptBlend;
}

void DrawSpriteInView(engQuadSprite* sprite, float x, float y, float rotation, float hscale,
                      float vscale, const uint32_t* colour) {
  const engVector p = g_ViewTransform.ToScreen({x, y});
  const float scale = g_ViewTransform.scale;
  DrawSpriteEx(sprite, p.x, p.y, rotation, hscale * scale, vscale * scale, colour, nullptr);
}

void DrawWideLine(float x1, float y1, float x2, float y2, uint32_t colour, float rail, float cap) {
  if (!(rail > 0.0f) && !(cap > 0.0f)) {
    g_Engine->Gfx_DrawLine(x1, y1, x2, y2, colour, 0.5f);
    return;
  }
  engVector n(x2 - x1, y2 - y1);
  n.Normalize();
  n.Rotate(std::numbers::pi_v<float> / 2.0f);
  // Turns a full width into the offset to each side: a rail of 6 at view scale 2 puts the lines
  // about 6 away on either side, 12 apart.
  const float half = g_ViewTransform.scale * 0.5f;
  if (rail > 0.0f) {
    const engVector o = n * (rail * half);
    g_Engine->Gfx_DrawLine(x1 + o.x, y1 + o.y, x2 + o.x, y2 + o.y, colour, 0.5f);
    g_Engine->Gfx_DrawLine(x1 - o.x, y1 - o.y, x2 - o.x, y2 - o.y, colour, 0.5f);
  }
  if (cap > 0.0f) {
    // End bars without rails would leave the line itself undrawn.
    if (rail == 0.0f) g_Engine->Gfx_DrawLine(x1, y1, x2, y2, colour, 0.5f);
    const engVector o = n * (cap * half);
    g_Engine->Gfx_DrawLine(x1 + o.x, y1 + o.y, x1 - o.x, y1 - o.y, colour, 0.5f);
    g_Engine->Gfx_DrawLine(x2 + o.x, y2 + o.y, x2 - o.x, y2 - o.y, colour, 0.5f);
  }
}

// The quad is taken by value, so moving its corners to the screen leaves the caller's quad in
// world coordinates.
void DrawQuadInView(engQuadPrim quad) {
  for (engVtx& v : quad.v) {
    const engVector p = g_ViewTransform.ToScreen({v.x, v.y});
    v.x = p.x;
    v.y = p.y;
  }
  g_Engine->Gfx_DrawQuad(&quad);
}

void DrawSpriteAlongSegment(engQuadSprite* sprite, float x1, float y1, float x2, float y2,
                            const uint32_t* colour) {
  const engVector d(x2 - x1, y2 - y1);
  const float angle = d.Angle();
  const float rx = sprite->texX, ry = sprite->texY, rw = sprite->width, rh = sprite->height;
  // The segment's length becomes the width of the rectangle while the scale stays 1: from (0, 0)
  // to (30, 40) the width is 50. The old rectangle is read beforehand so that it can be set again
  // after drawing.
  sprite->SetTextureRect(rx, ry, d.Length(), rh, true);
  DrawSpriteEx(sprite, x1, y1, angle, 1.0f, 0.0f, colour, nullptr);
  sprite->SetTextureRect(rx, ry, rw, rh, true);
}
