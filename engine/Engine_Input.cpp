// Input of the engine object: the frame's event queue and key flags built
// from the window's messages, the mouse, and the program's input questions.
#include <algorithm>
#include <array>

#include "engine/Engine_Impl.h"
#include "platform/window/PlatEvent.h"
#include "platform/window/PlatKeyMap.h"
#include "platform/window/PlatKeyboard.h"
#include "platform/window/PlatWindow.h"

namespace {

// Bits of one keyFlags entry. Input_BuildEvent ors them in and Input_ClearEvents zeroes them, so a
// key pressed and released between two clears holds 1 | 2 = 3 and answers true to both
// Input_KeyWentDown and Input_KeyWentUp.
constexpr uint8_t kWentDown = 1;
constexpr uint8_t kWentUp = 2;

// Must pass before a caller's int indexes keyFlags or the name table; negative codes and those
// from 256 up fail.
bool IsKeyIndex(int key) { return key >= 0 && key < 256; }

std::array<const char*, 256> BuildKeyNames() {
  std::array<const char*, 256> names;
  // A default-made std::array of pointers is uninitialised, so codes not listed below need this
  // filler.
  names.fill("?");
  names[1] = "Left Mouse Button";
  names[2] = "Right Mouse Button";
  names[4] = "Middle Mouse Button";
  names[8] = "Backspace";
  names[9] = "Tab";
  names[13] = "Enter";
  names[16] = "Shift";
  names[17] = "Ctrl";
  names[18] = "Alt";
  names[19] = "Pause";
  names[20] = "Caps Lock";
  names[27] = "Escape";
  names[32] = "Space";
  names[33] = "Page Up";
  names[34] = "Page Down";
  names[35] = "End";
  names[36] = "Home";
  names[37] = "Left Arrow";
  names[38] = "Up Arrow";
  names[39] = "Right Arrow";
  names[40] = "Down Arrow";
  names[45] = "Insert";
  names[46] = "Delete";
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                         "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                         "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const kNumPad[] = {"NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3", "NumPad 4",
                                        "NumPad 5", "NumPad 6", "NumPad 7", "NumPad 8", "NumPad 9"};
  static const char* const kFunction[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                          "F7", "F8", "F9", "F10", "F11", "F12"};
  // These four ranges have consecutive codes: names[65 + 2] is "C" and names[112 + 11] is "F12".
  for (int i = 0; i < 10; ++i) names[48 + i] = kDigits[i];
  for (int i = 0; i < 26; ++i) names[65 + i] = kLetters[i];
  for (int i = 0; i < 10; ++i) names[96 + i] = kNumPad[i];
  for (int i = 0; i < 12; ++i) names[112 + i] = kFunction[i];
  names[91] = "Left Win";
  names[92] = "Right Win";
  names[93] = "Application";
  names[106] = "Multiply";
  names[107] = "Add";
  names[109] = "Subtract";
  names[110] = "Decimal";
  names[111] = "Divide";
  names[144] = "Num Lock";
  names[145] = "Scroll Lock";
  names[186] = "Semicolon";
  names[187] = "Equals";
  names[188] = "Comma";
  names[189] = "Minus";
  names[190] = "Period";
  names[191] = "Slash";
  names[192] = "Grave";
  names[219] = "Left bracket";
  names[220] = "Backslash";
  names[221] = "Right bracket";
  names[222] = "Apostrophe";
  return names;
}

const std::array<const char*, 256>& KeyNames() {
  static const std::array<const char*, 256> names = BuildKeyNames();
  return names;
}

int ModifierFlags() {
  int flags = 0;
  // Bit 0x80 is tested for keys that count while held, bit 0x01 for the locks, which count while
  // switched on.
  if (platGetKeyState(PLAT_VK_SHIFT) & 0x80) flags |= INPUT_SHIFT;
  if (platGetKeyState(PLAT_VK_CONTROL) & 0x80) flags |= INPUT_CTRL;
  if (platGetKeyState(PLAT_VK_MENU) & 0x80) flags |= INPUT_ALT;
  if (platGetKeyState(PLAT_VK_CAPITAL) & 0x01) flags |= INPUT_CAPSLOCK;
  if (platGetKeyState(PLAT_VK_SCROLL) & 0x01) flags |= INPUT_SCROLLLOCK;
  if (platGetKeyState(PLAT_VK_NUMLOCK) & 0x01) flags |= INPUT_NUMLOCK;
  return flags;
}

}  // namespace

