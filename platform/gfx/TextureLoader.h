// Texture creation helpers over the device: blank textures, textures from
// image files in memory, and saving a surface as a JPEG file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

// A picture decoded into a texture's levels, not yet a texture: decoding
// needs no device, so any thread may do it, and the device's thread then
// makes the texture without copying the pixels.
struct gfxDecodedTexture {
  gfxImageInfo info;                          // the file's
  gfxFormat format = gfxFormat::Unknown;      // of the texture to make
  std::vector<std::vector<uint32_t>> levels;  // level 0 first, each half the last
};

// Decodes PNG, JPEG, BMP, TGA or DDS bytes to pixels (format Unknown keeps
// the file's A8R8G8B8 or X8R8G8B8; A8R8G8B8 and X8R8G8B8 are made as asked);
// levels 0 makes the full chain. False when the bytes do not decode.
[[nodiscard]] bool gfxDecodeTexture(std::span<const uint8_t> bytes, int levels, gfxFormat format,
                                    gfxDecodedTexture& out);
// The texture of a decoded picture, taking its levels' pixels.
[[nodiscard]] gfxTexture* gfxCreateTextureFromDecoded(gfxDevice* device,
                                                      gfxDecodedTexture&& decoded, gfxPool pool);

// Writes a colour surface as a JPEG file.
[[nodiscard]] bool gfxSaveSurfaceToJpeg(const char* path, const gfxSurface* surface);
