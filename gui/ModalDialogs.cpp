#include "gui/ModalDialogs.h"

std::list<std::string> g_ModalDialogs;

const std::string& GetTopModalDialogName() {
  static const std::string none;
  return g_ModalDialogs.empty() ? none : g_ModalDialogs.back();
}
