// What the game base asks of the layers above it: whether a point is over the
// toolbar panel (the HUD) and whether a game shows an inner view (the
// controller), and the controller's opening of a sub-game's mini-window and
// of the next location.
// app/ServiceSeams.cpp installs them; until then none holds or acts.
#pragma once

#include <cstdint>

#include "engine/Vector.h"

class CBaseGame;
struct TSubGameDesc;

struct TGameHudQueries {
  bool (*isPointOverToolbar)(const engVector& point) = nullptr;
  bool (*hasInnerView)(CBaseGame* game) = nullptr;
  void (*openMiniGameWindow)(int gameNumber, TSubGameDesc* hotspot, uint8_t autoPlay) = nullptr;
  void (*requestNextLocation)() = nullptr;
};

extern TGameHudQueries g_GameHudQueries;

bool QueryPointOverToolbar(const engVector& point);
bool QueryHasInnerView(CBaseGame* game);
void OpenMiniGameWindowOf(int gameNumber, TSubGameDesc* hotspot, uint8_t autoPlay);
void RequestNextLocationOf();
