#include "world/LevelMode.h"

int g_LevelMode = 0;
uint8_t g_SceneClickReleased = 0;
