/*
 * Reports a pending loss once, by lowering the flag as it is read, and builds engine-backed
 * atlases.
 */
#include "media/ParticleDeviceWrap.h"

#include "media/ParticleAtlasWrap.h"

bool MP_Device_WRAP::IsLost() {
  const bool lost = m_Lost;
  m_Lost = false;
  return lost;
}

std::unique_ptr<fxAtlas> MP_Device_WRAP::CreateAtlas(int width, int height, const char* fileName) {
  return std::make_unique<MP_Atlas_WRAP>(width, height, fileName);
}
