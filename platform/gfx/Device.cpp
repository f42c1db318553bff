/*
 * Implements a software graphics device that records draws and rasterizes them later in batches.
 * Draw checks its input, transforms the vertices and adds them to one queue for the current
 * target; FlushDraws rasterizes that queue, on a thread pool when there is more than one thread.
 * Clears of the target are deferred as a pending fill, so whatever changes or shows the pixels
 * must flush the draws and settle the fill in that order. The device owns its resources through a
 * map, and m_ResourceLock guards that map, the parked resources and the bindings.
 */
#include "platform/gfx/Device.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/gfx/Presenter.h"
#include "platform/gfx/RasterPool.h"
#include "platform/gfx/Rasterizer.h"

namespace {

// The one vertex layout Draw accepts. Draw copies vertices straight into gfxVertex, so the two
// must describe the same fields.
constexpr uint32_t kFvf = GFX_FVF_XYZ | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;

constexpr int kMaxThreads = 16;
constexpr int kClearBandRows = 64;
// A filled pixel against a blended one, for the threads a fill is worth.
constexpr int64_t kFillCostDivisor = 4;
// Clears of fewer pixels are written at once: filling them in one pass
// measured as fast as filling them ahead of the draws.
constexpr int64_t kPendingClearPixels = 1 << 20;
// A queue this long is drawn before it takes more: memory stays bounded in
// scenes of very many draws.
constexpr size_t kMaxQueuedVertices = size_t(1) << 18;

// Whether the rows a frame's clear left untouched are written with streaming
// stores: only when the target does not fit well in the last cache. A
// smaller one stays cached for the present that reads it next, and plain
// stores measured faster there.
bool StreamUntouchedRows(const gfxSurface* surface) {
  // Worked out once, on the first call, as the cache size does not change while the program runs.
  static const int64_t cacheBytes = [] {
    long size = -1;
#if defined(_SC_LEVEL3_CACHE_SIZE)
    size = sysconf(_SC_LEVEL3_CACHE_SIZE);
    if (size <= 0) size = sysconf(_SC_LEVEL2_CACHE_SIZE);
#endif
    // Where the system reports no size, 8 MiB is assumed.
    return size > 0 ? int64_t(size) : int64_t(8) << 20;
  }();
  // Four bytes a pixel against half the cache. With 8 MiB the limit is 4194304 bytes: 1024 x 768
  // needs 3145728 and keeps plain stores, 1280 x 1024 needs 5242880 and streams.
  return int64_t(surface->Width()) * surface->Height() * 4 > cacheBytes / 2;
}

}  // namespace

gfxDevice::gfxDevice(SDL_Window* window, const gfxPresentParameters& params)
    : m_Window(window), m_Params(params), m_Presenter(std::make_unique<gfxPresenter>(window)) {
  // hardware_concurrency may answer 0 when it does not know, so the lower bound of 1 matters.
  m_RasterThreads = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxThreads);
  std::lock_guard lock(m_ResourceLock);
  CreateSwapChain();
  SetDefaultStates();
}

gfxDevice::~gfxDevice() = default;

// Queued draws are finished under the old settings first. A changed count drops the pool, and the
// next flush or large fill that wants threads builds one of the new size. A negative bandRows
// becomes 0.
void gfxDevice::SetRasterThreads(int count, int bandRows) {
  FlushDraws();
  count = std::clamp(count, 1, kMaxThreads);
  if (count != m_RasterThreads) m_Pool.reset();
  m_RasterThreads = count;
  m_BandRows = std::max(0, bandRows);
}

// The caller holds m_ResourceLock and calls SetDefaultStates right after. Replacing the surfaces
// here leaves m_RenderTarget and m_DepthStencil pointing at the old ones until that call binds the
// new pair.
void gfxDevice::CreateSwapChain() {
  if (m_Params.backBufferFormat == gfxFormat::Unknown)
    m_Params.backBufferFormat = gfxFormat::X8R8G8B8;
  // A width or height of zero or less becomes 1, so there is a back buffer to bind in any case.
  const int w = std::max(1, m_Params.backBufferWidth), h = std::max(1, m_Params.backBufferHeight);
  m_BackBuffer = std::make_unique<gfxSurface>(this, gfxPool::Default, m_Params.backBufferFormat, w,
                                              h, GFX_USAGE_RENDERTARGET);
  m_AutoDepth.reset();
  if (m_Params.enableAutoDepthStencil)
    m_AutoDepth = std::make_unique<gfxSurface>(this, gfxPool::Default, gfxFormat::D16, w, h,
                                               GFX_USAGE_DEPTHSTENCIL);
}

