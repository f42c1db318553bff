// A progress with one entry in every container and its .save bytes, built
// here field by field from the file layout, independent of the program's
// codec. The bytes are also checked in as tests/tools/golden/Kim.save.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "app/player/PlayerFolderFixture.h"
#include "app/player/Progress.h"

inline std::string Byte(uint8_t value) { return std::string(1, static_cast<char>(value)); }

// The maps of texts, times, view offsets and states use key 2, the value of game_number, while
// done_games holds 1, so a mix-up between the current and the finished game shows.
inline TGameProgress GoldenGameProgress() {
  TGameProgress r;
  r.caption = "Cap";
  r.name_desc = "Desc";
  r.sub_location_number = 3;
  r.game_number = 2;
  r.carried_number = 1;
  r.scene_text = "<Scene/>";
  r.list_scene_text = "L";
  r.initial_scene_text = "I";
  r.sub_game_text = "S";
  r.counter_text = "1/5";
  r.game_texts = {{2, "T"}};
  r.game_texts_outer = {{2, "O"}};
  r.game_times = {{2, 40}};
  r.game_values_a = {{5, 6}};
  r.game_values_b = {{7, 8}};
  // Float values here are whole numbers because the file holds them as 32-bit integers: 100.0f and
  // -50.0f become Le32(100) and Le32(-50). A fraction would have no exact counterpart in the
  // bytes.
  r.view_offsets = {{2, {100.0f, -50.0f}}};
  r.done_games = {1};
  r.game_states = {{2, 1}};
  r.sub_location_lock = 1;
  r.sub_location_done = 0;
  r.game_play_time = 90;
  r.level_score = 500;
  r.name_game_pairs = {{{"key", 2}, 2}};
  r.saved_float = 1000.0f;
  r.is_sub_game = 0;
  r.sub_game_ids = {9};
  r.found_names = {"first_find"};
  r.game_counter = 4;
  r.game_flag_a = 1;
  r.game_state_flag = 1;
  r.game_stored_value = 40;
  return r;
}

inline TProgress GoldenProgress() {
  TProgress p;
  p.location_name = "forest";
  p.previous_location_name = "village";
  p.story_completed = 1;
  p.level_keys = {"forest0"};
  p.stored_names = {"stored"};
  p.palette = {1, 1, {7}, {8}};
  p.active_player = 1;
  p.start_game_player0 = 2;
  // A negative value checks the sign: -1 is stored as four 0xFF bytes.
  p.start_game_player1 = -1;
  p.free_play_unlocked = 1;
  // The key must equal sub_location_number inside the entry, 3 in both places, because the bytes
  // hold that number once, in the middle of the entry.
  p.sub_location_progress = {{3, GoldenGameProgress()}};
  p.collection_ids = {11};
  p.object_name_sets = {{3, {"vase"}}};
  p.object_name_pairs = {{3, {{"key", {1, 2}}}}};
  p.object_name_sets_2 = {{4, {"lamp"}}};
  p.global_object_finds = {{"coin", {"gold"}}};
  p.achievements = {"first_find"};
  p.bonus_keys = {"forest_1_2_bonus"};
  p.name_values = {{"value", 9}};
  p.story_names = {"intro"};
  p.condition_names = {"gate"};
  p.collection_initialized = 1;
  p.shown_tutorials = {5};
  p.string_list = {"tip"};
  p.next_game_started = 1;
  p.last_player_index = 1;
  p.saved_score = 1234;
  TLocationState state;
  state.player_index = 0;
  state.sub_location = 3;
  state.game_time = 300;
  TInventoryItemState rope;
  rope.name = "rope";
  rope.count = 2;
  rope.leaving = 1;
  rope.state_index = 1;
  rope.tag = 2;
  rope.use_count = 5;
  rope.aux_float = 3.0f;
  state.items = {rope};
  state.map_room = 1;
  state.mood = 65;
  state.location_extra = 4;
  // The key and state.player_index are both 0 and the bytes hold a single 0 for them, so the two
  // must stay equal.
  p.location_states = {{0, state}};
  p.world_object_names = {"well"};
  p.condition_flags = {{"door", 1}};
  p.money = 150;
  p.play_time = 3600.0f;
  p.item_counts = {{"seed", 3}};
  p.garden_plants = {{"rose", 10.0f, -3.0f, 2, 0}};
  p.hints_enabled = 1;
  p.laboratory_shown = 1;
  p.match3_mode6_seen = 1;
  p.match3_mode5_seen = 0;
  p.saved_counter = 6;
  p.inventory_hint_seen = 1;
  p.level_started_flag = 1;
  // Four characters but five bytes in UTF-8, so its length prefix is 5.
  p.notepad_text = "caf\xC3\xA9";
  p.notepad_ids_text = "1|2";
  p.global_objects_text = "coin|ring";
  p.current_sub_location = 3;
  return p;
}

// The bytes, and where each marked field starts.
struct GoldenBytes {
  std::string bytes;
  // The transparent comparison lets Offset look up a string_view without building a string.
  std::map<std::string, size_t, std::less<>> at;

  // Records the current size, which is where the next appended field starts, and returns the
  // object so that the append can follow in the same statement. Marking a name twice keeps the
  // first offset.
  GoldenBytes& Mark(std::string_view field) {
    at.emplace(std::string(field), bytes.size());
    return *this;
  }
  GoldenBytes& operator+=(const std::string& more) {
    bytes += more;
    return *this;
  }
  // The field must have been marked before; the lookup result is dereferenced without a check.
  size_t Offset(std::string_view field) const { return at.find(field)->second; }
};

