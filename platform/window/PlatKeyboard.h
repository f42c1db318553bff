// Keyboard and mouse-button state as of the event being handled: the window
// layer notes every key and button event as it hands it out, so the state a
// window procedure reads matches the event it is handling.
#pragma once

#include <cstdint>

struct platEvent;

// State byte of a virtual key: 0x80 while held, 0x01 while toggled on
// (Caps Lock, Num Lock, Scroll Lock). Keys outside 0..255 read 0.
uint8_t platGetKeyState(int key);

// Records a key or button event in the state; other events change nothing.
void platKeyboardNoteEvent(const platEvent& event);

// Sets the toggle bits from the system's lock-key state.
void platKeyboardSetToggles(bool capsLock, bool numLock, bool scrollLock);

// Every key up, every toggle off.
void platKeyboardReset();