void gfxDevice::SetDefaultStates() {
  auto rs = [this](gfxRenderState s, uint32_t v) { m_RenderStates[size_t(s)] = v; };
  rs(gfxRenderState::CullMode, GFX_CULL_CCW);
  rs(gfxRenderState::Lighting, 1);
  rs(gfxRenderState::AlphaBlendEnable, 0);
  rs(gfxRenderState::SrcBlend, GFX_BLEND_ONE);
  rs(gfxRenderState::DestBlend, GFX_BLEND_ZERO);
  rs(gfxRenderState::AlphaTestEnable, 0);
  rs(gfxRenderState::AlphaRef, 0);
  rs(gfxRenderState::AlphaFunc, GFX_CMP_ALWAYS);
  // Depth testing starts on only when the device made its own depth surface.
  rs(gfxRenderState::ZEnable, m_Params.enableAutoDepthStencil ? 1 : 0);
  rs(gfxRenderState::ZWriteEnable, 1);
  rs(gfxRenderState::ZFunc, GFX_CMP_LESSEQUAL);
  m_StageStates[size_t(gfxStageState::ColorOp)] = GFX_TOP_MODULATE;
  m_StageStates[size_t(gfxStageState::ColorArg1)] = GFX_TA_TEXTURE;
  m_StageStates[size_t(gfxStageState::ColorArg2)] = GFX_TA_CURRENT;
  m_StageStates[size_t(gfxStageState::AlphaOp)] = GFX_TOP_SELECTARG1;
  m_StageStates[size_t(gfxStageState::AlphaArg1)] = GFX_TA_TEXTURE;
  m_StageStates[size_t(gfxStageState::AlphaArg2)] = GFX_TA_CURRENT;
  m_SamplerStates[size_t(gfxSamplerState::AddressU)] = GFX_ADDRESS_WRAP;
  m_SamplerStates[size_t(gfxSamplerState::AddressV)] = GFX_ADDRESS_WRAP;
  m_SamplerStates[size_t(gfxSamplerState::MagFilter)] = GFX_FILTER_POINT;
  m_SamplerStates[size_t(gfxSamplerState::MinFilter)] = GFX_FILTER_POINT;
  m_SamplerStates[size_t(gfxSamplerState::MipFilter)] = GFX_FILTER_NONE;
  m_Transforms = {};
  m_RenderTarget = m_BackBuffer.get();
  m_DepthStencil = m_AutoDepth.get();
  m_Fvf = 0;
  m_Stream = nullptr;
  m_StreamOffset = m_StreamStride = 0;
  m_Indices = nullptr;
  m_Texture = nullptr;
  m_Viewport = gfxViewport{0, 0, m_BackBuffer->Width(), m_BackBuffer->Height(), 0.0f, 1.0f};
  m_InScene = false;
}

// Rebuilds the swap chain with new parameters and puts states and bindings back to their defaults.
// Resources of the default pool have to be destroyed first; while one is left, the device goes to
// NotReset, refuses clears and presents, and waits for another Reset. A Lost device is turned away
// before anything is touched.
bool gfxDevice::Reset(const gfxPresentParameters& params) {
  if (m_Level == gfxCooperativeLevel::Lost) return false;
  // Comes before the rebuild because the queued draws point into the back buffer that is about to
  // be replaced, and before the lock because FlushDraws takes it itself.
  FlushDraws();
  std::lock_guard lock(m_ResourceLock);
  if (CountLive(gfxPool::Default) > 0) {
    m_Level = gfxCooperativeLevel::NotReset;
    return false;
  }
  m_Params = params;
  CreateSwapChain();
  SetDefaultStates();
  m_Level = gfxCooperativeLevel::Ok;
  return true;
}

// Returns a pointer the device keeps owning; the caller gives it back through Destroy. Bad sizes,
// formats or combinations of usage and pool give null.
gfxTexture* gfxDevice::CreateTexture(int width, int height, int levels, uint32_t usage,
                                     gfxFormat format, gfxPool pool) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || levels < 0) return nullptr;
  if (format == gfxFormat::Unknown || gfxIsDepth(format)) return nullptr;
  // Render targets and dynamic textures must live in the default pool, so they count among the
  // resources that block a Reset.
  if ((usage & (GFX_USAGE_RENDERTARGET | GFX_USAGE_DYNAMIC)) && pool != gfxPool::Default)
    return nullptr;
  if ((usage & GFX_USAGE_RENDERTARGET) && gfxIsCompressed(format)) return nullptr;
  auto texture = std::make_unique<gfxTexture>(this, width, height, levels, usage, format, pool);
  gfxTexture* raw = texture.get();
  // The texture is built before the lock is taken, which keeps the allocation of its pixels out of
  // the locked section.
  std::lock_guard lock(m_ResourceLock);
  m_Resources.emplace(raw, std::move(texture));
  return raw;
}

