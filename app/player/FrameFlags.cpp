/*
 * Start values of the frame flags: clicks count, the cursor shows and focus is assumed.
 */
#include "app/player/FrameFlags.h"

bool g_SceneClickEnabled = true;
bool g_MouseOverButton = false;
std::set<std::string> g_ClickedButtons;
bool g_DialogClosedThisFrame = false;
bool g_ShowCursor = true;
int g_PendingCursor = 0;
bool g_ResolutionNoticeShown = false;
bool g_HasFocus = true;
