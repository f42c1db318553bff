// The interface controls the level start hands to the game it keeps as the
// parent game; every scene switch empties the list.
#pragma once

#include <vector>

class CBaseGui;

extern std::vector<CBaseGui*> g_ParentGameControls;  // not owned
