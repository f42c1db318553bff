// One counted item of a player's inventory list, as the progress record
// saves it and the inventory-list operations change it.
#pragma once

#include <cstdint>
#include <string>

// One counted inventory item; the name is the key of every lookup.
struct TInventoryItemState {
  std::string name;
  int32_t count = 1;
  int32_t arriving = 0;  // raised instead of count in one mode of sending
  int32_t leaving = 0;   // removals pending, taken before count
  int32_t state_index = 0;
  int32_t tag = 0;        // kind of the game that sent the item
  int32_t use_count = 0;  // times the item was used on a scene object
  float aux_float = 0.0f;
  float aux_float_2 = 0.0f;

  bool operator==(const TInventoryItemState&) const = default;
};
