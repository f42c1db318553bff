// The progress part of a player profile: what the story remembers between
// runs. Holds, per player index of the current location, that player's
// location state with its inventory.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "xml/InventoryItemState.h"

// The state of one player block of the current location.
struct TLocationState {
  int32_t player_index = 0;
  std::vector<TInventoryItemState> items;  // in slot order

  bool operator==(const TLocationState&) const = default;
};

struct TProgress {
  std::map<int32_t, TLocationState> location_states;  // by player index
  // Names of the achievements already achieved; they add no score again.
  std::set<std::string> achievements;

  // The state of that player index, inserted with defaults when missing.
  TLocationState& GetLocationState(int32_t player_index);

  bool operator==(const TProgress&) const = default;
};

// Raises the count of the first item of that name by one; otherwise adds a
// new item (count 1, or count when it is not -1) at index, or at the end when
// index is negative or past the last item.
void AddInventoryItem(std::vector<TInventoryItemState>& items, const std::string& name,
                      int32_t index, int32_t count, int32_t tag);
