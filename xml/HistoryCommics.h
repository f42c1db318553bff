// The story's comic pages that the main menu's History button shows.
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

inline constexpr const char* kHistoryCommicsRoot = "History";
inline constexpr const char* kHistoryCommicsFile = "Data/Scripts/Game/History.xml";

struct THistoryCommics {
  std::vector<std::string> vector;  // sprite names of the main resource script, in order

  bool operator==(const THistoryCommics&) const = default;

  static void BindMembers(MemberTiXmlBinding<THistoryCommics>& b) {
    b.Required("vector", &THistoryCommics::vector);
  }
};
