// The special bonus cells: an armed tile pays its entry's bonus item into
// the inventory when it is taken, part by part, and a full set of parts
// becomes one use of the item (under the mini policy the parts stop at a set).
#include <algorithm>
#include <string>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/FlyingObjects.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"

namespace {

// The listed bonus item whose description has the type; empty when none.
std::string FindBonusItem(const std::string& type) {
  for (const std::string& name : g_GameParams.match3_elements_objects_inventory) {
    const THidingObjectDesc* desc = g_WorldObjectRegistry.FindObject(name);
    if (!desc) desc = g_WorldObjectRegistry.FindDescription(name.c_str());
    if (desc && desc->type == type) return name;
  }
  return {};
}

}  // namespace

void TMatch3Board::CollectSpecialCell(CMatch3WorldObject* tile, const engVector& at) {
  if (!tile || !tile->armed || tile->special_bonus.empty()) return;
  const std::string type = std::move(tile->special_bonus);
  tile->special_bonus.clear();
  const std::string item = FindBonusItem(type);
  if (item.empty()) return;
  const auto entry = std::find_if(desc.bonus_special_array.begin(), desc.bonus_special_array.end(),
                                  [&](const TBonusesSpecArray& e) { return e.type_bonus == type; });
  const int max = entry != desc.bonus_special_array.end() ? entry->max : 0;
  if (policy.collect_up_to_max) {
    // Parts stop at a full set: nothing turns them into a use.
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
      if (const TInventoryItemState* held =
              FindInventoryEntry(profile->progress.GetLocationState(g_CurrentPlayer).items, type))
        if (held->count + held->arriving >= max) return;
    SendObjectToInventory(item, game, &at, 0, false, nullptr, false, true);
    return;
  }
  SendObjectToInventory(item, game, &at, 0, false, nullptr, false, true);
  if (max > 0) collected_sets[type] = max;
}

void TMatch3Board::MergeCollectedSets() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // A window game's flights belong to the game under the window.
  const CBaseGame* owner = game == g_CurrentMiniGame && g_CurrentGame ? g_CurrentGame : game;
  for (auto it = collected_sets.begin(); it != collected_sets.end();) {
    const std::string& type = it->first;
    const int max = it->second;
    const bool flying =
        owner && std::any_of(owner->flying_objects.begin(), owner->flying_objects.end(),
                             [&](const auto& flight) { return flight->type == type; });
    if (flying) {
      ++it;
      continue;
    }
    if (profile)
      if (TInventoryItemState* entry =
              FindInventoryEntry(profile->progress.GetLocationState(g_CurrentPlayer).items, type))
        while (entry->count >= max) {
          entry->count -= max;
          ++entry->leaving;
        }
    it = collected_sets.erase(it);
  }
}
