/*
 * Converts between milliseconds and picture numbers from a stream's rate, scale and start.
 */
#include "platform/video/VideoFormat.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int64_t kMaxTime = INT32_MAX;

}  // namespace

int64_t vidVideoStream::EndTime() const {
  if (rate <= 0 || scale <= 0) return 0;
  // 128 bits hold the product before dividing: 50 pictures at 25/1 give 2000.
  const __int128 end = (__int128(start) + length) * scale * 1000 / rate;
  return int64_t(std::min<__int128>(end, kMaxTime));
}

int64_t vidVideoStream::PictureAt(int64_t ms) const {
  if (rate <= 0 || scale <= 0) return 0;
  const __int128 picture = __int128(ms) * rate / (__int128(scale) * 1000) - start;
  return int64_t(std::clamp<__int128>(picture, INT64_MIN, INT64_MAX));
}
