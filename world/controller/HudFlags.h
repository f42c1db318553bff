// Flags the controller's interface callbacks share with the games and the
// laboratory helpers the match-3 boards call.
#pragma once

// g_HintAnimRequested lives with the controller's module variables.
#include "world/ControllerState.h"

// Shows and enables, or hides and disables, the match-3 mode buttons
// ("classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn").
void SetLaboratoryButtonsEnabled(bool on);
// The "Menu" buttons of the global map and global objects dialogs: the main
// menu after the switch wait.
void OnDialogMenuButton(void* sender, void* context);
