// The progress part of a player profile: what the story remembers between
// runs. Holds, per player index of the current location, that player's
// location state with its inventory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One counted inventory item; the name is the key of every lookup.
struct TInventoryItemState {
  std::string name;
  int32_t count = 1;
  int32_t arriving = 0;  // raised instead of count in one mode of sending
  int32_t leaving = 0;   // removals pending, taken before count
  int32_t state_index = 0;
  int32_t tag = 0;  // kind of the game that sent the item
  int32_t aux_int = 0;
  float aux_float = 0.0f;
  float aux_float_2 = 0.0f;

  bool operator==(const TInventoryItemState&) const = default;
};

// The state of one player block of the current location.
struct TLocationState {
  int32_t player_index = 0;
  std::vector<TInventoryItemState> items;  // in slot order

  bool operator==(const TLocationState&) const = default;
};

struct TProgress {
  std::map<int32_t, TLocationState> location_states;  // by player index

  // The state of that player index, inserted with defaults when missing.
  TLocationState& GetLocationState(int32_t player_index);

  bool operator==(const TProgress&) const = default;
};

// Raises the count of the first item of that name by one; otherwise adds a
// new item (count 1, or count when it is not -1) at index, or at the end when
// index is negative or past the last item.
void AddInventoryItem(std::vector<TInventoryItemState>& items, const std::string& name,
                      int32_t index, int32_t count, int32_t tag);
