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
// A cursor index requested for this frame (-1: none); the inventory strip
// asks for the default one.
extern int g_PendingCursor;
// Cleared while the mouse cursor is not to be drawn this frame (an item is
// carried and the game parameters hide the cursor then).
extern bool g_ShowCursor;
