/*
 * Turns image bytes into textures by one of two routes. DDS data asked for in its own format is
 * copied level by level into a new texture; other input is decoded to 32-bit pixels, given a chain
 * of halved levels, and handed to the device by move. The decoding step takes no device, so it can
 * run apart from the creation step that follows it.
 */
#include "platform/gfx/TextureLoader.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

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
      // The clamp matters when a side is 1: its single row or column is then read twice. An odd
      // side loses its last column, so 5 wide gives 2 pixels from columns 0..3.
      const int x0 = std::min(x * 2, sw - 1), x1 = std::min(x * 2 + 1, sw - 1);
      const int y0 = std::min(y * 2, sh - 1), y1 = std::min(y * 2 + 1, sh - 1);
      const uint32_t p[4] = {src[size_t(y0) * sw + x0], src[size_t(y0) * sw + x1],
                             src[size_t(y1) * sw + x0], src[size_t(y1) * sw + x1]};
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Starting at 2 rounds to nearest: 1, 1, 0, 0 sums to 4 and gives 1. Four values of 255
        // give 1022 / 4 = 255, so no channel spills into the next.
        uint32_t sum = 2;
        for (uint32_t v : p) sum += (v >> shift) & 0xFF;
        out |= (sum / 4) << shift;
      }
      dst[size_t(y) * dw + x] = out;
    }
}

// The sides of each level of the chain: levels 0 goes down to 1x1.
int LevelCount(int width, int height, int levels) {
  // Returns the number of levels, counting the first: 8x2 with levels 0 gives 4. It halves and
  // stops as the gfxTexture constructor does.
  int count = 1;
  while ((levels == 0 || count < levels) && (width > 1 || height > 1)) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    ++count;
  }
  return count;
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
    // Filled in before the texture is made, so the caller has it even if creation fails.
    if (info) *info = gfxImageInfo{dds.width, dds.height, int(dds.levels.size()), own};
    // With an explicit format, DDS data goes on to the decoding route below.
    if (format == gfxFormat::Unknown) {
      // Keep the file's levels as they are.
      const int count =
          levels == 0 ? int(dds.levels.size()) : std::min<int>(levels, int(dds.levels.size()));
      gfxTexture* t =
          device->CreateTexture(dds.width, dds.height, count, GFX_USAGE_NONE, own, pool);
      if (!t) return nullptr;
      // Runs over the texture's own levels, as a chain stops at 1x1 whatever count was asked for.
      for (int level = 0; level < t->GetLevelCount(); ++level) {
        gfxSurface* s = t->GetSurfaceLevel(level);
        uint8_t* dst = gfxIsCompressed(own) ? s->Blocks() : reinterpret_cast<uint8_t*>(s->Pixels());
        std::memcpy(dst, dds.levels[size_t(level)].data(), dds.levels[size_t(level)].size());
      }
      // The copies bypassed LockRect and UnlockRect, so nothing else has marked the cached results
      // stale.
      t->Invalidate();
      return t;
    }
  }

  gfxDecodedTexture decoded;
  if (!gfxDecodeTexture(bytes, levels, format, decoded)) return nullptr;
  // For DDS the file's format and level count were reported above; the decoded info would replace
  // them with one level and a pixel format.
  if (info && imgDetect(bytes) != imgKind::Dds) *info = decoded.info;
  return gfxCreateTextureFromDecoded(device, std::move(decoded), pool);
}

bool gfxDecodeTexture(std::span<const uint8_t> bytes, int levels, gfxFormat format,
                      gfxDecodedTexture& out) {
  // Checked here as well because callers may decode without going through
  // gfxCreateTextureFromMemory.
  if (format != gfxFormat::Unknown && format != gfxFormat::A8R8G8B8 &&
      format != gfxFormat::X8R8G8B8)
    return false;
  imgImage image;
  if (levels < 0 || !imgDecode(bytes, image)) return false;
  const gfxFormat own = image.hasAlpha ? gfxFormat::A8R8G8B8 : gfxFormat::X8R8G8B8;
  // The info describes the source picture, hence one level, however many are built below.
  out.info = gfxImageInfo{image.width, image.height, 1, own};
  // Asking for X8R8G8B8 changes only the format label; the pixel words, alpha included, stay as
  // decoded.
  out.format = format == gfxFormat::Unknown ? own : format;
  const int count = LevelCount(image.width, image.height, levels);
  out.levels.clear();
  out.levels.reserve(size_t(count));
  out.levels.push_back(std::move(image.pixels));
  int w = image.width, h = image.height;
  for (int level = 1; level < count; ++level) {
    const int dw = std::max(1, w / 2), dh = std::max(1, h / 2);
    std::vector<uint32_t> down(size_t(dw) * size_t(dh));
    // Each level is made from the one before it, not from level 0, so w and h must follow the
    // level just added.
    Downsample(out.levels.back().data(), w, h, down.data(), dw, dh);
    out.levels.push_back(std::move(down));
    w = dw;
    h = dh;
  }
  return true;
}

gfxTexture* gfxCreateTextureFromDecoded(gfxDevice* device, gfxDecodedTexture&& decoded,
                                        gfxPool pool) {
  if (!device) return nullptr;
  return device->CreateTextureFromLevels(decoded.info.width, decoded.info.height,
                                         std::move(decoded.levels), decoded.format, pool);
}

bool gfxSaveSurfaceToJpeg(const char* path, const gfxSurface* surface) {
  // DXT and depth surfaces have no 32-bit pixels to save. For the rest, Pixels() first writes
  // queued draws and a pending fill, so the file shows the current picture.
  if (!surface || gfxIsCompressed(surface->Format()) || gfxIsDepth(surface->Format())) return false;
  return imgSaveJpeg(path, surface->Pixels(), surface->Width(), surface->Height(),
                     surface->Width());
}
