// The common mini-game description ("TWordsDesc" files) that the word
// search, memory, match-3 and template games read, each using the members
// it needs, and the memory game's object pairs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xml/BonusDesc.h"
#include "xml/PuzzleDesc.h"
#include "xml/SpriteStates.h"
#include "xml/XmlBinding.h"

inline constexpr const char* kWordsDescRoot = "TWordsDesc";

// One object pair of the memory game ("object_pair" items). cnt is a count
// the game uses as a size, so it starts at zero.
struct TMemoryDesc {
  std::string name;
  int cnt = 0;

  bool operator==(const TMemoryDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TMemoryDesc>& b) {
    // A pair whose name is not followed by cnt still enters the list, with cnt left at 0, so a
    // zero count has to be expected.
    b.Required("name", &TMemoryDesc::name);
    b.Required("cnt", &TMemoryDesc::cnt);
  }
};

// One flat record shared by several games. Only Puzzle is required, so a game cannot tell from a
// successful read that the members it needs were in the file: an absent tag simply leaves the
// default set here. The members fall into two kinds, those bound to a tag in BindMembers and the
// emitter ids at the end, which exist only while the program runs.
struct TWordsDesc {
  TPuzzleDesc Puzzle;
  engVector start_origin;
  std::string back_fx;
  engVector back_fx_pos;
  float back_fx_time_on = 0.0f;
  std::string back_fx_up;
  engVector back_fx_up_pos;
  float back_fx_up_time_on = 0.0f;
  std::string border_spt;
  engVector border_local_position;
  std::string dynamic_border_spt;
  engVector dynamic_border_local_position;
  std::vector<TMemoryDesc> Memory_Desc;
  bool CheckButtonNeed = false;
  // Each piece holds its bound members together with run-time state, including sprite pointers it
  // does not own. Copying a description therefore copies the pointers and the current state, and
  // the copy refers to the same sprites.
  std::vector<TSpriteStates> Sprites_Desc_States;
  std::vector<engVector> points;
  // Same item type as Sprites_Desc_States but a separate list, told apart by the tag of the
  // enclosing element and not by the names of the items.
  std::vector<TSpriteStates> Second_Sprites_Desc_States;
  std::vector<engVector> final_cells;
  float coeff_swap = 0.0f;
  std::string user_particle1;
  std::string user_particle2;
  engVector user_particle_fx_delta;
  std::string particle_effect;
  float particle_effect_time = 0.0f;
  int max_count = 0;
  std::string mask_boiler;
  std::string fire_anim;
  engVector fire_position;
  std::string steam_def_anim;
  std::string steam_right_anim;
  std::string steam_wrong_anim;
  engVector steam_position;
  float steam_time = 0.0f;
  float wait_press_demo = 0.0f;
  float wait_demo_step = 0.0f;
  std::string mask_spt;
  engVector mask_position;
  float pause_time = 0.0f;
  std::string words;
  // The matrix members are bound as one string each. Nothing here splits them or checks them
  // against width and height, so that is up to the code that uses them.
  std::string matrix_fill;
  bool type_no_demo = false;
  std::string iterations_matrix;
  std::string alpha_matrix;
  std::vector<TSpecialCounter> special_counters_pos;
  std::vector<TCellCounterGui> find_counters_interface_pos;
  std::vector<TBonusDesc> bonuses_desc_array;
  std::string bonus_matrix;
  std::string spec_obj_matrix;
  std::vector<TSpecialObjectUp> special_objects_up;
  std::vector<TBonusesSpecArray> bonus_special_array;
  std::string hint_anim;
  std::string divide_anim_arroy;
  std::string gun_anim;
  std::string trap_anim;
  engVector arroy_pos;
  engVector gun_delta_pos;
  engVector gun_delta_pos_kernel;
  int gun_default_strings = 0;
  float time_spawn_period = 0.0f;
  float time_gun_spawn = 0.0f;
  float arroy_rotation = 0.0f;
  float divide_min_lim = 0.0f;
  float divide_max_lim = 0.0f;
  float divide_life_Time = 0.0f;
  std::string accept_particle;
  int width = 0;
  int height = 0;
  float step = 0.0f;
  int width_segment = 0;
  int height_segment = 0;
  std::vector<std::string> random_objects;
  float min_time_limit = 0.0f;
  float max_time_limit = 0.0f;
  float prompt_time_min_limit = 0.0f;
  float prompt_time_max_limit = 0.0f;
  // The only plain number bound here whose default is not zero: a file without the tag gets 3,
  // while a file that writes 0 gets 0.
  float prompt_life_time = 3.0f;
  std::string back_counter_spt;
  std::string wall_spt;
  // Five separate members and not a vector, so a file may leave one out: with only 1 and 3 given,
  // 2 stays empty and 3 keeps its place. In a vector the third would move up.
  std::string back_counter_check_spt1;
  std::string back_counter_check_spt2;
  std::string back_counter_check_spt3;
  std::string back_counter_check_spt4;
  std::string back_counter_check_spt5;
  std::string back_translate_1;
  std::string back_translate_2;
  std::string back_translate_3;
  std::string back_translate_4;
  std::string back_translate_5;
  // Alpha is the top byte: 0x80FF0000 is red at about half opacity, and the default 0 is fully
  // transparent black. The type is unsigned because a value such as 0xFF000000 does not fit a
  // 32-bit signed int.
  std::uint32_t color_cast = 0;  // ARGB
  std::uint32_t color_stat = 0;  // ARGB
  std::string user_sound1;
  std::string user_sound2;
  std::string cursor;

