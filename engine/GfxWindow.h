// What the graphics area needs of the engine window: its SDL window for
// presentation, and placing it for windowed or full-screen mode.
#pragma once

#include "engine/EngineTypes.h"

struct SDL_Window;

// The SDL window behind the engine window; null without one (headless).
SDL_Window* GfxWindowSdl(engHwnd window);
// Puts the window into windowed mode (client width x height, at left, top)
// or full screen at width x height.
void GfxWindowPlace(engHwnd window, bool windowed, int left, int top, int width, int height);
