// The game factory: one class per type code.
#include "games/BaseGame.h"
#include "games/GameType.h"
#include "games/PlaceholderGame.h"
#include "world/controller/GameController.h"

std::function<std::unique_ptr<CBaseGame>(int)> g_GameFactoryOverride;

std::unique_ptr<CBaseGame> CGameController::CreateGame(int gameType) {
  if (!IsGameTypeCode(gameType)) return nullptr;
  if (g_GameFactoryOverride) return g_GameFactoryOverride(gameType);
  // Each valid code gets the placeholder game, which reports that code.
  return std::make_unique<CPlaceholderGame>(gameType);
}
