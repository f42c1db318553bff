// Stand-in until the window layer lands: the engine window is not reachable
// yet, so the device runs headless and placement does nothing.
#include "engine/GfxWindow.h"

SDL_Window* GfxWindowSdl(engHwnd) { return nullptr; }

void GfxWindowPlace(engHwnd, bool, int, int, int, int) {}