// Each container is written as a 32-bit count followed by its entries, and each text as a byte
// length followed by its bytes. The appends must stay in this order, since a field is found only
// by what precedes it.
inline GoldenBytes GoldenSaveBytes() {
  GoldenBytes b;
  b.Mark("header") += Sized("7.7");
  b.Mark("location_name") += Sized("forest");
  b += Sized("village");
  b.Mark("money") += Le32(150);
  b.Mark("after money");
  b += Le32(2);     // start_game_player0
  b += Le32(-1);    // start_game_player1
  b += Le32(1);     // active_player
  // These four bytes match no field of GoldenProgress, but everything behind them would shift if
  // they were dropped.
  b += Le32(0);     // reserved
  b += Le32(3600);  // play_time
  b += Le32(1);     // last_player_index
  b += Byte(1);     // next_game_started
  b += Byte(1);     // hints_enabled
  b += Le32(3);     // current_sub_location
  b += Le32(1);     // laboratory_shown
  b += Le32(1);     // story_completed
  b += Le32(1);     // free_play_unlocked
  b += Byte(1);     // level_started_flag
  b += Le32(1);     // inventory_hint_seen
  b += Le32(1);     // match3_mode6_seen
  b += Le32(0);     // match3_mode5_seen
  b += Le32(6);     // saved_counter
  b += Byte(1);     // collection_initialized
  // The two palette switches stand apart from the palette's lists, which follow only after the
  // three notepad and object texts.
  b += Byte(1);     // palette_enabled
  b += Byte(1);     // palette_flag
  b += Sized("caf\xC3\xA9");
  b += Sized("1|2");
  b += Sized("coin|ring");
  b.Mark("palette_entries") += Le32(1) + Le32(7);
  b += Le32(1) + Le32(8);                            // palette_extra_entries
  b += Le32(1) + Sized("value") + Le32(9);           // name_values
  b += Le32(1) + Le32(11);                           // collection_ids
  b += Le32(1) + Le32(3) + Le32(1) + Sized("vase");  // object_name_sets
  b.Mark("object_name_pairs") += Le32(1) + Le32(3);
  b.Mark("object_name_pairs[0].value") += Le32(1) + Sized("key") + Le32(1) + Le32(2);
  b += Le32(1) + Le32(4) + Le32(1) + Sized("lamp");              // object_name_sets_2
  b += Le32(1) + Le32(5);                                        // shown_tutorials
  b += Le32(1) + Sized("tip");                                   // string_list
  b += Le32(1) + Sized("stored");                                // stored_names
  b += Le32(1) + Sized("seed") + Le32(3);                        // item_counts
  // The plant's last member, 0 in GoldenProgress, gets no bytes: an entry ends after the 2.
  b += Le32(1) + Sized("rose") + Le32(10) + Le32(-3) + Le32(2);  // garden_plants
  b += Le32(1) + Sized("intro");                                 // story_names
  b += Le32(1) + Sized("forest0");                               // level_keys
  b.Mark("location_states") += Le32(1);
  b += Le32(0) + Le32(3) + Le32(300) + Le32(1) + Le32(65) + Le32(4);
  b.Mark("location_states[0].items") += Le32(1);
  // After the name come count 2, then aux_float as the integer 3, then leaving, state_index, tag
  // and use_count. This differs from the order in which GoldenProgress sets them.
  b += Sized("rope") + Le32(2) + Le32(3) + Le32(1) + Le32(1) + Le32(2) + Le32(5);
  b += Le32(1) + Sized("well");            // world_object_names
  b += Le32(1) + Sized("door") + Byte(1);  // condition_flags
  b.Mark("saved_score") += Le32(1234);
  b += Le32(1) + Sized("first_find");                      // achievements
  b += Le32(1) + Sized("forest_1_2_bonus");                // bonus_keys
  b += Le32(1) + Sized("coin") + Le32(1) + Sized("gold");  // global_object_finds
  b += Le32(1) + Sized("gate");                            // condition_names
  // The count is followed directly by the entry's caption, with no key in front.
  b.Mark("sub_location_progress") += Le32(1);
  b += Sized("Cap") + Sized("Desc") + Byte(0);     // caption, name_desc, is_sub_game
  b += Le32(4) + Le32(40) + Le32(500) + Le32(90);  // counter, stored value, score, time
  b += Le32(1000) + Byte(1) + Byte(0);             // saved_float, lock, done
  b += Le32(3) + Le32(2) + Le32(1);                // sub-location, game, carried
  b += Sized("<Scene/>") + Sized("L") + Sized("I");
  b.Mark("sub_location_progress[0].game_texts") += Le32(1) + Le32(2);
  b.Mark("sub_location_progress[0].game_texts[0].value") += Sized("T");
  b += Le32(1) + Le32(1);                          // done_games
  b += Le32(1) + Le32(2) + Sized("O");             // game_texts_outer
  b += Le32(1) + Le32(2) + Le32(40);               // game_times
  b += Le32(1) + Le32(5) + Le32(6);                // game_values_a
  b += Le32(1) + Le32(7) + Le32(8);                // game_values_b
  b += Le32(1) + Le32(2) + Le32(100) + Le32(-50);  // view_offsets
  b += Le32(1) + Le32(2) + Le32(1);                // game_states
  // The two single bytes are game_flag_a and game_state_flag.
  b += Sized("S") + Sized("1/5") + Byte(1) + Byte(1);
  b += Le32(1) + Sized("first_find");               // found_names
  // The pair used as key is flattened: its text, its number 2, then the mapped value 2.
  b += Le32(1) + Sized("key") + Le32(2) + Le32(2);  // name_game_pairs
  b += Le32(1) + Le32(9);                           // sub_game_ids
  return b;
}
