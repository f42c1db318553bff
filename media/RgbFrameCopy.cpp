/*
 * Checks a packed 24-bit picture against the texture, then locks level 0 and widens each row to
 * 32-bit texels while turning the picture upside down. Every check on format and size comes before
 * the lock, so a refusal leaves nothing to undo.
 */
#include "media/RgbFrameCopy.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/gfx/Texture.h"

namespace {

static_assert(std::endian::native == std::endian::little,
              "texels are built from little-endian words");

constexpr uint32_t kOpaque = 0xFF000000u;

// One row: four pixels (12 bytes, three words) per step, then the rest one
// by one.
void ConvertRow(const uint8_t* from, uint32_t* to, int width) {
  int x = 0;
  // Runs only while four whole pixels remain, so it never reads beyond the row's pixels: width 6
  // takes one step here and two single pixels below.
  for (; x + 4 <= width; x += 4, from += 12, to += 4) {
    uint32_t w0, w1, w2;  // b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3
    std::memcpy(&w0, from, 4);
    std::memcpy(&w1, from + 4, 4);
    std::memcpy(&w2, from + 8, 4);
    to[0] = kOpaque | (w0 & 0xFFFFFFu);
    // Pixel 1 straddles two words: blue is the top byte of w0, green and red the low half of w1.
    // The shift also moves b2 into the alpha byte, where kOpaque covers it with FF.
    to[1] = kOpaque | (w0 >> 24) | (w1 << 8);
    to[2] = kOpaque | (w1 >> 16) | (w2 << 16);
    to[3] = kOpaque | (w2 >> 8);
  }
  for (; x < width; ++x, from += 3)
    *to++ = kOpaque | uint32_t(from[2]) << 16 | uint32_t(from[1]) << 8 | from[0];
}

}  // namespace

bool CopyRgbFrameToTexture(const vidBitmapInfoHeader* frame, gfxTexture* texture, bool dynamic) {
  if (!frame || !texture) return false;
  const int width = frame->biWidth, height = frame->biHeight;
  if (frame->biSize != sizeof(vidBitmapInfoHeader) || frame->biBitCount != 24 ||
      frame->biCompression != VID_BI_RGB || !vidSideAccepted(width) || !vidSideAccepted(height))
    return false;
  const size_t pitch = size_t(vidRgbRowPitch(width));
  gfxSurfaceDesc desc;
  if (frame->biSizeImage < pitch * size_t(height) || !texture->GetLevelDesc(0, &desc) ||
      desc.width != width || desc.height != height ||
      (desc.format != gfxFormat::A8R8G8B8 && desc.format != gfxFormat::X8R8G8B8))
    return false;

  gfxLockedRect locked;
  if (!texture->LockRect(0, &locked, nullptr, dynamic ? GFX_LOCK_DISCARD : GFX_LOCK_NONE))
    return false;
  const auto* rows = reinterpret_cast<const uint8_t*>(frame) + frame->biSize;
  auto* texels = static_cast<uint8_t*>(locked.bits);
  // Source row 0 is the bottom one: with height 4 it goes to texture row 3. The two sides step by
  // their own pitches, since the texture's comes from the lock.
  for (int r = 0; r < height; ++r)
    ConvertRow(rows + size_t(r) * pitch,
               reinterpret_cast<uint32_t*>(texels + size_t(height - 1 - r) * size_t(locked.pitch)),
               width);
  return texture->UnlockRect(0);
}
