// The in-game controller's module variables: the games and records being
// played, the level mode, the cross-fade and hint values and the flags the
// controller's parts share with the scene, the games and the interface.
// Main thread, except where a variable says otherwise.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/Vector.h"
#include "xml/Location.h"

class CBaseGame;
class CXDialog;
class engResourceSet;
struct TLevelEntry;

extern TGame* g_CurrentLevelDesc;  // record of the running level (story steps, progress)
extern TSubLocation* g_CurrentSubLocationDesc;
extern int g_CurrentSubLocation;  // -1 none
extern int g_CurrentGameNumber;   // -1 none
extern TLocation g_CurrentLocation;
extern TLevelEntry* g_CurrentLevelEntry;
extern std::unique_ptr<engResourceSet> g_LocationResources;
extern CBaseGame* g_ParentGame;  // the outer game drawn cross-faded behind the current one
extern CXDialog* g_HudDialog;    // "right_menu" of layer 2

// What the controller does the next time its fader has covered the screen.
enum ELevelMode {
  LEVEL_MODE_NONE = 0,
  LEVEL_MODE_MAIN_MENU = 1,
  LEVEL_MODE_LOCATION_FINISHED = 3,
  LEVEL_MODE_NEXT_LOCATION = 4,
  LEVEL_MODE_SWITCH_GAME = 5,
};
extern int g_LevelMode;

extern float g_CrossFade;  // alpha of the current game; the parent is drawn at 255 minus it
extern float g_HintCharge;
extern int g_HintAnim;
extern bool g_HintAnimIdle;
extern int g_HintArrowAnim;
extern int g_ScaleParticle;
extern bool g_PlayHeld;
extern bool g_CameraScrollAllowed;
extern bool g_ShakeActive;
extern std::atomic<bool> g_PreloadAbort;  // read by the preloader thread
extern std::thread g_PreloaderThread;
extern bool g_LevelEndShown;
extern bool g_ZoomToSubGame;
extern bool g_WindowOpening;
extern float g_WindowCloseTime;
extern int g_FlyingObjectCount;
// Set by the hidden-object game's hint when it wants the hint animation
// restarted right after the hint button's press.
extern bool g_HintAnimRequested;
extern engVector g_SwitchViewOffset;
extern engVector g_SwitchZoomOffset;
extern bool g_HidingSceneActive;  // StartLevel does nothing while clear
extern std::string g_NextLocationName;
extern bool g_EditingModeActive;
extern bool g_WindowFinishing;
extern bool g_MapComicsShown;
extern float g_SkipCharge;
extern float g_SkipLineTimer;
extern bool g_HintTrigger;
// Set while the controller runs the current game's update; the hint engine
// waits then unless the exit splash shows.
extern bool g_GameUpdateRunning;
extern std::string g_FoundGlobalObject;
// The scene editor's resource manager; a single-game editor load replaces it.
extern std::unique_ptr<engResourceSet> g_EditorResources;
// Set when the scene loader thread is asked to stop: the description and
// folder loaders stop between two files.
extern std::atomic<bool> g_SceneLoadCancel;
