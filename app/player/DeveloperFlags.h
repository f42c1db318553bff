// The switches of the command line and the developer mode they allow
// ("cheats_on"): FPS text, developer keys, control placement and the
// interface's position overlay; the flags the developer keys set.
#pragma once

// Command-line switches, set once at start-up before any other thread runs.
extern bool g_CheatsOn;       // "cheats_on"
extern bool g_Force1280x800;  // "1280800": the wide logical screen, not scaled
extern bool g_NullDeltaX;     // "null_delta_x": full screen is not scaled
extern bool g_FastHint;       // "fast_hint": the hint is always recharged
extern bool g_FastAccept;     // "fast_accept": the completion key works on packed data

// Developer keys (UpdateDeveloperKeys). Each acts once per press: these are
// set in the first frame the key is held ...
extern bool g_DevKeyF4;
extern bool g_DevKeyF5;
extern bool g_DevKeyJ;
extern bool g_DevKeyF2;
extern bool g_DevKeyL;
// ... this one until the end of that frame ...
extern bool g_DevKeyM;
// ... and these flip.
extern bool g_DevToggleTab;
extern bool g_DevToggleF7;
extern bool g_DevToggleF8;
extern bool g_DevToggleF;
extern bool g_DevToggleA;
// Ctrl+S: the render callback saves a screenshot and clears it.
extern bool g_ScreenshotRequested;
// The FPS text shows (Alt+F flips it).
extern bool g_ShowFpsText;
// Alt+F, and any developer key, were held in the previous frame.
extern bool g_DevAltFHeld;
extern bool g_DevKeysLatched;
// The hidden-object game shows the object state text (F10 flips it).
extern bool g_ShowObjectStateText;
// The state-control switch the hidden-object game's developer line reports;
// nothing sets it.
extern bool g_DevStateControl;

class CBaseGui;
// The control picked in developer mode (right click) and moved with the
// arrow keys; null when none. Every scene switch clears it.
extern CBaseGui* g_DevSelectedControl;

// Every spot of the location maps opens (developer mode); nothing sets it.
extern bool g_DevMapUnlock;
