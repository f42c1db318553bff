// The level end dialog: score and rewards of a finished level.
#pragma once

#include "gui/XDialog.h"

class CLevelEndDialog : public CXDialog {};
