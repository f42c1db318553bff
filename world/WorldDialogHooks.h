// What world objects need of two dialogs above them: the notepad's shown
// object groups, which state changes move, and the window id of the
// sub-window dialog. The dialogs install them when they register
// (dialogs/DialogControls.h); until then no group moves and no dialog is a
// sub-window.
#pragma once

#include <optional>

class CXDialog;

struct TWorldDialogHooks {
  // Shows or hides an object group in the layer-2 "notepad_dialog".
  void (*addObjectGroup)(int group) = nullptr;
  void (*removeObjectGroup)(int group) = nullptr;
  // The window id of a sub-window dialog; nothing for a dialog of another
  // class.
  std::optional<int> (*subWindowId)(const CXDialog* dialog) = nullptr;
};

extern TWorldDialogHooks g_WorldDialogHooks;
