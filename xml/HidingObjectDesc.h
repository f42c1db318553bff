// Object descriptions: what a world object is (names, texts, sprites,
// animations, inventory behaviour, layer and flags) and its ordered list of
// states, each with its own look, effects, action, links and media. The
// registry keeps one description per object name; world objects hold the
// index of their current state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/Game.h"
#include "xml/LoadingFlag.h"
#include "xml/XmlBinding.h"

class engQuadSprite;
class CLight;
class CLayeredMovie;
class CAVIObject;

// An animation binding of an animated object (items "animation").
struct TWorldAnimBind {
  std::string name;
  std::vector<std::string> states;
  std::vector<std::string> states_second;

  bool operator==(const TWorldAnimBind&) const = default;

  static void BindMembers(MemberTiXmlBinding<TWorldAnimBind>& b) {
    b.Optional("name", &TWorldAnimBind::name);
    b.Optional("states", &TWorldAnimBind::states);
    b.Optional("states_second", &TWorldAnimBind::states_second);
  }
};

// A further particle effect of a state (items "particle").
struct TObjectParticles {
  std::string particle;
  engVector particle_pos;
  float particle_wait_min_limit = 0.0f;
  float particle_wait_max_limit = 0.0f;
  float particle_fire_min_limit = 0.0f;
  float particle_fire_max_limit = 0.0f;

  // Not part of the file: the effect's wait and fire clocks and its emitter.
  float wait = 0.0f;
  float fire = 0.0f;
  int emitter = -1;

  bool operator==(const TObjectParticles&) const = default;

  static void BindMembers(MemberTiXmlBinding<TObjectParticles>& b);
};

// One state of an object (items " states").
struct TStateHidingObjDesc {
  std::string sprite;
  std::string over_sprite;
  std::string over_sprite_sound;
  std::string sprite_second_state;
  bool no_sprite_mask = false;
  std::string mask_sprite;
  std::string mask_sprite_second_state;
  std::string sprite_drag;
  std::string spritelight;
  std::string sprite_effect;
  std::string LightTypeTemplate;
  engVector LightDelta;
  std::string particle;
  std::string trans_particle;
  engVector particle_pos;
  engVector trans_particle_pos;
  float particle_wait_min_limit = 0.0f;
  float particle_wait_max_limit = 0.0f;
  float particle_fire_min_limit = 0.0f;
  float particle_fire_max_limit = 0.0f;
  int show_hint = 0;
  std::vector<TObjectParticles> particles_array;
  float trans_particle_time = 0.0f;
  std::string movie;
  // Names the state's action: see FindObjectActionIndex.
  std::string mode;
  std::string mode_param;
  std::string mode_param2;
  engVector mode_delta;
  bool auto_play = false;
  std::string click_anim;
  bool no_hint = false;
  bool active_obj = false;
  bool iterate_obj = false;
  bool accept_obj = false;
  std::vector<TActivateObj> activated_objects;
  std::vector<TActivateObj> iterated_objects;
  std::vector<TActivateObj> accepted_objects;
  std::vector<TActivateObj> kill_inventory;
  std::string inventory_cast_obj;
  std::string false_inventory_click_dialog;
  std::string inventory_add_obj;
  std::string cursor;
  engVector arrow_hint_pos;
  float arrow_hint_rot = 0.0f;
  std::string sound_fx;
  bool loop_sound = false;
  int iterate_notebook = 0;
  std::string translate_movie;
  std::string translate_avi;
  engVector avi_pos;
  bool scale_translate = false;
  bool fast_iterate = false;
  bool hide_cursor_object = false;
  std::string linked_objects;
  float translate_time = 0.0f;
  engVector hint_delta;
  bool pre_cash_anim = false;
  int add_task = -1;
  int delete_task = -1;

  // Not part of the file; filled by the image loader, the location loader and
  // the world objects. Sprites belong to the image cache or a resource set.
  engQuadSprite* sprite_image = nullptr;
  engQuadSprite* over_image = nullptr;
  engQuadSprite* effect_image = nullptr;
  engQuadSprite* second_image = nullptr;
  engQuadSprite* second_mask_image = nullptr;
  // The mask picture, held only while the hit mask is built from it.
  engQuadSprite* mask_image = nullptr;
  engQuadSprite* drag_image = nullptr;
  // Hit mask of the state's sprite, one bit per pixel, and the texture
  // rectangle it covers.
  std::vector<std::uint8_t> mask_bits;
  engVector mask_origin;
  float mask_width = 0.0f;
  float mask_height = 0.0f;
  // The mask was looked for with the sprite at hand; a state that has none
  // (a refused file) is not searched for again at every draw.
  bool mask_tried = false;
  // Lives and dies with the description (copies share it).
  std::shared_ptr<CLight> light;
  int action = -1;
  int particle_emitter = -1;
  int trans_particle_emitter = -1;
  // Movies of the state, each counted once by the movie library; the
  // description's last user object releases them.
  CLayeredMovie* movie_instance = nullptr;
  CLayeredMovie* mode_movie_instance = nullptr;
  CLayeredMovie* click_movie_instance = nullptr;
  CLayeredMovie* translate_movie_instance = nullptr;
  // AVI players of mode_param and of translate_avi.
  std::shared_ptr<CAVIObject> mode_avi;
  std::shared_ptr<CAVIObject> translate_avi_player;
  // The particle hides while a hint is shown.
  bool hint_particle = false;
  // Seconds a WaitTime state still waits; above any mode_param until the
  // state first counts down.
  float wait_left = 3.0e38f;
  // Far off until the state's particle cycle draws a wait.
  float particle_wait_time = 10000000000.0f;

