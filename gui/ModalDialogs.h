// The open modal dialogs as the services below the dialogs read them: whether
// one is open, and the name of the top one. The GUI manager keeps the list.
#pragma once

#include <list>
#include <string>

// Names of the open modal dialogs in opening order; the back is the top one.
// Main thread only.
extern std::list<std::string> g_ModalDialogs;

// The top modal dialog's name; empty while none is open.
const std::string& GetTopModalDialogName();
