// The tutorial dialog of the hint and tutorial steps.
#pragma once

#include "gui/XDialog.h"

class CTutorialDialog : public CXDialog {};
