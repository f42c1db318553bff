// The final dialog shown when the story ends.
#pragma once

#include "gui/XDialog.h"

class CFinalDialog : public CXDialog {};
