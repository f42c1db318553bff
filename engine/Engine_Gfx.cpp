// Drawing: device start-up and shutdown, presentation parameters and the
// full-screen mode search, mode switch, device restore, the scene bracket,
// the batcher, projection, clipping and the view transform.
#include <algorithm>
#include <cstring>

#include "engine/Engine_Impl.h"
#include "engine/GfxWindow.h"
#include "platform/gfx/TextureLoader.h"

namespace {

constexpr uint32_t kFvf = GFX_FVF_XYZ | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;
static_assert(sizeof(engVtx) == sizeof(gfxVertex));

// Format identifiers of the bit-depth rule and the mode search.
int FormatId(gfxFormat format) {
  // The ids are ordered: 1 to 3 are the 16-bit formats, 4 and 5 the 32-bit ones, 0 anything else.
  // BitsOf and the mode search compare them by size, so a new format can't simply be appended.
  switch (format) {
    case gfxFormat::R5G6B5:
      return 1;
    case gfxFormat::X1R5G5B5:
      return 2;
    case gfxFormat::A1R5G5B5:
      return 3;
    case gfxFormat::X8R8G8B8:
      return 4;
    case gfxFormat::A8R8G8B8:
      return 5;
    default:
      return 0;
  }
}

// Indexed by FormatId, so the order must match its return values.
const char* const kFormatNames[] = {"UNKNOWN",  "R5G6B5",   "X1R5G5B5",
                                    "A1R5G5B5", "X8R8G8B8", "A8R8G8B8"};

int BitsOf(const gfxPresentParameters& params) {
  return FormatId(params.backBufferFormat) < 4 ? 16 : 32;
}

uint32_t IntervalFor(int fps) {
  return fps == -1 ? GFX_PRESENT_INTERVAL_ONE : GFX_PRESENT_INTERVAL_IMMEDIATE;
}

// The windowed client rectangle centred on the desktop.
engRect CentredRect(const gfxDirect3D* d3d, int width, int height) {
  gfxDisplayMode desktop;
  // An unreadable desktop is taken to be as large as the window, which then sits at 0, 0. An 800 x
  // 600 window on a 1920 x 1080 desktop gets left 560 and top 240.
  if (!d3d || !d3d->GetAdapterDisplayMode(&desktop)) desktop = gfxDisplayMode{width, height, 0, {}};
  engRect r;
  r.left = (desktop.width - width) / 2;
  r.top = (desktop.height - height) / 2;
  r.right = r.left + width;
  r.bottom = r.top + height;
  return r;
}

// Null when the desktop mode was read in a format of ours; the reason
// otherwise.
const char* ReadDesktopMode(const gfxDirect3D* direct3D, gfxDisplayMode* mode) {
  if (!direct3D) return "no D3D interface";
  if (!direct3D->GetAdapterDisplayMode(mode)) return gfxDirect3D::LastError();
  if (mode->format == gfxFormat::Unknown) return "unsupported desktop pixel format";
  return nullptr;
}

}  // namespace

