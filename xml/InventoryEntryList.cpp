/*
 * Edits an inventory vector in place, looking entries up by name from the front.
 */
#include "xml/InventoryEntryList.h"

#include <algorithm>
#include <set>

// The pointer goes stale once the list grows, erases or reorders.
TInventoryItemState* FindInventoryEntry(TInventoryEntryList& list, const std::string& name) {
  auto it = std::ranges::find(list, name, &TInventoryItemState::name);
  return it == list.end() ? nullptr : &*it;
}

void TakeInventoryEntry(TInventoryEntryList& list, const std::string& name, bool all) {
  auto it = std::ranges::find(list, name, &TInventoryItemState::name);
  if (it == list.end()) return;
  // Returns before count is touched, even with all set: leaving 2 becomes 1 and the entry stays.
  if (it->leaving > 0) {
    --it->leaving;
    return;
  }
  --it->count;
  if (it->count <= 0 || all) list.erase(it);
}

void RemoveInventoryEntry(TInventoryEntryList& list, const std::string& name) {
  TakeInventoryEntry(list, name, true);
}

void MoveInventoryEntryToEnd(TInventoryEntryList& list, const std::string& name, int index) {
  // Index is only a bound, not a position; a negative one passes.
  if (index >= 0 && static_cast<size_t>(index) >= list.size()) return;
  auto it = std::ranges::find(list, name, &TInventoryItemState::name);
  // Moving A in A, B, C gives B, C, A.
  if (it != list.end()) std::rotate(it, it + 1, list.end());
}

void NormalizeInventoryEntryList(TInventoryEntryList& list) {
  std::set<std::string> seen;
  // Insert reports false for a name already seen.
  std::erase_if(list,
                [&](const TInventoryItemState& entry) { return !seen.insert(entry.name).second; });
  for (TInventoryItemState& entry : list) {
    entry.count = std::max(entry.count, 0);
    entry.arriving = std::max(entry.arriving, 0);
    entry.leaving = std::max(entry.leaving, 0);
  }
}
