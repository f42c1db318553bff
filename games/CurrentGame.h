// The game the in-game controller plays now, and its game record.
#pragma once

class CBaseGame;
struct TGame;

// Null while no game runs.
extern CBaseGame* g_CurrentGame;
// The game record being played; null outside a game.
extern TGame* g_CurrentGameDesc;

// The game the player plays now: the open window's game, else the current
// game; null while no game runs.
CBaseGame* PlayedGame();

// Whether the current game took the mouse buttons this frame; false without
// a game.
bool CurrentGameConsumesMouse();

// Points count toward the level score while the current game has time left.
void InstallLevelClockQuery();

// World objects see g_CurrentGame and the mini-window's game
// (g_CurrentMiniGame) as the games being played (world/WorldGame.h).
void InstallPlayedGames();