// Makes the interface, fills both presentation sets, creates the device from the active one and
// leaves everything a reset would lose to Gfx_DeviceResources. A false return does not undo the
// earlier steps; whatever was created stays in the graphics area.
bool Engine_Impl::Gfx_Startup() {
  engGraphicsArea& g = m_Graphics;
  engSystemArea& s = m_System;
  g.direct3D = gfxDirect3D::Create();
  if (!g.direct3D) {
    PostError("Can't create D3D interface: %s", gfxDirect3D::LastError());
    return false;
  }
  gfxAdapterIdentifier id;
  if (g.direct3D->GetAdapterIdentifier(&id)) {
    System_Log("D3D Driver: %s", id.driver.c_str());
    System_Log("Description: %s", id.description.c_str());
    System_Log("Version: %d.%d.%d.%d", int(id.driverVersionHigh >> 16),
               int(id.driverVersionHigh & 0xFFFF), int(id.driverVersionLow >> 16),
               int(id.driverVersionLow & 0xFFFF));
  }

  gfxDisplayMode desktop;
  if (const char* why = ReadDesktopMode(g.direct3D.get(), &desktop)) {
    PostError("Can't determine desktop video mode: %s", why);
    // The windowed back buffer takes the desktop's format, so there is no windowed start without
    // one. Full screen goes on with Unknown, and Gfx_SwitchMode then does nothing.
    if (s.windowed) return false;
    desktop.format = gfxFormat::Unknown;
  }

  SDL_Window* window = GfxWindowSdl(s.window);
  gfxPresentParameters base;
  base.backBufferWidth = s.screenWidth;
  base.backBufferHeight = s.screenHeight;
  base.backBufferFormat = desktop.format;
  base.backBufferCount = 1;
  base.deviceWindow = window;
  base.presentationInterval = IntervalFor(s.fps);
  if (s.zBuffer) {
    base.enableAutoDepthStencil = true;
    base.autoDepthStencilFormat = gfxFormat::D16;
  }
  g.windowedParams = base;
  g.windowedParams.swapEffect = gfxSwapEffect::Copy;
  g.windowedParams.windowed = true;

  // Takes the highest format id among modes of exactly the wanted size. With ids 1 and 4 on offer,
  // a bpp of 16 rejects 4 and finds 1; otherwise 4 wins. Zero means no match, which is fatal only
  // for a full-screen start.
  int found = 0;
  const int modes = g.direct3D->GetAdapterModeCount(desktop.format);
  for (int i = 0; i < modes; ++i) {
    gfxDisplayMode mode;
    if (!g.direct3D->EnumAdapterModes(desktop.format, i, &mode)) continue;
    if (mode.width != s.screenWidth || mode.height != s.screenHeight) continue;
    if (s.bpp == 16 && FormatId(mode.format) > FormatId(gfxFormat::A1R5G5B5)) continue;
    if (FormatId(mode.format) > found) found = FormatId(mode.format);
  }
  if (!found) {
    PostError("Can't find appropriate full screen video mode");
    if (!s.windowed) return false;
  }
  g.modeFormat = found;
  g.fullscreenParams = base;
  g.fullscreenParams.swapEffect = gfxSwapEffect::Flip;
  g.fullscreenParams.windowed = false;
  g.fullscreenParams.fullScreenRefreshRate = 0;

  g.presentParams = s.windowed ? &g.windowedParams : &g.fullscreenParams;
  s.bpp = BitsOf(*g.presentParams);

  g.ownedDevice = g.direct3D->CreateDevice(window, *g.presentParams);
  if (!g.ownedDevice) {
    PostError("Can't create D3D device: back buffer of %d x %d unsupported",
              g.presentParams->backBufferWidth, g.presentParams->backBufferHeight);
    return false;
  }
  g.device = g.ownedDevice.get();
  g.backBufferWidth = g.presentParams->backBufferWidth;
  g.backBufferHeight = g.presentParams->backBufferHeight;
  g.fullscreenRect = engRect{0, 0, s.screenWidth, s.screenHeight};
  g.windowedRect = CentredRect(g.direct3D.get(), s.screenWidth, s.screenHeight);
  Gfx_PlaceWindow();

  System_Log("Mode: %d x %d x %s\n", s.screenWidth, s.screenHeight, kFormatNames[found]);

  g.vertexArray = nullptr;
  g.textures.clear();
  // Both matrices must be ready before Gfx_DeviceResources, which uploads them as its last step.
  Gfx_SetProjection(s.screenWidth, s.screenHeight);
  gfxMatrixIdentity(&g.view);
  if (!Gfx_DeviceResources()) return false;
  Gfx_Clear(0);
  return true;
}

