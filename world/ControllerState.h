// The in-game controller's variables that the location loader, the registry
// and the sub-location tests read: the location being played, where in it
// the story stands, the editor's resources and the loader's cancel request.
#pragma once

#include <atomic>
#include <memory>

#include "xml/Location.h"

class engResourceSet;

// The location loaded for play (CGameController::LoadLocation fills it).
extern TLocation g_CurrentLocation;
// The sub-location number and the game number being played.
extern int g_CurrentSubLocation;
extern int g_CurrentGameNumber;
// The scene editor's resource manager; a single-game editor load replaces it.
extern std::unique_ptr<engResourceSet> g_EditorResources;
// Set when the scene loader thread is asked to stop: the description and
// folder loaders stop between two files.
extern std::atomic<bool> g_SceneLoadCancel;
