// Counted handle of a device texture, passed by value; the loader frees the
// texture itself, handles only count who shares it. The shared count is
// atomic: loader threads copy and drop handles while the main thread does.
#pragma once

#include <atomic>

class gfxTexture;

class engTextureHandle {
 public:
  engTextureHandle() = default;
  engTextureHandle(gfxTexture* texture);  // NOLINT: made from a bare texture
  engTextureHandle(const engTextureHandle& other);
  engTextureHandle& operator=(const engTextureHandle& other);
  engTextureHandle& operator=(gfxTexture* texture);
  ~engTextureHandle();

  gfxTexture* Texture() const { return m_Texture; }
  // Number of live handles sharing the texture, 0 when uncounted.
  int UseCount() const { return m_Count ? m_Count->load() : 0; }
  explicit operator bool() const { return m_Texture != nullptr; }
  bool operator==(const engTextureHandle& other) const { return m_Texture == other.m_Texture; }
  bool operator<(const engTextureHandle& other) const { return m_Texture < other.m_Texture; }

 private:
  void Release();
  void Share(const engTextureHandle& other);

  gfxTexture* m_Texture = nullptr;
  std::atomic<int>* m_Count = nullptr;
};
