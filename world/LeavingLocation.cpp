#include "world/LeavingLocation.h"

bool g_LeavingLocation = false;
