// The object description hint dialog.
#pragma once

#include <string>
#include <vector>

#include "gui/XDialog.h"

class CHintObjectDialog : public CXDialog {
 public:
  // Loads the object description file of the path into the dialog; the
  // dialog keeps the paths it was asked for.
  void ShowObjectDescription(const std::string& path) { shown_descriptions.push_back(path); }

  std::vector<std::string> shown_descriptions;
};
