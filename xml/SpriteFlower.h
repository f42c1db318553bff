// One sprite of the flower games' saved state; the state is a bare list of
// them (items "level_sprite").
#pragma once

#include <string>

#include "xml/XmlBinding.h"

struct TSpriteFlower {
  int spt_number = 0;
  std::string spt_name;
  engVector coord;
  int coormove = 0;
  int activflower = 0;
  float angle = 0.0f;

  bool operator==(const TSpriteFlower&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSpriteFlower>& b) {
    b.Required("spt_number", &TSpriteFlower::spt_number);
    b.Required("spt_name", &TSpriteFlower::spt_name);
    b.Required("coord", &TSpriteFlower::coord);
    b.Required("coormove", &TSpriteFlower::coormove);
    b.Required("activflower", &TSpriteFlower::activflower);
    b.Required("angle", &TSpriteFlower::angle);
  }
};
