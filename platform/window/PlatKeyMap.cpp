/*
 * Looks at the key code first, then at the physical position if no key code matched. The order
 * lets letters follow the active layout while punctuation keeps one number per position. A key
 * unknown to both steps gives 0.
 */
#include "platform/window/PlatKeyMap.h"

namespace {

int FromScancode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return 'A' + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return '1' + (scancode - SDL_SCANCODE_1);
  // Tested apart because SDL places 0 after 9 in its scancodes, while in ASCII it comes before 1.
  if (scancode == SDL_SCANCODE_0) return '0';
  switch (scancode) {
    // Numbers go by US position: a German ö sits on the semicolon key and gives 186.
    case SDL_SCANCODE_SEMICOLON:
      return 186;
    case SDL_SCANCODE_EQUALS:
      return 187;
    case SDL_SCANCODE_COMMA:
      return 188;
    case SDL_SCANCODE_MINUS:
      return 189;
    case SDL_SCANCODE_PERIOD:
      return 190;
    case SDL_SCANCODE_SLASH:
      return 191;
    case SDL_SCANCODE_GRAVE:
      return 192;
    case SDL_SCANCODE_LEFTBRACKET:
      return 219;
    case SDL_SCANCODE_BACKSLASH:
      return 220;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 221;
    case SDL_SCANCODE_APOSTROPHE:
      return 222;
    default:
      return 0;
  }
}

}  // namespace

int platVirtualKey(SDL_Keycode keycode, SDL_Scancode scancode) {
  // SDL letter codes are lower case and virtual keys upper case. On a German layout the key
  // printed Z gives 90, although its position is the US Y.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
  // The top row of a French layout has codes such as & here, so its digits come from the position
  // instead.
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return '0' + (keycode - SDLK_0);
  // The function key codes are consecutive: F4 gives 112 + 3 = 115, which is PLAT_VK_F4.
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return 112 + (keycode - SDLK_F1);
  switch (keycode) {
    case SDLK_BACKSPACE:
      return PLAT_VK_BACK;
    case SDLK_TAB:
      return PLAT_VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return PLAT_VK_RETURN;
    // Left and right Shift, Ctrl and Alt share one number per pair; the two GUI keys below stay
    // distinct.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return PLAT_VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return PLAT_VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return PLAT_VK_MENU;
    case SDLK_PAUSE:
      return 19;
    case SDLK_CAPSLOCK:
      return PLAT_VK_CAPITAL;
    case SDLK_ESCAPE:
      return PLAT_VK_ESCAPE;
    case SDLK_SPACE:
      return 32;
    case SDLK_PAGEUP:
      return 33;
    case SDLK_PAGEDOWN:
      return 34;
    case SDLK_END:
      return 35;
    case SDLK_HOME:
      return 36;
    case SDLK_LEFT:
      return 37;
    case SDLK_UP:
      return 38;
    case SDLK_RIGHT:
      return 39;
    case SDLK_DOWN:
      return 40;
    case SDLK_PRINTSCREEN:
      return 44;
    case SDLK_INSERT:
      return 45;
    case SDLK_DELETE:
      return 46;
    case SDLK_LGUI:
      return 91;
    case SDLK_RGUI:
      return 92;
    case SDLK_APPLICATION:
      return 93;
    // Keypad digits have numbers of their own, apart from the top row's '0' to '9'.
    case SDLK_KP_0:
      return 96;
    case SDLK_KP_1:
      return 97;
    case SDLK_KP_2:
      return 98;
    case SDLK_KP_3:
      return 99;
    case SDLK_KP_4:
      return 100;
    case SDLK_KP_5:
      return 101;
    case SDLK_KP_6:
      return 102;
    case SDLK_KP_7:
      return 103;
    case SDLK_KP_8:
      return 104;
    case SDLK_KP_9:
      return 105;
    case SDLK_KP_MULTIPLY:
      return 106;
    case SDLK_KP_PLUS:
      return 107;
    case SDLK_KP_MINUS:
      return 109;
    case SDLK_KP_PERIOD:
      return 110;
    case SDLK_KP_DIVIDE:
      return 111;
    case SDLK_NUMLOCKCLEAR:
      return PLAT_VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
      return PLAT_VK_SCROLL;
    default:
      break;
  }
  // Punctuation, and letters of layouts without Latin key codes, by position.
  return FromScancode(scancode);
}
