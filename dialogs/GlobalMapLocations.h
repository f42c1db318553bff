// The global map locations dialog: the map of every location, on which the
// player picks a location, sub-location and game.
#pragma once

#include <string>

#include "dialogs/GlobalMapHidingDialog.h"

class CGlobalMapLocations : public CGlobalMapHidingDialog {
 public:
  std::string GetSelectedLocationName() const { return selected_location; }
  int GetSelectedSubLocation() const { return selected_sub_location; }
  int GetSelectedGame() const { return selected_game; }

  // The item clicked last.
  std::string selected_location;
  int selected_sub_location = -1;
  int selected_game = -1;
};
