// DDS files: DXT1/3/5 blocks (decoded with libsquish) and uncompressed 24- and
// 32-bit pixels under any channel masks (made 32-bit ARGB where they are not).
#include "platform/image/DdsFile.h"

#include <squish.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/image/ByteReader.h"
#include "platform/image/Image.h"

namespace {

// Tested against the header's flags word at byte 8; the kPf bits below belong to the pixel-format
// flags at byte 80.
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;
// Four magic bytes plus the 124-byte header; the first level's data starts here.
constexpr size_t kHeaderEnd = 128;

// The first character lands in the low byte, matching what imgReadU32 gives for the same four
// bytes: "DXT1" becomes 0x31545844.
constexpr uint32_t FourCC(const char* s) {
  return uint32_t(uint8_t(s[0])) | (uint32_t(uint8_t(s[1])) << 8) |
         (uint32_t(uint8_t(s[2])) << 16) | (uint32_t(uint8_t(s[3])) << 24);
}

// Meant for the DXT formats only: an uncompressed format would fall into the default and be taken
// for DXT5.
int SquishFlags(imgDdsFormat format) {
  switch (format) {
    case imgDdsFormat::Dxt1:
      return squish::kDxt1;
    case imgDdsFormat::Dxt3:
      return squish::kDxt3;
    default:
      return squish::kDxt5;
  }
}

struct Masks {
  uint32_t r, g, b, a;
};

// Pixels of `bytes` bytes each under the masks, as 32-bit ARGB bytes;
// without an alpha mask they are opaque.
std::vector<uint8_t> ToArgb(std::span<const uint8_t> level, int bytes, const Masks& m) {
  const size_t count = level.size() / size_t(bytes);
  std::vector<uint8_t> out(count * 4);
  for (size_t i = 0; i < count; ++i) {
    uint32_t v = 0;
    // The first byte is the lowest; with 3-byte pixels the top 8 bits of v stay zero.
    for (int k = 0; k < bytes; ++k) v |= uint32_t(level[i * size_t(bytes) + size_t(k)]) << (8 * k);
    const uint32_t a = m.a ? imgExpandMasked(v, m.a) : 255;
    const uint32_t argb = (a << 24) | (imgExpandMasked(v, m.r) << 16) |
                          (imgExpandMasked(v, m.g) << 8) | imgExpandMasked(v, m.b);
    // Stored low byte first, the byte order of levels copied straight from the file, so users of a
    // level need not know which way it came.
    for (int k = 0; k < 4; ++k) out[i * 4 + size_t(k)] = uint8_t(argb >> (8 * k));
  }
  return out;
}

}  // namespace

size_t imgDdsLevelSize(imgDdsFormat format, int width, int height) {
  switch (format) {
    case imgDdsFormat::Argb8:
    case imgDdsFormat::Xrgb8:
      return size_t(width) * height * 4;
    case imgDdsFormat::Dxt1:
      // Partial 4x4 blocks count as whole ones: 5x2 pixels take 2 * 1 blocks, 16 bytes here and 32
      // in the 16-byte formats.
      return size_t(std::max(1, (width + 3) / 4)) * std::max(1, (height + 3) / 4) * 8;
    default:
      return size_t(std::max(1, (width + 3) / 4)) * std::max(1, (height + 3) / 4) * 16;
  }
}