// Rebuilds what a device reset destroys: the batch buffers, target depth surfaces, render states
// and the batcher's records. Start-up and Gfx_Restore share it. It stops at the first buffer that
// fails, leaving the later states unset.
bool Engine_Impl::Gfx_DeviceResources() {
  engGraphicsArea& g = m_Graphics;
  gfxDevice* d = g.device;
  g.screenSurface = d->GetRenderTarget(0);
  g.screenDepth = d->GetDepthStencilSurface();
  {
    // Loader threads may add targets at the same time. Only depth surfaces come back here; the
    // colour textures Gfx_Restore released stay empty.
    std::lock_guard lock(g.textureLock);
    for (engRenderTarget& t : g.targets)
      if (t.hasDepth)
        t.depthSurface =
            d->CreateDepthStencilSurface(t.width, t.height, gfxFormat::D16, 0, 0, false);
  }

  g.vertexBuffer = d->CreateVertexBuffer(ENG_BATCH_VERTICES * sizeof(engVtx), GFX_USAGE_WRITEONLY,
                                         kFvf, gfxPool::Default);
  if (!g.vertexBuffer) {
    PostError("Can't create D3D vertex buffer");
    return false;
  }
  d->SetFVF(kFvf);
  d->SetStreamSource(0, g.vertexBuffer, 0, sizeof(engVtx));

  g.indexBuffer =
      d->CreateIndexBuffer(ENG_BATCH_QUADS * 6 * 2, GFX_USAGE_WRITEONLY, gfxPool::Default);
  if (!g.indexBuffer) {
    PostError("Can't create D3D index buffer");
    return false;
  }
  void* data = nullptr;
  if (!g.indexBuffer->Lock(0, 0, &data, 0)) {
    PostError("Can't lock D3D index buffer");
    return false;
  }
  auto* indices = static_cast<uint16_t*>(data);
  for (int k = 0; k < ENG_BATCH_QUADS; ++k) {
    // Quad k uses vertices 4k to 4k + 3 as two triangles sharing a diagonal: k = 1 gives 4, 5, 6
    // and 6, 7, 4. The highest index, 3999, fits 16 bits. The pattern never changes, so one
    // filling serves every batch.
    const uint16_t n = uint16_t(k * 4);
    const uint16_t quad[6] = {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3),
                              n};
    std::memcpy(indices + k * 6, quad, sizeof quad);
  }
  (void)g.indexBuffer->Unlock();  // locked just above
  d->SetIndices(g.indexBuffer);

  d->SetRenderState(gfxRenderState::CullMode, GFX_CULL_NONE);
  d->SetRenderState(gfxRenderState::Lighting, 0);
  // These blend states, and the modulate colour operation below, are BLEND_DEFAULT spelled out;
  // they must agree with the blendMode recorded further down.
  d->SetRenderState(gfxRenderState::AlphaBlendEnable, 1);
  d->SetRenderState(gfxRenderState::SrcBlend, GFX_BLEND_SRCALPHA);
  d->SetRenderState(gfxRenderState::DestBlend, GFX_BLEND_INVSRCALPHA);
  d->SetRenderState(gfxRenderState::AlphaTestEnable, 1);
  d->SetRenderState(gfxRenderState::AlphaRef, 1);
  d->SetRenderState(gfxRenderState::AlphaFunc, GFX_CMP_GREATEREQUAL);
  // Depth writes follow the current blend mode (2: off) from the start.
  d->SetRenderState(gfxRenderState::ZWriteEnable, 0);
  d->SetTextureStageState(0, gfxStageState::ColorOp, GFX_TOP_MODULATE);
  d->SetTextureStageState(0, gfxStageState::ColorArg1, GFX_TA_TEXTURE);
  d->SetTextureStageState(0, gfxStageState::ColorArg2, GFX_TA_DIFFUSE);
  d->SetTextureStageState(0, gfxStageState::AlphaOp, GFX_TOP_MODULATE);
  d->SetTextureStageState(0, gfxStageState::AlphaArg1, GFX_TA_TEXTURE);
  d->SetTextureStageState(0, gfxStageState::AlphaArg2, GFX_TA_DIFFUSE);
  d->SetSamplerState(0, gfxSamplerState::MipFilter, GFX_FILTER_POINT);
  const uint32_t filter = m_System.textureFilter ? GFX_FILTER_LINEAR : GFX_FILTER_POINT;
  d->SetSamplerState(0, gfxSamplerState::MagFilter, filter);
  d->SetSamplerState(0, gfxSamplerState::MinFilter, filter);

  // The batcher sends only differences from these records, so they must match the device as set up
  // above. A stale blendMode, for one, would make Gfx_ApplyBlend skip a state that needs changing.
  g.primCount = 0;
  g.primType = ENG_PRIM_QUADS;
  g.blendMode = BLEND_DEFAULT;
  {
    std::lock_guard lock(g.textureLock);
    g.currentTexture = engTextureHandle();
  }
  g.clipEmpty = false;

  d->SetTransform(gfxTransformState::View, g.view);
  d->SetTransform(gfxTransformState::Projection, g.projection);
  return true;
}

