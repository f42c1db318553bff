// Object descriptions: what a world object is and its ordered list of
// states. Only the members in use so far are declared; the others join in
// their file order as their users arrive.
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

// One state of an object.
struct TStateHidingObjDesc {
  std::string sound_fx;
  bool loop_sound = false;

  bool operator==(const TStateHidingObjDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TStateHidingObjDesc>& b) {
    b.Optional("sound_fx", &TStateHidingObjDesc::sound_fx);
    b.Optional("loop_sound", &TStateHidingObjDesc::loop_sound);
  }
};

struct THidingObjectDesc {
  std::string name;
  std::vector<TStateHidingObjDesc> states;
  int layer = 1;

  bool operator==(const THidingObjectDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<THidingObjectDesc>& b) {
    b.Required("name", &THidingObjectDesc::name);
    b.Optional("states", &THidingObjectDesc::states);
    b.Required("layer", &THidingObjectDesc::layer);
  }
};