void Engine_Impl::Input_GetMousePos(float* x, float* y) {
  *x = m_Input.mouseX;
  *y = m_Input.mouseY;
}

void Engine_Impl::Input_SetMousePos(float x, float y) {
  // The warp takes whole pixels, cut toward zero: 10.7 warps to 10, while mouseX keeps 10.7.
  platWarpCursor(m_System.window, static_cast<int>(x), static_cast<int>(y));
  // Read from now on on every driver, also where the system's answer to the
  // warp comes late or never; later motion moves on from here.
  m_Input.mouseX = x;
  m_Input.mouseY = y;
}

void Engine_Impl::Input_SetCursorFactor(float factor) { m_Input.cursorFactor = factor; }

int Engine_Impl::Input_GetMouseWheel() { return m_Input.wheel; }

bool Engine_Impl::Input_IsMouseOver() { return m_Input.mouseOver; }

bool Engine_Impl::Input_KeyWentDown(int key) {
  // Disabling input only hides the flags: Input_BuildEvent goes on setting them, so enabling again
  // before the next clear reveals them.
  return m_Input.enabled && IsKeyIndex(key) && (m_Input.keyFlags[key] & kWentDown);
}

bool Engine_Impl::Input_KeyWentUp(int key) {
  return m_Input.enabled && IsKeyIndex(key) && (m_Input.keyFlags[key] & kWentUp);
}

bool Engine_Impl::Input_IsKeyHeld(int key) {
  // Asks for the key's current state instead of the frame's flags, so a key held over many frames
  // keeps answering true.
  return m_System.active && m_Input.enabled && (platGetKeyState(key) & 0x80);
}

const char* Engine_Impl::Input_GetKeyName(int key) {
  return IsKeyIndex(key) ? KeyNames()[key] : "?";
}

int Engine_Impl::Input_GetKey() { return m_Input.lastKey; }

int Engine_Impl::Input_GetChar() { return m_Input.lastChar; }

bool Engine_Impl::Input_GetEvent(engInputRecord* event) {
  // An empty queue leaves *event untouched; otherwise the oldest event is handed out and removed.
  if (m_Input.queue.empty()) return false;
  *event = m_Input.queue.front();
  m_Input.queue.pop_front();
  return true;
}

void Engine_Impl::Input_SetEnabled(bool enabled) { m_Input.enabled = enabled; }

bool Engine_Impl::Input_IsEnabled() { return m_Input.enabled; }

void Engine_Impl::Input_Startup() {
  int x = 0, y = 0;
  // Without a window the cursor is taken to stand at the corner (0, 0).
  (void)platGetCursorClientPos(m_System.window, &x, &y);
  m_Input.mouseX = static_cast<float>(x);
  m_Input.mouseY = static_cast<float>(y);
  m_Input.keyFlags.fill(0);
}

void Engine_Impl::Input_ClearEvents() {
  // The window's events held back for the next frame come out from now on.
  platStartInputFrame();
  // Only per-frame state is reset here. The mouse position, the capture and the partial wheel
  // notch carry over.
  m_Input.keyFlags.fill(0);
  m_Input.queue.clear();
  m_Input.lastKey = 0;
  m_Input.lastChar = 0;
  m_Input.wheel = 0;
}

