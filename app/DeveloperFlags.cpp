#include "app/DeveloperFlags.h"

bool g_CheatsOn = false;
