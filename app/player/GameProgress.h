// The saved state of one sub-location: the game last stored there, its state
// texts, per-game texts, timers, values and progress states. A plain value
// record; the profile keeps one per sub-location number.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

// Scroll position of a game's view when it was stored.
struct TViewOffset {
  float x = 0.0f;
  float y = 0.0f;

  bool operator==(const TViewOffset&) const = default;
};

struct TGameProgress {
  std::string caption;               // the game record's "game_capiton"
  std::string name_desc;             // the game record's "game_name_desc_global"
  std::string extra_text;            // not saved
  int32_t sub_location_number = -1;  // the key in sub_location_progress
  int32_t game_number = -1;          // the game stored; -1: none, dropped on load
  int32_t carried_number = -1;       // written by the level start, carried by every store
  std::string scene_text;
  std::string list_scene_text;
  std::string initial_scene_text;
  std::string sub_game_text;
  std::string counter_text;
  std::map<int32_t, std::string> game_texts;        // by game number: text to restore from
  std::map<int32_t, std::string> game_texts_outer;  // by game number: outer state text
  std::map<int32_t, int32_t> game_times;
  std::map<int32_t, int32_t> game_values_a;
  std::map<int32_t, int32_t> game_values_b;
  std::map<int32_t, TViewOffset> view_offsets;  // by game number
  std::set<int32_t> done_games;
  std::map<int32_t, int32_t> game_states;  // by game number; absent counts as -1
  std::string transient_text;              // not saved
  uint8_t sub_location_lock = 0;
  uint8_t sub_location_done = 0;
  int32_t game_play_time = 0;  // whole seconds
  int32_t level_score = 0;
  // (object name, game number) -> game number, ordered by name, then number.
  std::map<std::pair<std::string, int32_t>, int32_t> name_game_pairs;
  float saved_float = 1000.0f;
  uint8_t is_sub_game = 0;
  std::set<int32_t> sub_game_ids;
  std::set<std::string> found_names;  // achievements awarded during the game
  int32_t game_counter = 0;
  uint8_t game_flag_a = 0;
  uint8_t game_state_flag = 0;
  int32_t game_stored_value = 0;

  bool operator==(const TGameProgress&) const = default;
};
