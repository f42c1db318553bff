/*
 * Computes lens rectangles, paints the scene into the lens target and draws a piece of that target
 * on the screen. A game finds the target once in Init, runs RenderLensPass during its update, and
 * calls DrawLens while rendering with a rectangle from the same formula. The target's sprite is
 * shared, so its texture rectangle must be the same after a draw as before it.
 */
#include "games/LensPass.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/RenderTargetList.h"
#include "engine/ViewDrawing.h"
#include "media/BackScreen.h"
#include "world/WorldObjectRegistry.h"

LensScenePainter g_LensScenePainter = nullptr;

namespace {

constexpr uint32_t kLensClear = 0xFF000000u;
constexpr int kLensBlend = 2;
constexpr float kDefaultMagnifierScale = 2.0f;
// Texels drawn around a lens's rectangle: the filter reads one beyond it.
constexpr float kLensMargin = 2.0f;

// A clip coordinate in the int range (the engine clamps it to the target).
int ClipCoordinate(float value) { return int(std::clamp(value, -float(1 << 30), float(1 << 30))); }

}  // namespace

// The scene point under the mouse stays in place while its surroundings grow. With mouseX 500,
// width 200, scale 2 and keptX and dx 0, texels 400 to 500 are drawn from x 300 to 500. dx is
// divided by scale on the texture side because drawing multiplies it again. scale must not be 0;
// MagnifierScale sees to that.
TLensRect MagnifierLens(float mouseX, float mouseY, float keptX, float keptY, float scale,
                        float width, float height, float dx, float dy) {
  TLensRect lens;
  lens.texX = mouseX + keptX - width / scale + dx / scale;
  lens.texY = mouseY + keptY - height / scale + dy / scale;
  lens.texW = width / scale;
  lens.texH = height / scale;
  lens.drawX = mouseX - width + dx;
  lens.drawY = mouseY - height + dy;
  lens.scale = scale;
  return lens;
}

TLensRect GlassLens(float mouseX, float mouseY, float keptX, float keptY, float width, float height,
                    float dx, float dy) {
  TLensRect lens;
  lens.texX = mouseX + keptX - width / 2.0f + dx;
  lens.texY = mouseY + keptY - height / 2.0f + dy;
  lens.texW = width;
  lens.texH = height;
  lens.drawX = mouseX - width / 2.0f + dx;
  lens.drawY = mouseY - height / 2.0f + dy;
  lens.scale = 1.0f;
  return lens;
}

// The finite test also catches NaN and infinity, which text such as "inf" can parse to.
float MagnifierScale(float parsed) {
  return std::isfinite(parsed) && parsed > 0.0f ? parsed : kDefaultMagnifierScale;
}

TRenderTargetEntry* FindLensTarget() {
  TRenderTargetEntry* entry = g_RenderTargets.Find(kLensTargetName);
  if (entry && entry->sprite) entry->sprite->quad.blend = kLensBlend;
  return entry;
}

void RenderLensPass(TRenderTargetEntry* entry, bool reveal, bool& active, const TLensRect* lens) {
  if (!entry || !entry->target || !g_Engine) return;
  if (!g_Engine->Gfx_BeginScene(entry->target)) return;
  // The scene is drawn once more for a lens of a few hundred texels: the
  // clip spares the rasterizer all the others.
  if (lens) {
    // Rounded outward before the margin is added: texX 400.3 with texW 100 gives 398 to 503, a
    // clip 105 wide.
    const float left = std::floor(lens->texX) - kLensMargin;
    const float top = std::floor(lens->texY) - kLensMargin;
    const float right = std::ceil(lens->texX + lens->texW) + kLensMargin;
    const float bottom = std::ceil(lens->texY + lens->texH) + kLensMargin;
    // A rectangle that is not finite or has no extent sets no clip, and the whole target is
    // painted.
    if (std::isfinite(left) && std::isfinite(top) && std::isfinite(right) &&
        std::isfinite(bottom) && right > left && bottom > top)
      g_Engine->Gfx_SetClipping(ClipCoordinate(left), ClipCoordinate(top),
                                ClipCoordinate(right - left), ClipCoordinate(bottom - top));
  }
  // Comes after the clip, so that the clear is confined to the lens as well.
  g_Engine->Gfx_Clear(kLensClear);
  // The painter can call back into the game that started this pass; the flag tells its drawing
  // code to leave out the lens.
  active = true;
  if (reveal) g_WorldObjectRegistry.reveal_hidden_objects = true;
  g_BackScreen.backLayer.Render(false);
  if (g_LensScenePainter) g_LensScenePainter();
  g_WorldObjectRegistry.reveal_hidden_objects = false;
  active = false;
  if (lens) g_Engine->Gfx_SetClipping();
  g_Engine->Gfx_EndScene();
}

// MagnifierLens and GlassLens take the sprite's texX and texY as their origin, so a rectangle left
// changed here would shift the next lens.
void DrawLens(TRenderTargetEntry* entry, const TLensRect& lens) {
  engQuadSprite* sprite = entry ? entry->sprite.get() : nullptr;
  if (!sprite) return;
  const float x = sprite->texX, y = sprite->texY, w = sprite->width, h = sprite->height;
  sprite->SetTextureRect(lens.texX, lens.texY, lens.texW, lens.texH);
  DrawSpriteEx(sprite, lens.drawX, lens.drawY, 0.0f, lens.scale, 0.0f, nullptr, nullptr);
  sprite->SetTextureRect(x, y, w, h);
}
