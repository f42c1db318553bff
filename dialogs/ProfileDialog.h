// The profile choice dialog: the list of players and the current one.
#pragma once

#include "gui/XDialog.h"

class CProfileDialog : public CXDialog {};
