// Vertex and index buffers of the software device: plain byte stores that are
// locked for writing and read by the draw calls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Resource.h"

class gfxVertexBuffer : public gfxResource {
 public:
  gfxVertexBuffer(gfxDevice* device, gfxPool pool, uint32_t length, uint32_t fvf);
  // size 0 locks from offset to the end.
  [[nodiscard]] bool Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
  [[nodiscard]] bool Unlock();
  uint32_t Length() const { return uint32_t(m_Data.size()); }
  uint32_t Fvf() const { return m_Fvf; }
  const uint8_t* Data() const { return m_Data.data(); }

 private:
  std::vector<uint8_t> m_Data;
  uint32_t m_Fvf;
  bool m_Locked = false;
};

class gfxIndexBuffer : public gfxResource {
 public:
  gfxIndexBuffer(gfxDevice* device, gfxPool pool, uint32_t length);
  [[nodiscard]] bool Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
  [[nodiscard]] bool Unlock();
  uint32_t Count() const { return uint32_t(m_Indices.size()); }
  const uint16_t* Indices() const { return m_Indices.data(); }

 private:
  std::vector<uint16_t> m_Indices;
  bool m_Locked = false;
};
