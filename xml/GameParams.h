// Program-wide settings of one game build, read once at start-up from
// "Data/Game_Param.xml" and only read afterwards.
#pragma once

#include <string>
#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/XmlBinding.h"

// The records below hold nothing but pointers to sprites, so this declaration is enough and the
// sprite's own header is not needed.
class engQuadSprite;

// Options a new player profile takes when no profile is current.
struct TDefSettings {
  // The initial values here stay in force until a read replaces them. The scalar binding leaves a
  // value alone when its element's text does not parse, so a malformed volume ends up as 0 without
  // failing the read.
  int music_volume = 0;
  int sound_volume = 0;
  bool full_screen = false;
  bool custom_cursor = false;
  bool wide_screen = false;

  // Compares member by member, so a member added later is compared without a change here.
  bool operator==(const TDefSettings&) const = default;

  // Members are matched to child elements by position, so the order of these calls is the order
  // the file must keep. Swapping two of them changes which files can be read.
  static void BindMembers(MemberTiXmlBinding<TDefSettings>& b) {
    b.Required("music_volume", &TDefSettings::music_volume);
    b.Required("sound_volume", &TDefSettings::sound_volume);
    b.Required("full_screen", &TDefSettings::full_screen);
    b.Required("custom_cursor", &TDefSettings::custom_cursor);
    // Optional, so a file that ends after custom_cursor still reads whole and wide_screen stays
    // false.
    b.Optional("wide_screen", &TDefSettings::wide_screen);
  }
};

// One light of the main menu's thunderstorm, by light description name.
struct TThunderStormAuthorize {
  // The link to the light is by text alone; nothing in this record checks that a light of that
  // name exists.
  std::string name;
  engVector pos;

  bool operator==(const TThunderStormAuthorize&) const = default;

  // Both members are required: a light with no name or no position is a failed read, not an entry
  // with defaults.
  static void BindMembers(MemberTiXmlBinding<TThunderStormAuthorize>& b) {
    b.Required("name", &TThunderStormAuthorize::name);
    b.Required("pos", &TThunderStormAuthorize::pos);
  }
};

// Edge arrows that scroll the camera while the left button is held on them.
struct TEdgeFieldMask {
  // Starts false, and the other bound members are optional too, so an empty element is a valid
  // record with use off.
  bool use = false;
  engVector pos_left;
  engVector pos_top;
  engVector pos_right;
  engVector pos_bottom;
  // The names pair with the sprite pointers below by stem: left_spt goes with left, left_spt_on
  // with left_on, and so on for the other edges.
  std::string left_spt;
  std::string top_spt;
  std::string right_spt;
  std::string bottom_spt;
  std::string left_spt_on;
  std::string top_spt_on;
  std::string right_spt_on;
  std::string bottom_spt_on;
  float camera_coeff = 0.0f;

  // Created at start-up from the eight names above; not part of the file.
  engQuadSprite* left = nullptr;
  // These are raw pointers and the record has no destructor: destroying it frees no sprite, and a
  // copy points at the same sprites as the original.
  engQuadSprite* top = nullptr;
  engQuadSprite* right = nullptr;
  engQuadSprite* bottom = nullptr;
  engQuadSprite* left_on = nullptr;
  engQuadSprite* top_on = nullptr;
  engQuadSprite* right_on = nullptr;
  engQuadSprite* bottom_on = nullptr;

  // Sprites are compared by address, so two records read from the same file stop being equal once
  // one of them has its sprites created.
  bool operator==(const TEdgeFieldMask&) const = default;

