// The character conversation dialog ("dialog_dialogs" and its siblings).
// It keeps the conversation file it is given and shows itself when asked to
// play it; the conversation itself is not played.
#pragma once

#include <string>

#include "dialogs/DialogCalls.h"
#include "gui/XDialog.h"

class CDialogsDialog : public CXDialog, public TDialogCalls {
 public:
  // The conversation file the next LoadConversation plays.
  void SetDialogFile(const std::string& path) {
    dialog_file = path;
    Note("SetDialogFile " + path);
  }
  // Shows the dialog for the file set last; before_game tells a
  // conversation before the game from one after it.
  void LoadConversation(bool before_game) {
    Note(std::string("LoadConversation ") + (before_game ? "1" : "0"));
    Show();
  }

  std::string dialog_file;
};
