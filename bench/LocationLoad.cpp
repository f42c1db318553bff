// The first location on the bundled data, headless and in-process: a new
// profile presses play in the main menu, chooses the difficulty and skips the
// start movie; then the village loads and its first sub-location starts from
// the location's map. Printed: the load (the hidden-object scene's start to
// its first frame after the load), the level start (the map's play button to
// the first frame of the scene with its objects: the map's fade to black,
// then the wait after it) and the longest interval between frames while it
// runs, the whole way from the menu's play button, and the memory of the
// running location. The load is to be held under 0.5 s, the wait after the
// map's fade under 0.25 s, no frame interval of the level start over 50 ms,
// the memory under 256 MB.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/LoaderThread.h"
#include "app/QuitRequest.h"
#include "app/RunGame.h"
#include "app/player/ProfileManager.h"
#include "engine/SceneState.h"
#include "games/CurrentGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "platform/window/PlatEvent.h"
#include "platform/window/PlatWindow.h"
#include "support/ScriptedInput.h"
#include "world/WorldObjectRegistry.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrameBudget = 20000;

size_t SceneObjects() {
  size_t count = 0;
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) count += field.objects.size();
  return count;
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
double StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1);
  return 0.0;
}

struct TFigures {
  bool reached = false;
  double loadSeconds = 0.0, levelSeconds = 0.0, wholeSeconds = 0.0;
  // The part of the level start after the map's fade, from the black screen.
  double afterFadeSeconds = 0.0;
  double rssMb = 0.0, peakMb = 0.0;
  // The longest interval between two frames shown while the level started.
  double longestLevelFrameSeconds = 0.0;
  size_t objects = 0;
};

// One run of the program from the menu into the village and out.
TFigures RunIntoVillage(const fs::path& home) {
  TFigures figures;
  int step = 0, frame = 0, sceneFrames = 0, waitUntil = 0;
  struct TTimed {
    int frame;
    platEventType type;
    float x, y;
  };
  std::vector<TTimed> pending;
  Clock::time_point play, sceneStart, enter, lastFrame, black;
  bool mapClosed = false;
  // The mouse comes over the control, presses and releases, a frame apart.
  const auto click = [&](CBaseGui* control) {
    const engVector at = control->GetCenter();
    PostWindowEvent(platEventType::MouseMove, 0, at.x, at.y);
    pending.push_back({frame + 1, platEventType::ButtonDown, at.x, at.y});
    pending.push_back({frame + 2, platEventType::ButtonUp, at.x, at.y});
    waitUntil = frame + 30;
  };
  RunGameOptions options;
  options.dataRoot = ENGINE_DATA_DIR;
  options.modulePath = ENGINE_VFS_MODULE_PATH;
  options.unpaced = true;  // the load's own time, not the display's pace
  options.frameObserver = [&](int shown) {
    frame = shown;
    const Clock::time_point now = Clock::now();
    if (step == 5) {
      figures.longestLevelFrameSeconds = std::max(
          figures.longestLevelFrameSeconds, std::chrono::duration<double>(now - lastFrame).count());
      // The map closes once its fade has reached black.
      if (!mapClosed && pending.empty() && !Shown(GL_HIDING, "global_map_dialog")) {
        mapClosed = true;
        black = now;
      }
    }
    lastFrame = now;
    if (!pending.empty()) {
      if (shown >= pending.front().frame) {
        PostWindowEvent(pending.front().type, PLAT_BUTTON_LEFT, pending.front().x,
                        pending.front().y);
        pending.erase(pending.begin());
      }
      return;
    }
    if (shown > kFrameBudget) {
      RequestQuit();
      return;
    }
    // Dialogs slide and fade in: each step waits a little after the last.
    if (shown < waitUntil) return;
    const int layer = g_GuiManager.GetCurrentLayer();
    switch (step) {
      case 0:  // the logos and the intro give way to Escape (the switch takes a while)
        if ((layer == GL_SPLASH || layer == GL_INTRO) && shown % 60 == 0) {
          PostWindowEvent(platEventType::KeyDown, kEscape, 0, 0);
          PostWindowEvent(platEventType::KeyUp, kEscape, 0, 0);
        }
        if (layer != GL_MAIN_MENU || !g_SceneReady || !Shown(GL_MAIN_MENU, "Play")) return;
        if (!g_ProfileManager.AddProfile(u"Bench", "")) {
          RequestQuit();
          return;
        }
        g_ProfileManager.SetCurrentProfile(u"Bench");
        waitUntil = shown + 30;
        ++step;
        return;
      case 1:
        if (!Shown(GL_MAIN_MENU, "Play")) return;
        play = Clock::now();
        click(Control(GL_MAIN_MENU, "Play"));
        ++step;
        return;
      case 2:
        if (!ChildShown(GL_MAIN_MENU, "offer_dialog", "button_norm")) return;
        click(Child(GL_MAIN_MENU, "offer_dialog", "button_norm"));
        ++step;
        return;
      case 3:  // the start movie gives way to a click
        if (layer == GL_MAIN_MENU) {
          if (shown % 30 == 0) {
            pending.push_back({shown + 1, platEventType::ButtonDown, 8.0f, 8.0f});
            pending.push_back({shown + 2, platEventType::ButtonUp, 8.0f, 8.0f});
          }
          return;
        }
        if (layer != GL_HIDING) return;
        sceneStart = Clock::now();
        ++step;
        return;
      case 4:
        if (!g_SceneLoaded.load() && !g_SceneReady) return;
        if (!ChildShown(GL_HIDING, "global_map_dialog", "enter")) return;
        figures.loadSeconds = std::chrono::duration<double>(Clock::now() - sceneStart).count();
        enter = Clock::now();
        click(Child(GL_HIDING, "global_map_dialog", "enter"));
        ++step;
        return;
      case 5:
        if (!g_CurrentGame || SceneObjects() == 0) return;
        figures.levelSeconds = std::chrono::duration<double>(Clock::now() - enter).count();
        figures.afterFadeSeconds =
            mapClosed ? std::chrono::duration<double>(Clock::now() - black).count() : 0.0;
        figures.wholeSeconds = std::chrono::duration<double>(Clock::now() - play).count();
        figures.objects = SceneObjects();
        ++step;
        return;
      case 6:  // the location runs a while, then its memory is read
        if (++sceneFrames < 120) return;
        figures.rssMb = StatusKb("VmRSS") / 1024.0;
        figures.peakMb = StatusKb("VmHWM") / 1024.0;
        figures.reached = true;
        RequestQuit();
        ++step;
        return;
      default:
        return;
    }
  };
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  fs::create_directories(home / "data");
  fs::create_directories(home / "run");
  if (RunGame(options) != 0) figures.reached = false;
  g_ProfileManager.Clear();
  return figures;
}