gfxTexture* gfxDevice::CreateTextureFromLevels(int width, int height,
                                               std::vector<std::vector<uint32_t>>&& levels,
                                               gfxFormat format, gfxPool pool) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || levels.empty())
    return nullptr;
  // The levels hold one 32-bit value per pixel, so just the two 32-bit formats fit them.
  if (format != gfxFormat::A8R8G8B8 && format != gfxFormat::X8R8G8B8) return nullptr;
  auto texture = std::make_unique<gfxTexture>(this, width, height, std::move(levels),
                                              GFX_USAGE_NONE, format, pool);
  gfxTexture* raw = texture.get();
  std::lock_guard lock(m_ResourceLock);
  m_Resources.emplace(raw, std::move(texture));
  return raw;
}

gfxSurface* gfxDevice::CreateDepthStencilSurface(int width, int height, gfxFormat format, int, int,
                                                 bool) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || !gfxIsDepth(format))
    return nullptr;
  // Placed in the default pool and in the map, so it must be destroyed before a Reset, unlike
  // m_AutoDepth, which the device holds apart and replaces itself.
  auto surface = std::make_unique<gfxSurface>(this, gfxPool::Default, format, width, height,
                                              GFX_USAGE_DEPTHSTENCIL);
  gfxSurface* raw = surface.get();
  std::lock_guard lock(m_ResourceLock);
  m_Resources.emplace(raw, std::move(surface));
  return raw;
}

gfxVertexBuffer* gfxDevice::CreateVertexBuffer(uint32_t length, uint32_t, uint32_t fvf,
                                               gfxPool pool) {
  if (length == 0) return nullptr;
  auto buffer = std::make_unique<gfxVertexBuffer>(this, pool, length, fvf);
  gfxVertexBuffer* raw = buffer.get();
  std::lock_guard lock(m_ResourceLock);
  m_Resources.emplace(raw, std::move(buffer));
  return raw;
}

gfxIndexBuffer* gfxDevice::CreateIndexBuffer(uint32_t length, uint32_t, gfxPool pool) {
  // Fewer than 2 bytes cannot hold a single 16-bit index.
  if (length < 2) return nullptr;
  auto buffer = std::make_unique<gfxIndexBuffer>(this, pool, length);
  gfxIndexBuffer* raw = buffer.get();
  std::lock_guard lock(m_ResourceLock);
  m_Resources.emplace(raw, std::move(buffer));
  return raw;
}

// Takes a resource out of the map and out of the bindings. One that queued draws still use moves
// to m_Parked, which FlushDraws empties after drawing; another dies when this call returns. A
// pointer that is not in the map, such as the back buffer's, is ignored.
void gfxDevice::Destroy(gfxResource* resource) {
  std::unique_ptr<gfxResource> doomed;  // destroyed after the lock is given back
  std::lock_guard lock(m_ResourceLock);
  auto it = m_Resources.find(resource);
  if (it == m_Resources.end()) return;  // a view owned elsewhere
  // Draws still queued read or write it: it lives until they are drawn.
  gfxSurface* used = dynamic_cast<gfxSurface*>(resource);
  // Draw marks level 0 when it queues a texture, so level 0 speaks for the texture as a whole.
  if (auto* texture = dynamic_cast<gfxTexture*>(resource)) used = texture->GetSurfaceLevel(0);
  if (used && used->QueuedUse() != gfxQueuedUse::None)
    m_Parked.push_back(std::move(it->second));
  else
    doomed = std::move(it->second);
  // The pointer has been moved out by now, so erasing the entry destroys nothing under the lock.
  m_Resources.erase(it);
  // A destroyed resource is unbound wherever it was bound; the bindings are
  // set under the same lock.
  if (m_Texture == resource) m_Texture = nullptr;
  if (m_Stream == resource) m_Stream = nullptr;
  if (m_Indices == resource) m_Indices = nullptr;
  if (m_DepthStencil == resource) m_DepthStencil = nullptr;
  // The target may be a surface inside the destroyed texture. That texture is still alive here, in
  // doomed or m_Parked, so asking for the container is valid.
  if (m_RenderTarget && (m_RenderTarget == resource || m_RenderTarget->Container() == resource))
    m_RenderTarget = m_BackBuffer.get();
}

