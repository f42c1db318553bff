// Location folders through the whole program: the real engine with the
// software device and the mixer, the real file-system module and a private
// copy of the built data set. The game runs on a thread of its own; once at
// start-up (outside the time-out) the bundled village is played: loaded,
// entered from its map, left for the main menu. Each input is then a folder
// tree (support/FuzzArchive.h) laid over a fresh copy of Data/Maps (the entry
// "levels" replaces the level list), the level list is read again, the
// player's files are put back as the village left them, and the scene switch
// loads the player's location through the controller: frames run, the map's
// way in is taken, and the scene is left for the main menu. State that
// outlives one load meets the next input in the same process. A round that
// does not come back to the main menu within its frames fails.
#include <SDL_thread.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/QuitRequest.h"
#include "app/RunGame.h"
#include "app/SceneManager.h"
#include "app/player/ProfileFolder.h"
#include "app/player/ProfileManager.h"
#include "engine/SceneState.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/XDialog.h"
#include "support/FuzzArchive.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"
#include "support/ScriptedInput.h"
#include "world/ControllerState.h"
#include "world/LevelList.h"

namespace fs = std::filesystem;

namespace {

// Frames a round may take, loading included.
constexpr int kRoundFrames = 4000;
// Frames the scene runs after its way in was taken.
constexpr int kSceneFrames = 40;
// Frames the village's game may take to start: the map fades out, then the
// level loads (unpaced frames are short).
constexpr int kEnterFrames = 2000;

const fs::path kBuilt = ENGINE_BUILD_DIR;

fs::path DataCopy() { return FuzzFolder() / "data"; }

enum class EPhase { Boot, Idle, Loading, InScene, Leaving };

struct TDriver {
  std::mutex mutex;
  std::condition_variable changed;
  // Guarded by mutex:
  bool ready = false;    // the village was played: inputs may come
  bool pending = false;  // an input waits to be played
  bool done = false;     // the input's round ended
  bool quit = false;     // the process ends
  std::vector<FuzzArchiveEntry> input;

  // The game thread's own:
  EPhase phase = EPhase::Boot;
  int roundFrames = 0;
  int sceneFrames = 0;
  bool leftMenu = false;
  bool entered = false;
  TProfile player;
  std::vector<FuzzArchiveEntry> playerFiles;
  std::thread game;
};

TDriver g_Driver;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "location_folder: %s\n", what);
  std::abort();
}

void Copy(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::remove_all(to, error);
  fs::create_directories(to.parent_path(), error);
  fs::copy(from, to, fs::copy_options::recursive, error);
  if (error) Fail(("cannot copy " + from.string() + ": " + error.message()).c_str());
}

fs::path PlayerFolder() { return GetProfileFolder(u"Fuzz"); }

// Data/Maps and the level list as built, the input laid over them, the list
// read again; the player as the village left them.
void PrepareRound(const std::vector<FuzzArchiveEntry>& input) {
  const fs::path maps = DataCopy() / "Data/Maps";
  const fs::path levels = DataCopy() / kLevelListPath;
  Copy(kBuilt / "Data/Maps", maps);
  Copy(kBuilt / kLevelListPath, levels);
  std::vector<FuzzArchiveEntry> below;
  for (const FuzzArchiveEntry& entry : input) {
    if (entry.path == "levels")
      std::ofstream(levels, std::ios::binary | std::ios::trunc) << entry.bytes;
    else
      below.push_back(entry);
  }
  UnpackFuzzArchive(below, maps, 4);
  static_cast<void>(g_LevelList.Load(kLevelListPath));  // a refused list leaves no locations

  if (g_Driver.phase != EPhase::Boot) {
    std::error_code error;
    fs::remove_all(PlayerFolder(), error);
    UnpackFuzzArchive(g_Driver.playerFiles, PlayerFolder(), 1);
    if (TProfile* profile = g_ProfileManager.FindProfileNoCase(u"Fuzz")) *profile = g_Driver.player;
    g_ProfileManager.SetCurrentProfile(u"Fuzz");
  }
  g_NextLocationName.clear();
}

void StartRound(const std::vector<FuzzArchiveEntry>& input) {
  PrepareRound(input);
  g_Driver.roundFrames = 0;
  g_Driver.sceneFrames = 0;
  g_Driver.leftMenu = false;
  g_Driver.entered = false;
  g_Driver.phase = EPhase::Loading;
  g_SceneManager.SwitchScene(SCENE_HIDING_OBJECTS, false);
}

void EndRound() {
  const bool first = !g_Driver.ready;
  if (first) {
    // The rounds reach state left by a played location only if there is one.
    if (!g_Driver.entered) Fail("the bundled village was not entered");
    const TProfile* profile = g_ProfileManager.FindProfileNoCase(u"Fuzz");
    if (!profile) Fail("no player after the village");
    g_Driver.player = *profile;
    g_Driver.playerFiles = ReadFolderTree(PlayerFolder());
  }
  // A click posted on the map may land on the menu when a failed load
  // switches back before it is read; what it opened must not take the next
  // round's clicks.
  g_GuiManager.CloseModalDialogs(nullptr);
  g_Driver.phase = EPhase::Idle;
  std::lock_guard<std::mutex> hold(g_Driver.mutex);
  if (first)
    g_Driver.ready = true;
  else
    g_Driver.done = true;
  g_Driver.changed.notify_all();
}

