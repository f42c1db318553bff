// The software device: resources, render states, transforms, viewport, scene
// bracket, draw calls, clear and present, reset, and a test hook that
// simulates device loss (loss never happens by itself).
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gfx/Buffers.h"
#include "platform/gfx/DrawQueue.h"
#include "platform/gfx/GfxMatrix.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"

class gfxPresenter;
class gfxRasterPool;

// Counts of what the device drew, for tests and measurements.
struct gfxDeviceStats {
  int drawCalls = 0;
  int primitives = 0;
  int lastPrimitiveCount = 0;
  int presents = 0;
  // Rasterizer threads woken, and the flushes and fills that woke any.
  int workersWoken = 0;
  int pooledJobs = 0;
};

class gfxDevice {
 public:
  gfxDevice(SDL_Window* window, const gfxPresentParameters& params);
  ~gfxDevice();
  gfxDevice(const gfxDevice&) = delete;
  gfxDevice& operator=(const gfxDevice&) = delete;

  gfxCooperativeLevel TestCooperativeLevel() const { return m_Level; }
  // Fails while default-pool resources are alive or the device is lost.
  [[nodiscard]] bool Reset(const gfxPresentParameters& params);
  const gfxPresentParameters& PresentParameters() const { return m_Params; }
  void SimulateDeviceLoss() { m_Level = gfxCooperativeLevel::Lost; }
  // After a loss: the device becomes ready to be reset.
  void SimulateDeviceRegain() {
    if (m_Level == gfxCooperativeLevel::Lost) m_Level = gfxCooperativeLevel::NotReset;
  }

