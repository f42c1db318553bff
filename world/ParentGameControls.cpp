/*
 * Defines one shared list of raw GUI control pointers, which the vector does not delete.
 */
#include "world/ParentGameControls.h"

std::vector<CBaseGui*> g_ParentGameControls;
