#include "engine/ScreenSize.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

int g_ScreenWidth = 1024;
int g_ScreenHeight = 768;

void GetMousePos(float* x, float* y) {
  if (!x || !y || !g_Engine) return;
  g_Engine->Input_GetMousePos(x, y);
}
