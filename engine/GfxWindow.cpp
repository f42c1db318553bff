// The graphics area reaches the engine window through the window layer.
#include "engine/GfxWindow.h"

#include "platform/window/PlatWindow.h"

SDL_Window* GfxWindowSdl(engHwnd window) { return window ? platGetSdlWindow(window) : nullptr; }

// The window layer centres a windowed client on the desktop itself, so the
// position the device computed is not passed on.
void GfxWindowPlace(engHwnd window, bool windowed, int, int, int width, int height) {
  if (window) platSetWindowMode(window, windowed, width, height);
}
