// Desktop, display modes and power supply as the system reports them.
#pragma once

#include <SDL2/SDL_power.h>

#include <vector>

struct platDisplayMode {
  int width = 0, height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;
};

// Size of the primary desktop; false when the video system cannot tell.
[[nodiscard]] bool platGetDesktopSize(int* width, int* height);
// Bits per pixel of the primary desktop, 0 when unknown.
int platGetDesktopBitsPerPixel();
// Modes of the primary display, largest first.
std::vector<platDisplayMode> platGetDisplayModes();

// -1 on mains power, the battery charge in percent on battery, -2 unknown.
int platGetPowerStatus();
int platPowerStatusFrom(SDL_PowerState state, int percent);
