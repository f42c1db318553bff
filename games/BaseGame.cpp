#include "games/BaseGame.h"

#include <atomic>

#include "games/GameType.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

CBaseGame::CBaseGame() = default;

CBaseGame::~CBaseGame() = default;

int g_ObjectsFlyingToInventory = 0;

int32_t CBaseGame::GetRemainingTime() const {
  const int32_t played = static_cast<int32_t>(elapsed_time);
  const int32_t left =
      alt_time_limit > 0.0f ? static_cast<int32_t>(alt_time_limit) - played : time_limit - played;
  return left < 0 ? 0 : left;
}

CWorldObject* CBaseGame::GetObjectAt(float x, float y, CBaseGame* owner, bool preferTrigger) {
  return g_WorldObjectRegistry.PickObjectAt(x, y, owner, preferTrigger);
}

CWorldObject* CBaseGame::GetObjectAtPoint(float x, float y, CBaseGame* owner) {
  return GetObjectAt(x, y, owner, false);
}

int CBaseGame::GetOwnerGameKind() const {
  if (!game_desc) return 0;
  if (game_desc->game_type == GAME_MATCH3) return 1;
  if (game_desc->game_type == GAME_REVERT_XO) return 2;
  return 0;
}
