// The sub-location dialog ("subsublocation_dlg"): a window over the scene
// that shows the objects of one sub-window (their sub_object number).
#pragma once

#include "gui/XDialog.h"

class CSubSubLocationDialog : public CXDialog {
 public:
  // The sub-window shown; 0 shows none.
  int GetWindowId() const { return m_WindowId; }
  void SetWindowId(int id) { m_WindowId = id; }

 private:
  int m_WindowId = 0;
};
