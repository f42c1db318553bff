// Saved state of a match-3 board.
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

// Flat lists and counters only. The binding does not compare list lengths, so code that pairs two
// lists must check them itself.
struct TMatch3Serialize {
  std::vector<int> iteration_matrix;
  std::vector<int> bonus_iteration_matrix;
  std::vector<int> objects_matrix;
  std::vector<std::string> counters_finding;
  std::vector<int> counters_finding_int;
  int current_clicks = 0;
  int accepted_counters = 0;
  std::vector<int> open_hints;

  bool operator==(const TMatch3Serialize&) const = default;

  // All members are required, so zeros and empty lists are written too. With current_clicks at 0
  // its element still appears, which keeps the positions that reading relies on.
  static void BindMembers(MemberTiXmlBinding<TMatch3Serialize>& b) {
    b.Required("iteration_matrix", &TMatch3Serialize::iteration_matrix);
    b.Required("bonus_iteration_matrix", &TMatch3Serialize::bonus_iteration_matrix);
    b.Required("objects_matrix", &TMatch3Serialize::objects_matrix);
    b.Required("counters_finding", &TMatch3Serialize::counters_finding);
    b.Required("counters_finding_int", &TMatch3Serialize::counters_finding_int);
    b.Required("current_clicks", &TMatch3Serialize::current_clicks);
    b.Required("accepted_counters", &TMatch3Serialize::accepted_counters);
    b.Required("open_hints", &TMatch3Serialize::open_hints);
  }
};
