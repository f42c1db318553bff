/*
 * Holds the running game and its record, and hands other code small functions that read these
 * globals on demand.
 */
#include "games/CurrentGame.h"

#include "app/player/LevelScore.h"
#include "games/BaseGame.h"
#include "world/WindowState.h"
#include "world/WorldGame.h"

CBaseGame* g_CurrentGame = nullptr;
TGame* g_CurrentGameDesc = nullptr;

CBaseGame* PlayedGame() { return g_CurrentMiniGame ? g_CurrentMiniGame : g_CurrentGame; }

bool CurrentGameConsumesMouse() { return g_CurrentGame && g_CurrentGame->HandleMouseButtons(); }

void InstallLevelClockQuery() {
  // The lambda reads g_CurrentGame at each query, so one installation stays valid when the game
  // changes or becomes null.
  g_LevelClockRunning = [] { return g_CurrentGame && g_CurrentGame->GetRemainingTime() > 0; };
}

void InstallPlayedGames() {
  g_PlayedGames.current = []() -> CWorldGame* { return g_CurrentGame; };
  g_PlayedGames.window = []() -> CWorldGame* { return g_CurrentMiniGame; };
}
