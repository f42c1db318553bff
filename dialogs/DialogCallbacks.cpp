/*
 * Closes a CXDialog from an event; a null context does nothing.
 */
#include "dialogs/DialogCallbacks.h"

#include "gui/XDialog.h"

void CloseDialogOk(void* /*sender*/, void* context) {
  if (context) static_cast<CXDialog*>(context)->CXDialog::Close(true);
}
