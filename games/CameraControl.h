// What the in-game controller tells the camera: whether it may move, the
// scene's zoom, and the current game's own scroll correction.
#pragma once

#include <cstdint>

struct engVector;

// The camera stays put while locked.
extern uint8_t g_CameraLocked;
// The camera moves only while enabled.
extern uint8_t g_CameraEnabled;
// The scene's zoom, 1.0 normal; the camera stays put above 1.0.
extern float g_SceneZoom;

// Asks the current game for a scroll correction into delta; false without a
// game or a correction.
bool CurrentGameHandleScroll(engVector* delta);
