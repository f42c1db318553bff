// Little-endian field reads from a byte span (bounds checked by the caller),
// and the scaling of a channel stored under a bit mask.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

inline uint16_t imgReadU16(std::span<const uint8_t> d, size_t at) {
  return uint16_t(d[at] | (d[at + 1] << 8));
}

inline uint32_t imgReadU32(std::span<const uint8_t> d, size_t at) {
  return uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) |
         (uint32_t(d[at + 3]) << 24);
}

// The channel of `value` under `mask`, scaled to 0..255; 0 without a mask.
inline uint32_t imgExpandMasked(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const uint32_t v = (value & mask) >> shift;
  const uint32_t max = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
  return uint32_t((uint64_t(v) * 255 + max / 2) / max);
}
