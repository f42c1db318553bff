// Graphics area of the engine object: the software device and its
// presentation parameters, the batcher, the texture cache, render targets
// and the lock buffers of compressed textures.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/Primitives.h"
#include "engine/TextureHandle.h"
#include "platform/gfx/Direct3D.h"

// A window rectangle (outer edges, right and bottom exclusive).
struct engRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// One cached texture, loaded by name (or from bytes, with an empty name).
struct engTextureEntry {
  std::string name;
  engTextureHandle handle;  // the cache's own handle
  int uses = 0;             // loads not yet matched by a free
  int imageWidth = 0, imageHeight = 0;
};

// A render target; Gfx_BeginScene takes a pointer to one.
struct engRenderTarget {
  int width = 0, height = 0;
  engTextureHandle texture;  // empty after a device restore
  gfxSurface* depthSurface = nullptr;
  bool hasDepth = false;  // made with a depth buffer: one is rebuilt on restore
};

// Batch capacity: 4000 vertices, 1000 quads.
constexpr int ENG_BATCH_VERTICES = 4000;
constexpr int ENG_BATCH_QUADS = 1000;

struct engGraphicsArea {
  // Presentation: the active set points at one of the two.
  gfxPresentParameters* presentParams = nullptr;
  gfxPresentParameters windowedParams, fullscreenParams;
  engRect windowedRect, fullscreenRect;  // fullscreenRect also records the size last applied
  int modeFormat = 0;                    // format id found by the full-screen mode search

  std::unique_ptr<gfxDirect3D> direct3D;
  std::unique_ptr<gfxDevice> ownedDevice;  // the device the start-up made
  gfxDevice* device = nullptr;             // the device in use (Gfx_SetDevice replaces it)
  gfxVertexBuffer* vertexBuffer = nullptr;
  gfxIndexBuffer* indexBuffer = nullptr;
  gfxSurface* screenSurface = nullptr;
  gfxSurface* screenDepth = nullptr;

  gfxMatrix view, projection;

  // Batch: a scene is open exactly while vertexArray is set.
  engVtx* vertexArray = nullptr;
  int primCount = 0;
  int primType = ENG_PRIM_QUADS;
  int blendMode = BLEND_DEFAULT;
  // The batch's texture, also bound to the device. Loader threads compare it
  // when they free a texture, so the main thread sets it under textureLock.
  engTextureHandle currentTexture;
  // The clip rectangle is empty: pending primitives are dropped, not drawn.
  bool clipEmpty = false;

  int backBufferWidth = 800, backBufferHeight = 600;

  std::list<engRenderTarget> targets;  // newest first; addresses stay put
  engRenderTarget* currentTarget = nullptr;
  // Guards the texture cache, the lock buffers, the target list, the retired
  // textures and the setting of currentTexture: loader threads load, free
  // and lock textures and create targets while the main thread draws.
  std::recursive_mutex textureLock;
  std::list<engTextureEntry> textures;  // newest first
  std::map<engTextureHandle, std::vector<uint32_t>> lockBuffers;
  // Freed while they were the batch's texture: the main thread releases them
  // after its next flush (ReleaseRetiredTextures).
  std::vector<gfxTexture*> retiredTextures;

  // Start-up splash.
  engTextureHandle splashTexture;
  engQuadPrim splashQuad;
  float splashClock = 0.0f;
};

// Releases the retired textures and unbinds them. Main thread only: after a
// flush, so no pending primitive still uses them, and before the device is
// reset or goes.
void ReleaseRetiredTextures(engGraphicsArea& g);
