/*
 * Holds two scene display globals; scrolling is on until the match-3 flag is set.
 */
#include "world/WorldScroll.h"

bool g_CurrentGameIsMatch3 = false;
float g_SceneFadeAlpha = 0.0f;

bool CurrentGameUsesWorldScroll() { return !g_CurrentGameIsMatch3; }
