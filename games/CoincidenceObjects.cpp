/*
 * Runs the hidden-object setup, then puts the localized scene description into the right menu's
 * label.
 */
#include "games/CoincidenceObjects.h"

#include "engine/Localization.h"
#include "gui/BaseGui.h"
#include "gui/Text.h"
#include "gui/XDialog.h"

namespace {
constexpr int kCoincidenceKind = 3;
}

CCoincidenceObjects::CCoincidenceObjects() { game_type = kCoincidenceKind; }

bool CCoincidenceObjects::Init() {
  static_cast<void>(CFindObject::Init());
  place_desc_control = right_menu ? right_menu->FindChild("place_desc") : nullptr;
  // A missing menu or a control that is not a CText is skipped, and Init still answers true.
  if (auto* text = dynamic_cast<CText*>(place_desc_control))
    text->SetText(g_Localization.GetText(game_desc_local.c_str()));
  return true;
}