  // The sprite pointers are not bound, so a read never sets them. The file order is use, the
  // positions, the plain names, the "_on" names and last camera_coeff.
  static void BindMembers(MemberTiXmlBinding<TEdgeFieldMask>& b) {
    b.Optional("use", &TEdgeFieldMask::use);
    b.Optional("pos_left", &TEdgeFieldMask::pos_left);
    b.Optional("pos_top", &TEdgeFieldMask::pos_top);
    b.Optional("pos_right", &TEdgeFieldMask::pos_right);
    b.Optional("pos_bottom", &TEdgeFieldMask::pos_bottom);
    b.Optional("left_spt", &TEdgeFieldMask::left_spt);
    b.Optional("top_spt", &TEdgeFieldMask::top_spt);
    b.Optional("right_spt", &TEdgeFieldMask::right_spt);
    b.Optional("bottom_spt", &TEdgeFieldMask::bottom_spt);
    b.Optional("left_spt_on", &TEdgeFieldMask::left_spt_on);
    b.Optional("top_spt_on", &TEdgeFieldMask::top_spt_on);
    b.Optional("right_spt_on", &TEdgeFieldMask::right_spt_on);
    b.Optional("bottom_spt_on", &TEdgeFieldMask::bottom_spt_on);
    b.Optional("camera_coeff", &TEdgeFieldMask::camera_coeff);
  }
};

