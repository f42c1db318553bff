#include "world/SceneRequest.h"

std::function<void(int, bool)> g_SceneSwitchRequest;

void RequestSceneSwitch(int sceneId, bool immediate) {
  if (g_SceneSwitchRequest) g_SceneSwitchRequest(sceneId, immediate);
}
float g_DimAlpha = 0.0f;
