// The sub-sub-location dialog ("subsublocation_dlg"): a window over the scene
// that shows the objects of one sub-window (their sub_object number) while
// it is the only dialog open.
#pragma once

#include <string_view>

#include "gui/XDialog.h"

// Layer-2 buttons named so with a window number open that window.
inline constexpr std::string_view kSubSubLocationButton = "subsublocation_btn";

class CSubSubLocationDialog : public CXDialog {
 public:
  // Shows window n.
  void Open(int n) {
    m_WindowId = n;
    Show();
  }
  // Closed, it shows no window.
  void Close(bool ok) override {
    CXDialog::Close(ok);
    m_WindowId = -1;
  }
  int GetWindowId() const { return m_WindowId; }
  void SetWindowId(int id) { m_WindowId = id; }

 private:
  int m_WindowId = -1;
};
