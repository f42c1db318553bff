/*
 * Defines the flag, clear until something sets it for a departure.
 */
#include "world/LeavingLocation.h"

bool g_LeavingScene = false;
