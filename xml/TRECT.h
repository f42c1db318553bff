// Integer rectangle of the description files.
#pragma once

#include "xml/MemberTiXmlBinding.h"

// Children must come in the order bound below: with left, top, bottom, right, both right and
// bottom stay 0.
struct TRECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool operator==(const TRECT&) const = default;

  static void BindMembers(MemberTiXmlBinding<TRECT>& b) {
    b.Required("left", &TRECT::left);
    b.Required("top", &TRECT::top);
    b.Required("right", &TRECT::right);
    b.Required("bottom", &TRECT::bottom);
  }
};
