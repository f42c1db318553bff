// Flags of one frame, set by the interface and read by the game and the hint
// engine; the frame callback resets them.
#pragma once

#include <set>
#include <string>

// A left-button release counts as a click on the scene only while this is
// set; every button press and click clears it.
extern bool g_SceneClickEnabled;
// An interactive, enabled button found the mouse over it this frame.
extern bool g_MouseOverButton;
// Unique names of the buttons clicked this frame.
extern std::set<std::string> g_ClickedButtons;
// A dialog closed; the in-game controller reads and clears it.
extern bool g_DialogClosedThisFrame;

// Set at the start of every frame; cleared by code that hides the cursor for
// the rest of the frame. The render callback draws the cursor while set.
extern bool g_ShowCursor;
// A cursor index asked for during the frame (0: none); the render callback
// selects it.
extern int g_PendingCursor;
// The "screen_resolution" notice was shown in this run.
extern bool g_ResolutionNoticeShown;

// The window has the input focus; sound updates pause and the veil shows
// while it is clear. Set by the focus callbacks.
extern bool g_HasFocus;
