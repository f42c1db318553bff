// Sprite and line drawing on top of the engine sprite: a temporary colour,
// additive glow passes, placement in world coordinates through the camera's
// view transform, thick lines and a sprite stretched along a segment.
#pragma once

#include <cstdint>

#include "engine/Primitives.h"

class engQuadSprite;

// Extra additive passes drawn over a sprite.
struct SpriteGlow {
  int passes = 0;
  float alpha = 0.0f;   // 0..255
  uint32_t colour = 0;  // the low 24 bits give the glow's RGB
};

// Draws rotated and scaled around the hot spot (vscale 0 means hscale); a
// colour, when given, is used for this call only; a glow adds its passes.
void DrawSpriteEx(engQuadSprite* sprite, float x, float y, float rotation, float hscale,
                  float vscale, const uint32_t* colour, const SpriteGlow* glow);
// The same at a world position: position and scales go through the view.
void DrawSpriteInView(engQuadSprite* sprite, float x, float y, float rotation, float hscale,
                      float vscale, const uint32_t* colour);
// A line with parallel rails and end bars of the given full widths (scaled
// by the view); with neither, one plain line.
void DrawWideLine(float x1, float y1, float x2, float y2, uint32_t colour, float rail, float cap);
// A quad whose corners are world positions.
void DrawQuadInView(engQuadPrim quad);
// The sprite's texture rectangle stretched from (x1, y1) to (x2, y2).
void DrawSpriteAlongSegment(engQuadSprite* sprite, float x1, float y1, float x2, float y2,
                            const uint32_t* colour);
