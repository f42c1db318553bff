// The DDS container: the pixel format and the raw data of each mip level, so
// compressed textures can keep their blocks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

enum class imgDdsFormat { Argb8, Xrgb8, Dxt1, Dxt3, Dxt5 };

struct imgDdsFile {
  imgDdsFormat format = imgDdsFormat::Argb8;
  int width = 0;
  int height = 0;
  std::vector<std::vector<uint8_t>> levels;  // level 0 first
};

// Parses the header and copies the levels present in full (uncompressed
// pixels in another layout made 32-bit ARGB); false when the header is
// damaged, the format unsupported or level 0 is incomplete.
[[nodiscard]] bool imgParseDds(std::span<const uint8_t> data, imgDdsFile& out);

// Bytes of one level of the format at the given size.
size_t imgDdsLevelSize(imgDdsFormat format, int width, int height);

// Decompresses DXT blocks of a width x height level into ARGB pixels.
void imgDecompressDxt(imgDdsFormat format, const uint8_t* blocks, int width, int height,
                      uint32_t* argb);
