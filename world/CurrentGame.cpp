#include "world/CurrentGame.h"

CBaseGame* g_CurrentGame = nullptr;
TGame* g_CurrentGameDesc = nullptr;
