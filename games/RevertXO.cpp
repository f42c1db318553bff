/*
 * Hands the player a set of items marked with owner kind 2 and reads progress back from the
 * inventory strip rather than keeping a list of its own. BuildFindList adds the items, Update asks
 * FirstOwnItem whether one is still in the strip, and ChooseHintTarget looks for the scene object
 * that takes the one found.
 */
#include "games/RevertXO.h"

#include <string>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "app/player/Progress.h"
#include "games/InventoryStrip.h"
#include "world/WorldObject.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"

namespace {

// The owner kind of items this game hands out.
constexpr int kRevertOwnerKind = 2;

TInventoryEntryList* CurrentItems() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? &profile->progress.GetLocationState(g_CurrentPlayer).items : nullptr;
}

}  // namespace

std::string CRevertXO::FirstOwnItem(bool* stripExists) {
  IInventoryStrip* strip = FindInventoryStrip();
  if (stripExists) *stripExists = strip != nullptr;
  if (!strip) return {};
  TInventoryEntryList* items = CurrentItems();
  if (!items) return {};
  for (int i = 0; i < strip->SlotCount(); ++i) {
    const std::string name = strip->SlotName(i);
    if (const TInventoryItemState* entry = FindInventoryEntry(*items, name);
        entry && entry->tag == kRevertOwnerKind)
      return name;
  }
  return {};
}

bool CRevertXO::Init() {
  // The hidden-object Init fails only without "right_menu".
  static_cast<void>(CFindObject::Init());
  return true;
}

void CRevertXO::BuildFindList() {
  TInventoryEntryList* items = CurrentItems();
  if (!items) return;
  for (const TFindEntry& entry : find_names)
    AddInventoryItem(*items, entry.type, -1, -1, kRevertOwnerKind);
}

void CRevertXO::Update(float dt) {
  CFindObject::Update(dt);
  // Items from elsewhere in the location do not hold the game back.
  bool strip = false;
  const bool ownLeft = !FirstOwnItem(&strip).empty();
  // FirstOwnItem is empty both when the items are used up and when there is no strip, so the strip
  // flag keeps a missing strip from counting as a win.
  completed = goal_reached = strip && !ownLeft;
}

CWorldObject* CRevertXO::ChooseHintTarget(CWorldObject** /*second*/) {
  const std::string item = FirstOwnItem();
  if (item.empty()) return nullptr;
  std::vector<CWorldObject*> candidates;
  static_cast<void>(CollectHintCandidates(candidates));
  // Only the first own item is looked up: if no candidate's current state takes it, the result is
  // null even when a later item has a taker.
  for (CWorldObject* candidate : candidates)
    if (const TStateHidingObjDesc* state = candidate->GetCurrentState();
        state && !state->inventory_cast_obj.empty() && state->inventory_cast_obj == item)
      return candidate;
  return nullptr;
}
