// The object description hint dialog.
#pragma once

#include "gui/XDialog.h"

class CHintObjectDialog : public CXDialog {};
