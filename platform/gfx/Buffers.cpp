/*
 * Hands out raw pointers into vector storage, with a flag that admits one lock at a time, so each
 * Lock needs an Unlock before the next can succeed.
 */
#include "platform/gfx/Buffers.h"

gfxVertexBuffer::gfxVertexBuffer(gfxDevice* device, gfxPool pool, uint32_t length, uint32_t fvf)
    : gfxResource(device, pool), m_Data(length), m_Fvf(fvf) {}

bool gfxVertexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t) {
  if (m_Locked || !data || offset > m_Data.size()) return false;
  // Subtracting avoids the wrap that offset + size could have in 32 bits.
  if (size != 0 && size > m_Data.size() - offset) return false;
  m_Locked = true;
  *data = m_Data.data() + offset;
  return true;
}

bool gfxVertexBuffer::Unlock() {
  if (!m_Locked) return false;
  m_Locked = false;
  return true;
}

// An odd length loses its last byte: 7 bytes make 3 indices.
gfxIndexBuffer::gfxIndexBuffer(gfxDevice* device, gfxPool pool, uint32_t length)
    : gfxResource(device, pool), m_Indices(length / 2) {}

bool gfxIndexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t) {
  const size_t bytes = m_Indices.size() * 2;
  if (m_Locked || !data || offset > bytes || (offset & 1)) return false;
  if (size != 0 && size > bytes - offset) return false;
  m_Locked = true;
  *data = reinterpret_cast<uint8_t*>(m_Indices.data()) + offset;
  return true;
}

bool gfxIndexBuffer::Unlock() {
  if (!m_Locked) return false;
  m_Locked = false;
  return true;
}
