// The records dialog: the players' scores.
#pragma once

#include "gui/XDialog.h"

class CRecordsDialog : public CXDialog {};
