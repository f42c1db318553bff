// Windows and OS/2 bitmaps: uncompressed 1, 4, 8, 16, 24 and 32 bits per
// pixel, with bit-field masks for 16 and 32 bits, bottom-up or top-down rows;
// run-length coded 8 and 4 bits (bottom-up). 32-bit pixels without an alpha
// mask are opaque: their fourth byte is unused in that format.
#include <algorithm>

#include "platform/image/ByteReader.h"
#include "platform/image/Image.h"

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kOs2HeaderSize = 12;

// Palette indices of a run-length coded picture, rows bottom-up from `at`.
// Pixels the runs skip keep index 0. False when the codes run past the data
// before the end-of-picture code or the last row.
bool DecodeRle(std::span<const uint8_t> d, size_t at, int bits, int width, int height,
               std::vector<uint8_t>& indices) {
  indices.assign(size_t(width) * height, 0);
  int x = 0, y = 0;
  // Pixels past the end of a row are dropped.
  auto put = [&](uint8_t index) {
    if (x >= width) return;
    indices[size_t(height - 1 - y) * width + x] = index;
    ++x;
  };
  // The index of pixel i of a run of `value` bytes: whole bytes in RLE8,
  // alternating high and low nibbles in RLE4.
  auto nibble = [&](uint8_t byte, int i) {
    return bits == 8 ? byte : uint8_t(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
  };
  while (y < height) {
    if (d.size() - at < 2) return false;
    const int count = d[at], value = d[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(nibble(uint8_t(value), i));
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (d.size() - at < 2) return false;
      x = std::min(width, x + d[at]);
      y += d[at + 1];
      at += 2;
    } else {
      const size_t bytes = bits == 8 ? size_t(value) : size_t(value + 1) / 2;
      if (d.size() - at < bytes) return false;
      for (int i = 0; i < value; ++i) put(nibble(d[at + size_t(bits == 8 ? i : i / 2)], i));
      at += bytes + (bytes & 1);  // absolute runs end on a 16-bit boundary
      if (at > d.size()) at = d.size();
    }
  }
  return true;
}

}  // namespace

bool imgDecodeBmp(std::span<const uint8_t> d, imgImage& out) {
  if (d.size() < 14 + kOs2HeaderSize) return false;
  const uint32_t dataOffset = imgReadU32(d, 10);
  const uint32_t headerSize = imgReadU32(d, 14);
  const bool os2 = headerSize == kOs2HeaderSize;
  if ((!os2 && headerSize < 40) || 14 + size_t(headerSize) > d.size()) return false;
  // OS/2 headers hold 16-bit sizes and 3-byte palette entries.
  const int32_t width = os2 ? int32_t(imgReadU16(d, 18)) : int32_t(imgReadU32(d, 18));
  const int32_t rawHeight = os2 ? int32_t(imgReadU16(d, 20)) : int32_t(imgReadU32(d, 22));
  const int bits = os2 ? imgReadU16(d, 24) : imgReadU16(d, 28);
  const uint32_t compression = os2 ? kBiRgb : imgReadU32(d, 30);
  uint32_t colours = os2 ? 0 : imgReadU32(d, 46);
  const size_t entryBytes = os2 ? 3 : 4;
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  if (width > IMG_MAX_SIDE || height > IMG_MAX_SIDE) return false;

  const bool rle = compression == kBiRle8 || compression == kBiRle4;
  if (rle && (bits != (compression == kBiRle8 ? 8 : 4) || topDown)) return false;
  uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
  if (compression == kBiBitfields && (bits == 16 || bits == 32)) {
    if (14 + 40 + 12 > d.size()) return false;
    rMask = imgReadU32(d, 54);
    gMask = imgReadU32(d, 58);
    bMask = imgReadU32(d, 62);
    if (headerSize >= 56) aMask = imgReadU32(d, 66);
  } else if (compression != kBiRgb && !rle) {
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
    // OS/2 files give no count: the table fills the room before the pixels.
    if (os2 && dataOffset >= at) colours = std::min<uint32_t>(colours, (dataOffset - at) / 3);
    if (at + size_t(colours) * entryBytes > d.size()) return false;
    palette.resize(1u << bits, 0xFF000000u);
    for (uint32_t i = 0; i < colours; ++i) {
      const size_t e = at + i * entryBytes;
      palette[i] = 0xFF000000u | (uint32_t(d[e + 2]) << 16) | (uint32_t(d[e + 1]) << 8) | d[e];
    }
  } else if (bits != 16 && bits != 24 && bits != 32) {
    return false;
  }
  if (dataOffset > d.size()) return false;

  std::vector<uint32_t> pixels;
  if (rle) {
    std::vector<uint8_t> indices;
    if (!DecodeRle(d, dataOffset, bits, width, height, indices)) return false;
    pixels.resize(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) pixels[i] = palette[indices[i]];
  } else {
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    if (stride * height > d.size() - dataOffset) return false;
    pixels.resize(size_t(width) * height);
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
            const uint32_t a = aMask ? imgExpandMasked(v, aMask) : 255;
            dst[x] = (a << 24) | (imgExpandMasked(v, rMask) << 16) |
                     (imgExpandMasked(v, gMask) << 8) | imgExpandMasked(v, bMask);
          }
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
