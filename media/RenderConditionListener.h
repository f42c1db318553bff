// Objects holding textures that go with the device (dynamic, default pool):
// the device-lost and graphics-restored callbacks reach every registered one
// through g_RenderConditionListeners. Main thread only.
#pragma once

#include <vector>

class CRenderConditionListener {
 public:
  virtual ~CRenderConditionListener() = default;
  // Gives up the device textures; the base does nothing.
  virtual void OnDeviceLost() {}
  // May make them again; the base does nothing.
  virtual void OnDeviceRestored() {}
};

// The registered listeners (not owned), in registration order, each once.
extern std::vector<CRenderConditionListener*> g_RenderConditionListeners;

// Appends the listener unless it is registered already.
void RegisterRenderConditionListener(CRenderConditionListener* listener);
// Removes its entry; nothing when it has none.
void UnregisterRenderConditionListener(CRenderConditionListener* listener);
bool IsRenderConditionListenerRegistered(const CRenderConditionListener* listener);

// Walk the list front to back: OnDeviceLost, or OnDeviceRestored, of each.
void NotifyListenersDeviceLost();
void NotifyListenersDeviceRestored();
