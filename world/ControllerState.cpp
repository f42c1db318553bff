#include "world/ControllerState.h"

#include "engine/ResourceSet.h"

TLocation g_CurrentLocation;
int g_CurrentSubLocation = 0;
int g_CurrentGameNumber = 0;
std::unique_ptr<engResourceSet> g_EditorResources;
std::atomic<bool> g_SceneLoadCancel{false};
