// The in-game global map dialog of the hidden-object scene. It keeps what it
// is asked to show, its HUD and the state of its own fade.
#pragma once

#include <string>

#include "dialogs/DialogCalls.h"
#include "gui/XDialog.h"

class engResourceSet;
struct TLocation;
struct TGlobalMapDesc;

// The index chosen last on the location map.
extern int g_GlobalMapChoice;

class CGlobalMapHidingDialog : public CXDialog, public TDialogCalls {
 public:
  // Notes the location and puts the picture of the current player's map room
  // (its "back_sprite" from the resources) into the child "MainBackGround".
  void ShowLocation(const TLocation& location, engResourceSet* resources);
  void ShowRoom(const TGlobalMapDesc& room, engResourceSet* resources);
  // Enables or disables the HUD controls the map covers.
  void UpdateHudButtons(bool enabled) {
    Note(std::string("UpdateHudButtons ") + (enabled ? "1" : "0"));
  }
  void SetHud(CBaseGui* hud) { hud_dialog = hud; }
  // Puts the map's own fade back to its start.
  void ResetFader() {
    fader_level = 0.0f;
    Note("ResetFader");
  }

  CBaseGui* hud_dialog = nullptr;
  const TLocation* shown_location = nullptr;
  const TGlobalMapDesc* shown_room = nullptr;
  float fader_level = 255.0f;
  // The map runs its own fade; the controller's veil follows its level.
  bool fading = false;
};
