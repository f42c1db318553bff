// The laboratory dialog.
#pragma once

#include "gui/XDialog.h"

class CLaboratoryDialog : public CXDialog {};
