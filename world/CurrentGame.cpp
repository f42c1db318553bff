#include "world/CurrentGame.h"

CBaseGame* g_CurrentGame = nullptr;
