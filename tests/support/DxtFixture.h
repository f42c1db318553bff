// Hand-made 8x8 DXT1 and DXT5 pictures in DDS files, with the ARGB pixels any
// correct decoder must give for them (every interpolated value divides
// exactly, so no rounding choice enters).
#pragma once

#include <cstdint>
#include <vector>

// Four blocks: a four-colour block, a three-colour block with transparent
// texels, and two plain ones.
std::vector<uint8_t> MakeDxt1Picture();
// Four blocks: eight-value and six-value alpha codebooks, and colour blocks
// whose endpoint order would mean three colours in DXT1.
std::vector<uint8_t> MakeDxt5Picture();
// The 64 pixels of each, rows top to bottom.
std::vector<uint32_t> Dxt1PicturePixels();
std::vector<uint32_t> Dxt5PicturePixels();
