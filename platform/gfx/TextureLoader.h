// Texture creation helpers over the device: blank textures, textures from
// image files in memory, and saving a surface as a JPEG file.
#pragma once

#include <cstdint>

#include "platform/gfx/Device.h"

struct gfxImageInfo {
  int width = 0;
  int height = 0;
  int mipLevels = 0;
  gfxFormat format = gfxFormat::Unknown;  // the file's own format
};

// A blank texture; levels 0 makes the full chain.
[[nodiscard]] gfxTexture* gfxCreateTexture(gfxDevice* device, int width, int height, int levels,
                                           uint32_t usage, gfxFormat format, gfxPool pool);

// A texture from PNG, JPEG, BMP, TGA or DDS bytes at the image's own size.
// format Unknown keeps the file's own format (DXT blocks stay compressed);
// A8R8G8B8 decodes to pixels. levels 0 makes the full chain.
[[nodiscard]] gfxTexture* gfxCreateTextureFromMemory(gfxDevice* device, const void* data,
                                                     uint32_t size, int levels, gfxFormat format,
                                                     gfxPool pool, gfxImageInfo* info);

// Writes a colour surface as a JPEG file.
[[nodiscard]] bool gfxSaveSurfaceToJpeg(const char* path, const gfxSurface* surface);
