// Items flying into the inventory: a send records the item in the profile
// and starts a flight the game owns; the arrival puts the item into the
// strip. g_FlyingObjectCount (world/ControllerState.h) counts the flights
// in the air (and an open pick-up dialog): the send raises it exactly when
// it starts a flight, the arrival or the landing lowers it.
#pragma once

#include <memory>
#include <string>

#include "engine/Vector.h"

class CBaseGame;
class CSpriteEffect;
class engQuadSprite;

// One flight: the effect that draws it and what the arrival needs.
struct TFlyingObject {
  TFlyingObject();
  ~TFlyingObject();
  TFlyingObject(const TFlyingObject&) = delete;
  TFlyingObject& operator=(const TFlyingObject&) = delete;

  // A curve flight to the strip, or a scale-and-fade to the palette.
  std::unique_ptr<CSpriteEffect> effect;
  std::string type;       // the item's description type
  bool new_item = false;  // not yet in the inventory when it started
  bool count = false;     // the arrival adds one to the strip
  engVector start;        // world
};

// The type of the last item that arrived as a new item (read by the hint
// engine).
extern std::string g_LastNewInventoryItem;

// Records the item (a description type or name) in the current location's
// inventory and flies its picture from start (world; none: the origin) to
// its cell of the strip. stateIndex and useStateSprite choose the state's
// picture; a picture given replaces it. With pendingCount and a picture
// given, a known item counts on arrival instead of at once; without count
// it is not counted. Without a game or a strip or a picture no flight
// starts; the profile is updated all the same.
void SendObjectToInventory(const std::string& type, CBaseGame* game, const engVector* start,
                           int stateIndex, bool useStateSprite, engQuadSprite* picture,
                           bool pendingCount, bool count);
// As SendObjectToInventory, toward the "main_palette" control with a
// scale-and-fade (scale 1.4 when none is given); showSprite false flies the
// effect without its picture.
void SendObjectToPalette(const std::string& type, CBaseGame* game, const engVector* start,
                         int stateIndex, bool useStateSprite, engQuadSprite* picture,
                         const float* scale, bool pendingFlag, bool count, bool showSprite);
// Lands every flight of the game at once, first to last: with a strip they
// arrive; without one only the profile's half of the arrival happens.
void LandFlyingObjects(CBaseGame* game);