// Every member is optional; an empty string switches its feature off.
struct TGameParams {
  std::string default_player_name;
  bool random_list = false;
  int max_list_profiles = 0;
  float wait_time_for_game_end = 0.0f;
  int default_window_width = 0;
  int default_window_height = 0;
  engVector loading_position;
  bool minigames_threaded_load = false;
  bool no_end_dialog = false;
  bool only_match3_dlg = false;
  engVector delta_status;
  bool vertical_toolbar = false;
  bool play_logo = false;
  bool skip_logo_by_lbm = false;
  // The one flag of this record that starts true, so a file that leaves it out keeps it on.
  bool global_map = true;
  bool inventory_always_on_top = false;
  bool show_object_pickup_dialog = false;
  bool object_pickup_dialog_mask_test = false;
  // A nonzero default is a working setting: when the element is absent or its text does not parse,
  // the value is 1.3, not 0. Changing the number here changes the result for such files.
  float object_to_inventory_speed = 1.3f;
  bool authorize_menu_behavior = false;
  std::string game_name;
  std::string company;
  std::string publisher;
  std::string game_tech_name;
  float black_alpha = 128.0f;
  engVector time_pos;
  std::string time_particle;
  engVector time_particle_pos;
  std::vector<std::string> Bubbles;
  std::string global_map_hint_anim;
  std::string global_map_hint_spt;
  engVector pos_anim_hint;
  engVector pos_spt_hint;
  engVector hint_exit_from_minigame_default_pos;
  float hint_radius = 0.0f;
  // The group may be left out as a whole, but once present it must hold the four required members
  // of TDefSettings.
  TDefSettings default_settings;
  std::string particle_to_inventory;
  std::string movie_name;
  std::string movie_name_first;
  std::string music_movie_first_name;
  std::string music_movie_name;
  engVector default_continue_pos;
  engVector bonus_continue_pos;
  bool bonus_btn_disabled = false;
  std::vector<TThunderStormAuthorize> ThunderStorm;
  float life_time_hint_arrow = 0.0f;
  float coeff_int_alpha_hint_arrow = 0.0f;
  float click_anim_alpha_change_factor = 300.0f;
  std::vector<std::string> Cursors_Anims;
  std::vector<std::string> Cursors_Particles;
  // Nothing in the record keeps this list as long as Cursors_Particles, so an index valid in one
  // must still be checked against the other.
  std::vector<engVector> Cursors_Particles_delta;
  float wait_time_skip_line = 0.0f;
  float procent_line_int = 0.0f;
  float coeff_speed_dialog_open = 250.0f;
  std::string list_particle_accept;
  int free_game_max_count_objs = 0;
  int finding_with_lantern_alpha = 255;
  int max_false_clicks = 0;
  std::string false_clicks_fx;
  engVector false_clicks_fx_pos;
  float time_blocked_false_clicks = 0.0f;
  float speed_cursor_coeff = 0.0f;
  // The five level_normal members repeat the five for false clicks above, and the level_hard ones
  // do so again. Each group has its own zero defaults; the record has no fallback from one group
  // to another.
  int level_normal_max_clicks = 0;
  std::string level_normal_clicks_fx;
  engVector level_normal_clicks_fx_pos;
  float level_normal_time_blocked_clicks = 0.0f;
  float level_normal_speed_cursor_coeff = 0.0f;
  int level_hard_max_clicks = 0;
  std::string level_hard_clicks_fx;
  engVector level_hard_clicks_fx_pos;
  float level_hard_time_blocked_clicks = 0.0f;
  float level_hard_speed_cursor_coeff = 0.0f;
  float hint_charge_time = 0.0f;
  float first_hint_charge_time = 0.0f;
  engVector delta_hint_anim;
  bool allow_hide_object_dialog_by_lbm = false;
  bool first_inventory_kill = false;
  int inventory_type = 0;
  bool inventory_back_up = false;
  std::vector<std::string> inventory_per_create;
  std::vector<engVector> inventory_elements_shift;
  std::vector<engVector> inventory_elements_shift_revert_xo;
  std::vector<engVector> inventory_xcount_elements_shift;
  std::vector<std::string> match3_elements_objects_inventory;
  std::string scale_particle;
  bool last_movie_system = false;
  float scroll_int_coeff = 0.0f;
  bool trans_area_ignore_inventory = false;
  std::string add_to_notebook_particle;
  engVector notebook_particle_pos;
  std::string add_to_notebook_anim;
  engVector notebook_anim_pos;
  std::string add_to_notebook_anim2;
  engVector notebook_anim2_pos;
  std::string anim_notebook_open;
  engVector anim_notebook_open_pos;
  std::string anim_notebook_close;
  engVector anim_notebook_close_pos;
  std::string add_to_loading_anim;
  engVector loading_anim_pos;
  std::string void_click_fx;
  float mini_window_coeff_open = 200.0f;
  std::vector<int> pages_notebook_first;
  std::string particle_menu;
  engVector particle_menu_pos;
  std::string particle_get_hint_active;
  std::string particle_get_hint_no_active;
  engVector particle_get_hint_pos;
  float particle_get_hint_speed = 200.0f;
  int particle_get_hint_turnoff_on_found_item = 0;
  bool alpha_kill = false;
  bool skip_ctrl_match3 = false;
  float dialog_timeByText_coeff = 0.1f;
  bool hard_level_dialog = false;
  float norm_level_skip_coeff = 1.0f;
  float norm_level_hint_coeff = 1.0f;
  TEdgeFieldMask edge_field_mask;
  bool list_object_up = false;
  bool alpha_translate = false;
  bool drug_no_cursor = false;
  int max_visible_elements_rever_xo = 0;
  std::string global_map_curent_anim;
  engVector global_map_curent_anim_pos;
  // Defaults to 1, while the two artefact coefficients after it default to 0.
  float fallen_counters_coeff = 1.0f;
  float fill_artefacts_coeff = 0.0f;
  float null_artefacts_coeff = 0.0f;
  float alpha_word = 128.0f;
  float delay_skip = 0.0f;
  bool delete_profile = false;
  engVector achiev_dlg_pos;
  int achiev_dlg_y_offset = 10;
  float achiev_dlg_life_time = 4.0f;
  bool hidden_object_fly = false;
  std::string advertisement_site;

  // Filled at start-up from Cursors_Anims and Cursors_Particles; not part of the file.
  std::vector<int> cursor_anim_ids;
  // Has to be filled after the load, since the names it is made from are empty until then.
  std::vector<int> cursor_emitter_ids;

  // Also covers the cursor id lists and the sprite pointers inside edge_field_mask, so a freshly
  // read record differs from one whose ids or sprites have been created.
  bool operator==(const TGameParams&) const = default;

  // A new member must be bound at the position its element has in the file; at a wrong place it
  // costs the members after it as well.
  static void BindMembers(MemberTiXmlBinding<TGameParams>& b);
};

// Code that runs before LoadGameParams sees the initial values above, and nothing in the record
// tells that state from a loaded one.
extern TGameParams g_GameParams;

// Reads the parameters document at path into g_GameParams. False, with the
// record untouched, when the file is missing or its root is not exactly
// "Game_Params"; false too when a member failed (what was read is kept).
[[nodiscard]] bool LoadGameParams(const char* path, const VfsFileReader& vfs = kModuleVfs);
