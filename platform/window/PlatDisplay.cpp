/*
 * Asks SDL about display 0 and the power supply. The display queries check that SDL's video
 * subsystem is running and otherwise report failure, 0 or an empty list.
 */
#include "platform/window/PlatDisplay.h"

#include <SDL2/SDL.h>

bool platGetDesktopSize(int* width, int* height) {
  SDL_DisplayMode mode;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

int platGetDesktopBitsPerPixel() {
  SDL_DisplayMode mode;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return SDL_BITSPERPIXEL(mode.format);
}

std::vector<platDisplayMode> platGetDisplayModes() {
  std::vector<platDisplayMode> modes;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return modes;
  // An SDL error gives a negative count, so the loop is skipped and the list stays empty.
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    modes.push_back(
        {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate});
  }
  return modes;
}

int platPowerStatusFrom(SDL_PowerState state, int percent) {
  switch (state) {
    case SDL_POWERSTATE_CHARGING:
    case SDL_POWERSTATE_CHARGED:
    case SDL_POWERSTATE_NO_BATTERY:
      return -1;
    case SDL_POWERSTATE_ON_BATTERY:
      // SDL reports an unknown charge as -1, which here would read as mains power, so it becomes
      // -2.
      return percent >= 0 ? percent : -2;
    default:
      return -2;
  }
}

int platGetPowerStatus() {
  int percent = -1;
  const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
  return platPowerStatusFrom(state, percent);
}
