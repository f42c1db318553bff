// The engine the harnesses install: files come from memory, textures are fake
// handles of one size, drawing and logging do nothing, so a harness measures
// the readers and not the device or the terminal.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/Engine_Impl.h"

class FuzzEngine : public Engine_Impl {
 public:
  // Width and height of every fake texture.
  static constexpr int kTextureSide = 256;

  // The engine GetEngineInterface hands out (and g_Engine) from the first
  // call on; it keeps a reference of its own, so the objects' releases never
  // free it.
  static FuzzEngine& Install();

  // Files Resource_Load serves, by exact name.
  std::map<std::string, std::string> files;

  void System_Log(const char*, ...) override {}
  [[nodiscard]] void* Resource_Load(const char* name, uint32_t* size) override;
  void Resource_Free(void* data) override;
  [[nodiscard]] engTextureHandle Texture_Load(const char* nameOrData, uint32_t size,
                                              bool mipmaps) override;
  void Texture_Free(engTextureHandle) override {}
  int Texture_GetWidth(const engTextureHandle* texture, bool imageSize) override;
  int Texture_GetHeight(const engTextureHandle* texture, bool imageSize) override;
  void Gfx_DrawQuad(const engQuadPrim*) override {}
  void Gfx_DrawTriangle(const engTrianglePrim*) override {}
  [[nodiscard]] engRenderTarget* Target_Create(int, int, bool, bool) override { return nullptr; }

 private:
  FuzzEngine();
  std::map<void*, std::unique_ptr<char[]>> m_Loaded;
};
