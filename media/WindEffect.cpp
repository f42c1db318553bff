#include "media/WindEffect.h"

#include <cstdint>

#include "engine/ViewDrawing.h"

void CWindEffect::Update(float /*seconds*/) {
  for (TWindParticle& p : particles) p.y += gravity.y;
}

void CWindEffect::Render() {
  for (const TWindParticle& p : particles) {
    if (!p.sprite) continue;
    const uint32_t colour = (static_cast<uint32_t>(static_cast<int>(p.alpha)) << 24) | 0xFFFFFFu;
    DrawSpriteInView(p.sprite, p.x, p.y, p.rotation, 1.0f, 1.0f, &colour);
  }
}
