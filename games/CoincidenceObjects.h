// The coincidence variant of the hidden-object game (type code 3): the
// scene's description text shows in "place_desc" of the right menu.
#pragma once

#include "games/FindObject.h"

class CBaseGui;

class CCoincidenceObjects : public CFindObject {
 public:
  CCoincidenceObjects();

  // The hidden-object Init, then the localized description text.
  bool Init() override;  // 1

  CBaseGui* place_desc_control = nullptr;  // not owned
};
