// The global map dialog: the story's sub-locations on the map.
#pragma once

#include "gui/XDialog.h"

class CGlobalMapDialog : public CXDialog {};
