// The help book dialog.
#pragma once

#include "gui/XDialog.h"

class CHelpDialog : public CXDialog {};
