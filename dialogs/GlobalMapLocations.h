// The global map locations dialog.
#pragma once

#include "gui/XDialog.h"

class CGlobalMapLocations : public CXDialog {};
