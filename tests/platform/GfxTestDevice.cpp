/*
 * Sets up a windowless gfxDevice with blending, alpha test and a pixel-aligned projection, then
 * draws through one shared vertex buffer and reads the render target directly. The constructor
 * binds the buffers and states once, so the drawing helpers only overwrite the first vertices and
 * issue a draw. States changed through Device() stay in force for later draws. Fill resets colour
 * and depth between cases, and Pixel and CountPixels look at the result.
 */
#include "GfxTestDevice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/GfxMatrix.h"

GfxTestDevice::GfxTestDevice(int width, int height, bool depth, int threads)
    : m_Width(width), m_Height(height) {
  gfxPresentParameters p;
  p.backBufferWidth = width;
  p.backBufferHeight = height;
  p.backBufferFormat = gfxFormat::X8R8G8B8;
  p.windowed = true;
  p.enableAutoDepthStencil = depth;
  p.autoDepthStencilFormat = gfxFormat::D16;
  m_Device = std::make_unique<gfxDevice>(nullptr, p);
  gfxDevice& d = *m_Device;
  d.SetRasterThreads(threads, threads > 1 ? 2 : 0);
  const uint32_t fvf = GFX_FVF_XYZ | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;
  m_Vertices =
      d.CreateVertexBuffer(sizeof(gfxVertex) * 64, GFX_USAGE_WRITEONLY, fvf, gfxPool::Managed);
  m_Indices = d.CreateIndexBuffer(12, GFX_USAGE_WRITEONLY, gfxPool::Managed);
  void* data = nullptr;
  EXPECT_TRUE(m_Indices->Lock(0, 0, &data, 0));
  // The indices never change: two triangles share the diagonal from corner 0 to corner 2, so the
  // drawing code only has to supply four corners in order.
  const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
  std::memcpy(data, quad, sizeof quad);
  EXPECT_TRUE(m_Indices->Unlock());
  d.SetFVF(fvf);
  d.SetStreamSource(0, m_Vertices, 0, sizeof(gfxVertex));
  d.SetIndices(m_Indices);
  d.SetRenderState(gfxRenderState::CullMode, GFX_CULL_NONE);
  d.SetRenderState(gfxRenderState::AlphaBlendEnable, 1);
  d.SetRenderState(gfxRenderState::SrcBlend, GFX_BLEND_SRCALPHA);
  d.SetRenderState(gfxRenderState::DestBlend, GFX_BLEND_INVSRCALPHA);
  // Pixels whose alpha is 0 are dropped before blending; from alpha 1 of 255 upwards they pass.
  d.SetRenderState(gfxRenderState::AlphaTestEnable, 1);
  d.SetRenderState(gfxRenderState::AlphaRef, 1);
  d.SetRenderState(gfxRenderState::AlphaFunc, GFX_CMP_GREATEREQUAL);
  d.SetRenderState(gfxRenderState::ZWriteEnable, 0);
  d.SetTextureStageState(0, gfxStageState::ColorOp, GFX_TOP_MODULATE);
  d.SetTextureStageState(0, gfxStageState::AlphaOp, GFX_TOP_MODULATE);
  d.SetSamplerState(0, gfxSamplerState::AddressU, GFX_ADDRESS_CLAMP);
  d.SetSamplerState(0, gfxSamplerState::AddressV, GFX_ADDRESS_CLAMP);
  // Needs m_Device, and comes before any drawing because vertices are given in pixels.
  SetScreenProjection(width, height);
  Fill(0xFF000000u);
}

GfxTestDevice::~GfxTestDevice() = default;

