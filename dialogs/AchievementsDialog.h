// The achievements list dialog.
#pragma once

#include "gui/XDialog.h"

class CAchievementsDialog : public CXDialog {};
