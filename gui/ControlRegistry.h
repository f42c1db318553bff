// The control classes the interface files name: a "class_name" (matched
// exactly) or a "type" (matched ignoring case) picks a maker. The GUI's own
// controls are always there; the HUD and the dialogs register theirs once at
// start-up, before any interface file is read (loader threads only read).
#pragma once

#include <memory>
#include <string>

#include "gui/GuiTypes.h"

class CBaseGui;

using ControlMaker = std::unique_ptr<CBaseGui> (*)();

template <class T>
std::unique_ptr<CBaseGui> MakeControl() {
  return std::make_unique<T>();
}

// Sets (or replaces) the maker of a class name.
void RegisterControlClass(const std::string& name, ControlMaker make);
// Sets (or replaces) the maker of an element type.
void RegisterControlType(EGuiType type, ControlMaker make);
