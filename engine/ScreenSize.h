// The screen sizes every layer reads (the engine's back buffer and the
// logical screen the game is laid out for), the full-screen scaling between
// them, and the mouse position on the logical screen.
#pragma once

#include "engine/Vector.h"

// The engine screen (back-buffer) size last applied: the window size in a
// window, the desktop size in full screen.
extern int g_ScreenWidth;
extern int g_ScreenHeight;
// The logical screen: 1024 x 768, or 1280 x 800 with the wide-screen option.
// Published beside the back-buffer size by the screen scaling; whatever is
// centred on the picture centres on this.
extern int g_LogicalScreenWidth;
extern int g_LogicalScreenHeight;

// Factors of the full-screen transform from logical to desktop pixels; 1.0
// when nothing is scaled.
extern float g_ScreenScaleX;
extern float g_ScreenScaleY;
// Desktop pixels the full-screen transform shifts the logical picture right
// by (the left bar's width); 0 without bars.
extern float g_ScreenShiftX;

// A black bar beside the logical picture, in logical coordinates; all zero
// when there are no bars.
struct TScreenBar {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  bool operator==(const TScreenBar&) const = default;
};
extern TScreenBar g_LeftBar;
extern TScreenBar g_RightBar;

// Whether the player shows the system cursor; null while no player profile
// exists (the drawn cursor). Installed by the screen scaling.
using SystemCursorQuery = bool (*)();
extern SystemCursorQuery g_SystemCursorQuery;

// The logical screen's size: what anything placed on the screen measures
// against (edges, centres, clip rectangles), whatever the back buffer's size.
engVector LogicalScreenSize();
// The mouse on the logical screen (GetMousePos as a point); (0, 0) without
// an engine.
engVector LogicalMousePos();

// The mouse position in logical screen coordinates. In full screen with the
// system cursor the engine's desktop pixels are scaled back through the
// full-screen transform; otherwise the engine position is the logical one.
// Nothing when either pointer is null or there is no engine.
void GetMousePos(float* x, float* y);
// Places the mouse at a logical position: the values are converted in place
// to engine coordinates (the inverse of GetMousePos), then the engine moves
// the mouse. Nothing when either pointer is null or there is no engine.
void SetMousePos(float* x, float* y);
