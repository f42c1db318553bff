// Event callbacks the dialogs share.
#pragma once

// Closes the dialog it was subscribed for (the context, a CXDialog) with OK
// through the base close, whatever its own Close does: the faded dialogs
// subscribe it to their fader's covered event.
void CloseDialogOk(void* sender, void* context);
