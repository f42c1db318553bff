#include "dialogs/MiniGameGroup.h"

int g_MiniGameGroup = -1;
