// How far the location load has come: three percentages the loading screen
// adds up. The load writes them and the loading screen reads them under
// g_GraphicsLock.
#pragma once

#include <array>

extern std::array<float, 3> g_LoadProgress;
