// The engine screen size chosen from the current profile, the full-screen
// transform that scales the logical picture onto the desktop (stretched, or
// uniform with black bars beside it), and the drawing of those bars.
#pragma once

// The command-line switches g_NullDeltaX and g_Force1280x800 that turn the
// full-screen transform off live with the other switches.
#include "app/player/DeveloperFlags.h"

// 1024 x 768, or the game parameters default_window_width x
// default_window_height when a current profile exists and both are set.
// Nothing when either pointer is null.
void GetDefaultWindowSize(int* width, int* height);

// Sets the engine screen size (the default window size in a window; the
// desktop in full screen or without a profile), stores it in
// g_ScreenWidth/g_ScreenHeight and applies it.
void ApplyScreenSize();
// Once a rendered frame: applies the screen size, gives the view transform
// the back-buffer size, publishes the logical size, and sets the engine's
// full-screen transform, the scale factors and the bars.
void UpdateScreenScaling();
// One black bar (logical coordinates) that keeps its place on the screen
// whatever the camera offset.
void DrawBorderBars(float x1, float y1, float x2, float y2);

// Where the desktop size comes from: the window layer, or a test's own.
// Null restores the window layer. The source answers false when it cannot
// tell; the default window size stands in then.
using DesktopSizeSource = bool (*)(int* width, int* height);
void SetDesktopSizeSource(DesktopSizeSource source);
void GetDesktopSize(int* width, int* height);

// Tells the engine's mouse conversion whether the player shows the system
// cursor (g_SystemCursorQuery).
void InstallScreenScaling();
