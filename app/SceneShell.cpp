/*
 * Defines the shared driver pointer, null until a driver is installed.
 */
#include "app/SceneShell.h"

ISceneShell* g_SceneShell = nullptr;
