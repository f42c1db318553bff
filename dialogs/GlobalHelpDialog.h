// The help dialog shown over the main menu and the game.
#pragma once

#include "gui/XDialog.h"

class CGlobalHelpDialog : public CXDialog {};
