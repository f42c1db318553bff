// The achievement pop-up dialog (the template "achiev_dialog" and its copies).
#pragma once

#include "gui/XDialog.h"

class CAchievementDialog : public CXDialog {};
