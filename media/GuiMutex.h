// The interface's one lock: every event registry operation and every entry
// point of the GUI manager holds it, so the scene loader thread may look up
// controls and subscribe while the main thread dispatches. Recursive: a
// callback run under it may call back into the GUI.
#pragma once

#include "engine/Mutex.h"

// Constant-initialised: it exists before any code runs and is never
// replaced. Taken before g_GraphicsLock and g_SoundLock, never after them.
extern CMutex* const g_GuiMutex;
