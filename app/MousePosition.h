// The mouse in logical screen coordinates, as interface, camera and game code
// read it.
#pragma once

// Stores the position; nothing when either pointer is null. In a window the
// logical screen is the engine's, so the engine position is used unchanged.
void GetMousePos(float* x, float* y);
