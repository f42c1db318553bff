/*
 * Turns the profile's options and the desktop size into the engine screen size, the logical size,
 * the scale factors and the side bars. UpdateScreenScaling does this each frame and publishes the
 * results in globals, which drawing and mouse code can read without asking the profile again. The
 * size functions fall back in turn: desktop source, then default window size, then 1024 x 768.
 */
#include "app/ScreenScaling.h"

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "platform/window/PlatDisplay.h"
#include "xml/GameParams.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kWideWidth = 1280, kWideHeight = 800;
// The bars reach below the tallest logical screen.
constexpr float kBarBottom = 1024.0f;

DesktopSizeSource s_DesktopSource = nullptr;

bool SystemCursorShown() {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile && profile->options.system_cursor;
}

// The logical screen of the current profile: 1280 x 800 with the wide-screen
// option, else 1024 x 768 (also without a profile). Published once a frame;
// everything else reads LogicalScreenSize.
void LogicalSizeOfProfile(int* width, int* height) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const bool wide = profile && profile->options.wide_screen;
  *width = wide ? kWideWidth : kWidth;
  *height = wide ? kWideHeight : kHeight;
}

}  // namespace

void SetDesktopSizeSource(DesktopSizeSource source) { s_DesktopSource = source; }

void GetDesktopSize(int* width, int* height) {
  // Locals take the answer, so a source that fails or reports a zero size leaves nothing
  // half-written before the fallback.
  int w = 0, h = 0;
  const bool known = s_DesktopSource ? s_DesktopSource(&w, &h) : platGetDesktopSize(&w, &h);
  if (known && w > 0 && h > 0) {
    *width = w;
    *height = h;
    return;
  }
  GetDefaultWindowSize(width, height);
}

void GetDefaultWindowSize(int* width, int* height) {
  if (!width || !height) return;
  *width = kWidth;
  *height = kHeight;
  if (!g_ProfileManager.GetCurrentProfile()) return;
  // Both values count or neither: a width of 1280 with a height of 0 still gives 1024 x 768.
  if (g_GameParams.default_window_width == 0 || g_GameParams.default_window_height == 0) return;
  *width = g_GameParams.default_window_width;
  *height = g_GameParams.default_window_height;
}

void ApplyScreenSize() {
  int width = 0, height = 0;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile && !profile->options.full_screen)
    GetDefaultWindowSize(&width, &height);
  else
    GetDesktopSize(&width, &height);
  // Both states are set before System_ApplyScreenSize, so that it finds the new width and height
  // together.
  g_Engine->System_SetStateInt(STATE_SCREEN_WIDTH, width);
  g_Engine->System_SetStateInt(STATE_SCREEN_HEIGHT, height);
  g_ScreenWidth = width;
  g_ScreenHeight = height;
  g_Engine->System_ApplyScreenSize();
}

void UpdateScreenScaling() {
  // Must come first, because the view transform below copies g_ScreenWidth and g_ScreenHeight.
  ApplyScreenSize();
  g_ViewTransform.width = g_ScreenWidth;
  g_ViewTransform.height = g_ScreenHeight;
  g_ViewTransform.extent = static_cast<float>(g_ScreenWidth);

  int lw = 0, lh = 0;
  LogicalSizeOfProfile(&lw, &lh);
  g_LogicalScreenWidth = lw;
  g_LogicalScreenHeight = lh;

  // Reset before the early return, so a switch from full screen to a window leaves no old bars,
  // scale or shift behind.
  g_LeftBar = TScreenBar();
  g_RightBar = TScreenBar();
  g_ScreenScaleX = g_ScreenScaleY = 1.0f;
  g_ScreenShiftX = 0.0f;
  if (g_NullDeltaX || g_Engine->System_GetStateBool(STATE_WINDOWED) || g_Force1280x800) {
    g_Engine->Gfx_SetTransform(0, 0, 0, 0, 0, 1.0f, 1.0f);
    return;
  }

  int sw = 0, sh = 0;
  GetDesktopSize(&sw, &sh);
  const float w = float(lw), h = float(lh), dw = float(sw) - w, dh = float(sh) - h;
  const float aspect = float(sw) / float(sh);
  // The axis that grows by fewer pixels sets the scale. For 1024 x 768 on a 1920 x 1080 desktop,
  // dw is 896 and dh is 312, so s = 1 + 312 / 768 = 1.40625.
  const float s = dh <= dw ? 1.0f + dh / h : 1.0f + dw / w;
  if (aspect > 1.5f) {
    // Continuing that example, the picture is 1440 pixels wide and each bar takes (1920 - 1440) /
    // 2 = 240. The bars are kept in logical units, hence bar / s, about 170.7.
    const float bar = (float(sw) - s * w) * 0.5f;
    g_LeftBar = {-bar / s, 0.0f, 0.0f, kBarBottom};
    g_RightBar = {w, 0.0f, w + bar / s, kBarBottom};
    g_Engine->Gfx_SetTransform(0, 0, bar, 0, 0, s, s);
    g_ScreenScaleX = g_ScreenScaleY = s;
    g_ScreenShiftX = bar;
  } else {
    // Up to an aspect of 1.5 each axis stretches by itself: 1024 x 768 on 1280 x 1024 gives 1.25
    // across and 1.333 down, without bars or shift.
    g_ScreenScaleX = float(sw) / w;
    g_ScreenScaleY = float(sh) / h;
    g_Engine->Gfx_SetTransform(0, 0, 0, 0, 0, g_ScreenScaleX, g_ScreenScaleY);
  }
}

void DrawBorderBars(float x1, float y1, float x2, float y2) {
  engQuadPrim quad;
  const float corners[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  for (int i = 0; i < 4; ++i) {
    // Given in world terms, the camera's offset cancels out when drawn.
    const engVector p = g_ViewTransform.ToWorld({corners[i][0], corners[i][1]});
    quad.v[i] = {p.x, p.y, 0.5f, 0xFF000000u, 0.0f, 0.0f};
  }
  quad.blend = BLEND_ALPHABLEND;
  DrawQuadInView(quad);
}

// The engine gets the function, not its answer, so a changed profile option shows at the next
// query.
void InstallScreenScaling() { g_SystemCursorQuery = SystemCursorShown; }
