// A match-3 tile placed in a scene field; it draws as an animated object.
// So far only what placing it from a scene needs.
#pragma once

#include "world/AnimWorldObject.h"

class CMatch3WorldObject : public CAnimWorldObject {};
