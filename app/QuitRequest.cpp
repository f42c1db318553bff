/*
 * Hands the quit to the window layer; the current frame still finishes.
 */
#include "app/QuitRequest.h"

#include "platform/window/PlatWindow.h"

void RequestQuit() { platPostQuit(); }
