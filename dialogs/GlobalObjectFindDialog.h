// The dialog that shows a found global object.
#pragma once

#include "gui/XDialog.h"

class CGlobalObjectFindDialog : public CXDialog {};
