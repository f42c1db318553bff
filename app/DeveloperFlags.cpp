/*
 * Defines the developer flags, both off until other code sets them.
 */
#include "app/DeveloperFlags.h"

bool g_CheatsOn = false;
bool g_DevHighlightObjects = false;