// Releases the buffers and target surfaces, resets the device with the active presentation set and
// rebuilds. Pointers are nulled as they are released, so another attempt after a refused reset
// doesn't release anything twice.
bool Engine_Impl::Gfx_Restore() {
  engGraphicsArea& g = m_Graphics;
  engSystemArea& s = m_System;
  if (!g.device || !g.presentParams) return false;
  // The presentation intervals follow the frame-rate state.
  g.windowedParams.presentationInterval = g.fullscreenParams.presentationInterval =
      IntervalFor(s.fps);
  // Called before anything is released here, while the resources still exist.
  if (s.deviceLostFunc) s.deviceLostFunc();

  if (g.vertexArray) {  // never left locked across a reset
    // A vertex array means the buffer is locked and a scene is open.
    (void)g.vertexBuffer->Unlock();
    // Vertices not yet drawn are dropped; Gfx_DeviceResources sets primCount back to 0.
    g.vertexArray = nullptr;
    (void)g.device->EndScene();
  }
  g.screenSurface = nullptr;
  g.screenDepth = nullptr;
  // Retired dynamic textures would keep the device from resetting.
  ReleaseRetiredTextures(g);
  {
    std::lock_guard lock(g.textureLock);
    // The entries stay in the list, so pointers the program holds to its targets remain valid;
    // only their textures and surfaces go.
    for (engRenderTarget& t : g.targets) {
      if (gfxTexture* texture = t.texture.Texture()) {
        Gfx_ForgetTexture(texture);
        texture->Release();
      }
      t.texture = static_cast<gfxTexture*>(nullptr);
      if (t.depthSurface) t.depthSurface->Release();
      t.depthSurface = nullptr;
    }
  }
  // Unbound before the release, so the device isn't left with a binding to a buffer that is gone.
  g.device->SetIndices(nullptr);
  if (g.indexBuffer) g.indexBuffer->Release();
  g.indexBuffer = nullptr;
  g.device->SetStreamSource(0, nullptr, 0, 0);
  if (g.vertexBuffer) g.vertexBuffer->Release();
  g.vertexBuffer = nullptr;

  if (!g.device->Reset(*g.presentParams)) {
    // The device stays waiting for a reset; the next scene tries again.
    const int alive = g.device->LiveResources(gfxPool::Default);
    if (alive > 0)
      PostError("Can't reset D3D device: %d default-pool resources still alive", alive);
    else
      PostError("Can't reset D3D device: the device is lost");
    return false;
  }
  g.backBufferWidth = g.presentParams->backBufferWidth;
  g.backBufferHeight = g.presentParams->backBufferHeight;
  if (!Gfx_DeviceResources()) return false;
  // Runs last, when buffers and states are usable again. Its answer becomes the result, so false
  // makes Gfx_BeginScene give up the scene.
  if (s.gfxRestoreFunc) return s.gfxRestoreFunc();
  return true;
}

// Takes things down from the dependents to the device and then the interface. The null checks on
// device and buffers allow for a start-up that stopped half way.
void Engine_Impl::Gfx_Shutdown() {
  engGraphicsArea& g = m_Graphics;
  {
    std::lock_guard lock(g.textureLock);
    while (!g.textures.empty()) Texture_Free(g.textures.front().handle);
    g.lockBuffers.clear();
    ReleaseRetiredTextures(g);
    for (engRenderTarget& t : g.targets) {
      if (t.texture.Texture()) t.texture.Texture()->Release();
      if (t.depthSurface) t.depthSurface->Release();
    }
    g.targets.clear();
    g.currentTexture = engTextureHandle();
  }
  g.screenSurface = nullptr;
  g.screenDepth = nullptr;
  g.currentTarget = nullptr;
  if (g.device) g.device->SetIndices(nullptr);
  if (g.indexBuffer) g.indexBuffer->Release();
  g.indexBuffer = nullptr;
  if (g.vertexArray && g.vertexBuffer)
    (void)g.vertexBuffer->Unlock();  // locked while an array is out
  g.vertexArray = nullptr;
  if (g.device) g.device->SetStreamSource(0, nullptr, 0, 0);
  if (g.vertexBuffer) g.vertexBuffer->Release();
  g.vertexBuffer = nullptr;
  // Only the device made at start-up is destroyed with ownedDevice; one put in by Gfx_SetDevice is
  // just forgotten. With the pointer null, Gfx_BeginScene returns false.
  g.device = nullptr;
  g.ownedDevice.reset();
  g.direct3D.reset();
  g.presentParams = nullptr;
}

void Engine_Impl::Gfx_PlaceWindow() {
  const engGraphicsArea& g = m_Graphics;
  const engRect& r = m_System.windowed ? g.windowedRect : g.fullscreenRect;
  GfxWindowPlace(m_System.window, m_System.windowed, r.left, r.top, r.right - r.left,
                 r.bottom - r.top);
}

void Engine_Impl::Gfx_SwitchMode(bool windowed) {
  engGraphicsArea& g = m_Graphics;
  engSystemArea& s = m_System;
  if (g.windowedParams.backBufferFormat == gfxFormat::Unknown ||
      g.fullscreenParams.backBufferFormat == gfxFormat::Unknown)
    return;
  s.windowed = windowed;
  {
    // Loader threads read the back-buffer format for new targets.
    std::lock_guard lock(g.textureLock);
    g.presentParams = windowed ? &g.windowedParams : &g.fullscreenParams;
    g.presentParams->backBufferWidth = s.screenWidth;
    g.presentParams->backBufferHeight = s.screenHeight;
  }
  g.fullscreenRect = engRect{0, 0, s.screenWidth, s.screenHeight};
  s.bpp = BitsOf(*g.presentParams);
  Gfx_SetProjection(s.screenWidth, s.screenHeight);
  // A refused reset is posted and the next Gfx_BeginScene tries again.
  (void)Gfx_Restore();
  // The desktop size is read after the reset, when a full-screen mode may have just been left. The
  // window is placed even if the reset was refused.
  g.windowedRect = CentredRect(g.direct3D.get(), s.screenWidth, s.screenHeight);
  Gfx_PlaceWindow();
}

