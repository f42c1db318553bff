// Window messages as the window layer hands them to a window's procedure:
// the events the engine's window procedure understands, already decoded.
#pragma once

#include <cstdint>

struct platWindow;

enum class platEventType : int {
  Destroy,            // the window is gone; the owner usually posts the quit
  Size,               // client size changed
  Activate,           // activation gained or lost
  SetCursor,          // the cursor moved over the window; choose its shape
  KeyDown,            // key pressed without Alt
  KeyUp,              // key released without Alt
  SysKeyDown,         // key pressed with Alt held (or Alt itself)
  SysKeyUp,           // key released with Alt held (or Alt itself)
  SysCommand,         // a system command such as close
  MouseMove,          // cursor moved in the client area
  ButtonDown,         // mouse button pressed
  ButtonUp,           // mouse button released
  ButtonDoubleClick,  // second press of a double click
  MouseWheel,         // wheel turned
  Quit,               // the loop should end (posted, never dispatched)
};

// System commands.
constexpr int PLAT_SC_CLOSE = 0xF060;

// Mouse buttons use the virtual-key numbers of the buttons.
constexpr int PLAT_BUTTON_LEFT = 1;
constexpr int PLAT_BUTTON_RIGHT = 2;
constexpr int PLAT_BUTTON_MIDDLE = 4;

// One wheel notch.
constexpr int PLAT_WHEEL_DELTA = 120;

struct platEvent {
  platEventType type = platEventType::MouseMove;
  platWindow* window = nullptr;
  int key = 0;                // virtual key for key events, button for mouse events
  int scan = 0;               // keyboard scan code
  bool previousDown = false;  // key events: the key was already down (auto-repeat)
  char16_t chr = 0;           // key events: the UTF-16 unit the key typed, 0 for none
  int x = 0, y = 0;           // mouse: client pixels; wheel: screen pixels
  int wheelDelta = 0;         // wheel: signed, PLAT_WHEEL_DELTA per notch
  bool active = false;        // Activate: the window becomes the active one
  bool minimized = false;     // Activate: the window is minimised
  bool clientArea = false;    // SetCursor: the cursor is over the client area
  bool restored = false;      // Size: normal (not minimised/maximised) size
  int width = 0, height = 0;  // Size: new client size
  int command = 0;            // SysCommand: PLAT_SC_CLOSE or another command
};
