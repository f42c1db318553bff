// The profile edit dialog: renaming a player.
#pragma once

#include "gui/XDialog.h"

class CEditProfileDialog : public CXDialog {};
