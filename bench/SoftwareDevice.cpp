// A busy frame of the software device: 2000 textured, alpha-blended 64x64
// quads on a 1024x768 back buffer, unscaled (the common sprite case) and
// rotated and scaled with bilinear filtering.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/GfxMatrix.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kQuads = 2000, kSide = 64;

struct Frame {
  std::unique_ptr<gfxDevice> device;
  gfxVertexBuffer* vertices = nullptr;
  gfxIndexBuffer* indices = nullptr;

  Frame() {
    gfxPresentParameters p;
    p.backBufferWidth = kWidth;
    p.backBufferHeight = kHeight;
    p.backBufferFormat = gfxFormat::X8R8G8B8;
    p.windowed = true;
    device = std::make_unique<gfxDevice>(nullptr, p);
    gfxDevice& d = *device;
    const uint32_t fvf = GFX_FVF_XYZ | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;
    vertices =
        d.CreateVertexBuffer(4000 * sizeof(gfxVertex), GFX_USAGE_WRITEONLY, fvf, gfxPool::Default);
    indices = d.CreateIndexBuffer(6000 * 2, GFX_USAGE_WRITEONLY, gfxPool::Default);
    void* data = nullptr;
    indices->Lock(0, 0, &data, 0);
    auto* idx = static_cast<uint16_t*>(data);
    for (int k = 0; k < 1000; ++k) {
      const uint16_t n = uint16_t(k * 4);
      const uint16_t quad[6] = {
          n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n};
      std::memcpy(idx + k * 6, quad, sizeof quad);
    }
    indices->Unlock();
    d.SetFVF(fvf);
    d.SetStreamSource(0, vertices, 0, sizeof(gfxVertex));
    d.SetIndices(indices);
    d.SetRenderState(gfxRenderState::CullMode, GFX_CULL_NONE);
    d.SetRenderState(gfxRenderState::AlphaBlendEnable, 1);
    d.SetRenderState(gfxRenderState::SrcBlend, GFX_BLEND_SRCALPHA);
    d.SetRenderState(gfxRenderState::DestBlend, GFX_BLEND_INVSRCALPHA);
    d.SetRenderState(gfxRenderState::AlphaTestEnable, 1);
    d.SetRenderState(gfxRenderState::AlphaRef, 1);
    d.SetRenderState(gfxRenderState::AlphaFunc, GFX_CMP_GREATEREQUAL);
    d.SetTextureStageState(0, gfxStageState::ColorOp, GFX_TOP_MODULATE);
    d.SetTextureStageState(0, gfxStageState::AlphaOp, GFX_TOP_MODULATE);
    d.SetSamplerState(0, gfxSamplerState::MagFilter, GFX_FILTER_LINEAR);
    d.SetSamplerState(0, gfxSamplerState::MinFilter, GFX_FILTER_LINEAR);
    d.SetSamplerState(0, gfxSamplerState::AddressU, GFX_ADDRESS_CLAMP);
    d.SetSamplerState(0, gfxSamplerState::AddressV, GFX_ADDRESS_CLAMP);
    gfxMatrix s, t, o, m;
    gfxMatrixScaling(&s, 1, -1, 1);
    gfxMatrixTranslation(&t, -0.5f, kHeight + 0.5f, 0);
    gfxMatrixOrthoOffCenterLH(&o, 0, kWidth, 0, kHeight, 0, 1);
    gfxMatrixMultiply(&m, &s, &t);
    gfxMatrixMultiply(&m, &m, &o);
    d.SetTransform(gfxTransformState::Projection, m);

    // A round sprite: opaque middle, soft edge, transparent corners.
    gfxTexture* tex =
        d.CreateTexture(kSide, kSide, 1, GFX_USAGE_NONE, gfxFormat::A8R8G8B8, gfxPool::Managed);
    gfxSurface* level = tex->GetSurfaceLevel(0);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const float r = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
        const uint32_t a = r >= 1 ? 0 : r < 0.8f ? 255 : uint32_t((1 - r) * 5 * 255);
        level->Pixels()[y * kSide + x] =
            (a << 24) | uint32_t(x * 4 << 16) | uint32_t(y * 4 << 8) | 0x80;
      }
    d.SetTexture(0, tex);
  }

  // Draws the quads in batches of 1000, as the engine's batcher does.
  void Draw(bool transformed, uint32_t colour) {
    gfxDevice& d = *device;
    d.Clear(GFX_CLEAR_TARGET, 0xFF000000u, 1, 0);
    uint32_t seed = 1;
    auto rnd = [&seed] {
      seed = seed * 214013u + 2531011u;
      return float((seed >> 16) & 0x7FFF) / 32767.0f;
    };
    for (int batch = 0; batch < kQuads / 1000; ++batch) {
      void* data = nullptr;
      vertices->Lock(0, 0, &data, 0);
      auto* v = static_cast<gfxVertex*>(data);
      for (int q = 0; q < 1000; ++q) {
        const float cx = std::floor(rnd() * (kWidth - kSide)) + kSide / 2;
        const float cy = std::floor(rnd() * (kHeight - kSide)) + kSide / 2;
        const float angle = transformed ? rnd() * 6.28f : 0.0f;
        const float scale = transformed ? 0.8f + rnd() * 0.4f : 1.0f;
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
          const float x = corner[i][0] * kSide / 2 * scale, y = corner[i][1] * kSide / 2 * scale;
          v[q * 4 + i] = {cx + x * std::cos(angle) - y * std::sin(angle),
                          cy + x * std::sin(angle) + y * std::cos(angle),
                          0.5f,
                          colour,
                          corner[i][0] > 0 ? 1.0f : 0.0f,
                          corner[i][1] > 0 ? 1.0f : 0.0f};
        }
      }
      vertices->Unlock();
      d.DrawIndexedPrimitive(gfxPrimitiveType::TriangleList, 0, 0, 4000, 0, 2000);
    }
  }
};

void BM_BusyFrameSprites(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) frame.Draw(false, 0xFFFFFFFFu);
}
BENCHMARK(BM_BusyFrameSprites)->Unit(benchmark::kMillisecond);

void BM_BusyFrameTintedSprites(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) frame.Draw(false, 0xC0FFC080u);
}
BENCHMARK(BM_BusyFrameTintedSprites)->Unit(benchmark::kMillisecond);

void BM_BusyFrameRotatedBilinear(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) frame.Draw(true, 0xFFFFFFFFu);
}
BENCHMARK(BM_BusyFrameRotatedBilinear)->Unit(benchmark::kMillisecond);

}  // namespace
