/*
 * Keeps the storage of one image in the form its format needs and guards access to it. A
 * constructor fills one of three stores: DXT blocks, 16-bit depth values or 32-bit pixels. Outside
 * access goes through LockRect and UnlockRect: locking first brings the storage up to date, and
 * unlocking after a write tells the owning texture. A rectangle fill is only recorded at first,
 * with a flag per row; the row methods write it later and use the flags to skip rows already done.
 */
#include "platform/gfx/Surface.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gfx/Device.h"
#include "platform/gfx/PixelSpans.h"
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
  // Sides round up to whole 4x4 blocks, so a height of 5 takes two block rows. Depth starts at
  // 0xFFFF, the largest 16-bit value.
  if (gfxIsCompressed(format))
    m_Blocks.resize(size_t(Pitch()) * ((height + 3) / 4));
  else if (gfxIsDepth(format))
    m_Depth.resize(size_t(width) * height, 0xFFFF);
  else
    AllocateZeroedPixels();
}

gfxSurface::gfxSurface(gfxDevice* device, gfxPool pool, gfxFormat format, int width, int height,
                       uint32_t usage, gfxTexture* container, std::vector<uint32_t>&& pixels)
    : gfxResource(device, pool),
      m_Format(format),
      m_Width(width),
      m_Height(height),
      m_Usage(usage),
      m_Container(container),
      m_TakenPixels(std::move(pixels)) {
  // Only an exact pixel count is taken, so that indices below width * height stay valid.
  // m_PixelData then points into the vector, which must not be resized while in use.
  if (m_TakenPixels.size() == size_t(width) * size_t(height))
    m_PixelData = m_TakenPixels.data();
  else
    AllocateZeroedPixels();
}

void gfxSurface::AllocateZeroedPixels() {
  m_TakenPixels.clear();
  const size_t count = size_t(m_Width) * size_t(m_Height);
  m_ZeroedPixels = gfxPixelBlock(count);
  m_PixelData = m_ZeroedPixels.Data();
}

void gfxSurface::GetDesc(gfxSurfaceDesc* desc) const {
  desc->format = m_Format;
  desc->usage = m_Usage;
  desc->pool = Pool();
  desc->width = m_Width;
  desc->height = m_Height;
}

int gfxSurface::Pitch() const {
  // A DXT1 surface 10 wide has (10 + 3) / 4 = 3 blocks per row, so 24 bytes.
  if (gfxIsCompressed(m_Format)) return ((m_Width + 3) / 4) * BlockBytes(m_Format);
  if (gfxIsDepth(m_Format)) return m_Width * 2;
  return m_Width * 4;
}

bool gfxSurface::LockRect(gfxLockedRect* locked, const gfxRect* rect, uint32_t flags) {
  if (m_Locked || !locked) return false;
  if ((flags & GFX_LOCK_DISCARD) && !(m_Usage & GFX_USAGE_DYNAMIC)) return false;
  gfxRect r{0, 0, m_Width, m_Height};
  if (rect) r = *rect;
  // Empty, inverted or overhanging rectangles are refused, not clipped.
  if (r.left < 0 || r.top < 0 || r.right > m_Width || r.bottom > m_Height || r.left >= r.right ||
      r.top >= r.bottom)
    return false;
  // Queued draws that write this surface, or read it while the lock may
  // write, go first.
  const gfxQueuedUse use = QueuedUse();
  if (use == gfxQueuedUse::Written || (use == gfxQueuedUse::Read && !(flags & GFX_LOCK_READONLY)))
    DrawQueued();
  // The caller writes through a raw pointer that bypasses the row flags, so a fill finished later
  // would overwrite its pixels.
  if (m_FillPending) FinishPendingFill();
  uint8_t* base;
  size_t offset;
  if (gfxIsCompressed(m_Format)) {
    // The OR has a low bit set when either coordinate is not a multiple of 4. For DXT1 16 wide,
    // left 8 and top 4 give byte 1 * 32 + 2 * 8 = 48.
    if ((r.left | r.top) & 3) return false;
    base = m_Blocks.data();
    offset = size_t(r.top / 4) * Pitch() + size_t(r.left / 4) * BlockBytes(m_Format);
  } else if (gfxIsDepth(m_Format)) {
    base = reinterpret_cast<uint8_t*>(m_Depth.data());
    offset = size_t(r.top) * Pitch() + size_t(r.left) * 2;
  } else {
    base = reinterpret_cast<uint8_t*>(m_PixelData);
    offset = size_t(r.top) * Pitch() + size_t(r.left) * 4;
  }
  locked->pitch = Pitch();
  locked->bits = base + offset;
  m_Locked = true;
  m_LockWrites = (flags & GFX_LOCK_READONLY) == 0;
  return true;
}

void gfxSurface::DrawQueued() {
  if (gfxDevice* device = Device()) device->FlushDraws();
}