// Flips y, since pixels count downwards and the projection's y points up, and shifts by half a
// pixel because pixel centres lie on whole coordinates. With height 16, y = 0 becomes 16.5 and y =
// 16 becomes 0.5, so a vertex on a pixel border lands on the edge of the pixel and not on its
// centre.
void GfxTestDevice::SetScreenProjection(int width, int height) {
  gfxMatrix s, t, o, p;
  gfxMatrixScaling(&s, 1, -1, 1);
  gfxMatrixTranslation(&t, -0.5f, float(height) + 0.5f, 0);
  gfxMatrixOrthoOffCenterLH(&o, 0, float(width), 0, float(height), 0, 1);
  gfxMatrixMultiply(&p, &s, &t);
  // The matrix p is input and output at once, so gfxMatrixMultiply has to allow that.
  gfxMatrixMultiply(&p, &p, &o);
  m_Device->SetTransform(gfxTransformState::Projection, p);
}

void GfxTestDevice::Quad(float x0, float y0, float x1, float y1, uint32_t colour, float z) {
  const gfxVertex v[4] = {{x0, y0, z, colour, 0, 0},
                          {x1, y0, z, colour, 1, 0},
                          {x1, y1, z, colour, 1, 1},
                          {x0, y1, z, colour, 0, 1}};
  Quad(v);
}

void GfxTestDevice::Quad(const gfxVertex (&corners)[4]) {
  void* data = nullptr;
  // A failed lock leaves the method here, before anything is copied through the null pointer.
  ASSERT_TRUE(m_Vertices->Lock(0, 0, &data, 0));
  std::memcpy(data, corners, sizeof corners);
  EXPECT_TRUE(m_Vertices->Unlock());
  EXPECT_TRUE(m_Device->DrawIndexedPrimitive(gfxPrimitiveType::TriangleList, 0, 0, 4, 0, 2));
}

void GfxTestDevice::Line(float x0, float y0, float x1, float y1, uint32_t colour) {
  // Both ends carry the same texture coordinate, so a bound texture gives one constant colour
  // along the line.
  const gfxVertex v[2] = {{x0, y0, 0.5f, colour, 0, 0}, {x1, y1, 0.5f, colour, 0, 0}};
  void* data = nullptr;
  ASSERT_TRUE(m_Vertices->Lock(0, 0, &data, 0));
  std::memcpy(data, v, sizeof v);
  EXPECT_TRUE(m_Vertices->Unlock());
  EXPECT_TRUE(m_Device->DrawPrimitive(gfxPrimitiveType::LineList, 0, 1));
}

gfxTexture* GfxTestDevice::MakeTexture(int width, int height, const std::vector<uint32_t>& pixels) {
  gfxTexture* t = m_Device->CreateTexture(width, height, 1, GFX_USAGE_NONE, gfxFormat::A8R8G8B8,
                                          gfxPool::Managed);
  gfxLockedRect r;
  EXPECT_TRUE(t->LockRect(0, &r, nullptr, 0));
  // Copies row by row because the locked texture's pitch may be larger than width * 4 bytes. The
  // vector must hold width * height pixels, top row first.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(r.bits) + size_t(y) * r.pitch,
                pixels.data() + size_t(y) * width, size_t(width) * 4);
  EXPECT_TRUE(t->UnlockRect(0));
  return t;
}

// The caller keeps x and y inside the target. Pixels are stored row after row: on a target 16
// wide, (3, 2) reads entry 2 * 16 + 3 = 35.
uint32_t GfxTestDevice::Pixel(int x, int y) {
  gfxSurface* s = m_Device->GetRenderTarget(0);
  return s->Pixels()[size_t(y) * s->Width() + x];
}

// Counts exact matches of the whole 32-bit value, alpha byte included, over the size given to the
// constructor.
int GfxTestDevice::CountPixels(uint32_t value) {
  int n = 0;
  for (int y = 0; y < m_Height; ++y)
    for (int x = 0; x < m_Width; ++x) n += Pixel(x, y) == value;
  return n;
}

void GfxTestDevice::Fill(uint32_t colour) {
  // Depth goes back to 1, the far end, together with the colour, so earlier draws leave nothing to
  // test against.
  EXPECT_TRUE(m_Device->Clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, colour, 1.0f, 0));
}
