/*
 * Acts as the engine for fuzz harnesses, serving resources from an in-memory file table, the mouse
 * position from fields, and blank textures. Install publishes one instance through the engine
 * globals. Loaded buffers and created textures are owned by tables keyed by the pointer handed
 * out, and the matching free call erases the entry.
 */
#include "FuzzEngine.h"

#include <cstring>

#include "engine/EngineGlobal.h"
#include "platform/gfx/Texture.h"

namespace {

// What every texture load answers: blank, never freed.
gfxTexture* LoadedTexture() {
  static gfxTexture texture(nullptr, FuzzEngine::kTextureSide, FuzzEngine::kTextureSide, 1,
                            GFX_USAGE_NONE, gfxFormat::A8R8G8B8, gfxPool::Managed);
  return &texture;
}

}  // namespace

FuzzEngine::FuzzEngine() {
  // Errors go to the (silent) log only, not to stderr.
  m_System.logFile = "/dev/null";
}

FuzzEngine& FuzzEngine::Install() {
  // The initializer runs on the first call only, so later calls return the same instance and leave
  // the globals alone.
  static FuzzEngine* engine = [] {
    auto* made = new FuzzEngine();
    g_EngineInstance = made;
    g_EngineRefCount = 1;
    g_Engine = made;
    return made;
  }();
  return *engine;
}

void* FuzzEngine::Resource_Load(const char* name, uint32_t* size) {
  const auto it = files.find(name ? name : "");
  if (it == files.end()) return nullptr;
  // The extra byte stays zero and ends the text; a 5-byte file gets 6 bytes but reports size 5.
  auto buffer = std::make_unique<char[]>(it->second.size() + 1);
  std::memcpy(buffer.get(), it->second.data(), it->second.size());
  if (size) *size = static_cast<uint32_t>(it->second.size());
  void* data = buffer.get();
  // Moving the owner leaves the array where it is, so data remains valid until Resource_Free.
  m_Loaded[data] = std::move(buffer);
  return data;
}

void FuzzEngine::Input_GetMousePos(float* x, float* y) {
  if (x) *x = mouseX;
  if (y) *y = mouseY;
}

void FuzzEngine::Resource_Free(void* data) { m_Loaded.erase(data); }

engTextureHandle FuzzEngine::Texture_Load(const char* nameOrData, uint32_t, bool) {
  if (!nameOrData || !*nameOrData) return engTextureHandle();
  return engTextureHandle(LoadedTexture());
}

engTextureHandle FuzzEngine::Texture_Create(int width, int height, bool dynamic) {
  if (width <= 0 || height <= 0 || width > kMaxCreatedSide || height > kMaxCreatedSide)
    return engTextureHandle();
  auto texture = std::make_unique<gfxTexture>(
      nullptr, width, height, 1, dynamic ? GFX_USAGE_DYNAMIC : GFX_USAGE_NONE, gfxFormat::A8R8G8B8,
      dynamic ? gfxPool::Default : gfxPool::Managed);
  gfxTexture* made = texture.get();
  m_Created[made] = std::move(texture);
  return engTextureHandle(made);
}

// The shared texture from Texture_Load is not a key here, so freeing it erases nothing.
void FuzzEngine::Texture_Free(engTextureHandle texture) { m_Created.erase(texture.Texture()); }

int FuzzEngine::Texture_GetWidth(const engTextureHandle* texture, bool) {
  return texture && texture->Texture() ? texture->Texture()->Width() : 0;
}

int FuzzEngine::Texture_GetHeight(const engTextureHandle* texture, bool) {
  return texture && texture->Texture() ? texture->Texture()->Height() : 0;
}
