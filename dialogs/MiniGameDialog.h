// The mini-game list dialog: the groups and games the player may replay.
#pragma once

#include "gui/XDialog.h"

class CMiniGameDialog : public CXDialog {};