// The length check comes first because it covers every header field read below. Failures up to the
// choice of format leave out untouched.
bool imgParseDds(std::span<const uint8_t> d, imgDdsFile& out) {
  if (d.size() < kHeaderEnd || std::memcmp(d.data(), "DDS ", 4) != 0) return false;
  if (imgReadU32(d, 4) != 124) return false;
  const uint32_t flags = imgReadU32(d, 8);
  const int height = int(imgReadU32(d, 12));
  const int width = int(imgReadU32(d, 16));
  const uint32_t mipCount = imgReadU32(d, 28);
  const uint32_t pfFlags = imgReadU32(d, 80);
  const uint32_t fourCC = imgReadU32(d, 84);
  const uint32_t bitCount = imgReadU32(d, 88);
  // Sizes above INT32_MAX turn negative in the casts and are refused here too.
  if (width <= 0 || height <= 0 || width > IMG_MAX_SIDE || height > IMG_MAX_SIDE) return false;

  imgDdsFormat format;
  // Set for pixels stored in another layout than 32-bit ARGB.
  std::optional<Masks> masks;
  if (pfFlags & kPfFourCC) {
    if (fourCC == FourCC("DXT1"))
      format = imgDdsFormat::Dxt1;
    else if (fourCC == FourCC("DXT3"))
      format = imgDdsFormat::Dxt3;
    else if (fourCC == FourCC("DXT5"))
      format = imgDdsFormat::Dxt5;
    else
      return false;
  } else if ((pfFlags & kPfRgb) && bitCount == 32 && imgReadU32(d, 92) == 0x00FF0000 &&
             imgReadU32(d, 96) == 0x0000FF00 && imgReadU32(d, 100) == 0x000000FF) {
    format = imgReadU32(d, 104) == 0xFF000000u ? imgDdsFormat::Argb8 : imgDdsFormat::Xrgb8;
  } else if ((pfFlags & kPfRgb) && (bitCount == 24 || bitCount == 32)) {
    // A zero alpha mask makes ToArgb write 255 and the format Xrgb8.
    masks = Masks{imgReadU32(d, 92), imgReadU32(d, 96), imgReadU32(d, 100),
                  (pfFlags & kPfAlphaPixels) ? imgReadU32(d, 104) : 0u};
    format = masks->a ? imgDdsFormat::Argb8 : imgDdsFormat::Xrgb8;
  } else {
    return false;
  }

  // Without the flag, or with a count of zero, there is just the base level.
  const int levels =
      (flags & kFlagMipCount) && mipCount > 0 ? int(std::min<uint32_t>(mipCount, 16)) : 1;
  out.format = format;
  out.width = width;
  out.height = height;
  out.levels.clear();
  size_t at = kHeaderEnd;
  int w = width, h = height;
  for (int level = 0; level < levels; ++level) {
    // Size as stored in the file, rows unpadded: 3x2 pixels of 24 bits take 9 * 2 = 18 bytes,
    // though ToArgb makes 24 of them.
    const size_t size = masks ? (size_t(w) * bitCount + 7) / 8 * h : imgDdsLevelSize(format, w, h);
    // at never passes d.size(), so the subtraction cannot wrap. A truncated file keeps the levels
    // that are complete.
    if (size > d.size() - at) break;
    if (masks)
      out.levels.push_back(ToArgb(d.subspan(at, size), bitCount / 8, *masks));
    else
      out.levels.emplace_back(d.begin() + at, d.begin() + at + size);
    at += size;
    // Each side halves rounding down and stops at 1: 5x2, 2x1, 1x1.
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  // False when even the base level does not fit; out's format and size are already set by then.
  return !out.levels.empty();
}

void imgDecompressDxt(imgDdsFormat format, const uint8_t* blocks, int width, int height,
                      uint32_t* argb) {
  // libsquish writes R,G,B,A bytes; swap red and blue into ARGB.
  squish::DecompressImage(reinterpret_cast<squish::u8*>(argb), width, height, blocks,
                          SquishFlags(format));
  const size_t count = size_t(width) * height;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = argb[i];
    // Alpha and green stay in place: 0xFF332211 becomes 0xFF112233.
    argb[i] = (p & 0xFF00FF00u) | ((p & 0xFF) << 16) | ((p >> 16) & 0xFF);
  }
}

// Only the largest level is used, and out changes only on success.
bool imgDecodeDds(std::span<const uint8_t> data, imgImage& out) {
  imgDdsFile file;
  if (!imgParseDds(data, file)) return false;
  std::vector<uint32_t> pixels(size_t(file.width) * file.height);
  const std::vector<uint8_t>& level = file.levels[0];
  switch (file.format) {
    case imgDdsFormat::Argb8:
    case imgDdsFormat::Xrgb8:
      // Both formats hold four bytes per pixel by now, converted or not, so the level is exactly
      // this long.
      std::memcpy(pixels.data(), level.data(), pixels.size() * 4);
      if (file.format == imgDdsFormat::Xrgb8)
        for (uint32_t& p : pixels) p |= 0xFF000000u;
      break;
    default:
      imgDecompressDxt(file.format, level.data(), file.width, file.height, pixels.data());
  }
  out.width = file.width;
  out.height = file.height;
  // Follows the format, not the pixels: DXT pictures report alpha even when fully opaque.
  out.hasAlpha = file.format != imgDdsFormat::Xrgb8;
  out.pixels = std::move(pixels);
  return true;
}
