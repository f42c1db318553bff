// A texture of the software device: a chain of level surfaces, level 0 of
// which is what the rasterizer samples.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/Surface.h"

class gfxTexture : public gfxResource {
 public:
  // levels 0 makes the full chain down to 1x1.
  gfxTexture(gfxDevice* device, int width, int height, int levels, uint32_t usage, gfxFormat format,
             gfxPool pool);
  // A colour texture that takes its levels' pixels, level 0 width x height
  // and each next one half the last (at least 1).
  gfxTexture(gfxDevice* device, int width, int height, std::vector<std::vector<uint32_t>>&& levels,
             uint32_t usage, gfxFormat format, gfxPool pool);

  int GetLevelCount() const { return int(m_Levels.size()); }
  [[nodiscard]] bool GetLevelDesc(int level, gfxSurfaceDesc* desc) const;
  [[nodiscard]] bool LockRect(int level, gfxLockedRect* locked, const gfxRect* rect,
                              uint32_t flags);
  [[nodiscard]] bool UnlockRect(int level);
  // The level's surface; it belongs to the texture, so releasing it does nothing.
  gfxSurface* GetSurfaceLevel(int level);

  gfxFormat Format() const { return m_Format; }
  uint32_t Usage() const { return m_Usage; }
  int Width() const { return m_Levels[0]->Width(); }
  int Height() const { return m_Levels[0]->Height(); }

  // Level 0 as ARGB pixels for sampling (decoded once for DXT after each change).
  const uint32_t* SamplePixels();
  // Formats without alpha sample as opaque.
  bool Opaque() const;
  // Every texel of level 0 has alpha 255 (or the format has none): then the
  // texture may be drawn as opaque. Found by a look at the texels after each
  // change; render targets, changed by every draw, only by their format.
  bool AllOpaque();
  // Level contents changed: decoded copies and what was found are stale.
  void Invalidate() {
    m_DecodedValid = false;
    m_OpacityKnown = false;
  }

 private:
  gfxFormat m_Format;
  uint32_t m_Usage;
  std::vector<std::unique_ptr<gfxSurface>> m_Levels;
  std::vector<uint32_t> m_Decoded;
  bool m_DecodedValid = false;
  bool m_OpacityKnown = false;
  bool m_AllOpaque = false;
};
