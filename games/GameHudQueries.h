// What the game base asks of the layers above it: whether a point is over the
// toolbar panel (the HUD) and whether a game shows an inner view (the
// controller). app/ServiceSeams.cpp installs both; until then neither holds.
#pragma once

#include "engine/Vector.h"

class CBaseGame;

struct TGameHudQueries {
  bool (*isPointOverToolbar)(const engVector& point) = nullptr;
  bool (*hasInnerView)(CBaseGame* game) = nullptr;
};

extern TGameHudQueries g_GameHudQueries;

bool QueryPointOverToolbar(const engVector& point);
bool QueryHasInnerView(CBaseGame* game);
