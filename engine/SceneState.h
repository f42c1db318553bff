// The state of the current scene that every layer reads: whether it is ready,
// how far it has faded in, and whether its background scrolls with the world.
#pragma once

#include <cstdint>

// Set once the current scene has taken over after loading; clear while a
// scene loads. Written and read on the main thread.
extern uint8_t g_SceneReady;

// Alpha (0 to 255) of the location scene while it fades in: 0 when a level
// starts, raised towards 255 by the in-game controller.
extern float g_SceneFadeAlpha;

// Asks the current game whether the background takes the world scroll
// offset. The in-game controller installs it while a game runs; null means
// there is no current game.
using WorldScrollQuery = bool (*)();
extern WorldScrollQuery g_WorldScrollQuery;

// True when there is no current game or the current game lets the background
// scroll with the world (a match-3 board scrolls its own field).
inline bool CurrentGameUsesWorldScroll() { return !g_WorldScrollQuery || g_WorldScrollQuery(); }
