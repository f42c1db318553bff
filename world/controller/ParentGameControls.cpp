/*
 * Defines the one shared list, which is empty at program start.
 */
#include "world/controller/ParentGameControls.h"

std::vector<CBaseGui*> g_ParentGameControls;
