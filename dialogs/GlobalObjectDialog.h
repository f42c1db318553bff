// The global object dialog.
#pragma once

#include "gui/XDialog.h"

class CGlobalObjectDialog : public CXDialog {};
