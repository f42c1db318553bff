// The open modal dialogs: the list the GUI manager keeps, and what the
// services below the dialogs read of it.
#pragma once

#include <list>
#include <string>

class CXDialog;

// In opening order; the back is the top one. Each dialog is listed at most
// once. Kept by the GUI manager under g_GuiMutex.
extern std::list<CXDialog*> g_ModalDialogs;

// Whether a modal dialog is open.
bool HasModalDialogs();
// The top modal dialog's name; empty while none is open.
std::string GetTopModalDialogName();
