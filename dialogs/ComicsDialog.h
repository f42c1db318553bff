// The comics dialog: illustrated pages shown one after another. It keeps the
// page names it is given.
#pragma once

#include <string>
#include <vector>

#include "dialogs/DialogCalls.h"
#include "gui/XDialog.h"

class engResourceSet;

class CComicsDialog : public CXDialog, public TDialogCalls {
 public:
  // Replaces the pages; the first page becomes current.
  void SetPages(const std::vector<std::string>& names, engResourceSet* /*resources*/) {
    pages = names;
    current_page = 0;
    std::string call = "SetPages";
    for (const std::string& name : names) call += " " + name;
    Note(std::move(call));
  }

  std::vector<std::string> pages;
  int current_page = 0;
};
