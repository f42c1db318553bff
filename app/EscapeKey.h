// What Escape does in a frame: it acts on the open dialog seen on top (a
// dialog of a fixed list closes; elsewhere than the scene, splash and intro
// a dialog the player could leave by its ok or cancel button closes as a
// cancel, one asking for a choice stays), else closes the first open dialog
// of the list, or else acts by the current interface layer (exit prompt in
// the main menu, the in-game menu in the hidden-object scene, the main menu
// from the splash and intro, the end of the program in the stand-alone
// mini-game).
#pragma once

// One of the ten dialogs Escape closes is open.
bool IsEscapeDialogOpen();
// Closes the first of them that is open, as a cancel.
void CloseEscapeDialog();
// Escape went down this frame: the dialog list first, else the layer's action.
void OnEscapeKey();
// In the hidden-object scene (Escape, and the window losing the focus): the
// settings close and the in-game menu shows in front of the other controls.
void ShowInGameMenu();
