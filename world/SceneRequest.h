// How the in-game controller asks for another scene: the scene manager
// installs its switch here. Without one installed a request is dropped.
#pragma once

#include <functional>

// ESceneId values the controller asks for.
inline constexpr int kSceneMainMenu = 1;
inline constexpr int kSceneNextLocation = 5;

// (scene id, immediate): immediate replaces the scene at once, otherwise
// after the scene manager's switch wait.
extern std::function<void(int, bool)> g_SceneSwitchRequest;

void RequestSceneSwitch(int sceneId, bool immediate);

// Alpha of the dimming sprite the render function draws behind modal
// dialogs; the controller sets it while the screen is covered.
extern float g_DimOverlayAlpha;
