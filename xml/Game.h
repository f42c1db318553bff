// One game of a sub-location (a hidden-object scene or a mini-game) and the
// records nested in it: background sounds, sub-games, activation lists,
// end-of-game inventory and find-then-open tasks.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "xml/GameParams.h"
#include "xml/SoundDesc.h"
#include "xml/XmlBinding.h"

class CBaseGame;
class engQuadSprite;
class engResourceSet;

// Background sound set of a game.
struct TSoundArray {
  std::vector<TSoundDesc> sounds;
  float min_limit_time = 0.0f;
  float max_limit_time = 0.0f;

  float wait_time = 0.0f;  // not part of the file

  bool operator==(const TSoundArray&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSoundArray>& b) {
    b.Optional("sounds", &TSoundArray::sounds);
    b.Optional("min_limit_time", &TSoundArray::min_limit_time);
    b.Optional("max_limit_time", &TSoundArray::max_limit_time);
  }
};

// Skin of a sub-game window.
struct TSubGameBlock {
  std::string unique_name;
  std::string back_spt;
  std::string back_over_spt;
  std::string back_over_mg_special_spt;
  std::string spt_back_minigame;
  std::string blur_back_spt;
  std::string button_spt_active;
  std::string button_spt_over;
  std::string button_spt_press;
  std::string button_spt_disable;
  std::string button_spt_maska;
  std::string button_skip_spt_active;
  std::string button_skip_spt_over;
  std::string button_skip_spt_press;
  std::string button_skip_spt_disable;
  engVector window_pos;
  engVector button_delta;
  engVector button_skip_delta;
  int category_mutex = 0;

  bool operator==(const TSubGameBlock&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSubGameBlock>& b);
};

// An object of the scene to activate, iterate or accept.
struct TActivateObj {
  std::string type;
  int game_n = -1;
  int special_iter = -1;

  bool operator==(const TActivateObj&) const = default;

  static void BindMembers(MemberTiXmlBinding<TActivateObj>& b) {
    b.Required("type", &TActivateObj::type);
    b.Optional("game_n", &TActivateObj::game_n);
    b.Optional("special_iter", &TActivateObj::special_iter);
  }
};

// A clickable sub-game of a scene.
struct TSubGameDesc {
  std::string clk_object;
  bool inventory_link = false;
  int game = -1;
  int sublocation = -1;
  int state = 0;
  std::string particle;
  engVector delta_pos;
  bool mini_window = false;
  TSubGameBlock sub_game_block;
  std::vector<TActivateObj> activated_objects;
  std::vector<TActivateObj> iterate_objects;
  engVector starting_origin_shift;
  engVector special_scale_delta;
  bool only_cursor = false;

  // Not part of the file.
  float open_time = 0.0f;
  float close_time = 0.0f;

  bool operator==(const TSubGameDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSubGameDesc>& b);
};

// End-of-game objects with the dialog that shows them, or the objects a game
// takes from the inventory when it ends.
struct TInventoryFinish {
  std::string image;
  engVector delta_obj;
  std::vector<std::string> list;
  std::string title_text;
  std::string desc_text;

  bool operator==(const TInventoryFinish&) const = default;

  static void BindMembers(MemberTiXmlBinding<TInventoryFinish>& b) {
    b.Optional("image", &TInventoryFinish::image);
    b.Optional("delta_obj", &TInventoryFinish::delta_obj);
    b.Required("list", &TInventoryFinish::list);
    b.Optional("title_text", &TInventoryFinish::title_text);
    b.Optional("desc_text", &TInventoryFinish::desc_text);
  }
};

// A find-then-open task: finding one object opens another.
struct TBlockFindOpen {
  std::string find;
  std::string open;
  std::string empty_click_text;
  std::string find_click_text;
  std::string open_click_text;
  std::string particle;
  engVector dlg_pos;

  bool operator==(const TBlockFindOpen&) const = default;

