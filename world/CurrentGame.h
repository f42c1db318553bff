// The game the in-game controller plays now.
#pragma once

class CBaseGame;

// Null while no game runs.
extern CBaseGame* g_CurrentGame;
