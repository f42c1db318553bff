// One renderer of the frame suite: it prepares a scene once (textures,
// states) and then draws the whole frame on each call, clear included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FrameScenes.h"

class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  // Empty when the renderer is ready; why it cannot draw this scene otherwise.
  virtual std::string Problem() const = 0;
  // Draws the frame and waits until it is complete.
  virtual void Draw() = 0;
  // The last frame as ARGB rows (alpha ignored).
  virtual std::vector<uint32_t> Picture() = 0;
};

// Premultiplied ARGB of a straight-alpha one, rounded.
inline uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | pre(p >> 16 & 0xFF) << 16 | pre(p >> 8 & 0xFF) << 8 | pre(p & 0xFF);
}