  static void BindMembers(MemberTiXmlBinding<TBlockFindOpen>& b) {
    b.Required("find", &TBlockFindOpen::find);
    b.Required("open", &TBlockFindOpen::open);
    b.Optional("empty_click_text", &TBlockFindOpen::empty_click_text);
    b.Optional("find_click_text", &TBlockFindOpen::find_click_text);
    b.Optional("open_click_text", &TBlockFindOpen::open_click_text);
    b.Optional("particle", &TBlockFindOpen::particle);
    b.Optional("dlg_pos", &TBlockFindOpen::dlg_pos);
  }
};

// exit_pos starts from the game parameters, so records are built after the
// parameters are loaded.
struct TGame {
  int n = 0;
  int starting_default_game_n = -1;
  int return_to_game_n = -1;
  float time_wait_end = 0.0f;
  int next_game = 0;
  bool Location = false;
  bool in_lab = false;
  bool no_active_continue = false;
  bool disable_lab = false;
  bool alone_game = false;
  std::string unique_name;
  bool sub_game = false;
  int sub_game_translate = -1;
  std::string title_game;
  std::string declaration_game;
  int level_time = 0;
  std::string path;
  std::string path_inside;
  std::string path_top;
  float mini_game_wait_time = 0.0f;
  std::string hint_dialog;
  float back_width = 1024.0f;
  float back_height = 768.0f;
  std::string mask_exit;
  engVector mask_exit_pos;
  std::vector<std::string> Backgrounds;
  int inventory_state = 0;
  TSoundArray SoundsBack;
  std::string game_cursor;
  std::string dialog_before;
  std::string dialog_after;
  std::vector<std::string> comics;
  int game_type = 0;
  int game_time = 10;
  std::vector<std::string> game_params;
  std::vector<std::string> game_behavior;
  bool palette_on = false;
  std::vector<std::string> inventory_start;
  std::string game_capiton;
  std::string game_desc;
  std::string game_desc_local;
  std::string game_desc_local_inside;
  std::string game_desc_local_top;
  std::string game_name_desc_global;
  std::vector<TSubGameDesc> subgames;
  std::vector<TBlockFindOpen> find_open_objects;
  std::string hint_path_name;
  std::string hint_path_res;
  std::string wind_name;
  TInventoryFinish inventory_finish;
  TInventoryFinish kill_inventory;
  std::string final_image;
  std::vector<TActivateObj> pre_activated_objects;
  std::vector<TActivateObj> pre_iterated_objects;
  std::vector<TActivateObj> pre_accepted_objects;
  std::vector<TActivateObj> activated_objects;
  std::vector<TActivateObj> iterated_objects;
  std::vector<TActivateObj> accepted_objects;
  std::string game_desc_cheat;
  engVector exit_pos = g_GameParams.hint_exit_from_minigame_default_pos;
  std::string sprite_win;
  engVector pos_sprite_win;
  float time_win = 0.0f;
  std::string particle_win;
  engVector pos_particle_win;

  // Full path of the scene file, set when the location is loaded for play;
  // not part of the file. The in-game controller adds its own run-time state.
  std::string full_path;
  // The sprite of sprite_win, set by BuildBackgroundSprites.
  engQuadSprite* win_sprite = nullptr;
  // The emitter of particle_win the hidden-object game made; -1 for none.
  int win_emitter = -1;
  // Filled by the in-game flow before each store of the game's progress:
  // the running game (null when none), the level's saved float and a set of
  // game numbers.
  CBaseGame* window_game = nullptr;
  float saved_float = 1000.0f;
  std::set<int32_t> sub_game_ids;
  // The mini-game windows opened over this game, by game number: an entry is
  // added when a window opens and stays after it closes (its record's
  // window_game then null). The records live in the same sub-location.
  std::map<int, TGame*> open_windows;
  // The exit mask of the window frame, looked up when the window opens.
  engQuadSprite* mask_exit_sprite = nullptr;

  bool operator==(const TGame&) const = default;

  static void BindMembers(MemberTiXmlBinding<TGame>& b);

  // The sprites of Backgrounds that the resources have, in order, into out
  // (emptied first), and win_sprite; nothing without resources.
  void BuildBackgroundSprites(engResourceSet* resources, std::vector<engQuadSprite*>& out);
};
