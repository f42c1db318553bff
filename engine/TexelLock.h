// Level 0 of a texture locked through the engine for the life of the object:
// the texels, the distance between rows and the size that may be addressed.
#pragma once

#include <cstdint>

#include "engine/TextureHandle.h"

class engTexelLock {
 public:
  // Locks the whole texture; a texture that will not lock gives no texels.
  engTexelLock(const engTextureHandle& texture, bool readOnly);
  ~engTexelLock();
  engTexelLock(const engTexelLock&) = delete;
  engTexelLock& operator=(const engTexelLock&) = delete;

  explicit operator bool() const { return m_Bits != nullptr; }
  uint32_t* Bits() const { return m_Bits; }
  int Pitch() const { return m_Pitch; }  // texels from one row to the next
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  // The texel at (x, y), or null outside the texture or without a lock.
  uint32_t* At(int x, int y) const;

 private:
  engTextureHandle m_Texture;
  uint32_t* m_Bits = nullptr;
  int m_Pitch = 0, m_Width = 0, m_Height = 0;
};
