#include "app/DeveloperFlags.h"

bool g_CheatsOn = false;
bool g_DevToggleA = false;
CBaseGui* g_DevSelectedControl = nullptr;
