/*
 * Finds or creates a player's location state, and stacks inventory items by name.
 */
#include "app/Progress.h"

TLocationState& TProgress::GetLocationState(int32_t player_index) {
  auto [it, inserted] = location_states.try_emplace(player_index);
  if (inserted) it->second.player_index = player_index;
  return it->second;
}

void AddInventoryItem(std::vector<TInventoryItemState>& items, const std::string& name,
                      int32_t index, int32_t count, int32_t tag) {
  for (TInventoryItemState& item : items) {
    // For an item already held, index, count and tag are ignored: a count of 2 becomes 3 even when
    // 5 is passed.
    if (item.name == name) {
      ++item.count;
      return;
    }
  }
  TInventoryItemState item;
  item.name = name;
  item.count = count == -1 ? 1 : count;
  item.tag = tag;
  // With two items, index 1 inserts between them and index 2 appends.
  if (index < 0 || static_cast<size_t>(index) >= items.size())
    items.push_back(std::move(item));
  else
    items.insert(items.begin() + index, std::move(item));
}
