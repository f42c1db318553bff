// Decoded pictures: every image file the game ships becomes 32-bit ARGB pixels
// (alpha in the top byte), rows top to bottom, one width apart.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct imgImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // false: every pixel is opaque by nature of the file
  std::vector<uint32_t> pixels;
};

enum class imgKind { Unknown, Png, Jpeg, Bmp, Tga, Dds };

// Largest side accepted from a file, far above any picture of the game (its
// screen is 1024 x 768); larger headers are treated as damaged. With sizes
// checked against the bytes there where a format stores pixels plainly, it
// bounds what any file makes a decoder allocate (256 MiB of pixels).
constexpr int IMG_MAX_SIDE = 8192;

// Tells the file kind from its first bytes (TGA has no signature: it is the
// fallback when the header is plausible).
imgKind imgDetect(std::span<const uint8_t> data);

// Decodes any supported file from memory; false for unknown or damaged data.
[[nodiscard]] bool imgDecode(std::span<const uint8_t> data, imgImage& out);

[[nodiscard]] bool imgDecodePng(std::span<const uint8_t> data, imgImage& out);
[[nodiscard]] bool imgDecodeJpeg(std::span<const uint8_t> data, imgImage& out);
[[nodiscard]] bool imgDecodeBmp(std::span<const uint8_t> data, imgImage& out);
[[nodiscard]] bool imgDecodeTga(std::span<const uint8_t> data, imgImage& out);
[[nodiscard]] bool imgDecodeDds(std::span<const uint8_t> data, imgImage& out);

// Writes ARGB pixels (rows pitchPixels apart) as a JPEG file.
[[nodiscard]] bool imgSaveJpeg(const char* path, const uint32_t* pixels, int width, int height,
                               int pitchPixels, int quality = 90);
