/*
 * Walks a batch of SDL events in order and appends zero, one or two window messages for each. An
 * event whose window cannot be found is dropped. Key events pass through the virtual-key map, and
 * a press also takes the text event right behind it; the typed character is remembered between
 * calls for the release. Window state changes go to a helper that reads the window's current SDL
 * flags, and both ways of closing end in the same system command.
 */
#include "platform/window/PlatEventTranslate.h"

#include <SDL2/SDL.h>

#include <array>

#include "platform/window/PlatKeyMap.h"
#include "platform/window/PlatWindow.h"

namespace {

// The character each key typed when it went down; its release carries it too.
std::array<char16_t, 256>& TypedByKey() {
  // Indexed by virtual key and kept across batches, since a release often arrives in a later batch
  // than its press. Keys not pressed yet read as 0.
  static std::array<char16_t, 256> typed{};
  return typed;
}

// Keys that type a control character rather than text.
char16_t ControlCharacter(int vk) {
  // These four virtual-key numbers equal their ASCII control codes (8, 9, 13 and 27), so the cast
  // is the whole conversion.
  switch (vk) {
    case PLAT_VK_BACK:
    case PLAT_VK_TAB:
    case PLAT_VK_RETURN:
    case PLAT_VK_ESCAPE:
      return static_cast<char16_t>(vk);
    default:
      return 0;
  }
}

int Button(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return PLAT_BUTTON_LEFT;
    case SDL_BUTTON_RIGHT:
      return PLAT_BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE:
      return PLAT_BUTTON_MIDDLE;
    default:
      return 0;
  }
}

// Alt makes a key a system key, unless Ctrl is held too (AltGr types text).
bool IsSystemKey(int vk, uint16_t mod) {
  if (mod & KMOD_CTRL) return false;
  // Alt is tested as a key too, because on its own release the modifier state may no longer
  // include it.
  return vk == PLAT_VK_MENU || (mod & KMOD_ALT);
}

platEvent Make(platEventType type, platWindow* window) {
  platEvent event;
  event.type = type;
  event.window = window;
  return event;
}

// The close command, for the window's close button and for the quit request.
platEvent CloseCommand(platWindow* window) {
  platEvent event = Make(platEventType::SysCommand, window);
  event.command = PLAT_SC_CLOSE;
  return event;
}

bool WindowMinimized(platWindow* window) {
  SDL_Window* sdl = platGetSdlWindow(window);
  return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED);
}

bool WindowHasFocus(platWindow* window) {
  SDL_Window* sdl = platGetSdlWindow(window);
  return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS);
}

void TranslateWindowEvent(const SDL_WindowEvent& e, platWindow* window,
                          std::vector<platEvent>& out) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
      platEvent event = Make(platEventType::Activate, window);
      event.active = true;
      event.minimized = WindowMinimized(window);
      out.push_back(event);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Active and minimized both keep their default of false.
      out.push_back(Make(platEventType::Activate, window));
      break;
    case SDL_WINDOWEVENT_MINIMIZED: {
      platEvent event = Make(platEventType::Activate, window);
      // Minimising does not by itself mean losing the focus, so the activation is read from the
      // window's flags.
      event.active = WindowHasFocus(window);
      event.minimized = true;
      out.push_back(event);
      break;
    }
    case SDL_WINDOWEVENT_RESTORED: {
      platEvent event = Make(platEventType::Activate, window);
      event.active = WindowHasFocus(window);
      out.push_back(event);
      break;
    }
    // SDL sends this for every size change, by the user or by the program. The separate resized
    // event follows it for outside changes, so handling both would report one change twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      platEvent event = Make(platEventType::Size, window);
      event.restored = !WindowMinimized(window);
      event.width = e.data1;
      event.height = e.data2;
      out.push_back(event);
      break;
    }
    case SDL_WINDOWEVENT_ENTER: {
      platEvent event = Make(platEventType::SetCursor, window);
      event.clientArea = true;
      out.push_back(event);
      break;
    }
    case SDL_WINDOWEVENT_CLOSE:
      out.push_back(CloseCommand(window));
      break;
    default:
      break;
  }
}

}  // namespace

