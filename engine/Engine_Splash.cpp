// The start-up splash: a 128x128 picture fading in for a quarter second,
// held, and fading out, drawn by its own frame function inside the loop.
#include <algorithm>

#include "engine/Engine_Impl.h"
#include "engine/SplashImage.h"
#include "platform/window/PlatClock.h"

namespace {

// The frame callback takes no arguments: the running splash's engine.
Engine_Impl* s_SplashEngine = nullptr;

bool SplashFrameFunc() { return s_SplashEngine ? s_SplashEngine->Splash_Frame() : true; }

}  // namespace

void Engine_Impl::Splash_Run() {
  engSystemArea& s = m_System;
  engGraphicsArea& g = m_Graphics;
  platSleep(200);
  const engCallback frame = s.frameFunc, render = s.renderFunc;
  const engHwnd parent = s.parentWindow;
  s.parentWindow = nullptr;
  s.frameFunc = SplashFrameFunc;
  s.renderFunc = nullptr;

  g.splashTexture = Texture_Load(reinterpret_cast<const char*>(kSplashImage), kSplashImageSize);
  const float cx = float(s.screenWidth) / 2, cy = float(s.screenHeight) / 2;
  const float corner[4][2] = {{-64, -64}, {64, -64}, {64, 64}, {-64, 64}};
  for (int i = 0; i < 4; ++i) {
    engVtx& v = g.splashQuad.v[i];
    v.x = cx + corner[i][0];
    v.y = cy + corner[i][1];
    v.z = 0.5f;
    v.colour = 0xFFFFFFFFu;
    v.tx = corner[i][0] > 0 ? 1.0f : 0.0f;
    v.ty = corner[i][1] > 0 ? 1.0f : 0.0f;
  }
  g.splashQuad.tex = g.splashTexture;
  g.splashQuad.blend = BLEND_DEFAULT;
  g.splashClock = 0.0f;

  s_SplashEngine = this;
  (void)System_Start();  // a loop that cannot start is posted; the splash is skipped
  s_SplashEngine = nullptr;

  g.splashQuad.tex = engTextureHandle();
  Texture_Free(g.splashTexture);
  g.splashTexture = engTextureHandle();
  s.parentWindow = parent;
  s.frameFunc = frame;
  s.renderFunc = render;
}

bool Engine_Impl::Splash_Frame() {
  engGraphicsArea& g = m_Graphics;
  g.splashClock += Timer_GetFrameDelta();
  const float t = g.splashClock;
  float alpha;
  if (t < 0.25f)
    alpha = t * 4 * 255;
  else if (t < 1.0f)
    alpha = 255;
  else if (t < 1.25f)
    alpha = (1 - (t - 1) * 4) * 255;
  else
    return true;
  const uint32_t a = uint32_t(std::clamp(alpha, 0.0f, 255.0f));
  for (engVtx& v : g.splashQuad.v) v.colour = (a << 24) | 0xFFFFFFu;
  if (Gfx_BeginScene()) {
    Gfx_Clear(0);
    Gfx_DrawQuad(&g.splashQuad);
    Gfx_EndScene();
  }
  return false;
}
