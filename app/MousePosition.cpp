/*
 * Passes on the engine's mouse position; without an engine the caller's values stay untouched.
 */
#include "app/MousePosition.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

void GetMousePos(float* x, float* y) {
  if (!x || !y || !g_Engine) return;
  g_Engine->Input_GetMousePos(x, y);
}