char16_t platFirstUtf16Unit(const char* utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  // Null and empty text both give 0, meaning no character.
  if (!s || !s[0]) return 0;
  uint32_t c = s[0];
  int extra = 0;
  // The lead byte tells how many continuation bytes follow, and the mask keeps only its payload
  // bits. For C3 A9, c becomes 3 with one extra byte, and the loop below yields (3 << 6) | 0x29 =
  // 0xE9.
  if (c >= 0xF0) {
    c &= 0x07;
    extra = 3;
  } else if (c >= 0xE0) {
    c &= 0x0F;
    extra = 2;
  } else if (c >= 0xC0) {
    c &= 0x1F;
    extra = 1;
  } else if (c >= 0x80) {
    // A continuation byte cannot start a character, so the replacement character is returned.
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    // The terminating zero fails this test as well, so a sequence cut short ends here without
    // reading past the text.
    if ((s[i] & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (s[i] & 0x3F);
  }
  // A character beyond the basic plane gives its leading surrogate.
  if (c >= 0x10000) return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
  return static_cast<char16_t>(c);
}

std::vector<platEvent> platTranslateSdlEvents(const std::vector<SDL_Event>& events) {
  std::vector<platEvent> out;
  for (size_t i = 0; i < events.size(); ++i) {
    const SDL_Event& e = events[i];
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        platWindow* window = platFindWindow(e.key.windowID);
        const int vk = platVirtualKey(e.key.keysym.sym, e.key.keysym.scancode);
        // The upper bound also keeps the key a valid index into the 256 remembered characters.
        // Text behind a dropped press is then ignored by the default case.
        if (!window || vk <= 0 || vk > 255) break;
        const bool down = e.type == SDL_KEYDOWN;
        const bool sys = IsSystemKey(vk, e.key.keysym.mod);
        platEvent event = Make(down ? (sys ? platEventType::SysKeyDown : platEventType::KeyDown)
                                    : (sys ? platEventType::SysKeyUp : platEventType::KeyUp),
                               window);
        event.key = vk;
        event.scan = e.key.keysym.scancode;
        if (down) {
          event.previousDown = e.key.repeat != 0;
          event.chr = ControlCharacter(vk);
          // Only the event directly behind the press is joined, so both must be in the same batch.
          // Its text replaces the control character, and the extra increment keeps it from being
          // visited again.
          if (i + 1 < events.size() && events[i + 1].type == SDL_TEXTINPUT) {
            event.chr = platFirstUtf16Unit(events[i + 1].text.text);
            ++i;
          }
          // Stored even when 0, so a press without text clears what the same key typed earlier.
          TypedByKey()[vk] = event.chr;
        } else {
          event.chr = TypedByKey()[vk];
        }
        out.push_back(event);
        break;
      }
      case SDL_MOUSEMOTION: {
        platWindow* window = platFindWindow(e.motion.windowID);
        if (!window) break;
        // Sent ahead of the move, so the window can choose the cursor shape first.
        platEvent cursor = Make(platEventType::SetCursor, window);
        cursor.clientArea = true;
        out.push_back(cursor);
        platEvent event = Make(platEventType::MouseMove, window);
        event.x = e.motion.x;
        event.y = e.motion.y;
        // Mouse messages carry client pixels, so the position is converted in place.
        platWindowToClient(window, &event.x, &event.y);
        out.push_back(event);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        platWindow* window = platFindWindow(e.button.windowID);
        const int button = Button(e.button.button);
        // Buttons other than left, right and middle map to 0 and produce no message.
        if (!window || !button) break;
        platEventType type = platEventType::ButtonUp;
        // SDL counts rapid clicks on without limit, so each even press is the double click:
        // presses 1, 2, 3, 4 give down, double, down, double. Releases are plain in both cases.
        if (e.type == SDL_MOUSEBUTTONDOWN)
          type = (e.button.clicks >= 2 && e.button.clicks % 2 == 0)
                     ? platEventType::ButtonDoubleClick
                     : platEventType::ButtonDown;
        platEvent event = Make(type, window);
        event.key = button;
        event.x = e.button.x;
        event.y = e.button.y;
        platWindowToClient(window, &event.x, &event.y);
        out.push_back(event);
        break;
      }
      case SDL_MOUSEWHEEL: {
        platWindow* window = platFindWindow(e.wheel.windowID);
        if (!window) break;
        platEvent event = Make(platEventType::MouseWheel, window);
        // A flipped wheel reports the opposite sign, which is undone here. Two notches of -1
        // direction give -2 x 120 = -240.
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        event.wheelDelta = notches * PLAT_WHEEL_DELTA;
        // Wheel positions travel in screen pixels.
        int left = 0, top = 0;
        // Without an SDL window the offset stays 0. With the window at 200, a mouse position of 10
        // becomes 210.
        if (SDL_Window* sdl = platGetSdlWindow(window)) SDL_GetWindowPosition(sdl, &left, &top);
        event.x = e.wheel.mouseX + left;
        event.y = e.wheel.mouseY + top;
        out.push_back(event);
        break;
      }
      case SDL_WINDOWEVENT: {
        platWindow* window = platFindWindow(e.window.windowID);
        if (window) TranslateWindowEvent(e.window, window, out);
        break;
      }
      case SDL_QUIT: {
        // A quit request names no window, so the one found for ID 0 gets the close command. No
        // Quit message is made here, which leaves the decision to the window's procedure.
        platWindow* window = platFindWindow(0);
        if (window) out.push_back(CloseCommand(window));
        break;
      }
      default:
        break;
    }
  }
  return out;
}
