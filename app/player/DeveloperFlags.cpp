/*
 * Storage for the developer and command-line switches, plain globals that start off or null. They
 * are not atomic, so a flag that changes after start-up must not be shared between threads without
 * synchronization.
 */
#include "app/player/DeveloperFlags.h"

bool g_CheatsOn = false;
bool g_Force1280x800 = false;
bool g_NullDeltaX = false;
bool g_FastHint = false;
bool g_FastAccept = false;

bool g_DevKeyF4 = false;
bool g_DevKeyF5 = false;
bool g_DevKeyJ = false;
bool g_DevKeyF2 = false;
bool g_DevKeyL = false;
bool g_DevKeyM = false;
bool g_DevToggleTab = false;
bool g_DevToggleF7 = false;
bool g_DevToggleF8 = false;
bool g_DevToggleF = false;
bool g_DevToggleA = false;
bool g_ScreenshotRequested = false;
bool g_ShowFpsText = false;
bool g_DevAltFHeld = false;
bool g_DevKeysLatched = false;
bool g_ShowObjectStateText = false;
bool g_DevStateControl = false;
bool g_DevMapUnlock = false;
CBaseGui* g_DevSelectedControl = nullptr;
