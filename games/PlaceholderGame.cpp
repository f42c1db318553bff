#include "games/PlaceholderGame.h"

#include "games/GameType.h"

bool CPlaceholderGame::IsMatch3Game() const {
  return m_GameType == GAME_MATCH3 || m_GameType == GAME_MATCH3_MINI;
}
