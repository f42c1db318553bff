// The hint dialog of the hint and tutorial steps.
#pragma once

#include "gui/XDialog.h"

class CHintDialog : public CXDialog {};
