// The dialogs' answers to the games' dialog calls (games/GameDialogs.h).
#pragma once

// Installs the calls on the prompt, object description, conversation and
// notepad dialogs; each call does nothing for a dialog of another class.
void InstallGameDialogs();
