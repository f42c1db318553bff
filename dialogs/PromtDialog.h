// The prompt dialog: a question answered with ok or cancel.
#pragma once

#include "gui/XDialog.h"

class CPromtDialog : public CXDialog {};
