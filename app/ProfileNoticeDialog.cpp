/*
 * Moves one waiting notice into the dialog. It is taken from the queue only after the dialog and
 * its text are found, so a missing control loses no message.
 */
#include "app/ProfileNoticeDialog.h"

#include "app/player/ProfileNotice.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "gui/XDialog.h"

bool ShowPendingPlayerNotice(int layer) {
  if (!HasPlayerNotice() || HasModalDialogs()) return false;
  auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(layer, "notice_dialog"));
  if (!dialog) return false;
  auto* message = dynamic_cast<CText*>(dialog->FindChild("message"));
  if (!message) return false;
  message->SetText(TakePlayerNotice());
  dialog->Show();
  return true;
}