// Each run in a process of its own, as the program runs: a start-up holds
// process-wide state that one run leaves behind for the next.
TFigures RunInChild(const fs::path& home) {
  TFigures figures;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return figures;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    const TFigures measured = RunIntoVillage(home);
    const bool written = write(pipeEnds[1], &measured, sizeof measured) == sizeof measured;
    _exit(written ? 0 : 1);
  }
  close(pipeEnds[1]);
  if (pid > 0 && read(pipeEnds[0], &figures, sizeof figures) != sizeof figures)
    figures = TFigures{};
  close(pipeEnds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return figures;
}

void FirstLocationLoad(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  int run = 0;
  for (auto _ : state) {
    const fs::path home =
        fs::temp_directory_path() /
        ("bench-village-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
    const TFigures figures = RunInChild(home);
    fs::remove_all(home);
    if (!figures.reached) {
      state.SkipWithError("the village was not reached from the menu");
      return;
    }
    std::printf(
        "village: load %.3f s, level start %.3f s (%.3f s after the map's fade, longest frame "
        "interval %.1f ms), menu play to "
        "scene %.3f s (with fades and "
        "the skipped movie), %zu objects, memory %.1f MB (peak %.1f MB)\n",
        figures.loadSeconds, figures.levelSeconds, figures.afterFadeSeconds,
        figures.longestLevelFrameSeconds * 1000.0,
        figures.wholeSeconds, figures.objects, figures.rssMb, figures.peakMb);
    state.counters["load_s"] = figures.loadSeconds;
    state.counters["level_start_s"] = figures.levelSeconds;
    state.counters["after_fade_s"] = figures.afterFadeSeconds;
    state.counters["level_longest_frame_ms"] = figures.longestLevelFrameSeconds * 1000.0;
    state.counters["rss_MB"] = figures.rssMb;
    state.counters["peak_MB"] = figures.peakMb;
  }
}
BENCHMARK(FirstLocationLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
