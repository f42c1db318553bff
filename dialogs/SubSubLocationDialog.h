// The sub-sub-location dialog ("subsublocation_dlg"): a window over the scene
// that shows the objects of one sub-window (their sub_object number) while
// it is the only dialog open.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

#include "gui/XDialog.h"

// Layer-2 buttons named so with a window number open that window.
inline constexpr std::string_view kSubSubLocationButton = "subsublocation_btn";

// The window a control of that name opens: the number after the prefix, or
// -1 for another name, a number that is not all digits, or one below 1.
inline int SubSubLocationButtonWindow(std::string_view name) {
  if (!name.starts_with(kSubSubLocationButton)) return -1;
  const std::string_view digits = name.substr(kSubSubLocationButton.size());
  int window = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), window);
  if (error != std::errc() || end != digits.data() + digits.size() || window <= 0) return -1;
  return window;
}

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
