// Inventory flights as the controller starts and lands them: each flight is
// recorded until the game framework flies the sprite itself.
#pragma once

#include <string>
#include <vector>

#include "engine/Vector.h"

class CWorldGame;
class engQuadSprite;

struct TInventoryFlight {
  std::string name;
  CWorldGame* game = nullptr;
  engVector start;
  int state_index = 0;
  bool use_state_sprite = true;
  engQuadSprite* picture = nullptr;
  bool pending_count = false;
  bool count = true;
};

// Flies the object to its inventory slot; the flight is recorded.
void SendObjectToInventory(const std::string& name, CWorldGame* game, const engVector& start,
                           int stateIndex, bool useStateSprite, engQuadSprite* picture,
                           bool pendingCount, bool count);
// Lands every flight of the game at once; g_FlyingObjectCount drops by their
// number (never below 0).
void LandFlyingObjects(CWorldGame* game);

// The flights under way, in the order they started.
extern std::vector<TInventoryFlight> g_InventoryFlights;
