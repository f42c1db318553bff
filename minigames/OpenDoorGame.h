// The swap door (type code 26): panels at the door's places, each with its
// drawn, normal, hover and selected pictures; two panels chosen in turn
// glide into each other's places. The door opens when every place holds the
// panel whose need_state names it. Saves which panel stands at each place.
#pragma once

#include <string>

#include "engine/Vector.h"
#include "minigames/OpenSafeGame.h"

class COpenDoorGame : public COpenSafeGame {
 public:
  static constexpr int kSelecting = 0, kSwapping = 7;
  // Pictures a panel needs: drawn, normal, hover, selected.
  static constexpr size_t kPanelPictures = 4;

  COpenDoorGame();

  void Update(float dt) override;  // 4
  // Each shown panel's first picture, white at the window's openness.
  void Render() override;  // 8
  // The need_state of the panel at each place ("Serialize" int array).
  std::string SaveState() override;  // 77
  // Puts the panels in the saved order; false, nothing changed, unless the
  // list names each panel's need_state once, one per place.
  bool LoadState(const char* text) override;  // 78
  // The safe's load; false (logged with the file and the panel) for a panel
  // with fewer than four pictures named.
  bool LoadDescription(const char* path) override;  // 83
  // Every place holds the panel that belongs there.
  bool IsSolved() override;  // 88

  TSpriteStates* first_selected = nullptr;
  TSpriteStates* second_selected = nullptr;
  engVector first_place, second_place;
  int mode = kSelecting;

 private:
  void ClearSelection();
};
