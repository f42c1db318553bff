// The title dialog: a game's title and its declaration text.
#pragma once

#include <string>

#include "dialogs/DialogCalls.h"
#include "gui/XDialog.h"

class CTitleGame : public CXDialog, public TDialogCalls {
 public:
  void SetTitleText(const std::u16string& text) {
    title = text;
    Note("SetTitleText");
  }
  void SetBodyText(const std::u16string& text) {
    body = text;
    Note("SetBodyText");
  }

  std::u16string title, body;
};
