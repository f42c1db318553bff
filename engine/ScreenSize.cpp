#include "engine/ScreenSize.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

int g_ScreenWidth = 1024;
int g_ScreenHeight = 768;
int g_LogicalScreenWidth = 1024;
int g_LogicalScreenHeight = 768;
float g_ScreenScaleX = 1.0f;
float g_ScreenScaleY = 1.0f;
float g_ScreenShiftX = 0.0f;
TScreenBar g_LeftBar;
TScreenBar g_RightBar;
SystemCursorQuery g_SystemCursorQuery = nullptr;

namespace {

// Desktop pixels stand for logical ones only with the system cursor in full
// screen; the drawn cursor is kept on the logical screen by the render step.
bool MouseIsInDesktopPixels() {
  return g_SystemCursorQuery && g_SystemCursorQuery() &&
         !g_Engine->System_GetStateBool(STATE_WINDOWED);
}

}  // namespace

engVector LogicalScreenSize() {
  return {static_cast<float>(g_LogicalScreenWidth), static_cast<float>(g_LogicalScreenHeight)};
}

engVector LogicalMousePos() {
  engVector mouse;
  GetMousePos(&mouse.x, &mouse.y);
  return mouse;
}

void GetMousePos(float* x, float* y) {
  if (!x || !y || !g_Engine) return;
  g_Engine->Input_GetMousePos(x, y);
  if (!MouseIsInDesktopPixels()) return;
  *x = *x / g_ScreenScaleX + g_LeftBar.x1;
  *y = *y / g_ScreenScaleY;
}

void SetMousePos(float* x, float* y) {
  if (!x || !y || !g_Engine) return;
  if (MouseIsInDesktopPixels()) {
    *x = (*x - g_LeftBar.x1) * g_ScreenScaleX;
    *y = *y * g_ScreenScaleY;
  }
  g_Engine->Input_SetMousePos(*x, *y);
}
