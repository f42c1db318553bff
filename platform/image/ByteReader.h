// Little-endian field reads from a byte span, bounds checked by the caller.
#pragma once

#include <cstdint>
#include <span>

inline uint16_t imgReadU16(std::span<const uint8_t> d, size_t at) {
  return uint16_t(d[at] | (d[at + 1] << 8));
}

inline uint32_t imgReadU32(std::span<const uint8_t> d, size_t at) {
  return uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) |
         (uint32_t(d[at + 3]) << 24);
}
