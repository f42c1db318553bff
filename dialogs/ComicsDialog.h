// The comics dialog: illustrated pages shown one after another.
#pragma once

#include "gui/XDialog.h"

class CComicsDialog : public CXDialog {};