void Engine_Impl::Gfx_ApplyTextureFilter() {
  if (!m_Graphics.device) return;
  // Primitives already queued were meant for the old filter, so they are drawn before it changes.
  Gfx_FlushBatch(false);
  const uint32_t filter = m_System.textureFilter ? GFX_FILTER_LINEAR : GFX_FILTER_POINT;
  m_Graphics.device->SetSamplerState(0, gfxSamplerState::MagFilter, filter);
  m_Graphics.device->SetSamplerState(0, gfxSamplerState::MinFilter, filter);
}

void Engine_Impl::Gfx_SetProjection(int width, int height) {
  gfxMatrix scale, shift, ortho;
  // Turns y over so that 0, 0 is the top left and y grows downwards, and shifts by half a pixel to
  // line texels up with pixel centres. At height 600, y = 0 becomes 600.5 and y = 600 becomes 0.5.
  // The result is only stored; uploading it is a separate step.
  gfxMatrixScaling(&scale, 1.0f, -1.0f, 1.0f);
  gfxMatrixTranslation(&shift, -0.5f, float(height) + 0.5f, 0.0f);
  gfxMatrixOrthoOffCenterLH(&ortho, 0, float(width), 0, float(height), 0.0f, 1.0f);
  gfxMatrixMultiply(&m_Graphics.projection, &scale, &shift);
  gfxMatrixMultiply(&m_Graphics.projection, &m_Graphics.projection, &ortho);
}

void Engine_Impl::Gfx_SelectScreen() {
  engGraphicsArea& g = m_Graphics;
  if (!g.device || !g.screenSurface) return;
  if (!g.device->SetRenderTarget(0, g.screenSurface)) {
    PostError("Can't select the screen as render target");
    return;
  }
  Gfx_TargetSelected(nullptr);
}

// Brings state in line with a surface the device has already taken: depth testing, projection, an
// identity view and the record itself. A clip or view set for the previous target is therefore
// gone.
void Engine_Impl::Gfx_TargetSelected(engRenderTarget* target) {
  engGraphicsArea& g = m_Graphics;
  g.clipEmpty = false;  // a new render target has a whole-surface viewport
  if (target) {
    g.device->SetRenderState(gfxRenderState::ZEnable, target->depthSurface ? 1 : 0);
    Gfx_SetProjection(target->width, target->height);
  } else {
    g.device->SetRenderState(gfxRenderState::ZEnable, m_System.zBuffer ? 1 : 0);
    Gfx_SetProjection(g.backBufferWidth, g.backBufferHeight);
  }
  g.device->SetTransform(gfxTransformState::Projection, g.projection);
  gfxMatrixIdentity(&g.view);
  g.device->SetTransform(gfxTransformState::View, g.view);
  g.currentTarget = target;
}

