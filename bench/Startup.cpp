// Start-up to the first main-menu frame: the game started headless through
// its shell (RunGame) on the bundled data set, in a child process of its own
// each time, timed from the fork until the first frame of the main menu has
// been shown; to be held under one second. The logos and the intro are timed
// showings of several seconds that the player clicks through, so the run goes
// from start-up straight to the menu, as the game does without logos and
// without a first movie. With BENCH_STARTUP_STEPS set in the environment
// each run prints its start-up steps of 5 ms or more, and the time from the
// frame loop's start to the first menu frame.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AuthorizeScene.h"
#include "app/BaseScene.h"
#include "app/QuitRequest.h"
#include "app/RunGame.h"
#include "app/SceneManager.h"

namespace {

// The child's end of the pipe, told once the first menu frame is shown.
int g_ShownPipe = -1;

// The start-up steps the child has begun, with the time each began.
std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> g_Steps;

void PrintLongSteps() {
  if (!std::getenv("BENCH_STARTUP_STEPS") || g_Steps.empty()) return;
  g_Steps.emplace_back("first menu frame", std::chrono::steady_clock::now());
  for (size_t i = 0; i + 1 < g_Steps.size(); ++i) {
    const double ms =
        std::chrono::duration<double, std::milli>(g_Steps[i + 1].second - g_Steps[i].second)
            .count();
    if (ms >= 5.0) std::fprintf(stderr, "  step %-24s %6.1f ms\n", g_Steps[i].first.c_str(), ms);
  }
}

// The main menu, which tells the first of its frames once it has been shown:
// the frame after it begins only after the shown one.
class CTimedMenu : public CAuthorizeScene {
 public:
  void Update(float dt) override {
    if (m_Drawn && g_ShownPipe != -1) {
      PrintLongSteps();
      const char shown = 1;
      if (write(g_ShownPipe, &shown, 1) != 1) std::perror("pipe");
      close(g_ShownPipe);
      g_ShownPipe = -1;
      RequestQuit();
    }
    CAuthorizeScene::Update(dt);
  }
  void RenderTop() override {
    CAuthorizeScene::RenderTop();
    m_Drawn = true;
  }

 private:
  bool m_Drawn = false;
};

// In place of the logos: the switch to the menu on the first update.
class CStraightToMenu : public CBaseScene {
 public:
  void Update(float dt) override {
    CBaseScene::Update(dt);
    if (!m_Asked) (void)g_SceneManager.SwitchScene(SCENE_MAIN_MENU, false);
    m_Asked = true;
  }

 private:
  bool m_Asked = false;
};

template <class Scene>
std::unique_ptr<CBaseScene> Make() {
  return std::make_unique<Scene>();
}

// The child: the whole program run through its shell on the bundled data.
[[noreturn]] void RunChild(int pipe) {
  g_ShownPipe = pipe;
  RunGameOptions options;
  options.dataRoot = ENGINE_DATA_DIR;
  options.modulePath = ENGINE_VFS_MODULE;
  options.unpaced = true;  // start-up's own time, not the display's pace
  options.observer = [](std::string_view step) {
    g_Steps.emplace_back(std::string(step), std::chrono::steady_clock::now());
    if (step == "splash scene") {
      g_SceneManager.SetConstructor(SCENE_SPLASH, Make<CStraightToMenu>);
      g_SceneManager.SetConstructor(SCENE_MAIN_MENU, Make<CTimedMenu>);
    }
    return true;
  };
  const int code = RunGame(options);
  std::fflush(nullptr);
  _exit(code);
}

void StartupToFirstMenuFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  double longest = 0.0;
  for (auto _ : state) {
    int ends[2];
    if (pipe(ends) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      close(ends[0]);
      RunChild(ends[1]);
    }
    close(ends[1]);
    char shown = 0;
    const bool reached = child > 0 && read(ends[0], &shown, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(ends[0]);
    int status = 0;
    const bool ended = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                       WEXITSTATUS(status) == 0;
    if (!reached || !ended) {
      state.SkipWithError("the program did not reach the main menu on the bundled data");
      return;
    }
    const double seconds = std::chrono::duration<double>(end - start).count();
    longest = std::max(longest, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["longest_ms"] = longest * 1000.0;
  state.SetLabel(longest < 1.0 ? "under one second" : "OVER one second");
}
BENCHMARK(StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
