// The score of the level being played; every game adds its points here and
// the in-game flow moves it into the profile at the level end.
#pragma once

#include <cstdint>

extern int32_t g_LevelScore;

// Adds the points (which may be negative); unless always is set they count
// only while a current game exists with time left. The sum saturates at the
// int32 limits. Answers the points added, 0 when they did not count.
int32_t AddLevelScore(int32_t points, bool always);
