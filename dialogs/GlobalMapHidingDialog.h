// The in-game global map dialog of the hidden-object scene.
#pragma once

#include "gui/XDialog.h"

class CGlobalMapHidingDialog : public CXDialog {};
