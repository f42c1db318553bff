// The new profile dialog: a name typed for a new player.
#pragma once

#include "gui/XDialog.h"

class CNewProfileDialog : public CXDialog {
 public:
  // Puts the default player name into the name field; the field is not
  // built yet, so nothing is put there.
  void SetDefaultName() {}
  // Lets the player type into the name field.
  void EnableNameEdit(bool /*enabled*/) {}
};
