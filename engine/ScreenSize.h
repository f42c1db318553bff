// The logical screen size chosen at start-up (1024 x 768, or 1280 x 800 wide),
// read by everything that draws over the whole screen, and the mouse position
// on that screen.
#pragma once

extern int g_ScreenWidth;
extern int g_ScreenHeight;

// The mouse position in logical screen coordinates: the window layer gives
// the engine's mouse in them already. Nothing when either pointer is null or
// there is no engine.
void GetMousePos(float* x, float* y);
