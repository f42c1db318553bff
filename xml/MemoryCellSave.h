// One card of the memory game's saved state; the state is a bare list of
// them (items "block").
#pragma once

#include <string>

#include "xml/XmlBinding.h"

struct TMemoryCellSave {
  std::string type_obj;
  int index = -1;  // an item not yet read holds no card

  bool operator==(const TMemoryCellSave&) const = default;

  static void BindMembers(MemberTiXmlBinding<TMemoryCellSave>& b) {
    b.Required("type_obj", &TMemoryCellSave::type_obj);
    b.Required("index", &TMemoryCellSave::index);
  }
};
