// The settings dialog: volumes, screen mode and play options of the current player.
#pragma once

#include "gui/XDialog.h"

class CSettingDialog : public CXDialog {};