int gfxDevice::LiveResources(gfxPool pool) const {
  std::lock_guard lock(m_ResourceLock);
  return CountLive(pool);
}

// The caller holds m_ResourceLock. Parked resources have left the map and are not counted, nor are
// the back buffer and the automatic depth surface.
int gfxDevice::CountLive(gfxPool pool) const {
  return int(std::count_if(m_Resources.begin(), m_Resources.end(),
                           [pool](const auto& entry) { return entry.second->Pool() == pool; }));
}

bool gfxDevice::SetRenderTarget(int index, gfxSurface* surface) {
  if (index != 0 || !surface || gfxIsDepth(surface->Format()) || gfxIsCompressed(surface->Format()))
    return false;
  // Apart from the back buffer, only a surface of a texture created as a render target qualifies;
  // a surface without a container is refused.
  if (surface != m_BackBuffer.get()) {
    gfxTexture* texture = surface->Container();
    if (!texture || !(texture->Usage() & GFX_USAGE_RENDERTARGET)) return false;
  }
  // Before the switch, the old target gets its queued draws and then the rest of its clear, as it
  // may be sampled next. Setting the same target again skips this, so draws go on collecting.
  if (surface != m_RenderTarget) {
    FlushDraws();
    FinishFill(m_RenderTarget, false);
  }
  std::lock_guard lock(m_ResourceLock);
  m_RenderTarget = surface;
  // The viewport goes back to the full surface even when the target stays the same, so SetViewport
  // has to come after this call.
  m_Viewport = gfxViewport{0, 0, surface->Width(), surface->Height(), 0.0f, 1.0f};
  return true;
}

void gfxDevice::SetStreamSource(int stream, gfxVertexBuffer* buffer, uint32_t offset,
                                uint32_t stride) {
  if (stream != 0) return;
  std::lock_guard lock(m_ResourceLock);
  m_Stream = buffer;
  m_StreamOffset = offset;
  m_StreamStride = stride;
}

void gfxDevice::SetRenderState(gfxRenderState state, uint32_t value) {
  // The cast to int catches negative values. States out of range are dropped without a report,
  // which keeps the array write in bounds.
  if (int(state) >= 0 && state < gfxRenderState::Count) m_RenderStates[size_t(state)] = value;
}

void gfxDevice::SetTextureStageState(int stage, gfxStageState state, uint32_t value) {
  if (stage == 0 && int(state) >= 0 && state < gfxStageState::Count)
    m_StageStates[size_t(state)] = value;
}

uint32_t gfxDevice::GetTextureStageState(int stage, gfxStageState state) const {
  return stage == 0 ? m_StageStates[size_t(state)] : 0;
}

void gfxDevice::SetSamplerState(int sampler, gfxSamplerState state, uint32_t value) {
  if (sampler == 0 && int(state) >= 0 && state < gfxSamplerState::Count)
    m_SamplerStates[size_t(state)] = value;
}

uint32_t gfxDevice::GetSamplerState(int sampler, gfxSamplerState state) const {
  return sampler == 0 ? m_SamplerStates[size_t(state)] : 0;
}

void gfxDevice::SetTexture(int stage, gfxTexture* texture) {
  if (stage != 0) return;
  // Locked because Destroy clears the same binding, possibly from another thread. Draws already
  // queued keep the texture they were recorded with.
  std::lock_guard lock(m_ResourceLock);
  m_Texture = texture;
}

void gfxDevice::SetIndices(gfxIndexBuffer* buffer) {
  std::lock_guard lock(m_ResourceLock);
  m_Indices = buffer;
}

void gfxDevice::SetDepthStencilSurface(gfxSurface* surface) {
  std::lock_guard lock(m_ResourceLock);
  m_DepthStencil = surface;
}

void gfxDevice::SetTransform(gfxTransformState state, const gfxMatrix& matrix) {
  m_Transforms[size_t(state)] = matrix;
}

void gfxDevice::SetViewport(const gfxViewport& viewport) {
  gfxViewport v = viewport;
  const int w = m_RenderTarget->Width(), h = m_RenderTarget->Height();
  // The position is clamped first, since the room left for the size depends on it: on a target 800
  // wide, x 700 with width 200 becomes width 100. Draw and Clear rely on a viewport that lies
  // inside the target.
  v.x = std::clamp(v.x, 0, w);
  v.y = std::clamp(v.y, 0, h);
  v.width = std::clamp(v.width, 0, w - v.x);
  v.height = std::clamp(v.height, 0, h - v.y);
  m_Viewport = v;
}

bool gfxDevice::BeginScene() {
  if (m_InScene) return false;
  m_InScene = true;
  return true;
}

