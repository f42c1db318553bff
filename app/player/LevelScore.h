// The score of the level being played; every game adds its points here and
// the in-game flow moves it into the profile at the level end.
#pragma once

#include <cstdint>

extern int32_t g_LevelScore;

// Whether a game is being played with time left, which unforced points need.
// Answers false until the running game installs its answer
// (InstallLevelClockQuery, games/CurrentGame.h).
using LevelClockQuery = bool (*)();
extern LevelClockQuery g_LevelClockRunning;

// Adds the points (which may be negative); unless always is set they count
// only while g_LevelClockRunning answers true. The sum saturates at the
// int32 limits. Answers the points added, 0 when they did not count.
int32_t AddLevelScore(int32_t points, bool always);
