// Start-up to the first menu frame: the program started headless through its
// shell on the bundled data set, run for the frames that reach the menu and
// ended; the wall time of the whole run, to be held under one second.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program once; false when it could not be started or failed.
bool RunOnce(const std::string& program, const std::string& data) {
  std::vector<std::string> args = {program, "--data", data, "--frames", "1"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartupToFirstMenuFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string program = ENGINE_PROGRAM, data = ENGINE_DATA_DIR;
  for (auto _ : state) {
    if (!RunOnce(program, data)) {
      state.SkipWithError("the program did not run on the bundled data");
      return;
    }
  }
}
BENCHMARK(StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
