// One piece of a template mini-game ("Sprite" items of the piece lists of
// the common mini-game description).
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

class engQuadSprite;

struct TSpriteStates {
  std::vector<std::string> States;
  std::vector<std::string> States_Over;
  std::vector<std::string> States_Press;
  std::vector<std::string> States_Finished;
  int mutex = 0;
  int sequence = 0;
  int brush = 0;
  int paint = 0;
  std::string cursor;
  std::string dialog;
  std::string error_dialog;
  std::string mask_spt;
  engVector position;
  engVector need_position;
  float min_height = 0.0f;
  float max_height = 0.0f;
  float min_length = 0.0f;
  int first_state = 0;
  int need_state = 0;
  float rotate = 0.0f;
  bool accept_good_state = false;
  int angles = 1;
  int first_angle = 0;
  int need_delta_first_angle = 0;
  std::string icon_spt;
  engVector icon_position;
  std::string drop_spt;
  std::string particle_fx;
  engVector particle_fx_delta;
  std::string press_sound;
  std::string user_sound1;
  std::string user_sound2;
  std::string user_sound_rotate;
  std::string user_sound_place;
  std::string neighbors;

  // Run-time state of the element the games keep beside the bound members
  // (no tag binds them). Sprites are the location's, not owned; the game
  // that made the emitter deletes it.
  std::vector<engQuadSprite*> states_sprites;
  std::vector<engQuadSprite*> over_sprites;
  std::vector<engQuadSprite*> press_sprites;
  std::vector<engQuadSprite*> finished_sprites;
  engQuadSprite* first_state_sprite = nullptr;  // States' first sprite as resolved
  int state_index = 0;
  int kind = 0;  // 0 normal, 1 over, 2 pressed, 3 finished, 4 hidden, 5 pressed (second form)
  int previous_kind = 0;
  float fade = 255.0f;  // cross-fade progress; 255: none running
  float angle = 0.0f;   // radians
  engVector start_position;
  engVector collect_position;
  engQuadSprite* hit_sprite = nullptr;
  engQuadSprite* icon_sprite = nullptr;
  engQuadSprite* drop_sprite = nullptr;
  int emitter = -1;
  float press_timer = 0.0f;
  bool shown = true;
  int state_number = 0;
  float scale = 1.0f;             // drawing scale of the element-only render
  float target_angle = 0.0f;      // where a turning element is headed, radians
  std::vector<int> neighbor_ids;  // indices read from neighbors by the games that use them
  std::vector<int> second_ids;    // a second index list (drop_spt in the eyes game)
  float effect_time = 0.0f;       // seconds the element's own effect still plays
  bool powered = false;           // reached by the energy chain's current

  bool operator==(const TSpriteStates&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSpriteStates>& b) {
    b.Required("States", &TSpriteStates::States);
    b.Optional("States_Over", &TSpriteStates::States_Over);
    b.Optional("States_Press", &TSpriteStates::States_Press);
    b.Optional("States_Finished", &TSpriteStates::States_Finished);
    b.Optional("mutex", &TSpriteStates::mutex);
    b.Optional("sequence", &TSpriteStates::sequence);
    b.Optional("brush", &TSpriteStates::brush);
    b.Optional("paint", &TSpriteStates::paint);
    b.Optional("cursor", &TSpriteStates::cursor);
    b.Optional("dialog", &TSpriteStates::dialog);
    b.Optional("error_dialog", &TSpriteStates::error_dialog);
    b.Optional("mask_spt", &TSpriteStates::mask_spt);
    b.Required("position", &TSpriteStates::position);
    b.Optional("need_position", &TSpriteStates::need_position);
    b.Optional("min_height", &TSpriteStates::min_height);
    b.Optional("max_height", &TSpriteStates::max_height);
    b.Optional("min_length", &TSpriteStates::min_length);
    b.Optional("first_state", &TSpriteStates::first_state);
    b.Optional("need_state", &TSpriteStates::need_state);
    b.Optional("rotate", &TSpriteStates::rotate);
    b.Optional("accept_good_state", &TSpriteStates::accept_good_state);
    b.Optional("angles", &TSpriteStates::angles);
    b.Optional("first_angle", &TSpriteStates::first_angle);
    b.Optional("need_delta_first_angle", &TSpriteStates::need_delta_first_angle);
    b.Optional("icon_spt", &TSpriteStates::icon_spt);
    b.Optional("icon_position", &TSpriteStates::icon_position);
    b.Optional("drop_spt", &TSpriteStates::drop_spt);
    b.Optional("particle_fx", &TSpriteStates::particle_fx);
    b.Optional("particle_fx_delta", &TSpriteStates::particle_fx_delta);
    b.Optional("press_sound", &TSpriteStates::press_sound);
    b.Optional("user_sound1", &TSpriteStates::user_sound1);
    b.Optional("user_sound2", &TSpriteStates::user_sound2);
    b.Optional("user_sound_rotate", &TSpriteStates::user_sound_rotate);
    b.Optional("user_sound_place", &TSpriteStates::user_sound_place);
    b.Optional("neighbors", &TSpriteStates::neighbors);
  }
};
