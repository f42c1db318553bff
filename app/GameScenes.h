// The game's scene classes, one per scene id, handed to the scene manager.
#pragma once

// Sets the constructor of every ESceneId in g_SceneManager.
void RegisterGameScenes();