bool gfxSurface::UnlockRect() {
  if (!m_Locked) return false;
  m_Locked = false;
  // A read-only lock leaves the texture's decoded copy and opacity result valid.
  if (m_LockWrites && m_Container) m_Container->Invalidate();
  return true;
}

void gfxSurface::SetPendingFill(uint32_t colour, int left, int top, int right, int bottom) {
  // The far sides are clamped to no less than the near ones, so an inverted rectangle becomes
  // empty and is dropped below.
  left = std::clamp(left, 0, m_Width), right = std::clamp(right, left, m_Width);
  top = std::clamp(top, 0, m_Height), bottom = std::clamp(bottom, top, m_Height);
  if (!m_PixelData || left == right || top == bottom) return;
  // Only one rectangle and colour can be recorded. With rows 0..99 pending, a fill of rows 50..99
  // must write the old one first, while a fill covering it simply replaces it.
  if (m_FillPending &&
      (left > m_FillLeft || right < m_FillRight || top > m_FillTop || bottom < m_FillBottom))
    FinishPendingFill();
  m_RowPending.assign(size_t(m_Height), 0);
  std::fill(m_RowPending.begin() + top, m_RowPending.begin() + bottom, uint8_t(1));
  m_FillColour = colour;
  m_FillLeft = left, m_FillTop = top, m_FillRight = right, m_FillBottom = bottom;
  m_FillPending = true;
}

namespace {

// n pixels of one colour with stores that do not keep the row in the
// caches (for rows nothing reads again soon).
void StreamFill(uint32_t* p, int n, uint32_t colour) {
#if defined(__SSE2__)
  int i = 0;
  // Streaming stores need 16-byte alignment, so up to three pixels are written singly first.
  for (; i < n && (reinterpret_cast<uintptr_t>(p + i) & 15) != 0; ++i) p[i] = colour;
  const __m128i c = _mm_set1_epi32(int(colour));
  for (; i + 4 <= n; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(p + i), c);
  for (; i < n; ++i) p[i] = colour;
#else
  std::fill_n(p, n, colour);
#endif
}

}  // namespace

void gfxSurface::FillPendingRows(int top, int bottom, bool streaming) {
  if (!m_FillPending) return;
  const int from = std::max(top, m_FillTop), to = std::min(bottom, m_FillBottom);
  const int width = m_FillRight - m_FillLeft;
  for (int y = from; y < to; ++y) {
    // Flags are whole bytes, so threads on different rows touch separate memory. m_FillPending is
    // left alone here for the same reason.
    if (!m_RowPending[size_t(y)]) continue;
    uint32_t* row = m_PixelData + size_t(y) * size_t(m_Width) + size_t(m_FillLeft);
    if (streaming)
      StreamFill(row, width, m_FillColour);
    else
      gfxFillSpan(row, m_FillColour, size_t(width));
    m_RowPending[size_t(y)] = 0;
  }
#if defined(__SSE2__)
  // Streaming stores are weakly ordered; the fence puts them before later stores.
  if (streaming) _mm_sfence();
#endif
}

void gfxSurface::FinishPendingFill(bool streaming) {
  FillPendingRows(0, m_Height, streaming);
  m_FillPending = false;
}

void gfxSurface::FillPendingOutside(const gfxRect& covered) {
  if (!m_FillPending) return;
  // Clamping into the fill makes a rectangle that misses it empty, and then the whole fill is
  // written. For fill columns 0..99 and covered columns 20..59, rows inside get 0..19 and 60..99.
  const int top = std::clamp(covered.top, m_FillTop, m_FillBottom);
  const int bottom = std::clamp(covered.bottom, top, m_FillBottom);
  const int left = std::clamp(covered.left, m_FillLeft, m_FillRight);
  const int right = std::clamp(covered.right, left, m_FillRight);
  for (int y = m_FillTop; y < m_FillBottom; ++y) {
    if (!m_RowPending[size_t(y)]) continue;
    uint32_t* row = m_PixelData + size_t(y) * size_t(m_Width);
    if (y < top || y >= bottom) {
      gfxFillSpan(row + m_FillLeft, m_FillColour, size_t(m_FillRight - m_FillLeft));
      continue;
    }
    gfxFillSpan(row + m_FillLeft, m_FillColour, size_t(left - m_FillLeft));
    gfxFillSpan(row + right, m_FillColour, size_t(m_FillRight - right));
  }
  // Row flags may stay set; they mean nothing until SetPendingFill resets them.
  m_FillPending = false;
}

bool gfxSurface::RowsPending(int top, int bottom) const {
  if (!m_FillPending) return false;
  const int from = std::max(top, m_FillTop), to = std::min(bottom, m_FillBottom);
  for (int y = from; y < to; ++y)
    if (m_RowPending[size_t(y)]) return true;
  return false;
}
