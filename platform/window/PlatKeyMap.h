// Maps SDL key codes onto the Windows virtual-key numbers the game relies on.
#pragma once

#include <SDL2/SDL_keyboard.h>

// Virtual-key code of an SDL key, or 0 when the key has none. Letters and
// digits follow the layout's key code; keys whose code is no ASCII letter or
// digit on the active layout fall back to their physical position.
int platVirtualKey(SDL_Keycode keycode, SDL_Scancode scancode);

// Virtual-key numbers with a special meaning in the window layer.
constexpr int PLAT_VK_BACK = 8;
constexpr int PLAT_VK_TAB = 9;
constexpr int PLAT_VK_RETURN = 13;
constexpr int PLAT_VK_SHIFT = 16;
constexpr int PLAT_VK_CONTROL = 17;
constexpr int PLAT_VK_MENU = 18;
constexpr int PLAT_VK_CAPITAL = 20;
constexpr int PLAT_VK_ESCAPE = 27;
constexpr int PLAT_VK_F4 = 115;
constexpr int PLAT_VK_NUMLOCK = 144;
constexpr int PLAT_VK_SCROLL = 145;