void Engine_Impl::Input_BuildEvent(int type, int key, int scan, int flags, int x, int y, int chr) {
  (void)scan;  // the window layer has already turned the key into its character
  // Events of an inactive window are dropped whole: no flag, no queue entry, no capture.
  if (!m_System.active) return;
  engInputArea& in = m_Input;
  engInputRecord event;
  switch (type) {
    case INPUT_KEYDOWN:
      // A repeat is still queued and still becomes lastKey, but sets no flag, so a long press
      // counts as going down once.
      if (!(flags & INPUT_REPEAT) && IsKeyIndex(key)) in.keyFlags[key] |= kWentDown;
      event.chr = chr;
      event.key = key;
      break;
    case INPUT_KEYUP:
      if (IsKeyIndex(key)) in.keyFlags[key] |= kWentUp;
      event.chr = chr;
      event.key = key;
      break;
    case INPUT_MBUTTONDOWN:
      if (IsKeyIndex(key)) in.keyFlags[key] |= kWentDown;
      platSetCapture(m_System.window);
      in.captured = true;
      event.key = key;
      break;
    case INPUT_MBUTTONUP:
      if (IsKeyIndex(key)) in.keyFlags[key] |= kWentUp;
      platReleaseCapture();
      // The release is reported at the engine's own position, not the message's, since a cursor
      // factor other than 1 lets the two drift apart. The system cursor is pulled back to match.
      Input_SetMousePos(in.mouseX, in.mouseY);
      x = static_cast<int>(in.mouseX);
      y = static_cast<int>(in.mouseY);
      in.captured = false;
      event.key = key;
      break;
    case INPUT_MOUSEWHEEL:
      // For the wheel, key carries the amount turned, and x and y arrive in screen coordinates.
      event.wheel = key;
      platScreenToClient(m_System.window, &x, &y);
      break;
    default:
      break;
  }
  event.type = type;
  event.flags = flags | ModifierFlags();

  // An x of -1 marks an event without a position; y is not checked.
  if (x == -1) {
    event.x = in.mouseX;
    event.y = in.mouseY;
  } else {
    // With a width of 800, an x of 850 becomes 799. The inner max keeps the upper bound at 0 or
    // more, as std::clamp is undefined when it lies below the lower one.
    event.x = static_cast<float>(std::clamp(x, 0, std::max(m_System.screenWidth - 1, 0)));
    event.y = static_cast<float>(std::clamp(y, 0, std::max(m_System.screenHeight - 1, 0)));
  }
  in.queue.push_back(event);

  if (type == INPUT_KEYDOWN || type == INPUT_MBUTTONDOWN) {
    in.lastKey = event.key;
    in.lastChar = event.chr;
  } else if (type == INPUT_MOUSEMOVE) {
    // Moves the given share of the way: from 100 toward 200 at factor 0.5 gives 150. The event was
    // queued before this, so it keeps the unscaled 200.
    in.mouseX += (event.x - in.mouseX) * in.cursorFactor;
    in.mouseY += (event.y - in.mouseY) * in.cursorFactor;
  } else if (type == INPUT_MOUSEWHEEL) {
    in.wheel += event.wheel;
  }
}

int Engine_Impl::Input_WheelNotches(int delta) {
  // Collects partial turns until they fill a notch. If PLAT_WHEEL_DELTA is 120, three deltas of 50
  // return 0, 0 and 1, leaving 30. Division truncates toward zero, so turning backwards works the
  // same way.
  m_Input.wheelRest += delta;
  const int notches = m_Input.wheelRest / PLAT_WHEEL_DELTA;
  m_Input.wheelRest -= notches * PLAT_WHEEL_DELTA;
  return notches;
}

void Engine_Impl::Input_ReleaseButtons() {
  // No frame runs while the window is inactive: nothing may wait for one.
  platStartInputFrame();
  if (m_Input.captured) platReleaseCapture();
  m_Input.captured = false;
  m_Input.wheelRest = 0;
  // Left, right and middle button are noted as up whether or not they were down. This bypasses
  // Input_BuildEvent, so the loop itself queues no event and sets no kWentUp.
  for (int button : {1, 2, 4}) {
    platEvent up;
    up.type = platEventType::ButtonUp;
    up.key = button;
    platKeyboardNoteEvent(up);
  }
}

void Engine_Impl::Input_UpdateMouseOver() {
  // During a drag the mouse counts as over the window even when the cursor has left it.
  m_Input.mouseOver = m_Input.captured || platIsCursorOverClient(m_System.window);
}
