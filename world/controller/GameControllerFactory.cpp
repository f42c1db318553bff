// The controller makes its games through the registry of game classes.
#include "games/BaseGame.h"
#include "games/GameRegistry.h"
#include "world/controller/GameController.h"

std::unique_ptr<CBaseGame> CGameController::CreateGame(int gameType) { return MakeGame(gameType); }
