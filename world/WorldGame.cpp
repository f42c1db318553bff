/*
 * Numbers games upward from 1, leaving 0 to mean none.
 */
#include "world/WorldGame.h"

#include <atomic>

namespace {

std::atomic<GameId> g_NextGameId{1};

}  // namespace

CWorldGame::CWorldGame() : m_GameId(g_NextGameId.fetch_add(1)) {}

TPlayedGames g_PlayedGames;
