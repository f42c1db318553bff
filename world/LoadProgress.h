// How far the location load has come: three percentages the loading screen
// adds up. The load writes them and the loading screen reads them under
// g_GraphicsLock. Part 0: the controller's set-up (to 20); part 1: the
// location's object descriptions (to 60); part 2: the rest (to 20).
#pragma once

#include <array>
#include <cstddef>

extern std::array<float, 3> g_LoadProgress;

// Sets one part under g_GraphicsLock.
void SetLoadPart(size_t part, float percent);
