/*
 * Keeps one state byte per virtual key, updated from translated window messages and read back by
 * key number. Mouse buttons share the table under their own numbers. The state changes only when
 * events are noted, toggles are set or the table is reset.
 */
#include "platform/window/PlatKeyboard.h"

#include <array>

#include "platform/window/PlatEvent.h"
#include "platform/window/PlatKeyMap.h"

namespace {

constexpr uint8_t kHeld = 0x80;
constexpr uint8_t kToggled = 0x01;

std::array<uint8_t, 256>& State() {
  static std::array<uint8_t, 256> state{};
  return state;
}

bool InRange(int key) { return key >= 0 && key < 256; }

void Press(int key, bool repeat) {
  if (!InRange(key)) return;
  uint8_t& s = State()[key];
  const bool lockKey = key == PLAT_VK_CAPITAL || key == PLAT_VK_NUMLOCK || key == PLAT_VK_SCROLL;
  // Auto-repeat must not flip the lock again. Caps Lock goes 0x00, 0x81 on press, 0x01 on release,
  // 0x80 on the next press.
  if (lockKey && !repeat) s ^= kToggled;
  s |= kHeld;
}

void Release(int key) {
  // Clears only the held bit, so a lock stays on after its key is released.
  if (InRange(key)) State()[key] &= static_cast<uint8_t>(~kHeld);
}

}  // namespace

uint8_t platGetKeyState(int key) { return InRange(key) ? State()[key] : 0; }

void platKeyboardNoteEvent(const platEvent& event) {
  switch (event.type) {
    case platEventType::KeyDown:
    case platEventType::SysKeyDown:
      Press(event.key, event.previousDown);
      break;
    case platEventType::ButtonDown:
    case platEventType::ButtonDoubleClick:
      Press(event.key, false);
      break;
    case platEventType::KeyUp:
    case platEventType::SysKeyUp:
    case platEventType::ButtonUp:
      Release(event.key);
      break;
    default:
      break;
  }
}

void platKeyboardSetToggles(bool capsLock, bool numLock, bool scrollLock) {
  auto set = [](int key, bool on) {
    uint8_t& s = State()[key];
    s = static_cast<uint8_t>(on ? (s | kToggled) : (s & ~kToggled));
  };
  set(PLAT_VK_CAPITAL, capsLock);
  set(PLAT_VK_NUMLOCK, numLock);
  set(PLAT_VK_SCROLL, scrollLock);
}

// Clears the toggles too, so lock states must be set after a reset, not before.
void platKeyboardReset() { State().fill(0); }
