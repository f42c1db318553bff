/*
 * Steps an alpha toward one of two targets, swaps targets on arrival, and does nothing without a
 * sprite.
 */
#include "media/WinkingEffect.h"

#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "media/ColourAlpha.h"

void CWinkingEffect::Update(float) {
  if (!sprite) return;
  float& target = phase == 0 ? firstTarget : secondTarget;
  if (!MoveTowards(&alpha, &target, speed)) phase = phase == 0 ? 1 : 0;
  sprite->SetColor(ColourWithAlpha(sprite->quad.v[0].colour, alpha));
}
