/*
 * Keeps the list of inventory flights: a start appends one record, and landing removes a game's
 * records and lowers the shared count.
 */
#include "world/FlyingObjects.h"

#include <algorithm>

#include "world/ControllerState.h"

std::vector<TInventoryFlight> g_InventoryFlights;

void SendObjectToInventory(const std::string& name, CWorldGame* game, const engVector& start,
                           int stateIndex, bool useStateSprite, engQuadSprite* picture,
                           bool pendingCount, bool count) {
  g_InventoryFlights.push_back(
      {name, game, start, stateIndex, useStateSprite, picture, pendingCount, count});
}

void LandFlyingObjects(CWorldGame* game) {
  // std::erase_if returns how many records it removed. With a count of 1 and two flights landed, 1
  // - 2 = -1 is held at 0.
  const auto landed = std::erase_if(g_InventoryFlights,
                                    [game](const TInventoryFlight& f) { return f.game == game; });
  g_FlyingObjectCount = std::max(0, g_FlyingObjectCount - static_cast<int>(landed));
}
