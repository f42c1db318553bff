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
