// Input operations: placeholders until the input queue lands.
#include "engine/Engine_Impl.h"

void Engine_Impl::Input_GetMousePos(float*, float*) {
}

void Engine_Impl::Input_SetMousePos(float, float) {
}

void Engine_Impl::Input_SetCursorFactor(float) {
}

int Engine_Impl::Input_GetMouseWheel() {
  return 0;
}

bool Engine_Impl::Input_IsMouseOver() {
  return false;
}

bool Engine_Impl::Input_KeyWentDown(int) {
  return false;
}

bool Engine_Impl::Input_KeyWentUp(int) {
  return false;
}

bool Engine_Impl::Input_IsKeyHeld(int) {
  return false;
}

const char* Engine_Impl::Input_GetKeyName(int) {
  return nullptr;
}

int Engine_Impl::Input_GetKey() {
  return 0;
}

int Engine_Impl::Input_GetChar() {
  return 0;
}

bool Engine_Impl::Input_GetEvent(engInputRecord*) {
  return false;
}

void Engine_Impl::Input_SetEnabled(bool) {
}

bool Engine_Impl::Input_IsEnabled() {
  return false;
}

void Engine_Impl::Input_Startup() {}

void Engine_Impl::Input_ClearEvents() {}

void Engine_Impl::Input_BuildEvent(int, int, int, int, int, int) {}

void Engine_Impl::Input_UpdateMouseOver() {}
