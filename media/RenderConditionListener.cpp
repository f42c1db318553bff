/*
 * Keeps one list of listener pointers and passes the loss and the return of the device on to them.
 * Registering refuses null and duplicates. Both notifications walk a copy and ask the live list
 * before each call, so a listener may unregister itself or another one from inside its callback.
 */
#include "media/RenderConditionListener.h"

#include <algorithm>

#include "engine/ServiceTrace.h"

std::vector<CRenderConditionListener*> g_RenderConditionListeners;

void RegisterRenderConditionListener(CRenderConditionListener* listener) {
  if (!listener || IsRenderConditionListenerRegistered(listener)) return;
  g_RenderConditionListeners.push_back(listener);
}

void UnregisterRenderConditionListener(CRenderConditionListener* listener) {
  std::erase(g_RenderConditionListeners, listener);
}

bool IsRenderConditionListenerRegistered(const CRenderConditionListener* listener) {
  return std::find(g_RenderConditionListeners.begin(), g_RenderConditionListeners.end(),
                   listener) != g_RenderConditionListeners.end();
}

void NotifyListenersDeviceLost() {
  TraceService("listeners", EServiceCall::Released);
  // A listener may leave the list while it is told; walk a copy.
  const std::vector<CRenderConditionListener*> listeners = g_RenderConditionListeners;
  // A listener taken out by an earlier callback is skipped without being dereferenced. One added
  // during the walk is not in the copy and is first told at the next notification.
  for (CRenderConditionListener* listener : listeners)
    if (IsRenderConditionListenerRegistered(listener)) listener->OnDeviceLost();
}

void NotifyListenersDeviceRestored() {
  TraceService("listeners", EServiceCall::Created);
  const std::vector<CRenderConditionListener*> listeners = g_RenderConditionListeners;
  for (CRenderConditionListener* listener : listeners)
    if (IsRenderConditionListenerRegistered(listener)) listener->OnDeviceRestored();
}
