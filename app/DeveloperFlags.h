// The developer mode chosen on the command line ("cheats_on"): FPS text,
// developer keys, control placement and the interface's position overlay.
#pragma once

// Set once at start-up, before any other thread runs.
extern bool g_CheatsOn;
// Developer toggle A: during a match-3 game, inventory items never run out.
extern bool g_DevToggleA;

class CBaseGui;
// The control picked in developer mode (right click) and moved with the
// arrow keys; null when none. Every scene switch clears it.
extern CBaseGui* g_DevSelectedControl;
