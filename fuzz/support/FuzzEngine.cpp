#include "FuzzEngine.h"

#include <cstring>

#include "engine/EngineGlobal.h"

namespace {

// One texture pointer, never dereferenced.
gfxTexture* FakeTexture() {
  static char storage;
  return reinterpret_cast<gfxTexture*>(&storage);
}

}  // namespace

FuzzEngine::FuzzEngine() {
  // Errors go to the (silent) log only, not to stderr.
  m_System.logFile = "/dev/null";
}

FuzzEngine& FuzzEngine::Install() {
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
  auto buffer = std::make_unique<char[]>(it->second.size() + 1);
  std::memcpy(buffer.get(), it->second.data(), it->second.size());
  if (size) *size = static_cast<uint32_t>(it->second.size());
  void* data = buffer.get();
  m_Loaded[data] = std::move(buffer);
  return data;
}

void FuzzEngine::Resource_Free(void* data) { m_Loaded.erase(data); }

engTextureHandle FuzzEngine::Texture_Load(const char* nameOrData, uint32_t, bool) {
  if (!nameOrData || !*nameOrData) return engTextureHandle();
  return engTextureHandle(FakeTexture());
}

int FuzzEngine::Texture_GetWidth(const engTextureHandle* texture, bool) {
  return texture && texture->Texture() ? kTextureSide : 0;
}

int FuzzEngine::Texture_GetHeight(const engTextureHandle* texture, bool) {
  return texture && texture->Texture() ? kTextureSide : 0;
}