bool gfxDevice::EndScene() {
  if (!m_InScene) return false;
  m_InScene = false;
  // The draws go first, because they may fill or overwrite rows of the pending clear; what is left
  // is finished below.
  FlushDraws();
  // The rows no draw of the scene reached: nothing reads them before the
  // frame is shown.
  if (m_RenderTarget) FinishFill(m_RenderTarget, StreamUntouchedRows(m_RenderTarget));
  return true;
}

// Completes a surface's deferred clear, if it has one. The caller must have flushed draws queued
// for that surface, or the fill would be written out of order with them.
void gfxDevice::FinishFill(gfxSurface* surface, bool streaming) {
  if (!surface || !surface->HasPendingFill()) return;
  // A large fill in bands on the rasterizer threads. Plain stores when
  // draws read the rows next, streaming ones when nothing does soon.
  const int rows = surface->Height();
  // Rounded up, so the last band may reach past the surface: 600 rows make 10 bands, the last one
  // from 576 to 640.
  const int bands = (rows + kClearBandRows - 1) / kClearBandRows;
  // A fill costs less per pixel than blending, so its pixels are divided by 4 before they decide
  // the thread count: 1024 x 1024 pixels count as 262144.
  const int threads = gfxDrawQueue::ThreadsFor(int64_t(surface->Width()) * rows / kFillCostDivisor,
                                               m_RasterThreads);
  if (threads > 1) {
    if (!m_Pool) m_Pool = std::make_unique<gfxRasterPool>(m_RasterThreads);
    auto band = [&](int b) {
      surface->FillPendingRows(b * kClearBandRows, (b + 1) * kClearBandRows, streaming);
    };
    CountWoken(m_Pool->Run(bands, band, threads));
  }
  // Closes the fill after the bands, and does the whole of it when a single thread is enough.
  surface->FinishPendingFill(streaming);
}

bool gfxDevice::Clear(uint32_t flags, uint32_t colour, float z, uint32_t) {
  if (m_Level != gfxCooperativeLevel::Ok) return false;
  // Earlier draws must land before the clear, or they would be drawn on top of it.
  FlushDraws();
  const gfxViewport& v = m_Viewport;
  if (flags & GFX_CLEAR_TARGET) {
    // Written when the draws come (FlushDraws): large clears as the draws
    // reach their rows (see gfxSurface::SetPendingFill), the rest when the
    // scene ends or the pixels are read.
    m_RenderTarget->SetPendingFill(colour, v.x, v.y, v.x + v.width, v.y + v.height);
    // The texture's pixels count as changed from now on, although the fill is still to be written.
    if (gfxTexture* t = m_RenderTarget->Container()) t->Invalidate();
  }
  if ((flags & GFX_CLEAR_ZBUFFER) && m_DepthStencil) {
    // Adding 0.5 rounds to the nearest step: a depth of 0.5 becomes 32768 and 1.0 becomes 65535.
    // Values outside 0 to 1 are clamped first.
    const uint16_t value = uint16_t(std::clamp(z, 0.0f, 1.0f) * 65535.0f + 0.5f);
    const int w = m_DepthStencil->Width();
    // The viewport was clamped to the colour target, and the depth surface may be smaller, so the
    // rectangle is cut again. Depth is written at once, which is in order because the queue was
    // just flushed.
    const int right = std::min(v.x + v.width, w);
    const int bottom = std::min(v.y + v.height, m_DepthStencil->Height());
    for (int y = v.y; y < bottom; ++y)
      if (right > v.x)
        std::fill_n(m_DepthStencil->DepthValues() + size_t(y) * w + v.x, right - v.x, value);
  }
  return true;
}

bool gfxDevice::DrawPrimitive(gfxPrimitiveType type, uint32_t startVertex,
                              uint32_t primitiveCount) {
  const uint32_t perPrim = type == gfxPrimitiveType::LineList ? 2 : 3;
  return Draw(type, nullptr, 0, startVertex, primitiveCount * perPrim, primitiveCount);
}

