/*
 * Converts a mouse position between screen frames by arithmetic on their sizes; in both functions
 * one direction undoes the other.
 */
#include "dialogs/SettingMouse.h"

engVector MouseAfterFullScreenSwitch(engVector mouse, bool toFullScreen,
                                     const TScreenSizes& sizes) {
  const engVector margin{float(sizes.desktopWidth - sizes.logicalWidth) / 2.0f,
                         float(sizes.desktopHeight - sizes.logicalHeight) / 2.0f};
  return toFullScreen ? mouse - margin : mouse + margin;
}

engVector MouseAfterCursorSwitch(engVector mouse, bool toSystemCursor, const TScreenSizes& sizes) {
  if (sizes.logicalHeight <= 0) return mouse;
  // Desktop 1920 x 1080 over logical 1024 x 768 gives scale 1.40625 and left 240, so (512, 384)
  // becomes (960, 540).
  const float scale = float(sizes.desktopHeight) / float(sizes.logicalHeight);
  const float left = (float(sizes.desktopWidth) - scale * float(sizes.logicalWidth)) / 2.0f;
  if (scale <= 0.0f) return mouse;
  if (toSystemCursor) return {mouse.x * scale + left, mouse.y * scale};
  return {(mouse.x - left) / scale, mouse.y / scale};
}
