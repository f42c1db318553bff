// Where the mouse goes when the settings switch the screen mode or the
// cursor, so that it stays over the same point of the game's screen.
// Positions are the engine's; desktop and logical sizes in pixels.
#pragma once

#include "engine/Vector.h"

struct TScreenSizes {
  int desktopWidth = 0, desktopHeight = 0;
  int logicalWidth = 1024, logicalHeight = 768;
};

// Full screen on: the picture's centring margins are taken off; off: added.
engVector MouseAfterFullScreenSwitch(engVector mouse, bool toFullScreen, const TScreenSizes& sizes);
// In full screen: the system cursor moves in desktop pixels, the drawn one
// on the logical screen scaled to the desktop's height and centred.
engVector MouseAfterCursorSwitch(engVector mouse, bool toSystemCursor, const TScreenSizes& sizes);
