// A small headless device with the engine's usual states and projection, and
// helpers to draw quads and read pixels back. With more than one thread it
// splits every draw into bands of two rows, so band edges cross everything.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/Device.h"

class GfxTestDevice {
 public:
  explicit GfxTestDevice(int width = 16, int height = 16, bool depth = false, int threads = 1);
  ~GfxTestDevice();

  gfxDevice& Device() { return *m_Device; }
  // Engine's screen projection: pixel (x, y) covers x..x+1, y..y+1.
  void SetScreenProjection(int width, int height);
  // Axis-aligned quad from (x0, y0) to (x1, y1) with texture coordinates 0..1.
  void Quad(float x0, float y0, float x1, float y1, uint32_t colour, float z = 0.5f);
  // Any four corners in order along the edge, drawn as triangles 0-1-2 and 2-3-0.
  void Quad(const gfxVertex (&corners)[4]);
  void Line(float x0, float y0, float x1, float y1, uint32_t colour);
  gfxTexture* MakeTexture(int width, int height, const std::vector<uint32_t>& pixels);

  uint32_t Pixel(int x, int y);
  int CountPixels(uint32_t value);
  void Fill(uint32_t colour);

 private:
  std::unique_ptr<gfxDevice> m_Device;
  gfxVertexBuffer* m_Vertices = nullptr;
  gfxIndexBuffer* m_Indices = nullptr;
  int m_Width, m_Height;
};
