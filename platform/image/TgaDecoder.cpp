// Targa images: colour-mapped, true-colour and grey, raw or run-length coded,
// 8 to 32 bits per pixel, either row order.
#include "platform/image/ByteReader.h"
#include "platform/image/Image.h"

namespace {

// Widens 5 bits to 8 by repeating the top three bits below, so the full range is reached: 0 stays
// 0, 16 becomes 132 and 31 becomes 255.
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }

// One stored value of `bytes` bytes to ARGB.
uint32_t ToArgb(const uint8_t* p, int bytes, bool grey, bool useAlpha) {
  switch (bytes) {
    case 1:
      return grey ? 0xFF000000u | (uint32_t(p[0]) * 0x010101u) : p[0];
    case 2: {
      // Little-endian, five bits a channel with red highest: 0x7C00 gives 0xFFFF0000. With
      // useAlpha, a clear top bit makes the pixel fully transparent instead.
      const uint32_t v = uint32_t(p[0] | (p[1] << 8));
      const uint32_t a = (useAlpha && !(v & 0x8000)) ? 0 : 255;
      return (a << 24) | (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) |
             Expand5(v & 31);
    }
    case 3:
      return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    default:
      return (uint32_t(useAlpha ? p[3] : 255) << 24) | (uint32_t(p[2]) << 16) |
             (uint32_t(p[1]) << 8) | p[0];
  }
}

}  // namespace

bool imgDecodeTga(std::span<const uint8_t> d, imgImage& out) {
  if (d.size() < 18) return false;
  const int idLength = d[0];
  const int mapType = d[1];
  const int type = d[2];
  const int mapFirst = imgReadU16(d, 3);
  const int mapLength = imgReadU16(d, 5);
  const int mapBits = d[7];
  const int width = imgReadU16(d, 12);
  const int height = imgReadU16(d, 14);
  const int bits = d[16];
  const int descriptor = d[17];
  const bool rle = type >= 9;
  // Run-length types are the raw ones plus 8, so 10 becomes 2. From here on 1 is colour-mapped, 2
  // true-colour and 3 grey.
  const int base = rle ? type - 8 : type;
  if (width == 0 || height == 0 || base < 1 || base > 3) return false;
  if (width > IMG_MAX_SIDE || height > IMG_MAX_SIDE) return false;
  const bool alphaBits = (descriptor & 0x0F) != 0;

  size_t at = 18 + size_t(idLength);
  std::vector<uint32_t> palette;
  if (mapType == 1) {
    const int entryBytes = (mapBits + 7) / 8;
    if (entryBytes < 2 || entryBytes > 4) return false;
    if (at + size_t(mapLength) * entryBytes > d.size()) return false;
    // Pixel values index the palette directly, so slots below mapFirst exist too and stay opaque
    // black: mapFirst 16 with 240 entries makes 256 slots.
    palette.resize(size_t(mapFirst) + mapLength, 0xFF000000u);
    for (int i = 0; i < mapLength; ++i)
      palette[size_t(mapFirst) + i] =
          ToArgb(d.data() + at + size_t(i) * entryBytes, entryBytes, false, mapBits == 32);
    // The map is stepped over for every image type, since the pixels follow it even when they
    // don't use it.
    at += size_t(mapLength) * entryBytes;
  } else if (mapType != 0) {
    return false;
  }
  if (base == 1 && palette.empty()) return false;

  const int bytes = (bits + 7) / 8;
  if (base == 1 && bits != 8) return false;
  if (base == 3 && bits != 8) return false;
  if (base == 2 && bytes != 2 && bytes != 3 && bytes != 4) return false;
  // The fourth byte or top bit counts as alpha only if the descriptor declares alpha bits;
  // otherwise such pixels come out opaque.
  const bool useAlpha = base == 2 && ((bytes == 4 && alphaBits) || (bytes == 2 && alphaBits));

  auto decodeOne = [&](const uint8_t* p) -> uint32_t {
    if (base == 1) return p[0] < palette.size() ? palette[p[0]] : 0xFF000000u;
    return ToArgb(p, bytes, base == 3, useAlpha);
  };

  // The pixels must be there before anything is allocated for them: raw
  // data holds `bytes` per pixel, and a run-length packet of 1 + bytes bytes
  // holds at most 128 pixels.
  const size_t count = size_t(width) * height;
  // The id length comes from the file and may put `at` past the end; the unsigned subtraction
  // would then wrap to a huge size.
  const size_t left = at <= d.size() ? d.size() - at : 0;
  if (!rle && count * bytes > left) return false;
  // The extra 128 makes up for the division rounding down. With 3-byte pixels, 4000 bytes left
  // allow 1000 packets, so up to 128128 pixels pass.
  if (rle && count > (left / (1 + size_t(bytes))) * 128 + 128) return false;
  std::vector<uint32_t> stored(count);
  if (!rle) {
    for (size_t i = 0; i < count; ++i) stored[i] = decodeOne(d.data() + at + i * bytes);
  } else {
    size_t i = 0;
    while (i < count) {
      if (at >= d.size()) return false;
      const int header = d[at++];
      // The low seven bits hold the run less one: 0x82 repeats the one value after it three times,
      // while 0x02 is followed by three separate values.
      const size_t run = size_t(header & 0x7F) + 1;
      // Keeps the writes inside `stored`. Runs are counted over the whole image, so one may cross
      // from a row into the next.
      if (run > count - i) return false;
      if (header & 0x80) {
        if (at + bytes > d.size()) return false;
        const uint32_t v = decodeOne(d.data() + at);
        at += bytes;
        for (size_t k = 0; k < run; ++k) stored[i++] = v;
      } else {
        if (at + run * bytes > d.size()) return false;
        for (size_t k = 0; k < run; ++k, at += bytes) stored[i++] = decodeOne(d.data() + at);
      }
    }
  }

  const bool topDown = (descriptor & 0x20) != 0;
  const bool rightToLeft = (descriptor & 0x10) != 0;
  std::vector<uint32_t> pixels(count);
  for (int y = 0; y < height; ++y) {
    // Unless the descriptor says top first, the file's last row is the top one: with height 3, row
    // 0 is taken from stored row 2.
    const uint32_t* src = stored.data() + size_t(topDown ? y : height - 1 - y) * width;
    uint32_t* dst = pixels.data() + size_t(y) * width;
    for (int x = 0; x < width; ++x) dst[x] = src[rightToLeft ? width - 1 - x : x];
  }
  out.width = width;
  out.height = height;
  // 32-bit palette entries keep their fourth byte as alpha whatever the descriptor says, so they
  // count here as well.
  out.hasAlpha = useAlpha || (base == 1 && mapBits == 32);
  out.pixels = std::move(pixels);
  return true;
}
