// The progress part of a player profile: everything the story remembers
// between runs, kept in the profile's .save file. Plain value records; sets
// and maps are ordered (strings byte-wise), which is also the file's order.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/player/GameProgress.h"
#include "xml/InventoryItemState.h"

// State of the palette widget.
struct TProgressLists {
  uint8_t palette_enabled = 0;  // while 0 the palette reacts to nothing
  uint8_t palette_flag = 0;
  std::vector<int32_t> palette_entries;
  std::vector<int32_t> palette_extra_entries;

  bool operator==(const TProgressLists&) const = default;
};

// The state of one player block of the current location.
struct TLocationState {
  int32_t player_index = 0;  // the key in location_states
  int32_t sub_location = -1;
  int32_t game_time = 0;
  std::vector<TInventoryItemState> items;  // in slot order
  int32_t map_room = 0;
  int32_t mood = 70;
  int32_t location_extra = -1;

  bool operator==(const TLocationState&) const = default;
};

// A plant placed in the garden.
struct TGardenPlant {
  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  int32_t bed = 0;
  int32_t extra = 0;  // not saved

  bool operator==(const TGardenPlant&) const = default;
};

struct TProgress {
  std::string location_name;  // TechName of the last location stored; a save needs it
  std::string previous_location_name;
  uint8_t story_completed = 0;
  std::set<std::string> level_keys;
  std::set<std::string> stored_names;
  TProgressLists palette;
  uint8_t reserved = 0;
  int32_t active_player = 0;
  int32_t start_game_player0 = -1;
  int32_t start_game_player1 = -1;
  uint8_t free_play_unlocked = 0;
  std::map<int32_t, TGameProgress> sub_location_progress;  // by sub-location number
  std::vector<int32_t> collection_ids;
  std::map<int32_t, std::set<std::string>> object_name_sets;  // by game number
  // By game number: object name -> two counts.
  std::map<int32_t, std::map<std::string, std::pair<int32_t, int32_t>>> object_name_pairs;
  std::map<int32_t, std::set<std::string>> object_name_sets_2;
  std::map<std::string, std::set<std::string>> global_object_finds;
  // Names of the achievements already achieved; they add no score again.
  std::set<std::string> achievements;
  std::set<std::string> bonus_keys;
  std::map<std::string, int32_t> name_values;
  std::set<std::string> story_names;
  std::set<std::string> condition_names;
  uint8_t collection_initialized = 0;
  std::vector<int32_t> shown_tutorials;
  std::vector<std::string> string_list;
  uint8_t next_game_started = 0;
  int32_t last_player_index = 0;
  int32_t saved_score = 0;  // the profile's score follows it after every save and load
  std::map<int32_t, TLocationState> location_states;  // by player index
  std::set<std::string> world_object_names;
  std::map<std::string, uint8_t> condition_flags;
  int32_t money = 0;
  float play_time = 0.0f;  // seconds
  std::map<std::string, int32_t> item_counts;
  std::vector<TGardenPlant> garden_plants;  // in placing order
  uint8_t hints_enabled = 1;
  uint8_t laboratory_shown = 0;
  uint8_t match3_mode6_seen = 0;
  uint8_t match3_mode5_seen = 0;
  int32_t saved_counter = 0;
  uint8_t inventory_hint_seen = 0;
  uint8_t level_started_flag = 0;
  std::string notepad_text;
  std::string notepad_ids_text;     // decimal ids separated by '|'
  std::string global_objects_text;  // split at '|'
  int32_t current_sub_location = 0;

  // A default record that keeps achievements, global_object_finds,
  // collection_ids, collection_initialized, saved_score, next_game_started
  // and free_play_unlocked: moving on to the next location.
  void ResetKeepingCollections();

  // The state of that player index, inserted with defaults when missing.
  TLocationState& GetLocationState(int32_t player_index);

  // The record of that sub-location, or null.
  TGameProgress* FindGameProgress(int32_t sub_location_number);
  const TGameProgress* FindGameProgress(int32_t sub_location_number) const;

  // out := the game_texts entry of that game in that sub-location's record;
  // false, with out empty, when the record or the entry is missing.
  [[nodiscard]] bool FindGameStringInProgress(int32_t sub_location_number, int32_t game_number,
                                              std::string& out) const;

  bool operator==(const TProgress&) const = default;
};

// Raises the count of the first item of that name by one; otherwise adds a
// new item (count 1, or count when it is not -1) at index, or at the end when
// index is negative or past the last item.
void AddInventoryItem(std::vector<TInventoryItemState>& items, const std::string& name,
                      int32_t index, int32_t count, int32_t tag);
