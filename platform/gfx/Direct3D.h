// Entry object of the software device: adapter identity, the display modes of
// the desktop (through SDL's video subsystem) and device creation.
#pragma once

#include <memory>

#include "platform/gfx/Device.h"
#include "platform/gfx/GfxTypes.h"

class gfxDirect3D {
 public:
  // Null when SDL's video subsystem cannot start.
  [[nodiscard]] static std::unique_ptr<gfxDirect3D> Create();
  // The display system's own text for the latest failure of Create or
  // GetAdapterDisplayMode.
  static const char* LastError();
  ~gfxDirect3D();
  gfxDirect3D(const gfxDirect3D&) = delete;
  gfxDirect3D& operator=(const gfxDirect3D&) = delete;

  [[nodiscard]] bool GetAdapterIdentifier(gfxAdapterIdentifier* id) const;
  // The desktop mode; false when the display cannot tell.
  [[nodiscard]] bool GetAdapterDisplayMode(gfxDisplayMode* mode) const;
  int GetAdapterModeCount(gfxFormat format) const;
  [[nodiscard]] bool EnumAdapterModes(gfxFormat format, int index, gfxDisplayMode* mode) const;
  // The window may be null (headless): presentation then shows nothing.
  [[nodiscard]] std::unique_ptr<gfxDevice> CreateDevice(SDL_Window* window,
                                                        const gfxPresentParameters& params);

 private:
  gfxDirect3D() = default;
};

// Display format of an SDL pixel format.
gfxFormat gfxFormatFromSdl(uint32_t sdlFormat);
