#include "dialogs/HintManager.h"

#include "games/BaseGame.h"
#include "world/CurrentGame.h"

CHintManager g_HintManager;

void CHintManager::Load(const std::string& hintPath, const std::string& resourcePath) {
  hint_path = hintPath;
  resource_path = resourcePath;
  start_step = g_CurrentGame ? g_CurrentGame->hint_position : 0;
  ++loads;
}

void CHintManager::Update(float /*dt*/) {
  ++updates;
  opened_game = closed_game = started_game = -1;
  level_ended = false;
}
