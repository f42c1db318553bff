#include "world/SpriteWorldObject.h"

bool CSpriteWorldObject::LoadFromDescription(THidingObjectDesc* desc) {
  description = desc;
  return CWorldObject::LoadFromDescription(desc);
}
