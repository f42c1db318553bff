// How the current location scene is shown: whether its background scrolls
// with the world, and the alpha it fades in with.
#pragma once

// True when there is no current game or the current game is not a match-3
// board (a board scrolls its own field); the background then takes the view
// offset.
bool CurrentGameUsesWorldScroll();

// Set by the in-game controller while the current game is a match-3 board;
// clear when there is no current game.
extern bool g_CurrentGameIsMatch3;

// Alpha (0 to 255) of the scene while it fades in: 0 when a level starts,
// raised towards 255 by the in-game controller.
extern float g_SceneFadeAlpha;
