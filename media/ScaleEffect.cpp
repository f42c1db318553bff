/*
 * Render turns the percentage into a scale and a corner offset, while Update ignores its time step
 * and marks the effect finished at once.
 */
#include "media/ScaleEffect.h"

#include "engine/QuadSprite.h"
#include "engine/ViewDrawing.h"

void CScaleEffect::Update(float) { state = 3; }

void CScaleEffect::Render(float x, float y, float rotation, SpriteEffectDraw* out, float, float) {
  if (!sprite) return;
  const float p = percentage / 100.0f;
  // Half the lost size shifts the corner: a sprite 100 wide at 50 percent moves 25 right.
  const float dx = x + (1.0f - p) * sprite->width / 2.0f;
  const float dy = y + (1.0f - p) * sprite->height / 2.0f;
  DrawSpriteInView(sprite, dx, dy, rotation, p, p, nullptr);
  if (out) {
    out->x = dx;
    out->y = dy;
    out->rotation = rotation;
  }
}

bool CScaleEffect::IsFinished() const { return state == 3; }
