// One 2D image of the device: a colour surface (held as 32-bit ARGB), a
// 16-bit depth surface or a level of DXT blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Resource.h"

class gfxTexture;

class gfxSurface : public gfxResource {
 public:
  gfxSurface(gfxDevice* device, gfxPool pool, gfxFormat format, int width, int height,
             uint32_t usage, gfxTexture* container = nullptr);

  void GetDesc(gfxSurfaceDesc* desc) const;
  gfxFormat Format() const { return m_Format; }
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  gfxTexture* Container() const { return m_Container; }

  // Locks the whole surface or a rectangle of it (block-aligned for DXT).
  [[nodiscard]] bool LockRect(gfxLockedRect* locked, const gfxRect* rect, uint32_t flags);
  [[nodiscard]] bool UnlockRect();
  bool IsLocked() const { return m_Locked; }

  // Storage, for the device's own use.
  uint32_t* Pixels() { return m_Pixels.data(); }
  const uint32_t* Pixels() const { return m_Pixels.data(); }
  uint16_t* DepthValues() { return m_Depth.data(); }
  uint8_t* Blocks() { return m_Blocks.data(); }
  const uint8_t* Blocks() const { return m_Blocks.data(); }
  int Pitch() const;  // bytes per row (per row of blocks for DXT)

 private:
  gfxFormat m_Format;
  int m_Width, m_Height;
  uint32_t m_Usage;
  gfxTexture* m_Container;
  std::vector<uint32_t> m_Pixels;
  std::vector<uint16_t> m_Depth;
  std::vector<uint8_t> m_Blocks;
  bool m_Locked = false;
  bool m_LockWrites = false;
};
