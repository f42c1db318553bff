/*
 * Passes scene requests to an installed callback and holds the fader callback and dimming level.
 */
#include "world/SceneRequest.h"

std::function<void(int, bool)> g_SceneSwitchRequest;
std::function<void(float)> g_SceneFaderLevel;

void RequestSceneSwitch(int sceneId, bool immediate) {
  // Calling an empty std::function would throw.
  if (g_SceneSwitchRequest) g_SceneSwitchRequest(sceneId, immediate);
}
float g_DimAlpha = 0.0f;
