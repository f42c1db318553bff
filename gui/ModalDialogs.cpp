/*
 * Answers questions about the open modal dialogs by walking g_ModalDialogs from the bottom or from
 * the top. Each walk holds g_GuiMutex for its own length only, so a result describes the list at
 * that moment, and two calls in a row may see different lists.
 */
#include "gui/ModalDialogs.h"

#include "gui/BaseGui.h"
#include "gui/XDialog.h"
#include "media/GuiMutex.h"
#include "media/MutexGuard.h"
#include "media/SoundManager.h"

void TellModalStateToSound() {
  g_SoundManager.SetModalState(HasModalDialogs(), GetTopModalDialogName() == "setting_dialog");
}

bool HasModalDialogs() {
  CMutexGuard guard(*g_GuiMutex);
  return !g_ModalDialogs.empty();
}

std::string GetTopModalDialogName() {
  CMutexGuard guard(*g_GuiMutex);
  return g_ModalDialogs.empty() ? std::string() : g_ModalDialogs.back()->GetName();
}

CXDialog* GetTopVisibleModalDialog() {
  CMutexGuard guard(*g_GuiMutex);
  for (auto dialog = g_ModalDialogs.rbegin(); dialog != g_ModalDialogs.rend(); ++dialog)
    if ((*dialog)->IsVisible()) return *dialog;
  return nullptr;
}

int ModalListPlace(const CBaseGui* dialog) {
  CMutexGuard guard(*g_GuiMutex);
  int place = 0;
  for (const CXDialog* listed : g_ModalDialogs) {
    if (static_cast<const CBaseGui*>(listed) == dialog) return place;
    ++place;
  }
  return -1;
}

bool DrawnWithTopDialogs(const CBaseGui* dialog) {
  if (!dialog) return false;
  if (dialog->IsOnTop()) return true;
  CMutexGuard guard(*g_GuiMutex);
  bool topBelow = false;
  // Runs from the bottom, so topBelow covers only the dialogs passed so far: listed above a
  // visible on-top A, a plain B gets true, listed below it false.
  for (const CXDialog* listed : g_ModalDialogs) {
    if (static_cast<const CBaseGui*>(listed) == dialog) return topBelow;
    topBelow = topBelow || (listed->IsOnTop() && listed->IsVisible());
  }
  return false;
}
