// Base of everything the software device creates: the device keeps ownership
// and destroys a resource when it is released.
#pragma once

#include "platform/gfx/GfxTypes.h"

class gfxDevice;

class gfxResource {
 public:
  gfxResource(const gfxResource&) = delete;
  gfxResource& operator=(const gfxResource&) = delete;
  virtual ~gfxResource() = default;

  gfxPool Pool() const { return m_Pool; }
  gfxDevice* Device() const { return m_Device; }
  // Gives the resource back to its device, which destroys it. Views that
  // belong to another object (a texture's levels, the back buffer) stay.
  void Release();

 protected:
  gfxResource(gfxDevice* device, gfxPool pool) : m_Device(device), m_Pool(pool) {}

 private:
  gfxDevice* m_Device;
  gfxPool m_Pool;
};
