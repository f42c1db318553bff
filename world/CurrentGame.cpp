/*
 * Holds the current game; the mouse query asks that game and answers false without one.
 */
#include "world/CurrentGame.h"

#include "games/BaseGame.h"

CBaseGame* g_CurrentGame = nullptr;
TGame* g_CurrentGameDesc = nullptr;

bool CurrentGameConsumesMouse() { return g_CurrentGame && g_CurrentGame->HandleMouseButtons(); }
