// Windows bitmaps: uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, with
// bit-field masks for 16 and 32 bits; bottom-up or top-down rows.
#include <bit>

#include "platform/image/ByteReader.h"
#include "platform/image/Image.h"

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

// Scales a masked field to 0..255.
uint32_t ExpandField(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const uint32_t v = (value & mask) >> shift;
  const uint32_t max = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
  return uint32_t((uint64_t(v) * 255 + max / 2) / max);
}

}  // namespace

bool imgDecodeBmp(std::span<const uint8_t> d, imgImage& out) {
  if (d.size() < 14 + 40) return false;
  const uint32_t dataOffset = imgReadU32(d, 10);
  const uint32_t headerSize = imgReadU32(d, 14);
  if (headerSize < 40 || 14 + size_t(headerSize) > d.size()) return false;
  const int32_t width = int32_t(imgReadU32(d, 18));
  const int32_t rawHeight = int32_t(imgReadU32(d, 22));
  const int bits = imgReadU16(d, 28);
  const uint32_t compression = imgReadU32(d, 30);
  uint32_t colours = imgReadU32(d, 46);
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  if (width > IMG_MAX_SIDE || height > IMG_MAX_SIDE) return false;

  uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
  if (compression == kBiBitfields && (bits == 16 || bits == 32)) {
    if (14 + 40 + 12 > d.size()) return false;
    rMask = imgReadU32(d, 54);
    gMask = imgReadU32(d, 58);
    bMask = imgReadU32(d, 62);
    if (headerSize >= 56) aMask = imgReadU32(d, 66);
  } else if (compression != kBiRgb) {
    return false;
  } else if (bits == 16) {
    rMask = 0x7C00, gMask = 0x03E0, bMask = 0x001F;
  } else if (bits == 32) {
    rMask = 0x00FF0000, gMask = 0x0000FF00, bMask = 0x000000FF;
  }

  std::vector<uint32_t> palette;
  if (bits <= 8) {
    if (bits != 1 && bits != 4 && bits != 8) return false;
    if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
    const size_t at = 14 + headerSize;
    if (at + size_t(colours) * 4 > d.size()) return false;
    palette.resize(1u << bits, 0xFF000000u);
    for (uint32_t i = 0; i < colours; ++i) palette[i] = imgReadU32(d, at + i * 4) | 0xFF000000u;
  } else if (bits != 16 && bits != 24 && bits != 32) {
    return false;
  }

  const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
  if (dataOffset > d.size() || stride * height > d.size() - dataOffset) return false;

  std::vector<uint32_t> pixels(size_t(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = d.data() + dataOffset + stride * size_t(topDown ? y : height - 1 - y);
    uint32_t* dst = pixels.data() + size_t(y) * width;
    for (int32_t x = 0; x < width; ++x) {
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const int perByte = 8 / bits;
          const int shift = 8 - bits * (x % perByte + 1);
          dst[x] = palette[(row[x / perByte] >> shift) & ((1 << bits) - 1)];
          break;
        }
        case 24:
          dst[x] = 0xFF000000u | (uint32_t(row[x * 3 + 2]) << 16) |
                   (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3];
          break;
        default: {
          const uint32_t v = bits == 16 ? uint32_t(row[x * 2] | (row[x * 2 + 1] << 8))
                                        : uint32_t(row[x * 4]) | (uint32_t(row[x * 4 + 1]) << 8) |
                                              (uint32_t(row[x * 4 + 2]) << 16) |
                                              (uint32_t(row[x * 4 + 3]) << 24);
          const uint32_t a = aMask ? ExpandField(v, aMask) : 255;
          dst[x] = (a << 24) | (ExpandField(v, rMask) << 16) | (ExpandField(v, gMask) << 8) |
                   ExpandField(v, bMask);
        }
      }
    }
  }
  out.width = width;
  out.height = height;
  out.hasAlpha = aMask != 0;
  out.pixels = std::move(pixels);
  return true;
}
