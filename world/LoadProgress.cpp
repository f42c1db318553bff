#include "world/LoadProgress.h"

std::array<float, 3> g_LoadProgress{};
