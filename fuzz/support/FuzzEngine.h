// The engine the harnesses install: files come from memory, loaded textures
// are one shared blank texture, made ones are plain memory textures, drawing
// and logging do nothing, so a harness measures the readers and not the
// device or the terminal.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Engine_Impl.h"

class FuzzEngine : public Engine_Impl {
 public:
  // Width and height of every loaded texture.
  static constexpr int kTextureSide = 256;
  // Made textures above this side are refused, as a device refuses them.
  static constexpr int kMaxCreatedSide = 4096;

  // The engine GetEngineInterface hands out (and g_Engine) from the first
  // call on; it keeps a reference of its own, so the objects' releases never
  // free it.
  static FuzzEngine& Install();

  // Files Resource_Load serves, by exact name.
  std::map<std::string, std::string> files;

  // What the input answers: the pointer (always over the window) and the
  // keys (1: the left button) that went down, went up or are held.
  float mouseX = 0.0f, mouseY = 0.0f;
  std::set<int> wentDown, wentUp, held;

  void System_Log(const char*, ...) override {}
  void Input_GetMousePos(float* x, float* y) override;
  bool Input_IsMouseOver() override { return true; }
  bool Input_KeyWentDown(int key) override { return wentDown.count(key) != 0; }
  bool Input_KeyWentUp(int key) override { return wentUp.count(key) != 0; }
  bool Input_IsKeyHeld(int key) override { return held.count(key) != 0; }
  [[nodiscard]] void* Resource_Load(const char* name, uint32_t* size) override;
  void Resource_Free(void* data) override;
  [[nodiscard]] engTextureHandle Texture_Load(const char* nameOrData, uint32_t size,
                                              bool mipmaps) override;
  [[nodiscard]] engTextureHandle Texture_Create(int width, int height, bool dynamic) override;
  void Texture_Free(engTextureHandle texture) override;
  int Texture_GetWidth(const engTextureHandle* texture, bool imageSize) override;
  int Texture_GetHeight(const engTextureHandle* texture, bool imageSize) override;
  void Gfx_DrawQuad(const engQuadPrim*) override {}
  void Gfx_DrawTriangle(const engTrianglePrim*) override {}
  [[nodiscard]] engRenderTarget* Target_Create(int, int, bool, bool) override { return nullptr; }

 private:
  FuzzEngine();
  std::map<void*, std::unique_ptr<char[]>> m_Loaded;
  std::map<gfxTexture*, std::unique_ptr<gfxTexture>> m_Created;
};
