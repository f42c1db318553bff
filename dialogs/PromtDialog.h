// The prompt dialog ("promt_dialog"): a game's short prompt, its caption and
// its text, shown where the prompt says.
#pragma once

#include "gui/XDialog.h"

struct TPromt;

class CPromtDialog : public CXDialog {
 public:
  // The caption into "caption_text", the text into "desc_text" (both
  // translated through the localization), and the dialog to the prompt's
  // position.
  void SetPromt(const TPromt& prompt);
};
