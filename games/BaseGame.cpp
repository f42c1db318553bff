#include "games/BaseGame.h"

#include <atomic>

namespace {
std::atomic<GameId> g_NextGameId{1};

}

CBaseGame::CBaseGame() : m_GameId(g_NextGameId.fetch_add(1)) {}

CBaseGame::~CBaseGame() = default;

int g_ObjectsFlyingToInventory = 0;
