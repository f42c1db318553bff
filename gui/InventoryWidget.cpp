#include "gui/InventoryWidget.h"

bool g_InventoryInLayer = false;

CMultiElement* GetInventoryWidget() {
  // The GUI layers hold no controls to look up, so neither place has one.
  return nullptr;
}

void InstallInventoryWidgetFinder() {
  g_InventoryWidgetFinder = []() -> IInventoryCells* { return GetInventoryWidget(); };
}
