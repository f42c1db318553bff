#include "gui/ModalDialogs.h"

#include "gui/GuiMutex.h"
#include "gui/XDialog.h"
#include "media/MutexGuard.h"

bool HasModalDialogs() {
  CMutexGuard guard(*g_GuiMutex);
  return !g_ModalDialogs.empty();
}

std::string GetTopModalDialogName() {
  CMutexGuard guard(*g_GuiMutex);
  return g_ModalDialogs.empty() ? std::string() : g_ModalDialogs.back()->GetName();
}
