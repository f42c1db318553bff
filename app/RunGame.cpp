/*
 * Checks that the data root holds the game parameters, then has one CStartup object bring the
 * engine and services up, run the frame loop and take it all down. State passes between the steps
 * through globals: later steps and the engine's callbacks read what earlier ones stored, so the
 * order of the calls in Run matters. Once the engine has been configured, each way out ends with
 * ShutdownPartB, preceded by ShutdownPartA when the services were started. Part B therefore has to
 * work on a program that is only partly up.
 */
#include "app/RunGame.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/ExitActions.h"
#include "app/FrameCallback.h"
#include "app/LoaderThread.h"
#include "app/RenderCallbacks.h"
#include "app/RunLimits.h"
#include "app/SceneShell.h"
#include "app/ServiceSeams.h"
#include "app/SingleInstance.h"
#include "app/StartupGlobals.h"
#include "app/player/AchievementList.h"
#include "app/player/DebugLog.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/MainResources.h"
#include "app/player/ProfileManager.h"
#include "dialogs/HintManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/RenderTargetList.h"
#include "engine/ResourceSet.h"
#include "engine/SceneState.h"
#include "engine/TranslationTable.h"
#include "engine/ViewTransform.h"
#include "engine/WarpMesh.h"
#include "gui/CursorSet.h"
#include "gui/PlayerOptions.h"
#include "gui/ScreenLog.h"
#include "media/AnimationLibrary.h"
#include "media/BackScreen.h"
#include "media/LayeredMovieLibrary.h"
#include "media/LightManager.h"
#include "media/ParticleHolder.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/WindManager.h"
#include "platform/files/DataRoot.h"
#include "platform/files/ExecutableFolder.h"
#include "platform/files/PackIndex.h"
#include "platform/modules/VfsModule.h"
#include "platform/window/PlatDisplay.h"
#include "platform/window/PlatWindow.h"
#include "world/LevelList.h"
#include "world/MiniGameList.h"
#include "world/MiniGameListFile.h"
#include "world/controller/LevelMode.h"
#include "xml/GameParams.h"
#include "xml/GameParamsCheck.h"

namespace {

constexpr const char* kGameParamsPath = "Data/Game_Param.xml";
constexpr const char* kMainResourcesPath = "Data/main.res";
constexpr const char* kPackPath = "Packs\\pack.dat";

// The game parameters are in the data root, loose or in its pack.
bool HoldsGameData() {
  const DataFiles files = ProgramDataFiles();
  // Whatever is found under the loose name decides the answer; the pack is asked only when nothing
  // is found there.
  if (const std::optional<std::filesystem::path> file = files.Find(kGameParamsPath))
    return std::filesystem::is_regular_file(*file);
  const std::optional<std::filesystem::path> pack = files.Find(kPackPath);
  // The test of pack comes first because an empty optional must not be dereferenced for the index.
  return pack && PackIndex(*pack).Contains(kGameParamsPath);
}

class CStartup {
 public:
  explicit CStartup(const RunGameOptions& options) : m_Options(options) {}
  // Covers the returns from Run that come before its own ReleaseVideo call, such as the one for a
  // copy already running.
  ~CStartup() { ReleaseVideo(); }
  CStartup(const CStartup&) = delete;
  CStartup& operator=(const CStartup&) = delete;
  int Run();

 private:
  // Tells the observer; false when it makes the step fail.
  bool Step(std::string_view name) const { return !m_Options.observer || m_Options.observer(name); }
  // A plain substring search, so a new switch word must not be contained in another one: the
  // longer word would turn on both.
  bool Switch(std::string_view word) const {
    return m_Options.switches.find(word) != std::string::npos;
  }
  void ResetRunState();
  void ReadDesktopSize();
  void ReleaseVideo();
  void LoadExternalModules();
  void ConfigureEngine();
  void StartServices();
  void MakeBlurMesh();
  void ResolveEdgeArrows(bool clear);
  // Logs why start-up stopped.
  static void Stopped(int step, const char* why) {
    std::fprintf(stderr, "Start-up stopped at step %d: %s\n", step, why);
  }
  void ShutdownPartA();
  void ShutdownPartB();

