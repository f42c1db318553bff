#include "app/DeveloperFlags.h"

bool g_CheatsOn = false;
CBaseGui* g_DevSelectedControl = nullptr;
