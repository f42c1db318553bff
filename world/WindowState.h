// What the in-game controller's mini-game window tells the world objects:
// the window's game, its opening and whether a window game is being drawn.
#pragma once

class CBaseGame;

// The game of the open mini-game window; null without one.
extern CBaseGame* g_CurrentMiniGame;
// Opening (opacity) of the mini-game window, 0 to 255; the big palette is
// drawn with it.
extern int g_WindowOpenness;
// Set while the window's game draws: objects take the window's fade alpha.
extern bool g_DrawingWindowGame;
