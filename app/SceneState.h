// Scene hand-over between the loader thread and the main thread.
#pragma once

#include <cstdint>

// Set once the current scene has taken over after loading; clear while a
// scene loads. Written and read on the main thread.
extern uint8_t g_SceneReady;
