// A match-3 tile placed in a scene field; it draws as an animated object.
#pragma once

#include "world/AnimWorldObject.h"

class CMatch3WorldObject : public CAnimWorldObject {};

// Lets the world-object registry create match-3 tiles (kind 2).
void InstallMatch3WorldObjects();
