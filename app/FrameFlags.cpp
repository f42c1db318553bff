/*
 * Defines the shared frame flags with their values at program start.
 */
#include "app/FrameFlags.h"

bool g_SceneClickEnabled = true;
bool g_MouseOverButton = false;
std::set<std::string> g_ClickedButtons;
bool g_DialogClosedThisFrame = false;
int g_PendingCursor = -1;
bool g_ShowCursor = true;
