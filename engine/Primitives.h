// Vertex and primitive records that every drawing class hands to the engine.
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"
#include "engine/TextureHandle.h"

struct engVtx {
  float x = 0.0f, y = 0.0f;
  float z = 0.0f;
  uint32_t colour = 0;
  float tx = 0.0f, ty = 0.0f;
};
static_assert(sizeof(engVtx) == 24);

// Four vertices along the quad's edge, drawn as triangles 1-2-3 and 3-4-1.
struct engQuadPrim {
  engVtx v[4];
  engTextureHandle tex;
  int blend = BLEND_DEFAULT;
};

struct engTrianglePrim {
  engVtx v[3];
  engTextureHandle tex;
  int blend = BLEND_DEFAULT;
};

// Four float channels 0..1 to ARGB; each product truncates, nothing clamps.
inline uint32_t ColorToArgb(float r, float g, float b, float a) {
  return (static_cast<uint32_t>(a * 255.0f) << 24) + (static_cast<uint32_t>(r * 255.0f) << 16) +
         (static_cast<uint32_t>(g * 255.0f) << 8) + static_cast<uint32_t>(b * 255.0f);
}
