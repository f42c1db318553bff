// The character conversation dialog.
#pragma once

#include "gui/XDialog.h"

class CDialogsDialog : public CXDialog {};
