// Input posted to the game's window as a player would give it, and the
// lookups a script waits on: for the tests and benchmarks that drive the
// real program headless.
#pragma once

#include "gui/BaseGui.h"
#include "gui/GuiContainer.h"
#include "gui/GuiManager.h"
#include "platform/window/PlatEvent.h"
#include "platform/window/PlatWindow.h"

inline constexpr int kEscape = 27;

// chr: the character a key types, as the window layer gives it.
inline void PostWindowEvent(platEventType type, int key, float x, float y, char16_t chr = 0) {
  platEvent event;
  event.type = type;
  event.window = platFindWindow(0);
  event.key = key;
  event.chr = chr;
  event.x = static_cast<int>(x);
  event.y = static_cast<int>(y);
  platPostEvent(event.window, event);
}

inline CBaseGui* Control(int layer, const char* name) {
  return g_GuiManager.GetDialog(layer, name);
}

// A control inside a dialog, which holds its children itself.
inline CBaseGui* Child(int layer, const char* dialog, const char* name) {
  CBaseGui* parent = Control(layer, dialog);
  return parent ? parent->FindChild(name) : nullptr;
}

// Where a player clicks the middle of a dialog's control: children stand
// relative to their dialog, moved by the "pos" of the dialog's own file.
inline engVector ChildCenter(int layer, const char* dialog, const char* name) {
  const CBaseGui* parent = Control(layer, dialog);
  const CBaseGui* child = Child(layer, dialog, name);
  if (!parent || !child) return engVector();
  const CGuiContainer* children = parent->GetChildContainer();
  const engVector offset = children ? children->GetOffset() : engVector();
  return parent->GetPos() + offset + child->GetCenter();
}

// The dialog is open and its control can be pressed.
inline bool ChildShown(int layer, const char* dialog, const char* name) {
  const CBaseGui* parent = Control(layer, dialog);
  const CBaseGui* child = Child(layer, dialog, name);
  return parent && parent->IsVisible() && child && child->IsVisible() && child->IsEnabled();
}

inline bool Shown(int layer, const char* name) {
  const CBaseGui* control = Control(layer, name);
  return control && control->IsVisible() && control->IsEnabled();
}
