// Turns a run of SDL events into the window messages of the window layer,
// joining each key press with the text it typed.
#pragma once

#include <SDL2/SDL_events.h>

#include <vector>

#include "platform/window/PlatEvent.h"

std::vector<platEvent> platTranslateSdlEvents(const std::vector<SDL_Event>& events);

// The first UTF-16 unit of a UTF-8 text, 0 for an empty text.
char16_t platFirstUtf16Unit(const char* utf8);
