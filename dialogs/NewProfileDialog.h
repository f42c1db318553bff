// The new profile dialog: a name typed for a new player.
#pragma once

#include "gui/XDialog.h"

class CNewProfileDialog : public CXDialog {};
