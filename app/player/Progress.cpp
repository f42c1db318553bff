/*
 * Looks up, resets and extends the plain records of a player's progress. The lookups by
 * sub-location leave the maps unchanged, whereas GetLocationState inserts what is missing, so it
 * cannot serve as a test for a player's presence. Item lists are vectors in slot order, and
 * AddInventoryItem matches them by name.
 */
#include "app/player/Progress.h"

#include <limits>

void TProgress::ResetKeepingCollections() {
  TProgress fresh;
  // Moved out before the assignment below replaces the whole record; a member not named here falls
  // back to its default.
  fresh.achievements = std::move(achievements);
  fresh.global_object_finds = std::move(global_object_finds);
  fresh.collection_ids = std::move(collection_ids);
  fresh.collection_initialized = collection_initialized;
  fresh.saved_score = saved_score;
  fresh.next_game_started = next_game_started;
  fresh.free_play_unlocked = free_play_unlocked;
  *this = std::move(fresh);
}

TLocationState& TProgress::GetLocationState(int32_t player_index) {
  auto [it, inserted] = location_states.try_emplace(player_index);
  // Keeps the map key and the record's own index equal; the .save stores just the latter.
  if (inserted) it->second.player_index = player_index;
  return it->second;
}

TGameProgress* TProgress::FindGameProgress(int32_t sub_location_number) {
  auto it = sub_location_progress.find(sub_location_number);
  return it == sub_location_progress.end() ? nullptr : &it->second;
}

const TGameProgress* TProgress::FindGameProgress(int32_t sub_location_number) const {
  auto it = sub_location_progress.find(sub_location_number);
  return it == sub_location_progress.end() ? nullptr : &it->second;
}

bool TProgress::FindGameStringInProgress(int32_t sub_location_number, int32_t game_number,
                                         std::string& out) const {
  out.clear();
  const TGameProgress* record = FindGameProgress(sub_location_number);
  if (!record) return false;
  auto it = record->game_texts.find(game_number);
  if (it == record->game_texts.end()) return false;
  out = it->second;
  return true;
}

void AddInventoryItem(std::vector<TInventoryItemState>& items, const std::string& name,
                      int32_t index, int32_t count, int32_t tag) {
  for (TInventoryItemState& item : items) {
    if (item.name == name) {
      // A count restored from a file may already be at the limit.
      if (item.count < std::numeric_limits<int32_t>::max()) ++item.count;
      return;
    }
  }
  TInventoryItemState item;
  item.name = name;
  item.count = count == -1 ? 1 : count;
  item.tag = tag;
  // An index equal to the size also appends: with 3 items, index 3 goes to the end and index 1
  // before the second item.
  if (index < 0 || static_cast<size_t>(index) >= items.size())
    items.push_back(std::move(item));
  else
    items.insert(items.begin() + index, std::move(item));
}
