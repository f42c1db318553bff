// The base of every dialog: a control whose children are its buttons, texts
// and pictures, shown and hidden through the modal dialog list. A dialog
// loaded visible and enabled is pinned and listed at once.
#pragma once

#include "gui/BaseGui.h"

enum EDialogState { DS_PINNED = 0, DS_IDLE = 1, DS_GROW = 2, DS_SETTLE = 3 };

class CXDialog : public CBaseGui {
 public:
  bool Init() override;
  // A modeless dialog is shown and hidden like any other but never listed.
  virtual bool IsModeless() const { return false; }
  // This dialog has the focus.
  bool IsActiveDialog() const;

  EDialogState GetDialogState() const { return m_DialogState; }
  void SetDialogState(EDialogState state) { m_DialogState = state; }

 protected:
  EDialogState m_DialogState = DS_IDLE;
};
