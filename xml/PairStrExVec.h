// Saved state of the classic jigsaw: the cut in use and one pair of numbers
// per placed piece.
#pragma once

#include <vector>

#include "xml/XmlBinding.h"

struct TPairStr {
  int first = 0;
  int second = 0;

  bool operator==(const TPairStr&) const = default;

  static void BindMembers(MemberTiXmlBinding<TPairStr>& b) {
    b.Required("first", &TPairStr::first);
    b.Required("second", &TPairStr::second);
  }
};

struct TPairStrExVec {
  int mode = 0;
  std::vector<TPairStr> vector;

  bool operator==(const TPairStrExVec&) const = default;

  static void BindMembers(MemberTiXmlBinding<TPairStrExVec>& b) {
    b.Required("mode", &TPairStrExVec::mode);
    b.Required("vector", &TPairStrExVec::vector);
  }
};
