// What the program tells a player or developer when its start goes wrong: a
// picture the menu needs is gone, the data folder holds no game data, a copy
// is running already. The last two run the built program as a shell would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DataCopy.h"
#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/RunGame.h"
#include "gui/GuiTypes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(ENGINE_BUILD_DIR) + "/adventure";

struct TRun {
  int code = -1;
  std::string output;  // stdout and stderr together
};

// The built program with these arguments, run to its end.
TRun RunProgram(const std::vector<std::string>& arguments) {
  std::string command = "'" + kProgram + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " 2>&1";
  TRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, got);
  const int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A lock file in the folder that another process holds.
bool LockHeldIn(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".lock") continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    if (held) return true;
  }
  return false;
}

class StartupReports : public ScenarioTest {};

// The menu's background and its Play button's picture are gone from a copy
// of the data: the menu still comes up, and each picture is told with its
// name and why it did not load.
TEST_F(StartupReports, MissingMenuPicturesAreToldByName) {
  const CDataCopy copy;
  const char* gone[] = {"Data/Gui/Authorize/menu_back.png",
                        "Data/Gui/Authorize/Buttons/btn_play.png"};
  for (const char* picture : gone) ASSERT_TRUE(fs::remove(copy.Root() / picture)) << picture;
  options.dataRoot = copy.Root().string();
  int frame = 0;
  CScript script({{"main menu",
                   [&] {
                     SkipToMenu(frame);
                     return InLayer(GL_MAIN_MENU);
                   },
                   {}},
                  // The step waits a few frames: the menu has been drawn.
                  {"menu drawn", [] { return true; }, [] { RequestQuit(); }}});
  options.frameObserver = script.Observer(frame);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options), kExitRun);
  const std::string told = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  for (const char* picture : gone)
    EXPECT_NE(told.find(std::string(picture) + " (missing)"), std::string::npos) << told;
}

// A folder that exists but holds no game data is refused in one sentence
// that names the missing file, before any window opens.
TEST_F(StartupReports, AFolderWithoutGameDataIsRefusedInOneLine) {
  const TempDir folder;
  (void)folder.Write("readme.txt", "not the game");
  const TRun run = RunProgram({"--data", folder.Path().string(), "--frames", "5"});
  EXPECT_EQ(run.code, kExitNoData) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  EXPECT_NE(run.output.find("Data/Game_Param.xml"), std::string::npos) << run.output;
}

// While one copy holds the lock, a second start says so in one line and
// exits with its own code.
TEST_F(StartupReports, ASecondCopySaysSoAndExitsWithItsCode) {
  const std::string data = ENGINE_BUILD_DIR;
  const char* const argv[] = {kProgram.c_str(), "--data", data.c_str(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t first = 0;
  const int spawned = posix_spawn(&first, kProgram.c_str(), &quiet, nullptr,
                                  const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&quiet);
  ASSERT_EQ(spawned, 0);

  // The first copy takes the lock early in its start; the wait ends there,
  // or when that copy has ended.
  bool held = false, ended = false;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!(held = LockHeldIn(runtime.Path())) && std::chrono::steady_clock::now() < giveUp) {
    int status = 0;
    if ((ended = ::waitpid(first, &status, WNOHANG) == first)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const TRun second = held ? RunProgram({"--data", data}) : TRun{};
  if (!ended) {
    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
  }
  ASSERT_TRUE(held) << "the first copy never held the lock";
  EXPECT_EQ(second.code, kExitAlreadyRunning) << second.output;
  EXPECT_EQ(second.output,
            "The game is already running; brought the running window to the front\n");
}

}  // namespace
