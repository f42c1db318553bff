// The program's run in-process on temporary data roots under the SDL dummy
// drivers: start-up and shutdown in their order, the places where start-up
// stops, one running copy, and the switch words of the command line.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/RunGame.h"
#include "app/RunLimits.h"
#include "app/SceneShellRecorder.h"
#include "app/SingleInstance.h"
#include "app/StartupGlobals.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ViewTransform.h"
#include "gui/CursorSet.h"
#include "platform/modules/VfsModule.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

namespace {

using Steps = std::vector<std::string>;

// A fixture that runs RunGame in-process on temporary folders and records each step name the run
// passes to its observer. A test sets options, failing or the scene shell, calls RunGame, then
// compares the recorded steps with the expected start-up and shutdown lists. From and Ran read the
// recording, and ExpectReleased checks the globals the run shares with the rest of the process. A
// SceneShellRecorder has to be in place before RunGame is called, since it puts itself into
// g_SceneShell.
class RunGameTest : public testing::Test {
 protected:
  RunGameTest() {
    // The value 77 tells the tests whether the file was read: a complete run ends with black_alpha
    // at 77, a run turned away early keeps the default of TGameParams.
    data.Write("Data/Game_Param.xml", "<Game_Params><black_alpha>77</black_alpha></Game_Params>");
    userFile = home.Write("Pub/player.txt", "the player's own bytes");
    options.dataRoot = data.Path().string();
    options.modulePath = ENGINE_VFS_MODULE_PATH;
    options.unpaced = true;
    // A false answer makes the run treat that step as failed, so putting a name into failing stops
    // start-up there without breaking anything real. The name is recorded first, so the refused
    // step still shows up in steps.
    options.observer = [this](std::string_view step) {
      steps.emplace_back(step);
      return std::find(failing.begin(), failing.end(), step) == failing.end();
    };
  }
  ~RunGameTest() override {
    // RunGame writes these process-wide globals and leaves them set when it returns, so they are
    // reset here to keep one test's parameters and switches out of the next.
    g_GameParams = TGameParams{};
    g_CheatsOn = g_Force1280x800 = false;
  }

  // The steps from the first of that name on.
  Steps From(const std::string& first) const {
    // Gives an empty list when the step was not recorded, so a comparison with a non-empty
    // expectation fails instead of reading past the end.
    auto at = std::find(steps.begin(), steps.end(), first);
    return Steps(at, steps.end());
  }
  bool Ran(const std::string& step) const {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
  }
  // Everything a run leaves set is gone again.
  void ExpectReleased() const {
    // Checked after RunGame has returned, including runs that stopped half way: a start-up cut
    // short has to give back what it had already made.
    EXPECT_EQ(g_Engine, nullptr);
    EXPECT_EQ(g_VfsModule, nullptr);
    EXPECT_EQ(g_MainResources, nullptr);
    EXPECT_EQ(g_LevelBlurMesh, nullptr);
    EXPECT_EQ(g_DimOverlay, nullptr);
    EXPECT_EQ(g_CursorSet.GetControlList(), nullptr);
    EXPECT_TRUE(g_StartupEmitters.empty());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video system was left started";
  }

