// The game's scene classes, one per scene id, handed to the scene manager.
#pragma once

// Sets the constructor of every ESceneId in g_SceneManager, and installs the
// scene manager's switch as the controller's scene request.
void RegisterGameScenes();
