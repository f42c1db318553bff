// The in-game controller's state that the frame and render callbacks read:
// the pending fade-covered action and the scene click release.
#pragma once

#include <cstdint>

// g_LevelMode: the action for the next time the controller's fader covers
// the screen (ELevelMode). While it is 3 the render callback leaves the
// dimming alone; the main menu sets it to 0.
#include "world/ControllerState.h"

// Set when the left button is released in the scene; the frame callback
// then allows scene clicks again (g_SceneClickEnabled).
extern uint8_t g_SceneClickReleased;
