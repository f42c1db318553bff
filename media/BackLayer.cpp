/*
 * Draws a scene's background, overlay pieces and wind at a common zoom. Setup swaps the sprites
 * in, Update advances the wind, and Render scales the shared view offset for the length of the
 * call, draws back to front and puts the offset back. The sprites are borrowed pointers, so they
 * must outlive their use here or be cleared first.
 */
#include "media/BackLayer.h"

#include <cstdint>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/SceneState.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "media/WindEffect.h"

void CBackLayer::Setup(engQuadSprite* newBackground, engQuadSprite* newSecondSprite, int newTag,
                       const std::vector<engQuadSprite*>* newOverlayPieces) {
  if (!newBackground) background = nullptr;
  if (!newSecondSprite) secondSprite = nullptr;
  if (!g_SceneReady) return;
  if (newBackground) {
    // This writes to the caller's own sprite, so whoever else draws it sees the zero hot spot too.
    newBackground->hotX = 0.0f;
    newBackground->hotY = 0.0f;
    background = newBackground;
  }
  if (newSecondSprite) secondSprite = newSecondSprite;
  tag = newTag;
  // A null list keeps the pieces already held, unlike a null sprite; ClearItems is what empties
  // them.
  if (newOverlayPieces) overlayPieces = *newOverlayPieces;
}

void CBackLayer::SetTexture(const engTextureHandle& newTexture) { texture = newTexture; }

void CBackLayer::Update() {
  if (windEffect) windEffect->Update(g_Engine->Timer_GetFrameDelta());
}

void CBackLayer::ClearItems() { overlayPieces.clear(); }

void CBackLayer::Render(bool screenFixedOnly) {
  // The wind draws through the view transform, so it sees the zoomed offset.
  const float keptX = g_ViewTransform.offsetX, keptY = g_ViewTransform.offsetY;
  g_ViewTransform.offsetX = keptX * zoom;
  g_ViewTransform.offsetY = keptY * zoom;

  // Zoomed about the centre of the logical picture, which in full screen is
  // not the centre of the back buffer.
  const float w = static_cast<float>(g_LogicalScreenWidth);
  const float h = static_cast<float>(g_LogicalScreenHeight);
  // Half of what the zoom adds to each side length. With a width of 1024 and zoom 1.5, dx is 768 -
  // 512 = 256, and drawing that much further left keeps the centre in place; at zoom 1 both shifts
  // are 0.
  const float dx = (w / 2) * zoom - w / 2;
  const float dy = (h / 2) * zoom - h / 2;
  // The fade goes into the alpha byte over white: 128 gives 0x80FFFFFF.
  const uint32_t colour =
      (static_cast<uint32_t>(static_cast<int>(g_SceneFadeAlpha)) << 24) | 0xFFFFFFu;

  if (screenFixedOnly) {
    if (secondSprite) DrawSpriteEx(secondSprite, -dx, -dy, 0.0f, zoom, zoom, &colour, nullptr);
  } else {
    float sx = 0.0f, sy = 0.0f;
    if (CurrentGameUsesWorldScroll()) {
      // These offsets already carry the zoom from above, so they must not be multiplied again.
      // Below, x is subtracted and y is added.
      sx = g_ViewTransform.offsetX;
      sy = g_ViewTransform.offsetY;
    }
    if (background) DrawSpriteEx(background, -sx - dx, sy - dy, 0.0f, zoom, zoom, &colour, nullptr);
    g_Engine->System_SetStateBool(STATE_TEXTURE_FILTER, false);
    for (engQuadSprite* piece : overlayPieces)
      DrawSpriteEx(piece, -sx - dx, sy - dy, 0.0f, zoom, zoom, &colour, nullptr);
    // Filtering ends up on whatever it was before the pieces were drawn.
    g_Engine->System_SetStateBool(STATE_TEXTURE_FILTER, true);
  }
  if (windEffect) windEffect->Render();

  // Restored from the kept copies, since dividing by the zoom would round and would fail at zoom
  // 0.
  g_ViewTransform.offsetX = keptX;
  g_ViewTransform.offsetY = keptY;
}
