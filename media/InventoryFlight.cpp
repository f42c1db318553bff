/*
 * Forwards both lookups to finder functions set at run time; a lookup whose finder is not set
 * yields null.
 */
#include "media/InventoryFlight.h"

InventoryWidgetFinder g_InventoryWidgetFinder = nullptr;
InventoryIconFinder g_InventoryIconFinder = nullptr;

IInventoryCells* FindInventoryWidget() {
  return g_InventoryWidgetFinder ? g_InventoryWidgetFinder() : nullptr;
}

engQuadSprite* FindInventoryIcon(const std::string& objectType) {
  return g_InventoryIconFinder ? g_InventoryIconFinder(objectType) : nullptr;
}
