// The title dialog.
#pragma once

#include "gui/XDialog.h"

class CTitleGame : public CXDialog {};
