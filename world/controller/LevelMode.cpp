/*
 * Defines the shared scene click flag, which starts as not released.
 */
#include "world/controller/LevelMode.h"

uint8_t g_SceneClickReleased = 0;