  // Emitters the games make from particle_effect, user_particle1 and
  // user_particle2; -1 while there is none.
  int particle_effect_id = -1;
  // Not bound to a tag, so reading a file does not set the ids and writing the record does not
  // save them.
  int user_particle1_id = -1;
  int user_particle2_id = -1;

  // Compares the emitter ids and the run-time state inside the pieces as well, so a description in
  // use can differ from a fresh read of the same file. Floats are compared exactly.
  bool operator==(const TWordsDesc&) const = default;

  // The order of these calls is the order in which the tags are expected in the file. Each
  // optional member is tried once against the current child and skipped if it does not match; the
  // walk never goes back. Moving a line, or inserting a new one at a place that differs from the
  // files, makes existing files lose that tag and all that follow it.
  static void BindMembers(MemberTiXmlBinding<TWordsDesc>& b) {
    // Must be the first child. If another element comes first, the walk stops at once and the
    // whole record keeps its defaults, although every other member is optional.
    b.Required("Puzzle", &TWordsDesc::Puzzle);
    b.Optional("start_origin", &TWordsDesc::start_origin);
    // For example, after Puzzle a file with back_fx_pos and then back_fx gets only the position:
    // back_fx is passed over while the current child is back_fx_pos, and no later member matches
    // the back_fx child, so it and everything after it stay untaken.
    b.Optional("back_fx", &TWordsDesc::back_fx);
    b.Optional("back_fx_pos", &TWordsDesc::back_fx_pos);
    b.Optional("back_fx_time_on", &TWordsDesc::back_fx_time_on);
    b.Optional("back_fx_up", &TWordsDesc::back_fx_up);
    b.Optional("back_fx_up_pos", &TWordsDesc::back_fx_up_pos);
    b.Optional("back_fx_up_time_on", &TWordsDesc::back_fx_up_time_on);
    b.Optional("border_spt", &TWordsDesc::border_spt);
    b.Optional("border_local_position", &TWordsDesc::border_local_position);
    b.Optional("dynamic_border_spt", &TWordsDesc::dynamic_border_spt);
    b.Optional("dynamic_border_local_position", &TWordsDesc::dynamic_border_local_position);
    b.Optional("Memory_Desc", &TWordsDesc::Memory_Desc);
    b.Optional("CheckButtonNeed", &TWordsDesc::CheckButtonNeed);
    // The piece lists and the point lists alternate: points stands between the two piece lists,
    // and final_cells follows the second. Grouping the two piece lists in a file would lose
    // points.
    b.Optional("Sprites_Desc_States", &TWordsDesc::Sprites_Desc_States);
    b.Optional("points", &TWordsDesc::points);
    b.Optional("Second_Sprites_Desc_States", &TWordsDesc::Second_Sprites_Desc_States);
    b.Optional("final_cells", &TWordsDesc::final_cells);
    b.Optional("coeff_swap", &TWordsDesc::coeff_swap);
    b.Optional("user_particle1", &TWordsDesc::user_particle1);
    b.Optional("user_particle2", &TWordsDesc::user_particle2);
    b.Optional("user_particle_fx_delta", &TWordsDesc::user_particle_fx_delta);
    b.Optional("particle_effect", &TWordsDesc::particle_effect);
    b.Optional("particle_effect_time", &TWordsDesc::particle_effect_time);
    b.Optional("max_count", &TWordsDesc::max_count);
    b.Optional("mask_boiler", &TWordsDesc::mask_boiler);
    b.Optional("fire_anim", &TWordsDesc::fire_anim);
    b.Optional("fire_position", &TWordsDesc::fire_position);
    b.Optional("steam_def_anim", &TWordsDesc::steam_def_anim);
    b.Optional("steam_right_anim", &TWordsDesc::steam_right_anim);
    b.Optional("steam_wrong_anim", &TWordsDesc::steam_wrong_anim);
    b.Optional("steam_position", &TWordsDesc::steam_position);
    b.Optional("steam_time", &TWordsDesc::steam_time);
    b.Optional("wait_press_demo", &TWordsDesc::wait_press_demo);
    b.Optional("wait_demo_step", &TWordsDesc::wait_demo_step);
    b.Optional("mask_spt", &TWordsDesc::mask_spt);
    b.Optional("mask_position", &TWordsDesc::mask_position);
    b.Optional("pause_time", &TWordsDesc::pause_time);
    b.Optional("words", &TWordsDesc::words);
    b.Optional("matrix_fill", &TWordsDesc::matrix_fill);
    b.Optional("type_no_demo", &TWordsDesc::type_no_demo);
    b.Optional("iterations_matrix", &TWordsDesc::iterations_matrix);
    b.Optional("alpha_matrix", &TWordsDesc::alpha_matrix);
    b.Optional("special_counters_pos", &TWordsDesc::special_counters_pos);
    b.Optional("find_counters_interface_pos", &TWordsDesc::find_counters_interface_pos);
    b.Optional("bonuses_desc_array", &TWordsDesc::bonuses_desc_array);
    b.Optional("bonus_matrix", &TWordsDesc::bonus_matrix);
    b.Optional("spec_obj_matrix", &TWordsDesc::spec_obj_matrix);
    b.Optional("special_objects_up", &TWordsDesc::special_objects_up);
    b.Optional("bonus_special_array", &TWordsDesc::bonus_special_array);
    b.Optional("hint_anim", &TWordsDesc::hint_anim);
    b.Optional("divide_anim_arroy", &TWordsDesc::divide_anim_arroy);
    b.Optional("gun_anim", &TWordsDesc::gun_anim);
    b.Optional("trap_anim", &TWordsDesc::trap_anim);
    b.Optional("arroy_pos", &TWordsDesc::arroy_pos);
    b.Optional("gun_delta_pos", &TWordsDesc::gun_delta_pos);
    b.Optional("gun_delta_pos_kernel", &TWordsDesc::gun_delta_pos_kernel);
    b.Optional("gun_default_strings", &TWordsDesc::gun_default_strings);
    b.Optional("time_spawn_period", &TWordsDesc::time_spawn_period);
    b.Optional("time_gun_spawn", &TWordsDesc::time_gun_spawn);
    b.Optional("arroy_rotation", &TWordsDesc::arroy_rotation);
    b.Optional("divide_min_lim", &TWordsDesc::divide_min_lim);
    b.Optional("divide_max_lim", &TWordsDesc::divide_max_lim);
    // The capital T does not matter for reading, since tags are matched without regard to ASCII
    // case; divide_life_time is taken too.
    b.Optional("divide_life_Time", &TWordsDesc::divide_life_Time);
    b.Optional("accept_particle", &TWordsDesc::accept_particle);
    b.Optional("width", &TWordsDesc::width);
    b.Optional("height", &TWordsDesc::height);
    b.Optional("step", &TWordsDesc::step);
    b.Optional("width_segment", &TWordsDesc::width_segment);
    b.Optional("height_segment", &TWordsDesc::height_segment);
    b.Optional("random_objects", &TWordsDesc::random_objects);
    b.Optional("min_time_limit", &TWordsDesc::min_time_limit);
    b.Optional("max_time_limit", &TWordsDesc::max_time_limit);
    b.Optional("prompt_time_min_limit", &TWordsDesc::prompt_time_min_limit);
    b.Optional("prompt_time_max_limit", &TWordsDesc::prompt_time_max_limit);
    b.Optional("prompt_life_time", &TWordsDesc::prompt_life_time);
    b.Optional("back_counter_spt", &TWordsDesc::back_counter_spt);
    b.Optional("wall_spt", &TWordsDesc::wall_spt);
    b.Optional("back_counter_check_spt1", &TWordsDesc::back_counter_check_spt1);
    b.Optional("back_counter_check_spt2", &TWordsDesc::back_counter_check_spt2);
    b.Optional("back_counter_check_spt3", &TWordsDesc::back_counter_check_spt3);
    b.Optional("back_counter_check_spt4", &TWordsDesc::back_counter_check_spt4);
    b.Optional("back_counter_check_spt5", &TWordsDesc::back_counter_check_spt5);
    // All the back_counter_check_spt tags come before the first back_translate tag. A file that
    // pairs them up as spt1, translate_1, spt2 loses spt2 and everything behind it, the colours,
    // sounds and cursor included.
    b.Optional("back_translate_1", &TWordsDesc::back_translate_1);
    b.Optional("back_translate_2", &TWordsDesc::back_translate_2);
    b.Optional("back_translate_3", &TWordsDesc::back_translate_3);
    b.Optional("back_translate_4", &TWordsDesc::back_translate_4);
    b.Optional("back_translate_5", &TWordsDesc::back_translate_5);
    b.Optional("color_cast", &TWordsDesc::color_cast);
    b.Optional("color_stat", &TWordsDesc::color_stat);
    b.Optional("user_sound1", &TWordsDesc::user_sound1);
    b.Optional("user_sound2", &TWordsDesc::user_sound2);
    // The last tag of the record. A member bound after this line is found only in files that put
    // its tag behind cursor, or behind the last tag they use.
    b.Optional("cursor", &TWordsDesc::cursor);
  }
};
