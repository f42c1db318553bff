/*
 * Maps points between world and screen; ToWorld undoes ToScreen, so scale must not be 0.
 */
#include "engine/ViewTransform.h"

CViewTransform g_ViewTransform;

engVector CViewTransform::ToScreen(const engVector& world) const {
  return {world.x * scale - offsetX, world.y * scale + offsetY};
}

engVector CViewTransform::ToWorld(const engVector& screen) const {
  return {(screen.x + offsetX) / scale, (screen.y - offsetY) / scale};
}

// Only the screen size changes here; scale, offsets and bounds keep their values.
void CViewTransform::Reset(int screenWidth, int screenHeight) {
  width = screenWidth;
  height = screenHeight;
}
