#include "world/LevelMode.h"

// g_LevelMode lives with the controller's variables (ControllerState.cpp).
uint8_t g_SceneClickReleased = 0;
