// The circles description that the in-game controller reads when it loads
// ("data/Scripts/Game/Circles.xml", root "Circles_desc").
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

// Defines the record read from the circles file, with its root name and path. BindMembers pairs
// each XML member name with a field, and the defaulted comparison covers every field. The three
// sprite-like strings and four limits are required, while the vector and position lists may be
// absent.
inline constexpr const char* kCirclesDescRoot = "Circles_desc";
inline constexpr const char* kCirclesDescPath = "data/Scripts/Game/Circles.xml";

// The floats start at zero, so a read that stops at a missing required member leaves no
// indeterminate limit.
struct TCirclesDesc {
  std::string Circle_Light1;
  std::string Circle_Light2;
  std::string Circle_Open;
  float min_random_limit_wait = 0.0f;
  float max_random_limit_wait = 0.0f;
  float min_random_limit_play = 0.0f;
  float max_random_limit_play = 0.0f;
  engVector counters_delta;
  std::vector<engVector> Circles1_pos;
  std::vector<engVector> Circles2_pos;
  std::vector<engVector> Open_Pos;

  bool operator==(const TCirclesDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TCirclesDesc>& b) {
    b.Required("Circle_Light1", &TCirclesDesc::Circle_Light1);
    b.Required("Circle_Light2", &TCirclesDesc::Circle_Light2);
    b.Required("Circle_Open", &TCirclesDesc::Circle_Open);
    b.Required("min_random_limit_wait", &TCirclesDesc::min_random_limit_wait);
    b.Required("max_random_limit_wait", &TCirclesDesc::max_random_limit_wait);
    b.Required("min_random_limit_play", &TCirclesDesc::min_random_limit_play);
    b.Required("max_random_limit_play", &TCirclesDesc::max_random_limit_play);
    // From here on members may be absent: a fresh record then keeps empty lists, so check the size
    // before indexing.
    b.Optional("counters_delta", &TCirclesDesc::counters_delta);
    b.Optional("Circles1_pos", &TCirclesDesc::Circles1_pos);
    b.Optional("Circles2_pos", &TCirclesDesc::Circles2_pos);
    b.Optional("Open_Pos", &TCirclesDesc::Open_Pos);
  }
};
