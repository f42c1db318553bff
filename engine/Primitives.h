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

// One float channel 0..1 to 0..255: the product truncates; values outside
// the range (and NaN) are clamped, since data can hold any number.
inline uint32_t ChannelToByte(float value) {
  const float scaled = value * 255.0f;
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}

// Four float channels 0..1 to ARGB.
inline uint32_t ColorToArgb(float r, float g, float b, float a) {
  return (ChannelToByte(a) << 24) | (ChannelToByte(r) << 16) | (ChannelToByte(g) << 8) |
         ChannelToByte(b);
}
