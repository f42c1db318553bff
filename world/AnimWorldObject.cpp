#include "world/AnimWorldObject.h"

bool CAnimWorldObject::LoadFromDescription(THidingObjectDesc* desc) {
  if (!desc) return false;
  description = desc;
  return true;
}
