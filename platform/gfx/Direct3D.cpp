/*
 * Reports display modes and creates the device on top of SDL's video subsystem, which is held from
 * creation to destruction. Every mode query looks at display 0 and passes SDL's pixel format
 * through one mapping, so the listed modes and the desktop mode name formats alike. Mode lists are
 * rebuilt on each call and not cached.
 */
#include "platform/gfx/Direct3D.h"

#include <SDL.h>

#include <vector>

gfxFormat gfxFormatFromSdl(uint32_t sdlFormat) {
  switch (sdlFormat) {
    case SDL_PIXELFORMAT_RGB565:
      return gfxFormat::R5G6B5;
    case SDL_PIXELFORMAT_RGB555:
      return gfxFormat::X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555:
      return gfxFormat::A1R5G5B5;
    case SDL_PIXELFORMAT_ARGB8888:
      return gfxFormat::A8R8G8B8;
    default:
      break;
  }
  // Other layouts are matched by depth alone, so channel order is lost: a 32-bit ABGR8888 becomes
  // X8R8G8B8, while 12-bit RGB444 ends as Unknown.
  const int bits = int(SDL_BITSPERPIXEL(sdlFormat));
  if (bits == 24 || bits == 32) return gfxFormat::X8R8G8B8;
  if (bits == 16) return gfxFormat::R5G6B5;
  if (bits == 15) return gfxFormat::X1R5G5B5;
  return gfxFormat::Unknown;
}

namespace {

std::vector<gfxDisplayMode> ModesOf(gfxFormat format) {
  std::vector<gfxDisplayMode> modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    const gfxFormat f = gfxFormatFromSdl(m.format);
    if (f != format) continue;
    modes.push_back(gfxDisplayMode{m.w, m.h, m.refresh_rate, f});
  }
  return modes;
}

}  // namespace

// SDL counts subsystem inits; a failed one returns before an object exists, so the destructor's
// quit always pairs with a successful init.
std::unique_ptr<gfxDirect3D> gfxDirect3D::Create() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return std::unique_ptr<gfxDirect3D>(new gfxDirect3D());
}

gfxDirect3D::~gfxDirect3D() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

const char* gfxDirect3D::LastError() { return SDL_GetError(); }

bool gfxDirect3D::GetAdapterIdentifier(gfxAdapterIdentifier* id) const {
  const char* driver = SDL_GetCurrentVideoDriver();
  id->driver = driver ? driver : "none";
  id->description = "Software rasterizer";
  id->driverVersionHigh = 0x00010000;
  id->driverVersionLow = 0;
  return true;
}

// Can succeed with format Unknown; on failure the output is left untouched.
bool gfxDirect3D::GetAdapterDisplayMode(gfxDisplayMode* mode) const {
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  *mode = gfxDisplayMode{m.w, m.h, m.refresh_rate, gfxFormatFromSdl(m.format)};
  return true;
}

int gfxDirect3D::GetAdapterModeCount(gfxFormat format) const { return int(ModesOf(format).size()); }

// The index counts matching modes only: if SDL modes 0 and 2 match, index 1 yields SDL mode 2.
bool gfxDirect3D::EnumAdapterModes(gfxFormat format, int index, gfxDisplayMode* mode) const {
  const std::vector<gfxDisplayMode> modes = ModesOf(format);
  if (index < 0 || index >= int(modes.size())) return false;
  *mode = modes[size_t(index)];
  return true;
}

std::unique_ptr<gfxDevice> gfxDirect3D::CreateDevice(SDL_Window* window,
                                                     const gfxPresentParameters& params) {
  // Sizes from 1 to 16384 pass on each side.
  if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0 ||
      params.backBufferWidth > 16384 || params.backBufferHeight > 16384)
    return nullptr;
  return std::make_unique<gfxDevice>(window, params);
}
