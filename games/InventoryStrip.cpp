/*
 * Holds the installed hooks; the finder is asked anew at every call.
 */
#include "games/InventoryStrip.h"

InventoryStripFinder g_InventoryStripFinder = nullptr;
InventoryPanelOpener g_InventoryPanelOpener = nullptr;

IInventoryStrip* FindInventoryStrip() {
  return g_InventoryStripFinder ? g_InventoryStripFinder() : nullptr;
}
