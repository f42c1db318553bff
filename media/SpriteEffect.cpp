/*
 * The base effect has no animation: it counts as finished from the start and draws its sprite with
 * an alpha it can lower but not raise.
 */
#include "media/SpriteEffect.h"

#include "engine/QuadSprite.h"
#include "engine/ViewDrawing.h"
#include "media/ColourAlpha.h"

void CSpriteEffect::Update(float) {}

void CSpriteEffect::Render(float x, float y, float rotation, SpriteEffectDraw* out, float scale,
                           float alpha) {
  if (!sprite) return;
  const uint32_t colour = sprite->quad.v[0].colour;
  const uint32_t lowered = ColourWithAlpha(colour, alpha);
  // A sprite at alpha 128 drawn with 200 stays at 128.
  if ((colour >> 24) > (lowered >> 24)) sprite->SetColor(lowered);
  DrawSpriteInView(sprite, x, y, rotation, scale, scale, nullptr);
  if (out) *out = {x, y, rotation, sprite->quad.v[0].colour};
}

bool CSpriteEffect::IsFinished() const { return true; }

void CSpriteEffect::Release() {}
