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

// Puts the current scene's own fader at a level (0..255); the scene manager
// installs it. Nothing without a scene or a fader.
extern std::function<void(float)> g_SceneFaderLevel;

// Alpha (0..255) of the dimming overlay the render function draws behind
// modal dialogs and eases each frame toward its target; the controller sets
// it while it leaves a level, so the next scene starts from black.
extern float g_DimAlpha;
