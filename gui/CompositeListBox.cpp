/*
 * Adds to the base list only a Clone that makes its own class and an Init that reports success
 * regardless.
 */
#include "gui/CompositeListBox.h"

bool CCompositeListBox::Init() {
  (void)CBaseListBox::Init();
  return true;
}

void CCompositeListBox::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  if (!out) {
    auto copy = std::make_unique<CCompositeListBox>();
    copy->CopyFrom(*this);
    copy->SetName(name ? name : "");
    out = std::move(copy);
  }
  CBaseListBox::Clone(name, out);
}
