/*
 * Builds a chain of level surfaces and serves level 0 as pixels for sampling. Each surface is
 * given this texture as its container, so unlocking a written level calls back into Invalidate.
 * The decoded DXT pixels and the opacity answer are computed on demand and kept until that call,
 * so code that writes level storage without a lock has to call Invalidate itself.
 */
#include "platform/gfx/Texture.h"

#include <algorithm>
#include <utility>

#include "platform/image/DdsFile.h"

gfxTexture::gfxTexture(gfxDevice* device, int width, int height, int levels, uint32_t usage,
                       gfxFormat format, gfxPool pool)
    : gfxResource(device, pool), m_Format(format), m_Usage(usage) {
  int w = width, h = height;
  // Levels 0 runs until the 1x1 level has been added, and a larger count stops there too: 8x2
  // gives 8x2, 4x1, 2x1 and 1x1.
  for (int i = 0; levels == 0 || i < levels; ++i) {
    m_Levels.push_back(std::make_unique<gfxSurface>(device, pool, format, w, h, usage, this));
    if (w == 1 && h == 1) break;
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
}

gfxTexture::gfxTexture(gfxDevice* device, int width, int height,
                       std::vector<std::vector<uint32_t>>&& levels, uint32_t usage,
                       gfxFormat format, gfxPool pool)
    : gfxResource(device, pool), m_Format(format), m_Usage(usage) {
  int w = width, h = height;
  for (std::vector<uint32_t>& pixels : levels) {
    // A vector whose size does not match its level's sides is replaced by zeroed pixels in the
    // surface.
    m_Levels.push_back(
        std::make_unique<gfxSurface>(device, pool, format, w, h, usage, this, std::move(pixels)));
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
}

bool gfxTexture::GetLevelDesc(int level, gfxSurfaceDesc* desc) const {
  if (level < 0 || level >= GetLevelCount() || !desc) return false;
  m_Levels[level]->GetDesc(desc);
  return true;
}

bool gfxTexture::LockRect(int level, gfxLockedRect* locked, const gfxRect* rect, uint32_t flags) {
  if (level < 0 || level >= GetLevelCount()) return false;
  return m_Levels[level]->LockRect(locked, rect, flags);
}

bool gfxTexture::UnlockRect(int level) {
  if (level < 0 || level >= GetLevelCount()) return false;
  return m_Levels[level]->UnlockRect();
}

gfxSurface* gfxTexture::GetSurfaceLevel(int level) {
  if (level < 0 || level >= GetLevelCount()) return nullptr;
  return m_Levels[level].get();
}

const uint32_t* gfxTexture::SamplePixels() {
  gfxSurface& top = *m_Levels[0];
  // Pixels() also writes queued draws and a pending fill, so uncompressed formats need no cached
  // copy.
  if (!gfxIsCompressed(m_Format)) return top.Pixels();
  if (!m_DecodedValid) {
    m_Decoded.resize(size_t(top.Width()) * top.Height());
    const imgDdsFormat format = m_Format == gfxFormat::Dxt1   ? imgDdsFormat::Dxt1
                                : m_Format == gfxFormat::Dxt3 ? imgDdsFormat::Dxt3
                                                              : imgDdsFormat::Dxt5;
    imgDecompressDxt(format, top.Blocks(), top.Width(), top.Height(), m_Decoded.data());
    m_DecodedValid = true;
  }
  return m_Decoded.data();
}

bool gfxTexture::AllOpaque() {
  if (Opaque()) return true;
  // Tested after the format, so an X8R8G8B8 render target still counts as opaque.
  if (m_Usage & GFX_USAGE_RENDERTARGET) return false;
  if (!m_OpacityKnown) {
    const uint32_t* texels = SamplePixels();
    const size_t count = size_t(Width()) * size_t(Height());
    uint32_t alpha = 0xFF000000u;
    // ANDing keeps an alpha bit only if it is set in each texel: a single alpha of 0x80 leaves
    // 0x80000000, which fails the comparison. The colour bits start at zero and stay zero.
    for (size_t i = 0; i < count; ++i) alpha &= texels[i];
    m_AllOpaque = alpha == 0xFF000000u;
    m_OpacityKnown = true;
  }
  return m_AllOpaque;
}

bool gfxTexture::Opaque() const {
  return m_Format == gfxFormat::X8R8G8B8 || m_Format == gfxFormat::R5G6B5 ||
         m_Format == gfxFormat::X1R5G5B5;
}
