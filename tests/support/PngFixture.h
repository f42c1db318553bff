// Encodes small PNG files for tests from ARGB pixels.
#pragma once

#include <cstdint>
#include <vector>

// PNG bytes of the pixels (ARGB), row after row.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& pixels);
