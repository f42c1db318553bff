#include "world/SpriteWorldObject.h"

#include "engine/Mutex.h"
#include "engine/QuadSprite.h"
#include "engine/TexturePixels.h"
#include "media/MutexGuard.h"
#include "xml/HidingObjectDesc.h"

bool CSpriteWorldObject::LoadFromDescription(THidingObjectDesc* desc) {
  description = desc;
  return CWorldObject::LoadFromDescription(desc);
}

bool CSpriteWorldObject::HitTest(float x, float y) {
  CMutexGuard guard(*g_GraphicsLock);
  engQuadSprite* sprite = GetSpriteLocked();
  if (!sprite) return false;
  const engVector local(x - position.x + sprite->hotX, y - position.y + sprite->hotY);
  const auto alphaTest = [&](const engQuadSprite* image) {
    return SpriteAlphaHitTest(image, local, rotation, 0.1f, false, true, true);
  };
  if (const TStateHidingObjDesc* state = GetCurrentState()) {
    if (!primary_look && state->second_mask_image) return alphaTest(state->second_mask_image);
    if (!state->mask_bits.empty()) return TestBitMask(state, local);
  }
  return alphaTest(sprite);
}
