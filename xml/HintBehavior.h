// Hint and tutorial step scripts: independent blocks of steps, each step
// shown by one hint event and closed by another, with the pop-up it shows.
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

class engQuadSprite;

inline constexpr const char* kHintBehaviorRoot = "hint_behavior";

// The hint pop-up "hint_splash" as one step shows it.
struct THintDesc {
  std::string back_spt;
  engVector back_positions;
  engVector check_positions;
  std::string image_spt;
  engVector image_local_pos;
  std::string text;  // localised token
  engVector text_local_pos;
  float text_width = 0.0f;
  float text_height = 0.0f;
  std::string font;
  bool ok_button = false;
  engVector ok_button_pos;
  bool yes_button = false;
  engVector yes_button_pos;
  bool no_button = false;
  engVector no_button_pos;
  bool skip_button = false;
  engVector skip_button_pos;
  std::string array_spt;
  engVector array_pos;
  float array_rotate = 0.0f;
  float range_arrow_modulations = 10.0f;
  float coeff_speed_arrow_modulations = 0.1f;
  bool upper_gui = false;
  bool global = false;
  float time_close = 0.0f;
  int hiding_policy = 0;

  // Not part of the file: the sprites of back_spt, image_spt and array_spt
  // from the script's resources, and how long the step has shown.
  engQuadSprite* back_sprite = nullptr;
  engQuadSprite* image_sprite = nullptr;
  engQuadSprite* arrow_sprite = nullptr;
  float close_timer = 0.0f;

  bool operator==(const THintDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<THintDesc>& b);
};

// One step of a block (items "step").
struct TStepHint {
  std::string type_action;
  std::string close_type;
  std::string param1;
  std::string param2;
  std::string param3;
  std::string param4;
  std::string param5;
  std::string param6;
  std::string param7;
  std::string param13;
  bool open_toolbar = false;
  float radius = 0.0f;
  engVector radius_in_pos;
  THintDesc hint_desc;

  // Not part of the file: the hint event indexes of type_action and
  // close_type (-1 for no hint event name), filled when the script loads.
  int show_event = -1;
  int close_event = -1;
  bool shown = false;
  float event_time = 0.0f;

  bool operator==(const TStepHint&) const = default;

  static void BindMembers(MemberTiXmlBinding<TStepHint>& b);
};

// A sequence of steps (items "Block").
struct TBlockHint {
  std::vector<TStepHint> steps;

  // Not part of the file: the step being watched; below 0 counts as 0, at or
  // past the end the block is finished.
  int current_step = 0;

  bool operator==(const TBlockHint&) const = default;

  static void BindMembers(MemberTiXmlBinding<TBlockHint>& b) {
    b.Required("steps", &TBlockHint::steps);
  }
};

// A hint or tutorial script (root "hint_behavior").
struct THintBehavior {
  std::vector<TBlockHint> Blocks;

  bool operator==(const THintBehavior&) const = default;

  static void BindMembers(MemberTiXmlBinding<THintBehavior>& b) {
    b.Required("Blocks", &THintBehavior::Blocks);
  }
};
