#include "platform/gfx/Surface.h"

#include "platform/gfx/Texture.h"

namespace {

int BlockBytes(gfxFormat format) { return format == gfxFormat::Dxt1 ? 8 : 16; }

}  // namespace

bool gfxIsCompressed(gfxFormat format) {
  return format == gfxFormat::Dxt1 || format == gfxFormat::Dxt3 || format == gfxFormat::Dxt5;
}

bool gfxIsDepth(gfxFormat format) { return format == gfxFormat::D16; }

gfxSurface::gfxSurface(gfxDevice* device, gfxPool pool, gfxFormat format, int width, int height,
                       uint32_t usage, gfxTexture* container)
    : gfxResource(device, pool),
      m_Format(format),
      m_Width(width),
      m_Height(height),
      m_Usage(usage),
      m_Container(container) {
  if (gfxIsCompressed(format))
    m_Blocks.resize(size_t(Pitch()) * ((height + 3) / 4));
  else if (gfxIsDepth(format))
    m_Depth.resize(size_t(width) * height, 0xFFFF);
  else
    m_Pixels.resize(size_t(width) * height);
}

void gfxSurface::GetDesc(gfxSurfaceDesc* desc) const {
  desc->format = m_Format;
  desc->usage = m_Usage;
  desc->pool = Pool();
  desc->width = m_Width;
  desc->height = m_Height;
}

int gfxSurface::Pitch() const {
  if (gfxIsCompressed(m_Format)) return ((m_Width + 3) / 4) * BlockBytes(m_Format);
  if (gfxIsDepth(m_Format)) return m_Width * 2;
  return m_Width * 4;
}

bool gfxSurface::LockRect(gfxLockedRect* locked, const gfxRect* rect, uint32_t flags) {
  if (m_Locked || !locked) return false;
  if ((flags & GFX_LOCK_DISCARD) && !(m_Usage & GFX_USAGE_DYNAMIC)) return false;
  gfxRect r{0, 0, m_Width, m_Height};
  if (rect) r = *rect;
  if (r.left < 0 || r.top < 0 || r.right > m_Width || r.bottom > m_Height || r.left >= r.right ||
      r.top >= r.bottom)
    return false;
  uint8_t* base;
  size_t offset;
  if (gfxIsCompressed(m_Format)) {
    if ((r.left | r.top) & 3) return false;
    base = m_Blocks.data();
    offset = size_t(r.top / 4) * Pitch() + size_t(r.left / 4) * BlockBytes(m_Format);
  } else if (gfxIsDepth(m_Format)) {
    base = reinterpret_cast<uint8_t*>(m_Depth.data());
    offset = size_t(r.top) * Pitch() + size_t(r.left) * 2;
  } else {
    base = reinterpret_cast<uint8_t*>(m_Pixels.data());
    offset = size_t(r.top) * Pitch() + size_t(r.left) * 4;
  }
  locked->pitch = Pitch();
  locked->bits = base + offset;
  m_Locked = true;
  m_LockWrites = (flags & GFX_LOCK_READONLY) == 0;
  return true;
}

bool gfxSurface::UnlockRect() {
  if (!m_Locked) return false;
  m_Locked = false;
  if (m_LockWrites && m_Container) m_Container->Invalidate();
  return true;
}
