// What the flight of a found object into the inventory needs of the layers
// above the media services: the inventory strip it aims at and the icon the
// object shows there. The GUI and the world install the two finders
// (InstallInventoryWidgetFinder, InstallInventoryIconFinder); without them
// there is no strip and no icon.
#pragma once

#include <string>

#include "engine/Vector.h"

class engQuadSprite;

// The inventory strip as the flight sees it (CMultiElement implements it).
class IInventoryCells {
 public:
  // Distance between neighbouring slots.
  virtual float GetSegmentWidth() const = 0;
  virtual float GetSegmentHeight() const = 0;
  // Screen position of a slot, from the strip's current position or its home.
  virtual engVector GetSlotPos(int index, bool fromCurrentPos) const = 0;

 protected:
  ~IInventoryCells() = default;
};

// The inventory widget of the hidden-object scene; null when none.
using InventoryWidgetFinder = IInventoryCells* (*)();
extern InventoryWidgetFinder g_InventoryWidgetFinder;

// The inventory icon of an object type in the current location; null when
// none.
using InventoryIconFinder = engQuadSprite* (*)(const std::string& objectType);
extern InventoryIconFinder g_InventoryIconFinder;

// Through the installed finders; null without one.
IInventoryCells* FindInventoryWidget();
engQuadSprite* FindInventoryIcon(const std::string& objectType);
