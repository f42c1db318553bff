/*
 * Keeps the running level score and adds points to it, saturating instead of overflowing.
 */
#include "app/player/LevelScore.h"

#include <algorithm>
#include <limits>

int32_t g_LevelScore = 0;

LevelClockQuery g_LevelClockRunning = [] { return false; };

int32_t AddLevelScore(int32_t points, bool always) {
  if (!always && !g_LevelClockRunning()) return 0;
  // Summed in 64 bits because int32 overflow is undefined. At 2147483640, adding 10 stops at
  // 2147483647 and answers 7.
  const int64_t sum =
      std::clamp<int64_t>(int64_t{g_LevelScore} + points, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max());
  const int32_t added = static_cast<int32_t>(sum - g_LevelScore);
  g_LevelScore = static_cast<int32_t>(sum);
  return added;
}
