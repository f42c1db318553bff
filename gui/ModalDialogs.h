// The open modal dialogs: the list the GUI manager keeps, and what the
// drawing of dialogs, Escape and the services below the dialogs read of it.
#pragma once

#include <list>
#include <string>

class CBaseGui;
class CXDialog;

// In opening order; the back is the top one. Each dialog is listed at most
// once. Kept by the GUI manager under g_GuiMutex.
extern std::list<CXDialog*> g_ModalDialogs;

// Tells the sound manager whether a modal dialog is open and whether the
// settings dialog is on top; the GUI manager calls it after each change of
// the list.
void TellModalStateToSound();

// Whether a modal dialog is open.
bool HasModalDialogs();
// The top modal dialog's name; empty while none is open.
std::string GetTopModalDialogName();
// The highest listed dialog that is visible: the one the player sees on
// top; null when none is.
CXDialog* GetTopVisibleModalDialog();

// The dialog's place in the list from the bottom (0); -1 when not listed.
int ModalListPlace(const CBaseGui* dialog);
// Whether the dialog is drawn in the upper of the two passes of dialogs: it
// is on top, or listed above a visible listed dialog that is. With listed
// dialogs drawn after the others of their pass in list order, the top of the
// list is never covered by another dialog.
bool DrawnWithTopDialogs(const CBaseGui* dialog);