  // A reference, not a copy: the options must outlive this object, which they do as RunGame's own
  // argument.
  const RunGameOptions& m_Options;
  // The video started for the desktop's size stays up until the engine has
  // started its own, which then costs no second start.
  bool m_VideoHeld = false;
};

// These globals outlive a CStartup, so a second run in the same process would otherwise begin with
// the values the first one left.
void CStartup::ResetRunState() {
  g_HasFocus = true;
  g_DimAlpha = 0.0f;
  g_CursorAnimId = -1;
  g_CursorTrailEmitter = 0;
  g_ShowCursor = true;
  g_PendingCursor = 0;
  g_ResolutionNoticeShown = false;
  g_SceneReady = 1;
  // The release order makes the writes before it visible to a thread that reads true or false from
  // this store with acquire.
  g_SceneLoaded.store(false, std::memory_order_release);
  g_StartupAnimations.clear();
  g_StartupEmitters.clear();
}

// Leaves 0 by 0 when the size is unknown. A failed query resets both numbers, so a half-filled
// pair cannot remain.
void CStartup::ReadDesktopSize() {
  g_DesktopWidth = g_DesktopHeight = 0;
  if (!platStartVideo()) return;
  // Set only after a successful start, so that ReleaseVideo never stops a video this object did
  // not start.
  m_VideoHeld = true;
  if (!platGetDesktopSize(&g_DesktopWidth, &g_DesktopHeight)) g_DesktopWidth = g_DesktopHeight = 0;
}

// May be called repeatedly: the flag is cleared, so Run and the destructor together stop the video
// once.
void CStartup::ReleaseVideo() {
  if (m_VideoHeld) platStopVideo();
  m_VideoHeld = false;
}

void CStartup::LoadExternalModules() {
  Step("modules");
  const std::string path = m_Options.modulePath.empty() ? ExecutableFolder() + "modules/libvfs.so"
                                                        : m_Options.modulePath;
  // A missing module leaves g_VfsModule null; start-up stops at the cursor set.
  if (!LoadVfsModule(path.c_str()))
    std::fprintf(stderr, "No file system module: %s\n", path.c_str());
  // The mode can only be set on a module that loaded, hence the null test beside the switch.
  if (Switch("novfs") && g_VfsModule) g_VfsModule->SetMode(VFS_MODE_PLAIN_FILES);
  g_FastHint = Switch("fast_hint");
}

// Runs before System_Initiate and after the switches are read, because the logical screen depends
// on g_Force1280x800.
void CStartup::ConfigureEngine() {
  Step("engine callbacks");
  g_Engine->System_SetStateFunc(STATE_FRAME_FUNC, FrameFunc);
  g_Engine->System_SetStateFunc(STATE_RENDER_FUNC, RenderFunc);
  g_Engine->System_SetStateFunc(STATE_FOCUS_LOST_FUNC, FocusLostFunc);
  g_Engine->System_SetStateFunc(STATE_FOCUS_GAIN_FUNC, FocusGainFunc);
  g_Engine->System_SetStateFunc(STATE_GFX_RESTORE_FUNC, GfxRestoreFunc);
  g_Engine->System_SetStateFunc(STATE_DEVICE_LOST_FUNC, DeviceLostFunc);
  // The display's refresh paces the frames (the engine falls back to 60 Hz
  // where the present does not wait for it).
  const bool unpaced = m_Options.unpaced || Switch("unpaced");
  // The option and the switch word are equal here: either one gives 0, and -1 is set only when
  // both are absent.
  g_Engine->System_SetStateInt(STATE_FPS, unpaced ? 0 : -1);
  // Frames go on without the focus; the veil over an unfocused window is itself drawn by the
  // render callback.
  g_Engine->System_SetStateBool(STATE_RUN_INACTIVE, true);
  // A default for a run without a profile; Run sets it again from the current profile's
  // system_cursor.
  g_Engine->System_SetStateBool(STATE_HIDE_CURSOR, true);
  g_Engine->System_SetStateBool(STATE_SHOW_SPLASH, false);
  g_Engine->System_SetStateBool(STATE_USE_SOUND, true);

  Step("logical screen");
  g_ViewTransform.width = g_Force1280x800 ? 1280 : 1024;
  g_ViewTransform.height = g_Force1280x800 ? 800 : 768;
}

// Needs an initiated engine, the game parameters and the main resources. Inside, each library is
// initialised before the loop that creates things from it: animations first, emitters after the
// particle manager.
void CStartup::StartServices() {
  Step("particle resources");
  g_ParticleHolder.Load();
  Step("animations");
  g_AnimationLibrary.Init();
  Step("sound manager");
  g_SoundManager.Init();

  Step("cursor animations");
  for (const std::string& name : g_GameParams.Cursors_Anims) {
    const int id = g_AnimationLibrary.Create(name.c_str());
    // A name the library does not hold keeps its place as -1.
    if (id != -1) (void)g_AnimationLibrary.Play(id, true, false, false);
    // Pushed for failures too, so positions match Cursors_Anims: with three names of which the
    // second is unknown, the list is id, -1, id, and index 2 still means the third name.
    g_StartupAnimations.push_back(id);
  }

  Step("achievements");
  if (!g_Achievements.Load()) std::fputs("No achievements list\n", stderr);
  Step("lights");
  g_LightManager.Init();
  Step("particle manager");
  g_ParticleManager.Init();
  Step("dimming overlay");
  // A borrowed pointer into the main resources; both shutdown parts clear it before they reset the
  // set.
  g_DimOverlay = g_MainResources ? g_MainResources->GetSprite("spt_black") : nullptr;
  Step("cursor emitters");
  for (const std::string& name : g_GameParams.Cursors_Particles)
    g_StartupEmitters.push_back(g_ParticleManager.Create(name.c_str()));
}

// Fills or clears the eight arrow sprites through one list of assignments, so both directions
// cover the same fields. The names stay in the mask either way; only the borrowed pointers change.
void CStartup::ResolveEdgeArrows(bool clear) {
  TEdgeFieldMask& mask = g_GameParams.edge_field_mask;
  // With clear set the answer is null before the resources are looked at. An empty name also gives
  // null, without a lookup in the set.
  auto sprite = [clear](const std::string& name) -> engQuadSprite* {
    if (clear || !g_MainResources || name.empty()) return nullptr;
    return g_MainResources->GetSprite(name);
  };
  mask.left = sprite(mask.left_spt);
  mask.top = sprite(mask.top_spt);
  mask.right = sprite(mask.right_spt);
  mask.bottom = sprite(mask.bottom_spt);
  mask.left_on = sprite(mask.left_spt_on);
  mask.top_on = sprite(mask.top_spt_on);
  mask.right_on = sprite(mask.right_spt_on);
  mask.bottom_on = sprite(mask.bottom_spt_on);
}

void CStartup::MakeBlurMesh() {
  g_LevelBlurMesh = std::make_unique<engWarpMesh>(32, 32);
  g_LevelBlurMesh->SetTextureRect(0, 0, 1024, 1024);
  g_LevelBlurMesh->SetBlendMode(7);
  g_LevelBlurMesh->Clear(0xFF000000u, 0.5f);
  // The texture comes from a loaded render target, so this runs after g_RenderTargets.Load.
  // Without the target or its sprite the mesh still exists, but no texture is set on it.
  if (const TRenderTargetEntry* target = g_RenderTargets.Find("LevelBlur");
      target && target->sprite)
    g_LevelBlurMesh->SetTexture(target->sprite->quad.tex);
}

int CStartup::Run() {
  ResetRunState();
  Step("desktop");
  ReadDesktopSize();
  std::error_code error;
  // The error_code overload does not throw for a file system error, and a log that is not there is
  // no reason to stop.
  std::filesystem::remove("debug3.log", error);

  Step("engine");
  // Only the video may be held at this point, and the destructor releases it if there is no
  // engine.
  g_Engine = GetEngineInterface(ENGINE_VERSION);
  if (!g_Engine) return kExitRun;

  Step("switches");
  // The switches go into globals before the steps that read them; ConfigureEngine, for one, takes
  // the logical size from the first.
  g_Force1280x800 = Switch("1280800");
  g_DebugLogEnabled = Switch("log_adv");
  g_NullDeltaX = Switch("null_delta_x");
  g_CheatsOn = Switch("cheats_on");
  g_NewProfileRequested = Switch("newprofile");
  LoadExternalModules();

  Step("title");
  // A missing translation leaves the title empty; the lock is named all the same.
  if (!g_Translations.Load()) std::fputs("No translation table\n", stderr);
  // Kept for the whole of start-up: it names the single-instance lock here and the window later.
  const std::u16string title = g_Translations.Translate("GameTitle");

  Step("one running copy");
  if (g_SingleInstance.Acquire(title) == CSingleInstance::EResult::Running) {
    std::fputs("The game is already running; brought the running window to the front\n", stderr);
    // The engine is not initiated yet, so only the module and the interface are undone here.
    // ShutdownPartB would also finish the engine and run the exit actions.
    UnloadVfsModule();
    g_Engine->Interface_Release();
    g_Engine = nullptr;
    return kExitAlreadyRunning;
  }

  Step("game parameters");
  // Three outcomes: an unread file leaves the defaults, a partly read one names the element from
  // which the defaults apply, and a fully read one prints nothing.
  if (!LoadGameParams(kGameParamsPath))
    std::fprintf(stderr, "Game parameters not read from %s; defaults used\n", kGameParamsPath);
  else if (const std::string untaken = UntakenGameParam(kGameParamsPath); !untaken.empty())
    std::fprintf(stderr,
                 "Game parameters in %s not read from <%s> on; defaults used for the rest\n",
                 kGameParamsPath, untaken.c_str());
  Step("graphics lock");
  g_FastAccept = Switch("fast_accept");

  Step("resource hooks");
  if (g_VfsModule && g_VfsModule->HasPack() && !g_Engine->Resource_AttachPack(kPackPath, nullptr))
    std::fprintf(stderr, "Pack %s not attached\n", kPackPath);
  // The two hooks belong together: a buffer that VfsReadFile hands out goes back through
  // VfsFreeFile.
  g_Engine->System_SetLoadHook(STATE_RESOURCE_LOAD_FUNC, VfsReadFile);
  g_Engine->System_SetFreeHook(STATE_RESOURCE_FREE_FUNC, VfsFreeFile);

  Step("main resources");
  // Made before the graphics start; PrecacheTextures is called on it only after System_Initiate
  // has succeeded.
  g_MainResources = std::make_unique<engResourceSet>(kMainResourcesPath);
  ConfigureEngine();

  Step("profiles");
  // Comes before the window mode because full_screen and system_cursor are read from the current
  // profile.
  g_ProfileManager.Startup();
  Step("screen size");
  if (g_SceneShell) g_SceneShell->ApplyScreenSize();
  g_Engine->System_SetStateInt(STATE_SCREEN_BPP, 32);
  Step("movies and wind");
  g_LayeredMovieLibrary.Init();
  g_WindManager.Init();
  Step("window title");
  g_Engine->System_SetStateWString(STATE_TITLE, title.c_str());
  Step("window mode");
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // Windowed without a profile; with one, full_screen true gives false here.
  g_Engine->System_SetStateBool(STATE_WINDOWED, !profile || !profile->options.full_screen);
  if (profile) g_Engine->System_SetStateBool(STATE_HIDE_CURSOR, !profile->options.system_cursor);

  Step("system initiate");
  const bool initiated = g_Engine->System_Initiate();
  // Stands before the check so that the held video goes on failure as well. It must not move above
  // System_Initiate, or the engine would have to start the video afresh.
  ReleaseVideo();
  if (!initiated) {
    Stopped(19, "the window, sound or graphics did not start");
    // Part A is left out: the cursor set, arrows and blur mesh do not exist yet, and part B resets
    // the main resources itself.
    ShutdownPartB();
    return kExitRun;
  }
  // Fetched only after a successful start, and set to null again once the engine is released.
  g_Direct3D = g_Engine->Gfx_GetDirect3D();
  g_Direct3DDevice = g_Engine->Gfx_GetDevice();
  g_Engine->System_SetStateWString(STATE_TITLE, title.c_str());
  if (g_SceneShell) g_SceneShell->UpdateScreenScaling();
  // The cursors, the edge arrows, the dimming and the menu's background
  // are all drawn from the start: their pictures are decoded at once.
  g_MainResources->PrecacheTextures();

  StartServices();

  // When the observer fails the step, the short circuit skips Init and the result is the same as a
  // failed load.
  const bool cursorsLoaded = Step("cursor set") && g_CursorSet.Init(g_MainResources.get());
  // Earlier steps tolerate a missing module, but the run cannot go past this one. If the cursors
  // failed as well, the message names the cursors.
  if (!cursorsLoaded || !g_VfsModule) {
    Stopped(26, cursorsLoaded ? "no file system module" : "the cursor set did not load");
    ShutdownPartA();
    ShutdownPartB();
    return kExitRun;
  }
  Step("edge arrows");
  ResolveEdgeArrows(false);
  Step("render targets");
  if (!g_RenderTargets.Load()) std::fputs("No render target list\n", stderr);
  Step("blur mesh");
  MakeBlurMesh();
  Step("level list");
  // The default cursor is set while the lists load and taken away again before the splash scene.
  g_CursorSet.SetCursor(CUR_DEFAULT);
  // A missing global map is told by its reader; the list itself may be there.
  if (!g_LevelList.Load(kLevelListPath)) std::fputs("No global map of the locations\n", stderr);
  // A refused list leaves no mini-games to replay; its reader logs why.
  static_cast<void>(ReadMiniGameListFile(kMiniGameListPath, g_MiniGameList));
  // Borrowed from the main resources; ShutdownPartA clears it before they go.
  g_MainFont = g_MainResources->GetFont("fnt_main");
  g_CursorSet.SetCursor(CUR_NONE);

  // No shell counts as a failure too: without a scene there is nothing for the frame loop to run.
  const bool splash = Step("splash scene") && g_SceneShell && g_SceneShell->SwitchToSplash();
  if (!splash) {
    Stopped(31, "the splash scene could not be created");
    ShutdownPartA();
    ShutdownPartB();
    return kExitRun;
  }
  Step("profile options");
  if (TProfile* current = g_ProfileManager.GetCurrentProfile()) ApplyProfileOptions(*current);
  Step("mouse");
  // 512 and 384 are half of 1024 and 768, the middle of the default logical screen.
  g_Engine->Input_SetMousePos(512.0f, 384.0f);

  Step("frame loop");
  // Set right before the loop because this also restarts the frame count and forgets an earlier
  // run's screenshot.
  SetRunLimits(m_Options.frameLimit, m_Options.screenshot, m_Options.frameReport);
  SetFrameObserver(m_Options.frameObserver, m_Options.observeLoading);
  SetScreenLog(true);
  // Returns when the loop has ended; the frame and render callbacks run inside it. A failure is
  // only logged, so the shutdown below takes place in either case.
  if (!g_Engine->System_Start()) std::fputs("The frame loop did not run\n", stderr);
  SetScreenLog(false);
  if (m_Options.frameReport) std::printf("%s\n", FrameReport().c_str());
  const bool shotMissing = ScreenshotMissing();
  if (shotMissing)
    std::fprintf(stderr, "No screenshot %s: not written, or the run ended before frame %d\n",
                 m_Options.screenshot.c_str(), m_Options.frameLimit);
  // The observer is kept in a static that outlives this run, so it is dropped before anything it
  // might refer to goes.
  SetFrameObserver(nullptr);
  ShutdownPartA();
  ShutdownPartB();
  return shotMissing ? kExitNoData : kExitRun;
}

// Undoes what came after the services started. The loader thread stops first, since it may still
// be using the game and the interface; then the borrowed pointers are cleared, and only then the
// main resources that own their targets.
void CStartup::ShutdownPartA() {
  Step("stop loader thread");
  if (g_LoaderThread.IsHeld()) g_LoaderThread.Stop();
  Step("release cursor set");
  // The set was initialised from the main resources, so it is released while they still exist.
  g_CursorSet.Release();
  Step("release main resources");
  ResolveEdgeArrows(true);
  g_DimOverlay = nullptr;
  g_MainFont = nullptr;
  // The menu's back layer draws sprites of the main resources.
  g_BackScreen.backLayer.ClearItems();
  g_BackScreen.backLayer.background = nullptr;
  g_BackScreen.backLayer.secondSprite = nullptr;
  g_BackScreen.backLayer.texture = engTextureHandle();
  g_MainResources.reset();
  Step("release blur mesh");
  g_LevelBlurMesh.reset();
}

// Runs after part A, or alone when the engine did not start, so it repeats the reset of the main
// resources: on an already empty pointer that does nothing. Scene and media go before the engine
// they use.
void CStartup::ShutdownPartB() {
  Step("release scene");
  if (g_SceneShell) g_SceneShell->ReleaseScene();
  // The mini-games' resource sets hold textures of the engine that goes below.
  g_MiniGameList.entries.clear();
  g_CurrentMiniGameEntry = nullptr;
  Step("release media");
  g_ParticleHolder.Release();
  g_AnimationLibrary.FreeAllResources();
  g_RenderTargets.FreeAll();
  g_SoundManager.Shutdown();
  g_Achievements.Clear();
  Step("release lights");
  g_LightManager.FreeResources();
  // Emitters, movies and sprites hold the engine: they go before it, also
  // when start-up stopped before the first part of shutdown.
  g_ParticleManager.Shutdown();
  g_DimOverlay = nullptr;
  g_MainResources.reset();
  g_HintManager.Release();
  g_LayeredMovieLibrary.Clear();
  g_StartupAnimations.clear();
  g_StartupEmitters.clear();
  Step("release module");
  // The module can be missing here: that is one of the reasons start-up stops at the cursor set.
  if (g_VfsModule) UnloadVfsModule();
  Step("finish engine");
  // The engine finishes before its interface is released; afterwards the pointers obtained from it
  // are cleared, as they must not be used again.
  g_Engine->System_Finish();
  g_Engine->Interface_Release();
  g_Engine = nullptr;
  g_Direct3D = nullptr;
  g_Direct3DDevice = nullptr;
  Step("exit actions");
  // Runs last, with g_Engine already null, so an exit action cannot use the engine.
  RunExitActions();
}

}  // namespace

int RunGame(const RunGameOptions& options) {
  std::error_code error;
  // An empty root skips the test, as it stands for the working folder. With the error_code
  // overload a path that cannot be examined counts as no folder instead of throwing.
  if (!options.dataRoot.empty() && !std::filesystem::is_directory(options.dataRoot, error)) {
    std::fprintf(stderr, "Data folder not found: %s\n", options.dataRoot.c_str());
    return kExitNoData;
  }
  // Must precede HoldsGameData, which searches the data root.
  SetDataRoot(options.dataRoot);
  if (!HoldsGameData()) {
    std::fprintf(stderr,
                 "%s holds no game data: %s is missing (give the game's folder with --data)\n",
                 DataRoot().c_str(), kGameParamsPath);
    return kExitNoData;
  }
  InstallServiceSeams();
  // The temporary lives until Run has returned, and its destructor then stops any video still
  // held.
  return CStartup(options).Run();
}
