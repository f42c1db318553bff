/*
 * Adds in 64 bits, clamps to the int32 range and answers the difference. With the score at
 * 2147483640, adding 10 stores 2147483647 and answers 7, not 10.
 */
#include "app/LevelScore.h"

#include <algorithm>
#include <limits>

#include "games/BaseGame.h"
#include "world/CurrentGame.h"

int32_t g_LevelScore = 0;

int32_t AddLevelScore(int32_t points, bool always) {
  if (!always && (!g_CurrentGame || g_CurrentGame->GetRemainingTime() <= 0)) return 0;
  const int64_t sum =
      std::clamp<int64_t>(int64_t{g_LevelScore} + points, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max());
  const int32_t added = static_cast<int32_t>(sum - g_LevelScore);
  g_LevelScore = static_cast<int32_t>(sum);
  return added;
}