// Opens a scene: restores the device if it waits for a reset, selects the target when it changed,
// then locks the vertex buffer, which is what marks the scene open. After false, no new scene has
// been opened.
bool Engine_Impl::Gfx_BeginScene(engRenderTarget* target) {
  engGraphicsArea& g = m_Graphics;
  engSystemArea& s = m_System;
  if (!g.device) return false;
  const gfxCooperativeLevel level = g.device->TestCooperativeLevel();
  // A lost device can't be reset yet; a later call that finds it in the NotReset state restores
  // it.
  if (level == gfxCooperativeLevel::Lost) return false;
  bool skipFrame = false;
  if (level == gfxCooperativeLevel::NotReset) {
    // The desktop format may have changed while the device was lost, and the windowed back buffer
    // follows it.
    if (s.windowed) {
      gfxDisplayMode desktop;
      if (const char* why = ReadDesktopMode(g.direct3D.get(), &desktop)) {
        PostError("Can't determine desktop video mode: %s", why);
        return false;
      }
      {
        std::lock_guard lock(g.textureLock);
        g.windowedParams.backBufferFormat = desktop.format;
      }
      s.bpp = BitsOf(g.windowedParams);
    }
    if (!Gfx_Restore()) return false;
    // A target's texture goes with the restore: its scene would reach the
    // screen, so that frame is skipped once the screen is selected again.
    skipFrame = target != nullptr;
    target = nullptr;
  }
  if (g.vertexArray) {
    PostError("Gfx_BeginScene: Scene is already being rendered");
    return false;
  }
  // With the same target as last time this is skipped, so clipping and view transform carry over
  // from scene to scene.
  if (target != g.currentTarget) {
    gfxSurface* surface = g.screenSurface;
    if (target) {
      gfxTexture* texture = target->texture.Texture();
      surface = texture ? texture->GetSurfaceLevel(0) : nullptr;
    }
    if (!surface || !g.device->SetRenderTarget(0, surface)) {
      PostError("Gfx_BeginScene: Can't set render target");
      return false;
    }
    Gfx_TargetSelected(target);
  }
  if (skipFrame) return false;
  if (!g.device->BeginScene()) {
    PostError("Gfx_BeginScene: Can't begin the device's scene");
    return false;
  }
  void* data = nullptr;
  if (!g.vertexBuffer || !g.vertexBuffer->Lock(0, 0, &data, 0)) {
    (void)g.device->EndScene();  // begun just above
    return false;
  }
  g.vertexArray = static_cast<engVtx*>(data);
  return true;
}

void Engine_Impl::Gfx_EndScene() {
  engGraphicsArea& g = m_Graphics;
  if (!g.device) return;
  Gfx_FlushBatch(true);
  // Ending no open scene does nothing; a lost device shows nothing until the
  // next Gfx_BeginScene restores it.
  (void)g.device->EndScene();
  // A render target's scene ends in its texture; only the screen is presented.
  if (!g.currentTarget) (void)g.device->Present();
}

void Engine_Impl::Gfx_Clear(uint32_t colour) {
  engGraphicsArea& g = m_Graphics;
  if (!g.device) return;
  uint32_t flags = GFX_CLEAR_TARGET;
  if (!g.currentTarget && m_System.zBuffer) flags |= GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL;
  (void)g.device->Clear(flags, colour, 1.0f, 0);  // a lost device clears nothing until restored
}

// Draws the queued primitives and, within a scene, locks the buffer again for the next batch. The
// order matters: the buffer is unlocked before the device reads it, and retired textures go after
// the draw, as the batch may use them.
void Engine_Impl::Gfx_FlushBatch(bool endOfScene) {
  engGraphicsArea& g = m_Graphics;
  if (!g.vertexArray) {
    ReleaseRetiredTextures(g);
    return;
  }
  (void)g.vertexBuffer->Unlock();  // locked while an array is out
  if (g.primCount && !g.clipEmpty) {
    const uint32_t count = uint32_t(g.primCount);
    bool drawn = false;
    switch (g.primType) {
      case ENG_PRIM_QUADS:
        drawn = g.device->DrawIndexedPrimitive(gfxPrimitiveType::TriangleList, 0, 0, count * 4, 0,
                                               count * 2);
        break;
      case ENG_PRIM_TRIPLES:
        drawn = g.device->DrawPrimitive(gfxPrimitiveType::TriangleList, 0, count);
        break;
      default:
        drawn = g.device->DrawPrimitive(gfxPrimitiveType::LineList, 0, count);
    }
    if (!drawn) PostError("Gfx_FlushBatch: the device refused %u primitives", count);
  }
  g.primCount = 0;
  g.vertexArray = nullptr;
  ReleaseRetiredTextures(g);
  if (endOfScene) return;
  void* data = nullptr;
  // If the lock fails, vertexArray stays null, so callers must test it after a flush.
  if (g.vertexBuffer->Lock(0, 0, &data, 0)) g.vertexArray = static_cast<engVtx*>(data);
}

void Engine_Impl::Gfx_ApplyBlend(int blend) {
  engGraphicsArea& g = m_Graphics;
  // Only the bits that differ reach the device. Going from 2 to 1 gives 3: colour switches to add
  // and the destination factor to one, while depth writing is left alone. The queue must be
  // flushed first, as Gfx_NewBatch does.
  const int changed = blend ^ g.blendMode;
  if (changed & BLEND_COLORADD)
    g.device->SetTextureStageState(0, gfxStageState::ColorOp,
                                   (blend & BLEND_COLORADD) ? GFX_TOP_ADD : GFX_TOP_MODULATE);
  if (changed & BLEND_ALPHABLEND)
    g.device->SetRenderState(gfxRenderState::DestBlend,
                             (blend & BLEND_ALPHABLEND) ? GFX_BLEND_INVSRCALPHA : GFX_BLEND_ONE);
  if (changed & BLEND_ZWRITE)
    g.device->SetRenderState(gfxRenderState::ZWriteEnable, (blend & BLEND_ZWRITE) ? 1 : 0);
  g.blendMode = blend;
}

