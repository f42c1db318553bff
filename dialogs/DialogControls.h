// The dialog classes, registered with the control factory once at start-up,
// and what the world objects ask of the notepad and the sub-window dialog.
#pragma once

void RegisterDialogControls();
