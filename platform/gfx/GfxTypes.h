// Plain types of the software device: formats, pools, states, rectangles,
// display modes and presentation parameters.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

enum class gfxFormat : int {
  Unknown,
  R5G6B5,
  X1R5G5B5,
  A1R5G5B5,
  X8R8G8B8,
  A8R8G8B8,
  Dxt1,
  Dxt3,
  Dxt5,
  D16,
};

// Default-pool resources must be released before a reset; managed ones survive it.
enum class gfxPool : int { Default, Managed };

enum gfxUsage : uint32_t {
  GFX_USAGE_NONE = 0,
  GFX_USAGE_RENDERTARGET = 1,
  GFX_USAGE_DEPTHSTENCIL = 2,
  GFX_USAGE_DYNAMIC = 0x200,
  GFX_USAGE_WRITEONLY = 8,
};

// Discard: the old contents may go; for dynamic resources only.
enum gfxLockFlags : uint32_t {
  GFX_LOCK_NONE = 0,
  GFX_LOCK_READONLY = 0x10,
  GFX_LOCK_DISCARD = 0x2000
};

enum class gfxRenderState : int {
  CullMode,
  Lighting,
  AlphaBlendEnable,
  SrcBlend,
  DestBlend,
  AlphaTestEnable,
  AlphaRef,
  AlphaFunc,
  ZEnable,
  ZWriteEnable,
  ZFunc,
  Count,
};

enum gfxCull : uint32_t { GFX_CULL_NONE = 1, GFX_CULL_CW = 2, GFX_CULL_CCW = 3 };

enum gfxBlend : uint32_t {
  GFX_BLEND_ZERO = 1,
  GFX_BLEND_ONE = 2,
  GFX_BLEND_SRCALPHA = 5,
  GFX_BLEND_INVSRCALPHA = 6,
};

enum gfxCmp : uint32_t {
  GFX_CMP_NEVER = 1,
  GFX_CMP_LESS = 2,
  GFX_CMP_EQUAL = 3,
  GFX_CMP_LESSEQUAL = 4,
  GFX_CMP_GREATER = 5,
  GFX_CMP_NOTEQUAL = 6,
  GFX_CMP_GREATEREQUAL = 7,
  GFX_CMP_ALWAYS = 8,
};

enum class gfxStageState : int {
  ColorOp,
  ColorArg1,
  ColorArg2,
  AlphaOp,
  AlphaArg1,
  AlphaArg2,
  Count
};

// Stage operations; the stage always combines the texture (argument 1) with
// the vertex colour (argument 2).
enum gfxTextureOp : uint32_t {
  GFX_TOP_DISABLE = 1,
  GFX_TOP_SELECTARG1 = 2,
  GFX_TOP_SELECTARG2 = 3,
  GFX_TOP_MODULATE = 4,
  GFX_TOP_ADD = 7,
};

enum gfxTextureArg : uint32_t { GFX_TA_DIFFUSE = 0, GFX_TA_CURRENT = 1, GFX_TA_TEXTURE = 2 };

enum class gfxSamplerState : int { AddressU, AddressV, MagFilter, MinFilter, MipFilter, Count };

enum gfxFilter : uint32_t { GFX_FILTER_NONE = 0, GFX_FILTER_POINT = 1, GFX_FILTER_LINEAR = 2 };

enum gfxAddress : uint32_t { GFX_ADDRESS_WRAP = 1, GFX_ADDRESS_CLAMP = 3 };

enum class gfxTransformState : int { World, View, Projection };

enum class gfxPrimitiveType : int { LineList = 2, TriangleList = 4 };

enum class gfxCooperativeLevel : int { Ok, Lost, NotReset };

enum gfxClearFlags : uint32_t {
  GFX_CLEAR_TARGET = 1,
  GFX_CLEAR_ZBUFFER = 2,
  GFX_CLEAR_STENCIL = 4,
};

// The one vertex layout the device draws: position, diffuse colour, one
// texture coordinate set (24 bytes).
enum gfxFvf : uint32_t {
  GFX_FVF_XYZ = 0x002,
  GFX_FVF_DIFFUSE = 0x040,
  GFX_FVF_TEX1 = 0x100,
};

struct gfxVertex {
  float x, y, z;
  uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(gfxVertex) == 24);

enum class gfxSwapEffect : int { Discard = 1, Flip = 2, Copy = 3 };

enum gfxPresentInterval : uint32_t {
  GFX_PRESENT_INTERVAL_DEFAULT = 0,
  GFX_PRESENT_INTERVAL_ONE = 1,
  GFX_PRESENT_INTERVAL_IMMEDIATE = 0x80000000u,
};

struct gfxPresentParameters {
  int backBufferWidth = 0;
  int backBufferHeight = 0;
  gfxFormat backBufferFormat = gfxFormat::Unknown;
  int backBufferCount = 0;
  int multiSampleType = 0;
  gfxSwapEffect swapEffect = gfxSwapEffect::Discard;
  SDL_Window* deviceWindow = nullptr;
  bool windowed = false;
  bool enableAutoDepthStencil = false;
  gfxFormat autoDepthStencilFormat = gfxFormat::Unknown;
  int fullScreenRefreshRate = 0;
  uint32_t presentationInterval = GFX_PRESENT_INTERVAL_DEFAULT;
};

struct gfxDisplayMode {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
  gfxFormat format = gfxFormat::Unknown;
};

struct gfxAdapterIdentifier {
  std::string driver;
  std::string description;
  uint32_t driverVersionHigh = 0;
  uint32_t driverVersionLow = 0;
};

struct gfxRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct gfxLockedRect {
  int pitch = 0;  // bytes from one row to the next
  void* bits = nullptr;
};

struct gfxViewport {
  int x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

struct gfxSurfaceDesc {
  gfxFormat format = gfxFormat::Unknown;
  uint32_t usage = GFX_USAGE_NONE;
  gfxPool pool = gfxPool::Managed;
  int width = 0;
  int height = 0;
};

// Colour surfaces of every colour format are held as 32-bit ARGB; the format
// only names what the device reports.
bool gfxIsCompressed(gfxFormat format);
bool gfxIsDepth(gfxFormat format);
