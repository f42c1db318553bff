#include "games/GameHudQueries.h"

TGameHudQueries g_GameHudQueries;

bool QueryPointOverToolbar(const engVector& point) {
  return g_GameHudQueries.isPointOverToolbar && g_GameHudQueries.isPointOverToolbar(point);
}

bool QueryHasInnerView(CBaseGame* game) {
  return game && g_GameHudQueries.hasInnerView && g_GameHudQueries.hasInnerView(game);
}
