// Pixel work outside the drawing path: textures from image bytes in memory,
// point tests against sprite alpha and one-bit hit masks, overlap of placed
// sprites where both are visible, and clearing a colour key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/TextureHandle.h"
#include "engine/Vector.h"
#include "platform/gfx/TextureLoader.h"

class engQuadSprite;

// A channel byte as a fraction: byte * (single-precision 1/255), so 255 is
// exactly 1.0 and 51 lies just above 0.2f.
inline float ChannelFraction(uint32_t byte) { return static_cast<float>(byte) * (1.0f / 255.0f); }

// A managed A8R8G8B8 texture of the image's own size with a full mip chain,
// outside the engine's name cache; null when the bytes do not decode. The
// image's information goes to info.
[[nodiscard]] gfxTexture* CreateTextureFromMemory(const void* data, uint32_t size,
                                                  gfxImageInfo* info);
// The same as a counted handle (count 1), without a texture on failure. The
// owner frees it with Texture_Free.
[[nodiscard]] engTextureHandle LoadTextureFromMemory(const void* data, uint32_t size,
                                                     gfxImageInfo* info);

// Bit test of a one-bit hit mask (rows of trunc(width) bits, the first pixel
// of a byte in its lowest bit); false outside the mask or past its bytes.
bool TestBitMaskBits(const uint8_t* bits, size_t byteCount, float width, float height,
                     const engVector& point);

// The hit mask of an object state: its mask_bits (a vector, or a pointer
// whose size is mask_byte_count), mask_width and mask_height.
template <class TState>
bool TestBitMask(const TState* state, const engVector& point) {
  if (!state) return false;
  const auto& bits = state->mask_bits;
  if constexpr (requires { bits.size(); }) {
    return TestBitMaskBits(bits.data(), bits.size(), state->mask_width, state->mask_height, point);
  } else if constexpr (requires { bits.get(); }) {
    return TestBitMaskBits(bits.get(), static_cast<size_t>(state->mask_byte_count),
                           state->mask_width, state->mask_height, point);
  } else {
    return TestBitMaskBits(bits, static_cast<size_t>(state->mask_byte_count), state->mask_width,
                           state->mask_height, point);
  }
}

// Whether the point (relative to the sprite's top-left corner, as drawn with
// the given rotation about its hot spot) lies on a texel whose alpha fraction
// reaches the threshold. rectOnly: the bounds decide alone. spriteSize: the
// bounds are the texture rectangle's size, else the texture's. textureRect:
// the point is taken from the rectangle's corner.
bool SpriteAlphaHitTest(const engQuadSprite* sprite, engVector point, float rotation,
                        float threshold, bool rectOnly, bool spriteSize, bool textureRect);

// Whether two unrotated sprites placed with their top-left corners at the
// given points overlap where both texture rectangles have alpha above the
// threshold.
bool SpritesOverlapByAlpha(const engQuadSprite* a, float xA, float yA, const engQuadSprite* b,
                           float xB, float yB, int32_t unused, float threshold);

// Clears to 0 every texel whose red, green and blue fractions equal the
// given ones exactly.
void MakeColorTransparent(const engTextureHandle& texture, float red, float green, float blue);
