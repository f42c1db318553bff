// An engine with the graphics area started headless on a small screen, files
// served from memory and a settable frame delta.
#pragma once

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine_Impl.h"

class GfxTestEngine : public Engine_Impl {
 public:
  std::map<std::string, std::vector<uint8_t>> files;
  // Counted from the texture workers too.
  std::atomic<int> loads = 0, frees = 0;
  float delta = 0.0f;

  [[nodiscard]] void* Resource_Load(const char* name, uint32_t* size) override {
    const auto it = files.find(name);
    if (it == files.end()) return nullptr;
    ++loads;
    void* data = std::malloc(it->second.size());
    std::memcpy(data, it->second.data(), it->second.size());
    if (size) *size = uint32_t(it->second.size());
    return data;
  }
  void Resource_Free(void* data) override {
    ++frees;
    std::free(data);
  }
  float Timer_GetFrameDelta() override { return delta; }

  bool Start(int width = 64, int height = 48, bool windowed = true) {
    m_System.screenWidth = width;
    m_System.screenHeight = height;
    m_System.windowed = windowed;
    return Gfx_Startup();
  }
  ~GfxTestEngine() override { Gfx_Shutdown(); }

  gfxDevice& Device() { return *m_Graphics.device; }
  uint32_t Pixel(int x, int y) {
    gfxSurface* s = m_Graphics.device->GetBackBuffer();
    return s->Pixels()[size_t(y) * s->Width() + x];
  }
};

// A small PNG of the given size, one colour.
std::vector<uint8_t> MakeTestPng(int width, int height, uint32_t argb);
// A DXT5 DDS of width x height (multiples of 4), every texel pure red.
std::vector<uint8_t> MakeTestDxt5(int width, int height);

// A quad from (x0, y0) to (x1, y1).
engQuadPrim MakeQuad(float x0, float y0, float x1, float y1, const engTextureHandle& tex,
                     uint32_t colour = 0xFFFFFFFFu, int blend = BLEND_DEFAULT);