  // Resources belong to the device; each is destroyed by its Release().
  [[nodiscard]] gfxTexture* CreateTexture(int width, int height, int levels, uint32_t usage,
                                          gfxFormat format, gfxPool pool);
  // A colour texture (A8R8G8B8 or X8R8G8B8) that takes decoded
  // levels' pixels as its storage (see gfxTexture); null for other formats
  // or sizes CreateTexture refuses.
  [[nodiscard]] gfxTexture* CreateTextureFromLevels(int width, int height,
                                                    std::vector<std::vector<uint32_t>>&& levels,
                                                    gfxFormat format, gfxPool pool);
  [[nodiscard]] gfxSurface* CreateDepthStencilSurface(int width, int height, gfxFormat format,
                                                      int multiSample, int quality, bool discard);
  [[nodiscard]] gfxVertexBuffer* CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                    gfxPool pool);
  [[nodiscard]] gfxIndexBuffer* CreateIndexBuffer(uint32_t length, uint32_t usage, gfxPool pool);
  void Destroy(gfxResource* resource);
  int LiveResources(gfxPool pool) const;

  gfxSurface* GetBackBuffer() { return m_BackBuffer.get(); }
  gfxSurface* GetRenderTarget(int index) { return index == 0 ? m_RenderTarget : nullptr; }
  gfxSurface* GetDepthStencilSurface() { return m_DepthStencil; }
  [[nodiscard]] bool SetRenderTarget(int index, gfxSurface* surface);
  void SetDepthStencilSurface(gfxSurface* surface);

  void SetFVF(uint32_t fvf) { m_Fvf = fvf; }
  void SetStreamSource(int stream, gfxVertexBuffer* buffer, uint32_t offset, uint32_t stride);
  void SetIndices(gfxIndexBuffer* buffer);

  void SetRenderState(gfxRenderState state, uint32_t value);
  uint32_t GetRenderState(gfxRenderState state) const { return m_RenderStates[int(state)]; }
  void SetTextureStageState(int stage, gfxStageState state, uint32_t value);
  uint32_t GetTextureStageState(int stage, gfxStageState state) const;
  void SetSamplerState(int sampler, gfxSamplerState state, uint32_t value);
  uint32_t GetSamplerState(int sampler, gfxSamplerState state) const;
  void SetTexture(int stage, gfxTexture* texture);
  gfxTexture* GetTexture(int stage) const { return stage == 0 ? m_Texture : nullptr; }
  void SetTransform(gfxTransformState state, const gfxMatrix& matrix);
  const gfxMatrix& GetTransform(gfxTransformState state) const { return m_Transforms[int(state)]; }
  void SetViewport(const gfxViewport& viewport);
  const gfxViewport& GetViewport() const { return m_Viewport; }

  [[nodiscard]] bool BeginScene();
  [[nodiscard]] bool EndScene();
  bool InScene() const { return m_InScene; }
  // Clears the viewport of the render target and/or the depth buffer.
  [[nodiscard]] bool Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil);
  [[nodiscard]] bool DrawPrimitive(gfxPrimitiveType type, uint32_t startVertex,
                                   uint32_t primitiveCount);
  [[nodiscard]] bool DrawIndexedPrimitive(gfxPrimitiveType type, int baseVertex, uint32_t minIndex,
                                          uint32_t numVertices, uint32_t startIndex,
                                          uint32_t primitiveCount);
  [[nodiscard]] bool Present();

  // Draw calls are queued and drawn together when something needs their
  // pixels: the end of the scene, a read or lock of the target, a write to a
  // texture they read, a clear, a change of render target. This draws them now.
  void FlushDraws();

  // Threads that rasterize the queued draws, the calling one among them (one
  // per core at first): the target's rows are split into bands drawn at
  // once, each by one thread with the primitives in order, so the picture is
  // the single thread's to the bit; 1 draws on the calling thread alone.
  // Bands are bandRows tall; with 0 their height follows the cache, the rows
  // and the threads the queued work is worth, and light work stays on the
  // calling thread with no worker woken.
  void SetRasterThreads(int count, int bandRows = 0);
  int RasterThreads() const { return m_RasterThreads; }

  const gfxDeviceStats& Stats() const { return m_Stats; }
  void ResetStats() { m_Stats = {}; }

 private:
  // These two and CountLive are called with m_ResourceLock held.
  void CreateSwapChain();
  void SetDefaultStates();
  int CountLive(gfxPool pool) const;
  [[nodiscard]] bool Draw(gfxPrimitiveType type, const uint16_t* indices, int baseVertex,
                          uint32_t firstVertex, uint32_t vertexCount, uint32_t primitiveCount);
  // Writes the rows of the surface's pending clear that no draw reached.
  void FinishFill(gfxSurface* surface, bool streaming);
  void CountWoken(int woken);

  [[maybe_unused]] SDL_Window* m_Window;  // the window the device was made for
  gfxPresentParameters m_Params;
  gfxCooperativeLevel m_Level = gfxCooperativeLevel::Ok;
  std::unique_ptr<gfxPresenter> m_Presenter;

  // Loader threads create and destroy textures while the main thread draws:
  // the lock guards the resource table and the bindings below, which a
  // destroyed resource is removed from. The main thread alone sets bindings
  // and draws, so it reads them without the lock.
  mutable std::mutex m_ResourceLock;
  std::unordered_map<gfxResource*, std::unique_ptr<gfxResource>> m_Resources;

  std::unique_ptr<gfxSurface> m_BackBuffer;
  std::unique_ptr<gfxSurface> m_AutoDepth;
  gfxSurface* m_RenderTarget = nullptr;
  gfxSurface* m_DepthStencil = nullptr;

  uint32_t m_Fvf = 0;
  gfxVertexBuffer* m_Stream = nullptr;
  uint32_t m_StreamOffset = 0, m_StreamStride = 0;
  gfxIndexBuffer* m_Indices = nullptr;
  gfxTexture* m_Texture = nullptr;

  std::array<uint32_t, size_t(gfxRenderState::Count)> m_RenderStates{};
  std::array<uint32_t, size_t(gfxStageState::Count)> m_StageStates{};
  std::array<uint32_t, size_t(gfxSamplerState::Count)> m_SamplerStates{};
  std::array<gfxMatrix, 3> m_Transforms{};
  gfxViewport m_Viewport;
  bool m_InScene = false;
  gfxDeviceStats m_Stats;
  int m_RasterThreads = 1;
  int m_BandRows = 0;
  std::unique_ptr<gfxRasterPool> m_Pool;  // made by the first flush or clear on several threads
  gfxDrawQueue m_Queue;
  // Resources released while queued draws use them, destroyed after the
  // draws (guarded by m_ResourceLock).
  std::vector<std::unique_ptr<gfxResource>> m_Parked;
};
