/*
 * Defines the scene hand-over flag, clear until a scene takes over.
 */
#include "app/SceneState.h"

uint8_t g_SceneReady = 0;
