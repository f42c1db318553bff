#include "platform/gfx/TextureLoader.h"

#include <cstring>
#include <span>

#include "platform/image/DdsFile.h"
#include "platform/image/Image.h"

namespace {

gfxFormat FormatOf(imgDdsFormat f) {
  switch (f) {
    case imgDdsFormat::Dxt1:
      return gfxFormat::Dxt1;
    case imgDdsFormat::Dxt3:
      return gfxFormat::Dxt3;
    case imgDdsFormat::Dxt5:
      return gfxFormat::Dxt5;
    case imgDdsFormat::Xrgb8:
      return gfxFormat::X8R8G8B8;
    default:
      return gfxFormat::A8R8G8B8;
  }
}

// Box-filtered halving of one 32-bit level into the next.
void Downsample(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh) {
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      const int x0 = std::min(x * 2, sw - 1), x1 = std::min(x * 2 + 1, sw - 1);
      const int y0 = std::min(y * 2, sh - 1), y1 = std::min(y * 2 + 1, sh - 1);
      const uint32_t p[4] = {src[size_t(y0) * sw + x0], src[size_t(y0) * sw + x1],
                             src[size_t(y1) * sw + x0], src[size_t(y1) * sw + x1]};
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = 2;
        for (uint32_t v : p) sum += (v >> shift) & 0xFF;
        out |= (sum / 4) << shift;
      }
      dst[size_t(y) * dw + x] = out;
    }
}

void FillLevels(gfxTexture* texture, const uint32_t* pixels) {
  gfxSurface* top = texture->GetSurfaceLevel(0);
  std::memcpy(top->Pixels(), pixels, size_t(top->Width()) * top->Height() * 4);
  for (int level = 1; level < texture->GetLevelCount(); ++level) {
    const gfxSurface* up = texture->GetSurfaceLevel(level - 1);
    gfxSurface* down = texture->GetSurfaceLevel(level);
    Downsample(up->Pixels(), up->Width(), up->Height(), down->Pixels(), down->Width(),
               down->Height());
  }
  texture->Invalidate();
}

}  // namespace

gfxTexture* gfxCreateTexture(gfxDevice* device, int width, int height, int levels, uint32_t usage,
                             gfxFormat format, gfxPool pool) {
  if (!device) return nullptr;
  return device->CreateTexture(width, height, levels, usage, format, pool);
}

gfxTexture* gfxCreateTextureFromMemory(gfxDevice* device, const void* data, uint32_t size,
                                       int levels, gfxFormat format, gfxPool pool,
                                       gfxImageInfo* info) {
  if (!device || !data || size == 0) return nullptr;
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), size);
  if (format != gfxFormat::Unknown && format != gfxFormat::A8R8G8B8 &&
      format != gfxFormat::X8R8G8B8)
    return nullptr;

  if (imgDetect(bytes) == imgKind::Dds) {
    imgDdsFile dds;
    if (!imgParseDds(bytes, dds)) return nullptr;
    const gfxFormat own = FormatOf(dds.format);
    if (info) *info = gfxImageInfo{dds.width, dds.height, int(dds.levels.size()), own};
    if (format == gfxFormat::Unknown) {
      // Keep the file's levels as they are.
      const int count =
          levels == 0 ? int(dds.levels.size()) : std::min<int>(levels, int(dds.levels.size()));
      gfxTexture* t =
          device->CreateTexture(dds.width, dds.height, count, GFX_USAGE_NONE, own, pool);
      if (!t) return nullptr;
      for (int level = 0; level < t->GetLevelCount(); ++level) {
        gfxSurface* s = t->GetSurfaceLevel(level);
        uint8_t* dst = gfxIsCompressed(own) ? s->Blocks() : reinterpret_cast<uint8_t*>(s->Pixels());
        std::memcpy(dst, dds.levels[size_t(level)].data(), dds.levels[size_t(level)].size());
      }
      t->Invalidate();
      return t;
    }
  }

  imgImage image;
  if (!imgDecode(bytes, image)) return nullptr;
  const gfxFormat own = image.hasAlpha ? gfxFormat::A8R8G8B8 : gfxFormat::X8R8G8B8;
  if (info && imgDetect(bytes) != imgKind::Dds)
    *info = gfxImageInfo{image.width, image.height, 1, own};
  const gfxFormat made = format == gfxFormat::Unknown ? own : format;
  gfxTexture* t =
      device->CreateTexture(image.width, image.height, levels, GFX_USAGE_NONE, made, pool);
  if (!t) return nullptr;
  FillLevels(t, image.pixels.data());
  return t;
}

bool gfxSaveSurfaceToJpeg(const char* path, const gfxSurface* surface) {
  if (!surface || gfxIsCompressed(surface->Format()) || gfxIsDepth(surface->Format())) return false;
  return imgSaveJpeg(path, surface->Pixels(), surface->Width(), surface->Height(),
                     surface->Width());
}
