// What world objects need of two dialogs above them: the notepad's shown
// tasks, which state changes add and remove, and the window id of the
// sub-window dialog. The dialogs install them when they register
// (dialogs/DialogControls.h); until then no task moves and no dialog is a
// sub-window.
#pragma once

#include <optional>

class CXDialog;

struct TWorldDialogHooks {
  // Adds or removes a task of the layer-2 "notepad_dialog".
  void (*addTask)(int task) = nullptr;
  void (*removeTask)(int task) = nullptr;
  // The window id of a sub-window dialog; nothing for a dialog of another
  // class.
  std::optional<int> (*subWindowId)(const CXDialog* dialog) = nullptr;
};

extern TWorldDialogHooks g_WorldDialogHooks;
