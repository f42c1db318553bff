// A sound reference of the description files: a named sound with loop and
// random-period settings, and the play state it keeps for itself.
#pragma once

#include <string>

#include "xml/XmlBinding.h"

struct TSoundDesc {
  std::string name;
  bool loop = false;
  bool period = false;
  float period_min = 0.0f;
  float period_max = 0.0f;

  // Play state; not part of the file.
  int loop_channel = -1;
  float countdown = 0.0f;
  bool active = true;
  int one_shot_channel = -1;
  bool started = false;

  bool operator==(const TSoundDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSoundDesc>& b) {
    b.Optional("name", &TSoundDesc::name);
    b.Optional("loop", &TSoundDesc::loop);
    b.Optional("period", &TSoundDesc::period);
    b.Optional("period_min", &TSoundDesc::period_min);
    b.Optional("period_max", &TSoundDesc::period_max);
  }
};
