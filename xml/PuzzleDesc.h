// Board look of the puzzle family ("Puzzle" files and the Puzzle member of
// the common mini-game description) and its grid geometry.
#pragma once

#include <string>

#include "xml/XmlBinding.h"

inline constexpr const char* kPuzzleDescRoot = "Puzzle";

// Grid geometry. The games take width, height and segments as sizes, so
// they start at zero rather than without a value.
struct TMiniGameField {
  int width = 0;
  int height = 0;
  int segments = 0;
  engVector position;
  float length_between_segments = 0.0f;

  bool operator==(const TMiniGameField&) const = default;

  static void BindMembers(MemberTiXmlBinding<TMiniGameField>& b) {
    b.Optional("width", &TMiniGameField::width);
    b.Optional("height", &TMiniGameField::height);
    b.Optional("segments", &TMiniGameField::segments);
    b.Optional("position", &TMiniGameField::position);
    b.Optional("length_between_segments", &TMiniGameField::length_between_segments);
  }
};

struct TPuzzleDesc {
  TMiniGameField field_data;
  std::string inactive_image;
  std::string active_image;
  std::string over_image;
  std::string back_image;
  engVector back_position;
  std::string over_back_image;
  engVector over_back_position;
  engVector check_button_pos;
  std::string user_sound1;
  std::string user_sound2;

  bool operator==(const TPuzzleDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TPuzzleDesc>& b) {
    b.Required("field_data", &TPuzzleDesc::field_data);
    b.Optional("inactive_image", &TPuzzleDesc::inactive_image);
    b.Optional("active_image", &TPuzzleDesc::active_image);
    b.Optional("over_image", &TPuzzleDesc::over_image);
    b.Optional("back_image", &TPuzzleDesc::back_image);
    b.Optional("back_position", &TPuzzleDesc::back_position);
    b.Optional("over_back_image", &TPuzzleDesc::over_back_image);
    b.Optional("over_back_position", &TPuzzleDesc::over_back_position);
    b.Optional("check_button_pos", &TPuzzleDesc::check_button_pos);
    b.Optional("user_sound1", &TPuzzleDesc::user_sound1);
    b.Optional("user_sound2", &TPuzzleDesc::user_sound2);
  }
};