  // The folders are declared before the two ScopedEnv members because their initialisers read home
  // and runtime; members are built in declaration order. Moving them below would hand out paths of
  // objects not yet constructed.
  TempDir data, home, runtime;
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", runtime.Path().c_str()};
  std::filesystem::path userFile;
  RunGameOptions options;
  Steps steps;
  Steps failing;
};

// First part of shutdown. It is recorded only when start-up got past "system initiate"; a run
// whose window fails goes straight to the second part.
const Steps kShutdownA = {"stop loader thread", "release cursor set", "release main resources",
                          "release blur mesh"};
// Second part, which also runs when no window came up. A run turned away at "one running copy"
// records neither part.
const Steps kShutdownB = {"release scene",  "release media", "release lights",
                          "release module", "finish engine", "exit actions"};

// The first list is taken by value and extended, so the shared constants stay unchanged and calls
// can be nested.
Steps Join(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(RunGameTest, ACompleteRunStartsAndStopsInOrder) {
  SceneShellRecorder shell;
  // The video started for the desktop's size is the one the engine's window
  // comes up in: it stays started in between.
  bool videoUpBeforeEngine = false;
  // Replaces the fixture's observer, so the failing list has no effect in this test and each step
  // is answered with true.
  options.observer = [this, &videoUpBeforeEngine](std::string_view step) {
    if (step == "system initiate") videoUpBeforeEngine = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    steps.emplace_back(step);
    return true;
  };
  // The limit is what ends the frame loop here; the exact counts of 60 further down depend on it.
  options.frameLimit = 60;
  options.screenshot = (data.Path() / "last.jpg").string();
  ASSERT_EQ(RunGame(options), 0);
  EXPECT_EQ(FramesShown(), 60);
  // file_size throws when the file does not exist, so a screenshot that was not written fails the
  // test as well as an empty one.
  EXPECT_GT(std::filesystem::file_size(options.screenshot), 0u);
  // The whole list is compared, so a step added, dropped or moved in RunGame has to be changed
  // here too. The numbers in the "Start-up stopped at step" messages are not positions in this
  // list: "system initiate" is 18th here but reported as 19, and "cursor set" is 28th but reported
  // as 26.
  const Steps startup = {"desktop",
                         "engine",
                         "switches",
                         "modules",
                         "title",
                         "one running copy",
                         "game parameters",
                         "graphics lock",
                         "resource hooks",
                         "main resources",
                         "engine callbacks",
                         "logical screen",
                         "profiles",
                         "screen size",
                         "movies and wind",
                         "window title",
                         "window mode",
                         "system initiate",
                         "particle resources",
                         "animations",
                         "sound manager",
                         "cursor animations",
                         "achievements",
                         "lights",
                         "particle manager",
                         "dimming overlay",
                         "cursor emitters",
                         "cursor set",
                         "edge arrows",
                         "render targets",
                         "blur mesh",
                         "level list",
                         "splash scene",
                         "profile options",
                         "mouse",
                         "frame loop"};
  EXPECT_EQ(steps, Join(Join(startup, kShutdownA), kShutdownB));
  EXPECT_TRUE(videoUpBeforeEngine);
  EXPECT_FLOAT_EQ(g_GameParams.black_alpha, 77.0f);

  // The scene comes first, is updated and drawn each frame, and goes last.
  ASSERT_FALSE(shell.calls.empty());
  EXPECT_EQ(shell.calls.front(), "ApplyScreenSize");
  EXPECT_EQ(shell.calls.back(), "ReleaseScene");
  EXPECT_EQ(shell.Count("SwitchToSplash"), 1);
  EXPECT_EQ(shell.Count("Update"), 60);
  EXPECT_EQ(shell.Count("RenderBack"), 60);
  EXPECT_EQ(shell.Count("RenderTop"), 60);
  ExpectReleased();
}

TEST_F(RunGameTest, WithoutAWindowOnlyTheSecondShutdownPartRuns) {
  SceneShellRecorder shell;
  // SDL finds no driver of this name, so its video start fails and the engine gets no window. The
  // run still returns 0; the stop shows only in the text on stderr.
  ScopedEnv video("SDL_VIDEODRIVER", "no-such-driver");
  // Google Test allows one stderr capture at a time, so each CaptureStderr is paired with a
  // GetCapturedStderr before the next one starts.
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Start-up stopped at step 19"),
            std::string::npos);
  EXPECT_EQ(From("system initiate"), Join({"system initiate"}, kShutdownB));
  EXPECT_EQ(shell.Count("SwitchToSplash"), 0);
  ExpectReleased();
}

TEST_F(RunGameTest, NoCursorSetOrNoModuleStopsAtTheCursorSet) {
  // Two different causes must end at the same step with the same shutdown: the observer refusing
  // "cursor set", and a module file that does not exist. A missing module does not stop the run at
  // "modules" but only here.
  for (const bool noModule : {false, true}) {
    SCOPED_TRACE(noModule ? "no module" : "no cursor set");
    SceneShellRecorder shell;
    // Both passes share the fixture, so without this From and Ran would find the steps of the
    // first pass.
    steps.clear();
    failing = noModule ? Steps{} : Steps{"cursor set"};
    options.modulePath = noModule ? (data.Path() / "missing.so").string() : ENGINE_VFS_MODULE_PATH;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(options), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Start-up stopped at step 26"),
              std::string::npos);
    // The window is already up at this point, so both shutdown parts are expected, unlike the stop
    // at "system initiate".
    EXPECT_EQ(From("cursor set"), Join(Join({"cursor set"}, kShutdownA), kShutdownB));
    EXPECT_FALSE(Ran("frame loop"));
    EXPECT_EQ(shell.Count("Update"), 0);
    ExpectReleased();
  }
}

