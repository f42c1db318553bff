/*
 * Defines the window state shared across layers: no game, closed.
 */
#include "world/WindowState.h"

CBaseGame* g_CurrentMiniGame = nullptr;
int g_WindowOpenness = 0;
bool g_DrawingWindowGame = false;
