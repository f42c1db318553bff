// The free-play map of every location ("global_map_dialog_locations"): the
// location map over the level list's room, whose spots are locations; the
// spot held last is the choice the controller loads.
#pragma once

#include <string>

#include "dialogs/GlobalMapHidingDialog.h"

class CGlobalMapLocations : public CGlobalMapHidingDialog {
 public:
  // Notes the available spot held, then runs the map's frame.
  void Update(float dt) override;

  std::string GetSelectedLocationName() const { return selected_location; }
  int GetSelectedSubLocation() const { return selected_sub_location; }
  int GetSelectedGame() const { return selected_game; }

  // The spot held last.
  std::string selected_location;
  int selected_sub_location = -1;
  int selected_game = -1;
};