TEST_F(RunGameTest, NoSplashSceneStopsBeforeTheFrameLoop) {
  SceneShellRecorder shell;
  // Makes SwitchToSplash return false, which is how the run learns that there is no first scene.
  shell.splashMade = false;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Start-up stopped at step 31"),
            std::string::npos);
  EXPECT_EQ(From("splash scene"), Join(Join({"splash scene"}, kShutdownA), kShutdownB));
  EXPECT_EQ(shell.Count("Update"), 0);
  ExpectReleased();
}

TEST_F(RunGameTest, ASecondCopyGivesWayBeforeReadingAnything) {
  // The first copy (no translation table: the empty title's lock).
  CSingleInstance first;
  // Holding the lock in this process stands for the first copy. It has to use the same title as
  // the run, or RunGame would find no other copy.
  ASSERT_EQ(first.Acquire(u""), CSingleInstance::EResult::First);
  EXPECT_EQ(RunGame(options), kExitAlreadyRunning);
  // The last recorded step is the check itself, so this early way out does not pass through the
  // shutdown steps.
  EXPECT_EQ(steps.back(), "one running copy");
  EXPECT_FALSE(Ran("game parameters"));
  EXPECT_FLOAT_EQ(g_GameParams.black_alpha, TGameParams{}.black_alpha);
  std::ifstream file(userFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "the player's own bytes");
  // Counts the entries below the home folder recursively: Pub and player.txt make 2, so a profile
  // folder or log created by the second copy would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(home.Path()),
                          std::filesystem::recursive_directory_iterator()),
            2);  // the folder and the file
  // The second copy leaves a request for the first to come to the front. Taking it also clears it,
  // so the next call returns false.
  EXPECT_TRUE(first.TakeRaiseRequest());
  EXPECT_FALSE(first.TakeRaiseRequest());
  EXPECT_EQ(g_Engine, nullptr);
  EXPECT_EQ(g_VfsModule, nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video system was left started";
}

// The switch words count as case-sensitive parts of the joined arguments;
// the project's own options set none of them. Frames follow the display
// (STATE_FPS -1) unless "unpaced" asks for them as fast as they come.
TEST_F(RunGameTest, SwitchWordsOfTheCommandLine) {
  options.modulePath = (data.Path() / "missing.so").string();  // stop early
  // The fixture sets unpaced, which would give a frame rate of 0 in each row and hide the effect
  // of the word.
  options.unpaced = false;
  const struct {
    std::vector<const char*> arguments;
    bool cheats, wide;
    int fps;
  } cases[] = {
      {{"xcheats_onx"}, true, false, -1},
      {{"1280800"}, false, true, -1},
      {{"novfs"}, false, false, -1},
      {{"--frames", "3", "--screenshot", "cheats_on1280800.jpg"}, false, false, -1},
      {{"unpaced"}, false, false, 0},
  };
  // The logical screen and the frame rate as the step after them finds them
  // (the screen scaling replaces the screen later in the run).
  int logicalWidth = 0, logicalHeight = 0, fps = 1;
  // A step's result can be read only once the next step is announced, so the observer remembers
  // the previous name and samples right after "logical screen". The name is copied into a string
  // because the string_view may not outlive the call.
  options.observer = [&, previous = std::string()](std::string_view step) mutable {
    if (previous == "logical screen") {
      logicalWidth = g_ViewTransform.width;
      logicalHeight = g_ViewTransform.height;
      fps = g_Engine->System_GetStateInt(STATE_FPS);
    }
    previous = step;
    return true;
  };
  for (const auto& c : cases) {
    const ParsedCommandLine line = ParseCommandLine(c.arguments);
    ASSERT_EQ(line.action, CommandLineAction::Run);
    // Only the parser's joined switch text is passed on. In the row with "--screenshot", the file
    // name contains both switch words, yet as an option's value it must not set them.
    options.switches = line.options.switchText;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(options), 0);
    testing::internal::GetCapturedStderr();
    // The rows run one after another on the same globals: cheats are on after the first row and
    // must be off after the second, so each run has to set both flags afresh.
    EXPECT_EQ(g_CheatsOn, c.cheats) << c.arguments[0];
    EXPECT_EQ(g_Force1280x800, c.wide) << c.arguments[0];
    EXPECT_EQ(logicalWidth, c.wide ? 1280 : 1024);
    EXPECT_EQ(logicalHeight, c.wide ? 800 : 768);
    EXPECT_EQ(fps, c.fps) << c.arguments[0];
  }
  options.switches.clear();
  // The option has the same effect as the word "unpaced", which gave 0 above while this field was
  // false.
  options.unpaced = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(fps, 0);
  // Another letter case is no switch at all.
  options.switches = "CHEATS_ON";
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(g_CheatsOn);
}

}  // namespace
