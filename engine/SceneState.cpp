/*
 * Defines the shared scene state: at first not ready, alpha zero, no query installed.
 */
#include "engine/SceneState.h"

uint8_t g_SceneReady = 0;
float g_SceneFadeAlpha = 0.0f;
WorldScrollQuery g_WorldScrollQuery = nullptr;
