/*
 * Releases a resource through its device's Destroy; with a null device, nothing happens.
 */
#include "platform/gfx/Resource.h"

#include "platform/gfx/Device.h"

void gfxResource::Release() {
  if (m_Device) m_Device->Destroy(this);
}
