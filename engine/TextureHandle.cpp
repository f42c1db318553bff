/*
 * Shares one heap-allocated counter among the handles of a texture, and deletes the counter, never
 * the texture, with the last of them.
 */
#include "engine/TextureHandle.h"

engTextureHandle::engTextureHandle(gfxTexture* texture)
    : m_Texture(texture), m_Count(new std::atomic<int>(1)) {}

engTextureHandle::engTextureHandle(const engTextureHandle& other) { Share(other); }

engTextureHandle& engTextureHandle::operator=(const engTextureHandle& other) {
  // This also covers self-assignment, where Release could delete the counter Share is about to
  // use.
  if (m_Texture == other.m_Texture) return *this;
  Release();
  Share(other);
  return *this;
}

engTextureHandle& engTextureHandle::operator=(gfxTexture* texture) {
  if (m_Texture == texture) return *this;
  Release();
  m_Texture = texture;
  if (m_Texture) m_Count = new std::atomic<int>(1);
  return *this;
}

engTextureHandle::~engTextureHandle() { Release(); }

void engTextureHandle::Release() {
  if (!m_Count) return;
  // Goes down only while above 0; whoever takes it to 0 frees it.
  int count = m_Count->load();
  // A failed exchange reloads count, so the test repeats on the current value; on success count
  // keeps the old value, and 1 means this was the last handle.
  while (count > 0 && !m_Count->compare_exchange_weak(count, count - 1)) {
  }
  if (count <= 1) delete m_Count;
  m_Count = nullptr;
}

void engTextureHandle::Share(const engTextureHandle& other) {
  m_Texture = other.m_Texture;
  if (!m_Texture) return;
  if (other.m_Count) {
    m_Count = other.m_Count;
    m_Count->fetch_add(1);
  } else {
    m_Count = new std::atomic<int>(1);
  }
}
