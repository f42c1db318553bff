// A match-3 tile placed in a scene field; it draws as an animated object.
#pragma once

#include "world/AnimWorldObject.h"

class CMatch3WorldObject : public CAnimWorldObject {
 public:
  // A tile takes any description; its animations are the board's.
  [[nodiscard]] bool LoadFromDescription(THidingObjectDesc* desc) override {
    description = desc;
    return desc != nullptr;
  }
};

// Lets the world-object registry create match-3 tiles (kind 2).
void InstallMatch3WorldObjects();