bool Engine_Impl::Gfx_NewBatch(int primType, const engTextureHandle& texture, int blend) {
  engGraphicsArea& g = m_Graphics;
  // Has to come first: the queue belongs to the old type, blend mode and texture.
  Gfx_FlushBatch(false);
  if (!g.vertexArray) return false;
  g.primType = primType;
  if (blend != g.blendMode) Gfx_ApplyBlend(blend);
  // Compared without the lock, as the main thread is the one that sets it; the lock keeps loader
  // threads from reading currentTexture while it changes.
  if (texture.Texture() != g.currentTexture.Texture()) {
    std::lock_guard lock(g.textureLock);
    g.device->SetTexture(0, texture.Texture());
    g.currentTexture = texture;
  }
  return true;
}

void Engine_Impl::Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t colour, float z) {
  engGraphicsArea& g = m_Graphics;
  if (!g.vertexArray) return;
  // Lines are untextured and use the default blend, so any other state, or a queue of 4000 / 2 =
  // 2000 lines, starts a new batch.
  if (g.primType != ENG_PRIM_LINES || g.primCount >= ENG_BATCH_VERTICES / ENG_PRIM_LINES ||
      g.currentTexture || g.blendMode != BLEND_DEFAULT) {
    if (!Gfx_NewBatch(ENG_PRIM_LINES, engTextureHandle(), BLEND_DEFAULT)) return;
  }
  // Computed after a possible Gfx_NewBatch, which can change both the array pointer and the count.
  engVtx* v = g.vertexArray + g.primCount * 2;
  v[0] = engVtx{x1, y1, z, colour, 0.0f, 0.0f};
  v[1] = engVtx{x2, y2, z, colour, 0.0f, 0.0f};
  ++g.primCount;
}

void Engine_Impl::Gfx_DrawTriangle(const engTrianglePrim* triangle) {
  engGraphicsArea& g = m_Graphics;
  if (!g.vertexArray || !triangle) return;
  // A full batch is 4000 / 3 = 1333 triangles; the last vertex slot stays unused.
  if (g.primType != ENG_PRIM_TRIPLES || g.primCount >= ENG_BATCH_VERTICES / ENG_PRIM_TRIPLES ||
      triangle->tex.Texture() != g.currentTexture.Texture() || triangle->blend != g.blendMode) {
    if (!Gfx_NewBatch(ENG_PRIM_TRIPLES, triangle->tex, triangle->blend)) return;
  }
  std::memcpy(g.vertexArray + g.primCount * 3, triangle->v, sizeof triangle->v);
  ++g.primCount;
}

void Engine_Impl::Gfx_DrawQuad(const engQuadPrim* quad) {
  engGraphicsArea& g = m_Graphics;
  if (!g.vertexArray || !quad) return;
  if (g.primType != ENG_PRIM_QUADS || g.primCount >= ENG_BATCH_QUADS ||
      quad->tex.Texture() != g.currentTexture.Texture() || quad->blend != g.blendMode) {
    if (!Gfx_NewBatch(ENG_PRIM_QUADS, quad->tex, quad->blend)) return;
  }
  // The four corners must run round the outline, since the indices join 0, 1, 2 and 2, 3, 0.
  std::memcpy(g.vertexArray + g.primCount * 4, quad->v, sizeof quad->v);
  ++g.primCount;
}

// Lends the caller the vertex array to fill directly, after flushing what was queued. The caller
// writes up to capacity primitives and reports the number through Gfx_FinishBatch; until then the
// count is 0. The pointer is good until the next flush unlocks the buffer. Null means no batch was
// started.
engVtx* Engine_Impl::Gfx_StartBatch(int primType, const engTextureHandle& texture, int blend,
                                    int* capacity) {
  engGraphicsArea& g = m_Graphics;
  if (!g.vertexArray) return nullptr;
  // Only the three primitive types have a capacity (and a divisor).
  if (primType != ENG_PRIM_LINES && primType != ENG_PRIM_TRIPLES && primType != ENG_PRIM_QUADS)
    return nullptr;
  if (!Gfx_NewBatch(primType, texture, blend)) return nullptr;
  if (capacity) *capacity = ENG_BATCH_VERTICES / primType;
  return g.vertexArray;
}

