/*
 * Gives the controller's shared variables their storage and the values they have before a level
 * runs. Pointers start null and sub-location, game and animation numbers at -1, so readers must
 * test them first. Assigning a new set to either resource owner destroys the set it held.
 */
#include "world/ControllerState.h"

#include "engine/ResourceSet.h"
#include "xml/GameParams.h"

TGame* g_CurrentLevelDesc = nullptr;
TSubLocation* g_CurrentSubLocationDesc = nullptr;
int g_CurrentSubLocation = -1;
int g_CurrentGameNumber = -1;
TLocation g_CurrentLocation;
TLevelEntry* g_CurrentLevelEntry = nullptr;
std::unique_ptr<engResourceSet> g_LocationResources;
CBaseGame* g_ParentGame = nullptr;
CXDialog* g_HudDialog = nullptr;
int g_LevelMode = LEVEL_MODE_NONE;
// 255 draws the current game fully opaque and its parent at 255 - 255 = 0.
float g_CrossFade = 255.0f;
float g_HintCharge = 0.0f;
int g_HintAnim = -1;
bool g_HintAnimIdle = true;
int g_HintArrowAnim = -1;
int g_ScaleParticle = -1;
bool g_PlayHeld = true;
bool g_CameraScrollAllowed = true;
bool g_ShakeActive = false;
std::atomic<bool> g_PreloadAbort{false};
// Must be joined before exit: destroying a std::thread that is still joinable ends the program.
std::thread g_PreloaderThread;
bool g_LevelEndShown = false;
bool g_ZoomToSubGame = false;
bool g_WindowOpening = false;
float g_WindowCloseTime = 0.0f;
int g_FlyingObjectCount = 0;
bool g_HintAnimRequested = false;
engVector g_SwitchViewOffset;
engVector g_SwitchZoomOffset;
bool g_HidingSceneActive = false;
std::string g_NextLocationName;
bool g_EditingModeActive = false;
bool g_WindowFinishing = false;
bool g_MapComicsShown = false;
float g_SkipCharge = 0.0f;
float g_SkipLineTimer = 0.0f;
bool g_HintTrigger = false;
bool g_GameUpdateRunning = false;
std::string g_FoundGlobalObject;
std::unique_ptr<engResourceSet> g_EditorResources;
std::atomic<bool> g_SceneLoadCancel{false};
