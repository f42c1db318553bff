// The list box created by its own class name; it behaves as the base list.
#pragma once

#include <memory>

#include "gui/BaseListBox.h"

class CCompositeListBox : public CBaseListBox {
 public:
  bool Init() override;
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;
};
