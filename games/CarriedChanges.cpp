// Object changes carried between the games of a location through the
// player's profile: what other games recorded for this one (objects enabled,
// advanced or taken away), the end of a sub-game in the scene that opened
// it, and the records a find leaves (finished windows, collected parts).
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/FindObject.h"
#include "games/InventoryStrip.h"
#include "world/ControllerState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"
#include "xml/Location.h"

namespace {

// The iterations under this key advance the location's inventory items.
constexpr int kInventoryItemsKey = -1;
// The collected parts of global objects are kept under this name, beside
// the parts each global object's own set holds.
const char* const kCollectedPartsKey = "";

TProgress* CurrentProgress() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? &profile->progress : nullptr;
}

// The game's own entry of a profile list, else the one of the game it
// returns to; null without either. empty: whether an entry counts as none.
template <class List, class Empty>
typename List::mapped_type* EntryOf(List& lists, const TGame* record, Empty empty) {
  if (!record) return nullptr;
  const auto own = lists.find(record->n);
  if (own != lists.end() && !empty(own->second)) return &own->second;
  if (record->return_to_game_n != -1) {
    const auto back = lists.find(record->return_to_game_n);
    if (back != lists.end()) return &back->second;
  }
  return own != lists.end() ? &own->second : nullptr;
}

template <class List>
typename List::mapped_type* EntryOf(List& lists, const TGame* record) {
  return EntryOf(lists, record, [](const auto&) { return false; });
}

// The objects of this game's fields that have a description of that type.
std::vector<CWorldObject*> GameObjectsOfType(CBaseGame* game, const std::string& type) {
  std::vector<CWorldObject*> out;
  for (auto& [id, field] : g_WorldObjectRegistry.fields) {
    if (!(field.owner == TGameRef(game))) continue;
    for (const auto& object : field.objects) {
      const THidingObjectDesc* desc = object->GetDescription();
      if (desc && desc->type == type) out.push_back(object.get());
    }
  }
  return out;
}

}  // namespace

void CFindObject::ApplyProfileIterations() {
  TProgress* progress = CurrentProgress();
  if (!progress) return;
  auto& lists = progress->object_name_pairs;
  // Applied once, like the entries of the games.
  if (const auto items = lists.find(kInventoryItemsKey);
      items != lists.end() && !items->second.empty()) {
    const auto advances = std::move(items->second);
    items->second.clear();
    std::vector<TInventoryItemState>& owned = progress->GetLocationState(g_CurrentPlayer).items;
    for (const auto& [name, counts] : advances)
      if (TInventoryItemState* item = FindInventoryEntry(owned, name))
        item->state_index += counts.first;
  }
  auto* entry = EntryOf(lists, game_desc, [](const auto& objects) { return objects.empty(); });
  if (!entry || entry->empty()) return;
  const auto iterations = std::move(*entry);
  entry->clear();
  for (const auto& [type, counts] : iterations) {
    const auto [count, special] = counts;
    for (CWorldObject* object : GameObjectsOfType(this, type)) {
      if (count > 1 && special == 0)
        object->SetState(object->current_state + count - 1);
      else if (special > 0)
        object->SetState(count + special - 1);
      object->NextState();
      object->GetDescription()->alternative_font.clear();
    }
  }
}

void CFindObject::ApplyProfileActivations() {
  TProgress* progress = CurrentProgress();
  if (!progress) return;
  auto* entry = EntryOf(progress->object_name_sets, game_desc);
  if (!entry || entry->empty()) return;
  const std::set<std::string> types = std::move(*entry);
  entry->clear();
  bool any = false;
  for (const std::string& type : types)
    for (CWorldObject* object : GameObjectsOfType(this, type)) {
      object->enabled = true;
      any = true;
    }
  if (any) RefreshObjects();
}

void CFindObject::ApplyProfileAcceptances() {
  TProgress* progress = CurrentProgress();
  if (!progress) return;
  auto* entry = EntryOf(progress->object_name_sets_2, game_desc);
  if (!entry || entry->empty()) return;
  std::vector<CWorldObject*> leaving;
  for (const std::string& type : *entry)
    for (CWorldObject* object : GameObjectsOfType(this, type)) leaving.push_back(object);
  entry->clear();
  for (CWorldObject* object : leaving) g_WorldObjectRegistry.RemoveObjectFromScene(object, false);
}

void CFindObject::OnSubGameFinished(int finished_game) {
  TProgress* progress = CurrentProgress();
  if (!progress || !game_desc) return;
  std::vector<CWorldObject*> objects;
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    if (field.owner == TGameRef(this))
      for (const auto& object : field.objects) objects.push_back(object.get());
  for (CWorldObject* object : objects) {
    if (!g_WorldObjectRegistry.ContainsObject(object)) continue;
    const THidingObjectDesc* desc = object->GetDescription();
    if (!desc) continue;
    const TSubGameDesc* entry = nullptr;
    for (const TSubGameDesc& candidate : sub_games)
      if (candidate.clk_object == desc->type && candidate.game == finished_game) {
        entry = &candidate;
        break;
      }
    if (!entry) continue;
    object->enabled = false;
    CompleteObjectStep(object);
    object->SetState(object->current_state + 1);
    for (const TActivateObj& record : entry->activated_objects)
      RecordActivatedObject(record.game_n, record.type);
    for (const TActivateObj& record : entry->iterate_objects)
      RecordIteratedObject(record.game_n, record.type, 0);
  }

  // The items linked to the finished sub-game move on, or leave when their
  // state does not say to keep them.
  std::vector<TInventoryItemState>& items = progress->GetLocationState(g_CurrentPlayer).items;
  for (const TSubLocation& sub : g_CurrentLocation.Location)
    for (const TGame& game : sub.Games)
      for (const TSubGameDesc& linked : game.subgames) {
        if (!linked.inventory_link || linked.game != finished_game) continue;
        TInventoryItemState* item = FindInventoryEntry(items, linked.clk_object);
        if (!item) continue;
        const int k = item->state_index;
        const THidingObjectDesc* desc =
            g_WorldObjectRegistry.FindDescription(linked.clk_object.c_str());
        if (desc && k >= 0 && size_t(k) < desc->states.size() &&
            std::atoi(desc->states[size_t(k)].mode_param.c_str()) != 0) {
          ++item->state_index;
          continue;
        }
        TakeInventoryEntry(items, linked.clk_object, true);
        if (IInventoryStrip* strip = FindInventoryStrip()) strip->RemoveSlot(linked.clk_object);
      }
}

void CFindObject::RecordCategoryDone(CWorldObject* found) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  TSubGameBlock block;
  if (!profile || !found || FindSubGameByWindow(found, &block) == -1) return;
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (object->sub_object == block.category_mutex && object->effect_mode != 1) return;
  profile->progress.condition_flags[block.unique_name] = 1;
}

void CFindObject::RecordGlobalObjectPart(CWorldObject* found) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const THidingObjectDesc* desc = found ? found->GetDescription() : nullptr;
  if (!profile || !desc) return;
  profile->progress.global_object_finds[kCollectedPartsKey].insert(desc->type);
}
