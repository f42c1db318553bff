// A 32-bit ARGB colour with its alpha byte replaced by a float alpha, the way
// the effects tint their sprites.
#pragma once

#include <cstdint>

// The colour's RGB with alpha trunc(alpha), held to 0..255.
inline uint32_t ColourWithAlpha(uint32_t colour, float alpha) {
  const int a = !(alpha > 0.0f) ? 0 : alpha >= 255.0f ? 255 : static_cast<int>(alpha);
  return (static_cast<uint32_t>(a) << 24) | (colour & 0xFFFFFFu);
}
