// The running game's answers to the generic controls' questions
// (gui/GuiGameContext.h).
#pragma once

void InstallGuiGameContext();