  bool operator==(const TStateHidingObjDesc&) const = default;

  // Builds the hit mask from the alpha of the image's texture rectangle
  // (clamped to the texture): rows of mask_width bits from its top-left
  // corner. Nothing when a mask exists or the image has no texture.
  void BuildHitMaskFromAlpha(engQuadSprite* image);

  static void BindMembers(MemberTiXmlBinding<TStateHidingObjDesc>& b);
};

struct THidingObjectDesc {
  std::string name;
  std::string name_desc;
  std::string name_desc_sprite;
  std::string type;
  std::string global_desc;
  std::string on_get_desc;
  std::string on_get_desc_sprite;
  std::vector<TStateHidingObjDesc> states;
  int inventory_slot = 0;
  std::string particle_to_inventory;
  engVector particle_to_inventory_delta;
  std::string particle_combine_objects;
  bool accept_no_effect = false;
  std::string inventory_combi;
  std::string combi_result;
  std::string sprite;
  std::string mask_sprite;
  std::string to_image_anim;
  std::string to_shirt_anim;
  std::vector<TWorldAnimBind> animation_descs;
  std::string left_gui_norm_spt;
  std::string left_gui_back_spt;
  std::string animation_base_default;
  std::string animation_base_block;
  std::string animation_base_block_ni;
  std::string animation;
  std::string animation_selected;
  std::string animation_block;
  std::string animation_block_free;
  std::string animation_no_image;
  std::string animation_no_image_free;
  std::string animation_accepted;
  std::string sprite_silhouette;
  std::string sprite_desc;
  std::string sprite_path;
  std::string sprite_icon;
  std::string sprite_icon_add;
  std::string sprite_icon_back;
  std::string drag_spt;
  std::string window_spt;
  bool clip_textures = false;
  int inventory_max_parts = 0;
  std::string complete_inv_obj;
  std::string text_inv_desc;
  std::string text_inv_desc_sprite;
  std::string on_get_title;
  std::vector<std::string> parts_names;
  std::string general_object_name;
  int layer = 1;
  bool decor = true;
  int hide_alpha = 255;
  bool search_magnifier = false;
  bool part_of_global_obj = false;
  std::string alternative_font;
  std::string accept_particle;
  int money = 0;
  bool fallen_down = false;
  bool blocked = false;
  bool hard_blocked = false;
  bool artefact = false;
  bool wall = false;
  int mutex = 0;
  int radius_effect = 0;
  std::string move_particle;
  bool inventory_obj = false;
  std::string inventory_need_obj;
  std::vector<std::string> inventory_need_objects;
  int inventory_need_cnt = 0;
  int inventory_use_cnt = 0;
  int min_emotion = 0;
  int max_emotion = 100;

  // Not part of the file. The image loader loads sprite_image (with the
  // clip_textures setting); the location loader resolves the others from the
  // location resources.
  engQuadSprite* sprite_image = nullptr;
  engQuadSprite* mask_image = nullptr;
  engQuadSprite* silhouette_image = nullptr;
  engQuadSprite* left_gui_norm_image = nullptr;
  engQuadSprite* left_gui_back_image = nullptr;
  int load_index = 0;  // the location loader sets -1
  // Held while a thread loads this description's images; a second load meanwhile
  // does nothing.
  TLoadingFlag loading;
  // World objects bound to this description that have not released their
  // states: the shared state media go with the last one.
  int media_users = 0;

  bool operator==(const THidingObjectDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<THidingObjectDesc>& b);
};

// Whether a read description is kept: it needs a name and a sprite or an
// animation.
bool IsDescriptionTaken(const THidingObjectDesc& desc);

// Reads one description file through the virtual file system (the root's
// name is not compared). True only when the file was read and the
// description is taken, whether or not every required member was there;
// what was read stays in desc either way.
[[nodiscard]] bool ReadHidingObjectDescFile(const char* path, THidingObjectDesc* desc,
                                            const VfsFileReader& vfs = kModuleVfs);