bool gfxDevice::DrawIndexedPrimitive(gfxPrimitiveType type, int baseVertex, uint32_t minIndex,
                                     uint32_t numVertices, uint32_t startIndex,
                                     uint32_t primitiveCount) {
  if (!m_Indices) return false;
  const uint32_t perPrim = type == gfxPrimitiveType::LineList ? 2 : 3;
  // Computed in 64 bits, so a huge start or count cannot wrap around and pass the test.
  const uint64_t needed = uint64_t(startIndex) + uint64_t(primitiveCount) * perPrim;
  if (needed > m_Indices->Count()) return false;
  const uint16_t* indices = m_Indices->Indices() + startIndex;
  // Draw transforms only the declared range and turns each index into an offset from minIndex, so
  // an index outside it would reach beyond the transformed vertices. With minIndex 4 and
  // numVertices 4, the indices 4 to 7 pass.
  for (uint64_t i = 0; i < uint64_t(primitiveCount) * perPrim; ++i)
    if (indices[i] < minIndex || indices[i] >= uint64_t(minIndex) + numVertices) return false;
  return Draw(type, indices, baseVertex, minIndex, numVertices, primitiveCount);
}

bool gfxDevice::Draw(gfxPrimitiveType type, const uint16_t* indices, int baseVertex,
                     uint32_t firstVertex, uint32_t vertexCount, uint32_t primitiveCount) {
  if (m_Level != gfxCooperativeLevel::Ok) return true;  // a lost device drops draws silently
  if (!m_Stream || m_Fvf != kFvf || m_StreamStride != sizeof(gfxVertex)) return false;
  if (primitiveCount == 0) return true;
  // baseVertex may be negative as long as the first vertex is not. The sum for end would wrap for
  // a negative first, but the test below refuses that case before it looks at end.
  const int64_t first = int64_t(baseVertex) + firstVertex;
  const uint64_t end = uint64_t(m_StreamOffset) + uint64_t(first + vertexCount) * m_StreamStride;
  if (first < 0 || end > m_Stream->Length()) return false;

  ++m_Stats.drawCalls;
  m_Stats.primitives += int(primitiveCount);
  m_Stats.lastPrimitiveCount = int(primitiveCount);

  // Transform the used vertices to the screen once.
  gfxMatrix m;
  // World, view, then projection, in the order that suits row vectors. The second multiplication
  // has m as both input and output, so gfxMatrixMultiply must allow that.
  gfxMatrixMultiply(&m, &m_Transforms[size_t(gfxTransformState::World)],
                    &m_Transforms[size_t(gfxTransformState::View)]);
  gfxMatrixMultiply(&m, &m, &m_Transforms[size_t(gfxTransformState::Projection)]);
  const gfxViewport& vp = m_Viewport;
  // One target per queue: a draw onto another draws the queue first.
  gfxSurface* target = m_RenderTarget;
  // The length is tested before this draw adds its vertices, so the queue can pass the limit by
  // one draw. Flushing has to come before BeginDraw, or it would take a half-recorded draw with
  // it.
  if (!m_Queue.Empty() &&
      (m_Queue.Target() != target || m_Queue.VertexCount() > kMaxQueuedVertices))
    FlushDraws();
  // Kept between calls to save an allocation per draw. Old values may remain after the resize, but
  // the transform loop overwrites each entry in use.
  thread_local std::vector<uint8_t> outside;  // beyond the near or far plane
  outside.resize(vertexCount);
  gfxRasterState st;
  st.target = target->DrawPixels();
  st.targetPitch = target->Width();
  st.clipLeft = vp.x;
  st.clipTop = vp.y;
  st.clipRight = vp.x + vp.width;
  st.clipBottom = vp.y + vp.height;
  // Depth is indexed with the target's coordinates, so a smaller depth surface is left out and the
  // draw goes on without depth.
  if (m_DepthStencil && m_DepthStencil->Width() >= target->Width() &&
      m_DepthStencil->Height() >= target->Height()) {
    st.depth = m_DepthStencil->DrawDepthValues();
    st.depthPitch = m_DepthStencil->Width();
    st.zEnable = GetRenderState(gfxRenderState::ZEnable) != 0;
    st.zWrite = GetRenderState(gfxRenderState::ZWriteEnable) != 0;
    st.zFunc = GetRenderState(gfxRenderState::ZFunc);
  }
  // A texture that holds the current target is not sampled, so a draw does not read the pixels it
  // is writing.
  if (m_Texture && m_Texture != target->Container()) {
    st.texture = m_Texture->SamplePixels();
    st.texWidth = m_Texture->Width();
    st.texHeight = m_Texture->Height();
    st.texOpaque = m_Texture->AllOpaque();
  }
  st.magLinear = GetSamplerState(0, gfxSamplerState::MagFilter) == GFX_FILTER_LINEAR;
  st.minLinear = GetSamplerState(0, gfxSamplerState::MinFilter) == GFX_FILTER_LINEAR;
  st.clampU = GetSamplerState(0, gfxSamplerState::AddressU) == GFX_ADDRESS_CLAMP;
  st.clampV = GetSamplerState(0, gfxSamplerState::AddressV) == GFX_ADDRESS_CLAMP;
  st.colorOp = m_StageStates[size_t(gfxStageState::ColorOp)];
  st.alphaOp = m_StageStates[size_t(gfxStageState::AlphaOp)];
  st.alphaTest = GetRenderState(gfxRenderState::AlphaTestEnable) != 0;
  // The reference is compared as 8 bits: 0x1FF acts as 0xFF.
  st.alphaRef = GetRenderState(gfxRenderState::AlphaRef) & 0xFF;
  st.alphaFunc = GetRenderState(gfxRenderState::AlphaFunc);
  st.blend = GetRenderState(gfxRenderState::AlphaBlendEnable) != 0;
  st.srcBlend = GetRenderState(gfxRenderState::SrcBlend);
  st.dstBlend = GetRenderState(gfxRenderState::DestBlend);
  st.cull = GetRenderState(gfxRenderState::CullMode);

  // The draw must be opened before its surfaces are marked and its vertices added. The raster
  // state carries bare pixel pointers, and the marks are what make Destroy keep those surfaces
  // until the flush.
  m_Queue.BeginDraw(target, st);
  if (st.depth) m_Queue.Use(m_DepthStencil, gfxQueuedUse::Written);
  if (st.texture) m_Queue.Use(m_Texture->GetSurfaceLevel(0), gfxQueuedUse::Read);
  gfxRasterVertex* screen = m_Queue.AddVertices(vertexCount);
  const uint8_t* data = m_Stream->Data() + m_StreamOffset + size_t(first) * m_StreamStride;
  // The four clip coordinates of a vertex in one vector (one instruction
  // per term where the processor has them, each lane summed in this order).
  using Float4 = float __attribute__((vector_size(16)));
  Float4 row[4];
  // Each row is scaled by one coordinate and the results summed, which is a row vector (x, y, z,
  // 1) times the matrix.
  for (int r = 0; r < 4; ++r) row[r] = Float4{m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]};
  // Locals, as the byte stores below may alias anything to the compiler,
  // which would read every member again for each vertex.
  const float left = float(vp.x), top = float(vp.y), width = float(vp.width);
  const float height = float(vp.height), minZ = vp.minZ, zRange = vp.maxZ - vp.minZ;
  const size_t stride = m_StreamStride;
  uint8_t* const out = outside.data();
  for (uint32_t i = 0; i < vertexCount; ++i) {
    gfxVertex v;
    // Copied because the buffer is plain bytes and the stream offset need not be aligned for a
    // gfxVertex.
    std::memcpy(&v, data + size_t(i) * stride, sizeof v);
    const Float4 clip = v.x * row[0] + v.y * row[1] + v.z * row[2] + row[3];
    const float cx = clip[0], cy = clip[1], cz = clip[2];
    float cw = clip[3];
    // Bit 1 means before the near plane and bit 2 beyond the far plane. A vertex with w of zero or
    // less gets both, so it agrees with neighbours on either side in the tests below.
    out[i] = (cw <= 0.0f) ? 3 : (cz < 0.0f ? 1 : (cz > cw ? 2 : 0));
    // Keeps the division below from meeting zero or flipping signs.
    if (cw <= 0.0f) cw = 1.0f;
    // The engine's 2D projections leave w at 1: the same values without
    // the divisions.
    float nx = cx, ny = cy, nz = cz;
    if (cw != 1.0f) nx = cx / cw, ny = cy / cw, nz = cz / cw;
    gfxRasterVertex& s = screen[i];
    // Maps -1 to 1 onto the viewport: with left 0 and width 800, -1 gives 0, 0 gives 400 and 1
    // gives 800. The y axis is turned over, as rows count downwards.
    s.x = left + (nx + 1.0f) * width * 0.5f;
    s.y = top + (1.0f - ny) * height * 0.5f;
    s.z = minZ + nz * zRange;
    s.colour = v.diffuse;
    s.u = v.u;
    s.v = v.v;
  }

  const uint32_t perPrim = type == gfxPrimitiveType::LineList ? 2 : 3;
  for (uint32_t p = 0; p < primitiveCount; ++p) {
    // Quads come as indexed triangle pairs a-b-c, c-d-a.
    if (indices && type == gfxPrimitiveType::TriangleList && p + 1 < primitiveCount) {
      const uint16_t* q = indices + p * 3;
      // Indices 0 1 2 2 3 0 match: the second triangle starts at the first one's last corner and
      // ends at its first, so the quad's corners are 0 1 2 3.
      if (q[3] == q[2] && q[5] == q[0]) {
        const uint32_t k[4] = {q[0] - firstVertex, q[1] - firstVertex, q[2] - firstVertex,
                               q[4] - firstVertex};
        // A quad is queued only when all four corners are inside. Otherwise the two triangles go
        // through the tests below one by one.
        if ((outside[k[0]] | outside[k[1]] | outside[k[2]] | outside[k[3]]) == 0) {
          m_Queue.AddPrimitive(gfxDrawQueue::Kind::Quad, k[0], k[1], k[2], k[3]);
          // Steps over the second triangle; the loop's own increment accounts for the first.
          ++p;
          continue;
        }
      }
    }
    uint32_t k[3];
    // Primitives refer to the vertices transformed by this draw, which start at 0. Indices
    // therefore lose firstVertex, and vertices without indices are simply counted through.
    for (uint32_t j = 0; j < perPrim; ++j)
      k[j] = indices ? uint32_t(indices[p * perPrim + j] - firstVertex) : p * perPrim + j;
    if (type == gfxPrimitiveType::LineList) {
      // Dropped only when both ends lie beyond the same plane: codes 1 and 3 share a bit, while 1
      // and 2 share none and the line is kept.
      if (outside[k[0]] & outside[k[1]]) continue;
      m_Queue.AddPrimitive(gfxDrawQueue::Kind::Line, k[0], k[1]);
    } else {
      if (outside[k[0]] & outside[k[1]] & outside[k[2]]) continue;
      m_Queue.AddPrimitive(gfxDrawQueue::Kind::Triangle, k[0], k[1], k[2]);
    }
  }

  if (gfxTexture* t = target->Container()) t->Invalidate();
  return true;
}

