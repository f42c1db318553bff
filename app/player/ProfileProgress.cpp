// The inventory operations the profile offers on its current player.
#include <string>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "xml/InventoryEntryList.h"

bool TProfile::RemoveInventoryObject(const std::string& itemName) {
  TInventoryEntryList& items = progress.GetLocationState(g_CurrentPlayer).items;
  if (!FindInventoryEntry(items, itemName)) return false;
  TakeInventoryEntry(items, itemName, false);
  return FindInventoryEntry(items, itemName) == nullptr;
}
