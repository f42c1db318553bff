// Hand-made 8x8 DXT1 and DXT5 pictures in DDS files, with the ARGB pixels any
// correct decoder must give for them (every interpolated value divides
// exactly, so no rounding choice enters), and the DDS header they start with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes a 32-bit value little-endian at the offset.
void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
// A 128-byte DDS header of the size; with a four-character code its pixel
// format names that code, else the pixel format is left for the caller.
std::vector<uint8_t> DdsHeader(int width, int height, const char* fourCc = nullptr);

// Four blocks: a four-colour block, a three-colour block with transparent
// texels, and two plain ones.
std::vector<uint8_t> MakeDxt1Picture();
// Four blocks: eight-value and six-value alpha codebooks, and colour blocks
// whose endpoint order would mean three colours in DXT1.
std::vector<uint8_t> MakeDxt5Picture();
// The 64 pixels of each, rows top to bottom.
std::vector<uint32_t> Dxt1PicturePixels();
std::vector<uint32_t> Dxt5PicturePixels();
