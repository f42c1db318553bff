// The sub-location dialog ("subsublocation_dlg").
#pragma once

#include "gui/XDialog.h"

class CSubSubLocationDialog : public CXDialog {};
