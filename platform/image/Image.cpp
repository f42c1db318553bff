/*
 * Chooses a decoder from the leading bytes of the data and passes it the whole buffer, so callers
 * need not know the format. Data of no known kind fails before any decoder runs.
 */
#include "platform/image/Image.h"

#include <cstring>

imgKind imgDetect(std::span<const uint8_t> data) {
  auto startsWith = [&](const char* magic, size_t n) {
    // The size test comes first, so memcmp never reads past a short or empty buffer.
    return data.size() >= n && std::memcmp(data.data(), magic, n) == 0;
  };
  if (startsWith("\x89PNG\r\n\x1a\n", 8)) return imgKind::Png;
  if (startsWith("\xFF\xD8\xFF", 3)) return imgKind::Jpeg;
  if (startsWith("DDS ", 4)) return imgKind::Dds;
  if (startsWith("BM", 2)) return imgKind::Bmp;
  if (data.size() >= 18) {
    const uint8_t type = data[2];
    const bool knownType =
        type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    // Types 1 to 3 are raw and 9 to 11 run-length coded; byte 1 may only be 0 or 1.
    if (knownType && data[1] <= 1) return imgKind::Tga;
  }
  return imgKind::Unknown;
}

bool imgDecode(std::span<const uint8_t> data, imgImage& out) {
  switch (imgDetect(data)) {
    case imgKind::Png:
      return imgDecodePng(data, out);
    case imgKind::Jpeg:
      return imgDecodeJpeg(data, out);
    case imgKind::Bmp:
      return imgDecodeBmp(data, out);
    case imgKind::Tga:
      return imgDecodeTga(data, out);
    case imgKind::Dds:
      return imgDecodeDds(data, out);
    case imgKind::Unknown:
      break;
  }
  return false;
}