// Rasterizes the queue, after deciding how the target's pending clear is written. With an empty
// queue it returns at once and leaves such a clear pending, which is why callers that need the
// pixels also call FinishFill.
void gfxDevice::FlushDraws() {
  if (m_Queue.Empty()) return;
  // A clear goes only where the first draw does not overwrite it, when that
  // draw (a scene's opaque background) covers most of it; otherwise a small
  // one is written before the draws, in one go.
  if (gfxSurface* target = m_Queue.Target(); target && target->HasPendingFill()) {
    const gfxRect fill = target->PendingFillRect();
    const auto area = [](const gfxRect& r) {
      return int64_t(std::max(0, r.right - r.left)) * std::max(0, r.bottom - r.top);
    };
    gfxRect covered;
    // The test is three quarters in whole numbers: for a clear of 800 x 600, or 480000 pixels, a
    // first draw covering 800 x 450 of it just qualifies, as 4 * 360000 equals 3 * 480000. A large
    // clear that fails the test stays pending while the draws run.
    if (m_Queue.FirstDrawOverwrites(covered) &&
        4 * area({std::max(fill.left, covered.left), std::max(fill.top, covered.top),
                  std::min(fill.right, covered.right), std::min(fill.bottom, covered.bottom)}) >=
            3 * area(fill))
      target->FillPendingOutside(covered);
    else if (area(fill) < kPendingClearPixels)
      FinishFill(target, false);
  }
  // Built on first need, so a device limited to one thread never starts a pool and passes null.
  if (m_RasterThreads > 1 && !m_Pool) m_Pool = std::make_unique<gfxRasterPool>(m_RasterThreads);
  CountWoken(m_Queue.Flush(m_Pool.get(), m_RasterThreads, m_BandRows));
  // Resources released while the draws waited go now, outside the lock.
  std::vector<std::unique_ptr<gfxResource>> parked;
  {
    std::lock_guard lock(m_ResourceLock);
    // Only after the flush does the queue let go of these resources. The swap is short and under
    // the lock, and the destructors run when parked goes out of scope.
    parked.swap(m_Parked);
  }
}

void gfxDevice::CountWoken(int woken) {
  m_Stats.workersWoken += woken;
  // Adds one for a job that woke at least one worker, and nothing for a job done without them.
  m_Stats.pooledJobs += woken > 0;
}

bool gfxDevice::Present() {
  if (m_Level != gfxCooperativeLevel::Ok) return false;
  FlushDraws();
  // A clear can still be pending here, for example when no scene was ended after it, and the
  // presenter needs finished pixels.
  FinishFill(m_BackBuffer.get(), StreamUntouchedRows(m_BackBuffer.get()));
  ++m_Stats.presents;
  m_Presenter->Present(m_BackBuffer->Pixels(), m_BackBuffer->Width(), m_BackBuffer->Height(),
                       m_Params.presentationInterval == GFX_PRESENT_INTERVAL_ONE);
  return true;
}