void Click(const CBaseGui* control) {
  const engVector at = control->GetCenter();
  PostWindowEvent(platEventType::MouseMove, 0, at.x, at.y);
  PostWindowEvent(platEventType::ButtonDown, PLAT_BUTTON_LEFT, at.x, at.y);
  PostWindowEvent(platEventType::ButtonUp, PLAT_BUTTON_LEFT, at.x, at.y);
}

bool InLayer(int layer) { return g_GuiManager.GetCurrentLayer() == layer && g_SceneReady; }

void OnFrame(int shown) {
  TDriver& d = g_Driver;
  if (d.phase != EPhase::Boot && d.phase != EPhase::Idle && ++d.roundFrames > kRoundFrames)
    Fail("a round did not come back to the main menu");
  switch (d.phase) {
    case EPhase::Boot: {
      const int layer = g_GuiManager.GetCurrentLayer();
      if ((layer == GL_SPLASH || layer == GL_INTRO) && shown % 60 == 0) {
        PostWindowEvent(platEventType::KeyDown, kEscape, 0, 0);
        PostWindowEvent(platEventType::KeyUp, kEscape, 0, 0);
      }
      if (!InLayer(GL_MAIN_MENU) || !Shown(GL_MAIN_MENU, "Play")) return;
      if (!g_ProfileManager.AddProfile(u"Fuzz", "")) Fail("no player");
      g_ProfileManager.SetCurrentProfile(u"Fuzz");
      StartRound({});
      return;
    }
    case EPhase::Idle: {
      std::vector<FuzzArchiveEntry> input;
      {
        std::lock_guard<std::mutex> hold(d.mutex);
        if (d.quit) {
          RequestQuit();
          return;
        }
        if (!d.pending) return;
        d.pending = false;
        input = std::move(d.input);
      }
      StartRound(input);
      return;
    }
    case EPhase::Loading:
      if (g_GuiManager.GetCurrentLayer() != GL_MAIN_MENU) d.leftMenu = true;
      if (d.leftMenu && InLayer(GL_MAIN_MENU)) {
        EndRound();  // the load failed: the scene went back
      } else if (InLayer(GL_HIDING)) {
        d.phase = EPhase::InScene;
      }
      return;
    case EPhase::InScene:
      if (InLayer(GL_MAIN_MENU)) {
        EndRound();
        return;
      }
      if (!d.entered && ChildShown(GL_HIDING, "global_map_dialog", "enter")) {
        if (shown % 30 == 0) Click(Child(GL_HIDING, "global_map_dialog", "enter"));
        if (++d.sceneFrames < 200) return;
      }
      if (g_CurrentGame && g_CurrentLevelDesc) d.entered = true;
      if (++d.sceneFrames < kSceneFrames || (!d.entered && d.sceneFrames < kEnterFrames)) return;
      d.phase = EPhase::Leaving;
      g_SceneManager.SwitchScene(SCENE_MAIN_MENU, false);
      return;
    case EPhase::Leaving:
      if (InLayer(GL_MAIN_MENU)) EndRound();
      return;
  }
}

void StopGame() {
  {
    std::lock_guard<std::mutex> hold(g_Driver.mutex);
    g_Driver.quit = true;
  }
  if (g_Driver.game.joinable()) g_Driver.game.join();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("XDG_DATA_HOME", (FuzzFolder() / "share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", FuzzFolder().c_str(), 1);
  setenv("HOME", (FuzzFolder() / "home").c_str(), 1);
  for (const char* top : {"Data", "branding"}) Copy(kBuilt / top, DataCopy() / top);
  g_Driver.game = std::thread([] {
    RunGameOptions options;
    options.dataRoot = DataCopy().string();
    options.modulePath = ENGINE_VFS_MODULE_PATH;
    options.unpaced = true;
    options.frameObserver = &OnFrame;
    const int code = RunGame(options);
    // SDL keeps its error text per thread; a thread it did not make frees it
    // only when asked.
    SDL_TLSCleanup();
    std::lock_guard<std::mutex> hold(g_Driver.mutex);
    if (code != kExitRun || !g_Driver.quit) {
      const CXDialog* top = g_GuiManager.GetTopModalDialog();
      std::fprintf(stderr, "location_folder: the game ended early (%d) in layer %d, dialog %s\n",
                   code, g_GuiManager.GetCurrentLayer(), top ? top->GetName().c_str() : "none");
      std::abort();
    }
  });
  std::unique_lock<std::mutex> hold(g_Driver.mutex);
  g_Driver.changed.wait(hold, [] { return g_Driver.ready; });
  hold.unlock();
  std::atexit(&StopGame);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_lock<std::mutex> hold(g_Driver.mutex);
  g_Driver.input = ReadFuzzArchive(std::span<const uint8_t>(data, size));
  g_Driver.done = false;
  g_Driver.pending = true;
  g_Driver.changed.wait(hold, [] { return g_Driver.done; });
  return 0;
}
