/*
 * Stores one load percentage under the graphics lock; at() throws for a part above 2.
 */
#include "world/LoadProgress.h"

#include "engine/Mutex.h"
#include "media/MutexGuard.h"

std::array<float, 3> g_LoadProgress{};

void SetLoadPart(size_t part, float percent) {
  const CMutexGuard guard(*g_GraphicsLock);
  g_LoadProgress.at(part) = percent;
}
