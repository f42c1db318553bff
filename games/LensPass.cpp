#include "games/LensPass.h"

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

}  // namespace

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

float MagnifierScale(float parsed) {
  return std::isfinite(parsed) && parsed > 0.0f ? parsed : kDefaultMagnifierScale;
}

TRenderTargetEntry* FindLensTarget() {
  TRenderTargetEntry* entry = g_RenderTargets.Find(kLensTargetName);
  if (entry && entry->sprite) entry->sprite->quad.blend = kLensBlend;
  return entry;
}

void RenderLensPass(TRenderTargetEntry* entry, bool reveal, bool& active) {
  if (!entry || !entry->target || !g_Engine) return;
  if (!g_Engine->Gfx_BeginScene(entry->target)) return;
  g_Engine->Gfx_Clear(kLensClear);
  active = true;
  if (reveal) g_WorldObjectRegistry.reveal_hidden_objects = true;
  g_BackScreen.backLayer.Render(false);
  if (g_LensScenePainter) g_LensScenePainter();
  g_WorldObjectRegistry.reveal_hidden_objects = false;
  active = false;
  g_Engine->Gfx_EndScene();
}

void DrawLens(TRenderTargetEntry* entry, const TLensRect& lens) {
  engQuadSprite* sprite = entry ? entry->sprite.get() : nullptr;
  if (!sprite) return;
  const float x = sprite->texX, y = sprite->texY, w = sprite->width, h = sprite->height;
  sprite->SetTextureRect(lens.texX, lens.texY, lens.texW, lens.texH);
  DrawSpriteEx(sprite, lens.drawX, lens.drawY, 0.0f, lens.scale, 0.0f, nullptr, nullptr);
  sprite->SetTextureRect(x, y, w, h);
}