// Sets the count rather than adding to it, so it fits only a batch begun by Gfx_StartBatch. It
// must not exceed the capacity given there; the drawing waits for the next flush.
void Engine_Impl::Gfx_FinishBatch(int primCount) { m_Graphics.primCount = primCount; }

void Engine_Impl::Gfx_SetClipping(int x, int y, int width, int height) {
  engGraphicsArea& g = m_Graphics;
  if (!g.device) return;
  int fullWidth = m_System.screenWidth, fullHeight = m_System.screenHeight;
  if (g.currentTarget) {
    fullWidth = Texture_GetWidth(&g.currentTarget->texture);
    fullHeight = Texture_GetHeight(&g.currentTarget->texture);
  }
  gfxViewport vp;
  if (width == 0) {
    vp.x = 0;
    vp.y = 0;
    vp.width = fullWidth;
    vp.height = fullHeight;
  } else {
    // Clamped to the target edge by edge (in 64 bits, so x + width cannot
    // wrap); a rectangle outside the target or with a negative size is empty.
    const int64_t left = std::clamp<int64_t>(x, 0, fullWidth);
    const int64_t top = std::clamp<int64_t>(y, 0, fullHeight);
    vp.x = int(left);
    vp.y = int(top);
    // With x = -10 and width 50, left is 0 and the right edge 40, so 40 columns remain.
    vp.width = int(std::clamp<int64_t>(int64_t(x) + width, left, fullWidth) - left);
    vp.height = int(std::clamp<int64_t>(int64_t(y) + height, top, fullHeight) - top);
  }
  vp.minZ = 0.0f;
  vp.maxZ = 1.0f;
  // Queued primitives are drawn under the old viewport, and the flush still reads the old
  // clipEmpty, so both change only afterwards.
  Gfx_FlushBatch(false);
  g.device->SetViewport(vp);
  g.clipEmpty = vp.width <= 0 || vp.height <= 0;
  // An empty rectangle has no projection; nothing is drawn until the next clip
  // or target change, so the last one stays.
  if (g.clipEmpty) return;

  gfxMatrix scale, shift, ortho;
  gfxMatrixScaling(&scale, 1.0f, -1.0f, 1.0f);
  gfxMatrixTranslation(&shift, -0.5f, 0.5f, 0.0f);
  // Keeps target coordinates unchanged inside the clip: a 200 x 100 rectangle at 100, 50 spans x
  // from 100 to 300 and flipped y from -150 to -50, so a point at 100, 50 still lands at the
  // rectangle's top left.
  gfxMatrixOrthoOffCenterLH(&ortho, float(vp.x), float(vp.x + vp.width), -float(vp.y + vp.height),
                            -float(vp.y), 0.0f, 1.0f);
  gfxMatrixMultiply(&g.projection, &scale, &shift);
  gfxMatrixMultiply(&g.projection, &g.projection, &ortho);
  g.device->SetTransform(gfxTransformState::Projection, g.projection);
}

void Engine_Impl::Gfx_SetTransform(float x, float y, float dx, float dy, float rotation,
                                   float hscale, float vscale) {
  engGraphicsArea& g = m_Graphics;
  if (vscale == 0.0f) {
    gfxMatrixIdentity(&g.view);
  } else {
    gfxMatrix m;
    // Applied in order: move x, y to the origin, scale, rotate, move to x + dx, y + dy. Without
    // rotation, x = 100, dx = 10 and hscale = 2 take a point at 110 to 10, then 20, then 130.
    gfxMatrixTranslation(&g.view, -x, -y, 0.0f);
    gfxMatrixScaling(&m, hscale, vscale, 1.0f);
    gfxMatrixMultiply(&g.view, &g.view, &m);
    gfxMatrixRotationZ(&m, -rotation);
    gfxMatrixMultiply(&g.view, &g.view, &m);
    gfxMatrixTranslation(&m, x + dx, y + dy, 0.0f);
    gfxMatrixMultiply(&g.view, &g.view, &m);
  }
  if (!g.device) return;
  // Queued primitives were placed for the old view, so they go out first.
  Gfx_FlushBatch(false);
  g.device->SetTransform(gfxTransformState::View, g.view);
}

// Replaces only the device in use. The start-up device stays in ownedDevice, and the buffers and
// render states set up on it are not carried over to the new one.
void Engine_Impl::Gfx_SetDevice(gfxDevice* device) { m_Graphics.device = device; }

gfxDevice* Engine_Impl::Gfx_GetDevice() { return m_Graphics.device; }

gfxDirect3D* Engine_Impl::Gfx_GetDirect3D() { return m_Graphics.direct3D.get(); }
