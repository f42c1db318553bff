/*
 * Checks the engine's outward behaviour: reference counting through GetEngineInterface, the state
 * setters and getters, logging and error text, window start-up and the opening of addresses. The
 * reference tests work on the shared g_EngineInstance and g_EngineRefCount and must release what
 * they take, while the others build a TestEngine on the stack. Tests that start the engine turn
 * the splash off and windowed mode on before System_Initiate. Log tests read the file back and
 * compare it with what was written, and stderr is captured where the lack of a log file matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "platform/shell/PlatShellOpen.h"
#include "support/TempDir.h"

namespace {

// A file that cannot be opened reads as an empty string, the same as a file with nothing in it.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The count must be 0 on entry, so an earlier test that kept a reference would make this one fail.
// The two accepted calls share one engine and raise the count to 2: the first release leaves the
// instance in place, and the second clears it.
TEST(EngineObject, OnlyVersion0x180GivesTheEngine) {
  // A refused version must not take a reference either, or the engine could not go away on the
  // last release.
  EXPECT_EQ(GetEngineInterface(0x17F), nullptr);
  EXPECT_EQ(g_EngineRefCount, 0);
  Engine_Impl* first = GetEngineInterface(0x180);
  Engine_Impl* second = GetEngineInterface(0x180);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  first->Interface_Release();
  EXPECT_EQ(g_EngineInstance, second);
  second->Interface_Release();
  EXPECT_EQ(g_EngineInstance, nullptr);
}

// The engine is released while still started, with no separate shutdown call. The second engine
// shows that neither the window handle nor the splash setting, changed to false on the first,
// carries over.
TEST(EngineObject, LastReleaseFinishesARunningEngine) {
  Engine_Impl* engine = GetEngineInterface(ENGINE_VERSION);
  engine->System_SetStateBool(STATE_SHOW_SPLASH, false);
  engine->System_SetStateBool(STATE_WINDOWED, true);
  ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
  engine->Interface_Release();
  EXPECT_EQ(g_EngineInstance, nullptr);
  // A fresh engine starts from the defaults.
  Engine_Impl* fresh = GetEngineInterface(ENGINE_VERSION);
  EXPECT_EQ(fresh->System_GetStateHwnd(STATE_HWND), nullptr);
  EXPECT_TRUE(fresh->System_GetStateBool(STATE_SHOW_SPLASH));
  fresh->Interface_Release();
}

TEST(EngineStates, Defaults) {
  TestEngine engine;
  EXPECT_FALSE(engine.System_GetStateBool(STATE_WINDOWED));
  EXPECT_FALSE(engine.System_GetStateBool(STATE_ZBUFFER));
  EXPECT_TRUE(engine.System_GetStateBool(STATE_TEXTURE_FILTER));
  EXPECT_TRUE(engine.System_GetStateBool(STATE_USE_SOUND));
  EXPECT_FALSE(engine.System_GetStateBool(STATE_RUN_INACTIVE));
  EXPECT_TRUE(engine.System_GetStateBool(STATE_HIDE_CURSOR));
  EXPECT_TRUE(engine.System_GetStateBool(STATE_SHOW_SPLASH));
  EXPECT_EQ(engine.System_GetStateInt(STATE_SCREEN_WIDTH), 800);
  EXPECT_EQ(engine.System_GetStateInt(STATE_SCREEN_HEIGHT), 600);
  EXPECT_EQ(engine.System_GetStateInt(STATE_SCREEN_BPP), 32);
  EXPECT_EQ(engine.System_GetStateInt(STATE_SAMPLE_RATE), 44100);
  EXPECT_EQ(engine.System_GetStateInt(STATE_FX_VOLUME), 100);
  EXPECT_EQ(engine.System_GetStateInt(STATE_MUSIC_VOLUME), 100);
  EXPECT_EQ(engine.System_GetStateInt(STATE_STREAM_VOLUME), 100);
  EXPECT_EQ(engine.System_GetStateInt(STATE_FPS), 0);
  // Read before anything has started, and the same value is expected again after an attempt to set
  // it in the test of identifiers below.
  EXPECT_EQ(engine.System_GetStateInt(STATE_POWER_STATUS), -2);
  EXPECT_STREQ(engine.System_GetStateString(STATE_TITLE), "Engine");
  EXPECT_EQ(engine.System_GetStateString(STATE_ICON), nullptr);
  EXPECT_EQ(engine.System_GetStateString(STATE_INI_FILE), nullptr);
  EXPECT_EQ(engine.System_GetStateString(STATE_LOG_FILE), nullptr);
  EXPECT_STREQ(engine.System_GetErrorText(), "");
}

// The tests compare its address to see which callback a state holds.
bool ReturnsTrue() { return true; }

TEST(EngineStates, GettersAnswerOnlyTheirOwnIdentifiers) {
  TestEngine engine;
  // All seven identifiers are accepted by the setter, though the getter answers just five of them.
  // The other two are checked through the fields of m_System.
  for (int id : {STATE_FRAME_FUNC, STATE_RENDER_FUNC, STATE_FOCUS_LOST_FUNC, STATE_FOCUS_GAIN_FUNC,
                 STATE_GFX_RESTORE_FUNC, STATE_EXIT_FUNC, STATE_DEVICE_LOST_FUNC})
    engine.System_SetStateFunc(id, ReturnsTrue);
  for (int id : {STATE_FRAME_FUNC, STATE_RENDER_FUNC, STATE_FOCUS_LOST_FUNC, STATE_FOCUS_GAIN_FUNC,
                 STATE_EXIT_FUNC})
    EXPECT_EQ(engine.System_GetStateFunc(id), &ReturnsTrue) << id;
  // Stored, but not answered.
  EXPECT_EQ(engine.System_GetStateFunc(STATE_GFX_RESTORE_FUNC), nullptr);
  EXPECT_EQ(engine.System_GetStateFunc(STATE_DEVICE_LOST_FUNC), nullptr);
  EXPECT_EQ(engine.m_System.gfxRestoreFunc, &ReturnsTrue);
  EXPECT_EQ(engine.m_System.deviceLostFunc, &ReturnsTrue);

  // Unknown identifiers change nothing and answer nothing.
  engine.System_SetStateBool(STATE_FPS, true);
  // Identifiers belong to one value type: the windowed flag is a bool state, so the int setter
  // leaves it alone and the int getter answers 0 for it.
  engine.System_SetStateInt(STATE_WINDOWED, 1);
  engine.System_SetStateInt(STATE_POWER_STATUS, 50);
  EXPECT_FALSE(engine.System_GetStateBool(STATE_WINDOWED));
  EXPECT_EQ(engine.System_GetStateInt(STATE_POWER_STATUS), -2);
  EXPECT_EQ(engine.System_GetStateInt(STATE_WINDOWED), 0);
  EXPECT_EQ(engine.System_GetStateString(STATE_FPS), nullptr);

  // Having no captures, the lambda converts to a plain function pointer, and gives the same
  // address each time, so it can be compared with what the getter returns.
  auto load = [](const char*, uint32_t*) -> void* { return nullptr; };
  // Offering the hook under the free identifier must not store it as the load hook, which is why
  // the load hook is read as null before it is set properly.
  engine.System_SetLoadHook(STATE_RESOURCE_FREE_FUNC, load);
  EXPECT_EQ(engine.System_GetLoadHook(STATE_RESOURCE_LOAD_FUNC), nullptr);
  engine.System_SetLoadHook(STATE_RESOURCE_LOAD_FUNC, load);
  EXPECT_EQ(engine.System_GetLoadHook(STATE_RESOURCE_LOAD_FUNC), load);
  EXPECT_EQ(engine.System_GetLoadHook(STATE_RESOURCE_FREE_FUNC), nullptr);
}

// The fixed time is 1000 divided by the rate with the fraction dropped: 60 gives 16 and 7 gives
// 142. Rates of 0 and -1 give 0.
TEST(EngineStates, FixedFrameTimeFromTheFrameRate) {
  struct Case {
    int fps;
    uint32_t fixed;
  };
  TestEngine engine;
  // One engine serves all the cases in turn, so -1 coming straight after 7 also shows that the old
  // 142 is reset to 0 and not left behind.
  for (const Case c : {Case{60, 16}, Case{7, 142}, Case{-1, 0}, Case{0, 0}, Case{1000, 1}}) {
    engine.System_SetStateInt(STATE_FPS, c.fps);
    EXPECT_EQ(engine.m_System.fixedDelta, c.fixed) << c.fps;
    EXPECT_EQ(engine.System_GetStateInt(STATE_FPS), c.fps);
  }
}

TEST(EngineStates, DeviceStatesAreFrozenOnceTheDeviceExists) {
  TestEngine engine;
  // Makes the engine behave as if the graphics device existed, without creating one.
  engine.fakeDevice = true;
  engine.System_SetStateBool(STATE_ZBUFFER, true);
  EXPECT_FALSE(engine.System_GetStateBool(STATE_ZBUFFER));
  engine.System_SetStateInt(STATE_SCREEN_BPP, 16);
  EXPECT_EQ(engine.System_GetStateInt(STATE_SCREEN_BPP), 32);
  engine.fakeDevice = false;
  // The same call that was ignored above now takes effect, so the flag alone decided the refusal.
  engine.System_SetStateBool(STATE_ZBUFFER, true);
  EXPECT_TRUE(engine.System_GetStateBool(STATE_ZBUFFER));
}

TEST(EngineStates, ZBufferAfterInitiateIsIgnored) {
  TestEngine engine;
  engine.System_SetStateBool(STATE_SHOW_SPLASH, false);
  engine.System_SetStateBool(STATE_WINDOWED, true);
  ASSERT_TRUE(engine.System_Initiate());
  engine.fakeDevice = true;  // as soon as graphics has started
  engine.System_SetStateBool(STATE_ZBUFFER, true);
  EXPECT_FALSE(engine.System_GetStateBool(STATE_ZBUFFER));
}

TEST(EngineStates, TitlesAreCutAt255Characters) {
  TestEngine engine;
  const std::string longTitle(300, 'x');
  engine.System_SetStateString(STATE_TITLE, longTitle.c_str());
  EXPECT_EQ(std::string(engine.System_GetStateString(STATE_TITLE)), longTitle.substr(0, 255));
  const std::u16string wide(300, u'\u00e9');
  // The wide title is cut by UTF-16 units and not by bytes: 255 of these characters would take 510
  // bytes in UTF-8.
  engine.System_SetStateWString(STATE_TITLE, wide.c_str());
  EXPECT_EQ(engine.m_System.wideTitle.size(), 255u);
  // The icon is not a wide string state, so the call is ignored and the icon stays null.
  engine.System_SetStateWString(STATE_ICON, u"ignored");
  EXPECT_EQ(engine.System_GetStateString(STATE_ICON), nullptr);
}

TEST(EngineStates, TitleReachesTheWindowAsUtf8) {
  TestEngine engine;
  engine.System_SetStateBool(STATE_SHOW_SPLASH, false);
  engine.System_SetStateBool(STATE_WINDOWED, true);
  engine.System_SetStateWString(STATE_TITLE, u"Caf\u00e9");
  ASSERT_TRUE(engine.System_Initiate());
  SDL_Window* window = platGetSdlWindow(engine.m_System.window);
  ASSERT_NE(window, nullptr);
  // U+00E9 becomes the two bytes C3 A9 in UTF-8.
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Caf\xC3\xA9");
  // A title set after start-up must reach the window that is already open.
  engine.System_SetStateString(STATE_TITLE, "Plain");
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Plain");
}

TEST(EngineStates, LogFileIsEmptiedAndEachLogAppendsALine) {
  TempDir dir;
  const auto log = dir.Write("engine.log", "old text\n");
  TestEngine engine;
  engine.System_Log("before %d", 0);  // no log file yet: nothing written
  engine.System_SetStateString(STATE_LOG_FILE, log.c_str());
  // Naming the log file empties it at once, before any line is logged.
  EXPECT_EQ(ReadFile(log), "");
  engine.System_Log("first %d", 1);
  engine.System_Log("second");
  EXPECT_EQ(ReadFile(log), "first 1\nsecond\n");
  // An error is both kept for System_GetErrorText and appended to the log as a line.
  engine.PostError("broken %s", "thing");
  EXPECT_EQ(ReadFile(log), "first 1\nsecond\nbroken thing\n");
  EXPECT_STREQ(engine.System_GetErrorText(), "broken thing");

  engine.System_SetStateString(STATE_LOG_FILE, nullptr);
  EXPECT_EQ(engine.System_GetStateString(STATE_LOG_FILE), nullptr);
  engine.System_Log("dropped");
  EXPECT_EQ(ReadFile(log), "first 1\nsecond\nbroken thing\n");

  // A file that cannot be created turns logging off.
  const auto unwritable = dir.Path() / "missing" / "engine.log";
  engine.System_SetStateString(STATE_LOG_FILE, unwritable.c_str());
  EXPECT_EQ(engine.System_GetStateString(STATE_LOG_FILE), nullptr);
}

TEST(EngineStates, ErrorsGoToStderrOnlyWithoutALogFile) {
  // Declared before the engine and so destroyed after it, which keeps the folder in place while
  // the engine still has its log file there.
  TempDir dir;
  TestEngine engine;
  // Only one stderr capture can be open at a time, so each must be ended by GetCapturedStderr
  // before the next begins.
  testing::internal::CaptureStderr();
  engine.PostError("broken %s", "thing");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "broken thing\n");

  const auto log = dir.Path() / "engine.log";
  engine.System_SetStateString(STATE_LOG_FILE, log.c_str());
  testing::internal::CaptureStderr();
  engine.PostError("logged %d", 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadFile(log), "logged 2\n");
}

// A refused data file is told on a normal run (no log file) without the
// ordinary log lines; with a log file both go there and stderr stays quiet.
TEST(EngineStates, RefusalsGoToStderrWithoutALogFileAndOrdinaryLinesDoNot) {
  TempDir dir;
  TestEngine engine;
  testing::internal::CaptureStderr();
  // Its text is missing from the expected output below, which holds the refusal alone.
  engine.System_Log("Mode: %d x %d", 1024, 768);
  engine.System_LogRefusal("Wind file %s refused: %s", "Data/w.xml", "missing");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Wind file Data/w.xml refused: missing\n");

  // Longer than any fixed buffer: told whole.
  const std::string longName(600, 'n');
  testing::internal::CaptureStderr();
  engine.System_LogRefusal("Script '%s' not found.", longName.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Script '" + longName + "' not found.\n");

  const auto log = dir.Path() / "engine.log";
  engine.System_SetStateString(STATE_LOG_FILE, log.c_str());
  testing::internal::CaptureStderr();
  engine.System_Log("ordinary");
  engine.System_LogRefusal("Font %s has incorrect format.", "f.fnt");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadFile(log), "ordinary\nFont f.fnt has incorrect format.\n");
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_Name(name) {
    // Copied at once, because the setenv that follows may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) m_Old = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (m_Old.empty())
      unsetenv(m_Name.c_str());
    else
      setenv(m_Name.c_str(), m_Old.c_str(), 1);
  }
  // A copy would restore the variable a second time, when it went out of scope.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_Name, m_Old;
};

TEST(EngineStartErrors, WindowFailureCarriesThePlatformReason) {
  // SDL reads the driver name when its video system starts, so a system already running would
  // ignore the bad name and the failure would not happen.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "an earlier test left the video system running";
  ScopedEnv driver("SDL_VIDEODRIVER", "no_such_driver");
  TestEngine engine;
  engine.System_SetStateBool(STATE_SHOW_SPLASH, false);
  engine.System_SetStateBool(STATE_WINDOWED, true);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(engine.System_Initiate());
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string error = engine.System_GetErrorText();
  EXPECT_EQ(error.rfind("Can't register window class: ", 0), 0u) << error;
  EXPECT_NE(error.find("no_such_driver"), std::string::npos) << error;  // SDL names the driver
  // The reason is printed once, in the same words the error text holds, as no log file is set.
  EXPECT_EQ(told, error + "\n");
}

TEST(EngineStates, StartUpWritesTheHeaderToTheLog) {
  TempDir dir;
  const auto log = dir.Path() / "start.log";
  {
    // The inner block ends the engine before the log is read, since the closing lines are written
    // as it shuts down.
    TestEngine engine;
    engine.System_SetStateString(STATE_LOG_FILE, log.c_str());
    engine.System_SetStateString(STATE_TITLE, "Header test");
    engine.System_SetStateBool(STATE_SHOW_SPLASH, false);
    engine.System_SetStateBool(STATE_WINDOWED, true);
    ASSERT_TRUE(engine.System_Initiate());
  }
  const std::string text = ReadFile(log);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("Engine Started..\n\nEngine version: 1.80\n", 0), 0u) << text;
  EXPECT_NE(text.find("Application: Header test\n"), std::string::npos);
  EXPECT_NE(text.find("Init done.\n\n"), std::string::npos);
  EXPECT_NE(text.find("\nFinishing..\n"), std::string::npos);
  // The closing line is 9 characters long with its newline, and nothing may follow it.
  EXPECT_EQ(text.substr(text.size() - 9), "The End.\n");
}

TEST(EngineShellOpen, RefusesWhatIsNeitherAWebAddressNorAGameFile) {
  TestEngine engine;
  std::vector<std::string> launched;
  // Stands in for the real launcher, so nothing is opened and each argument that gets through is
  // recorded.
  platSetShellLauncher([&launched](const std::string& argument) {
    launched.push_back(argument);
    return true;
  });
  EXPECT_FALSE(engine.System_ShellOpen(nullptr));
  EXPECT_FALSE(engine.System_ShellOpen("ftp://example.com/"));
  EXPECT_FALSE(engine.System_ShellOpen("javascript:alert(1)"));
  EXPECT_FALSE(engine.System_ShellOpen("/etc/passwd"));  // outside the game's folder
  EXPECT_FALSE(engine.System_ShellOpen("no-such-file.txt"));
  EXPECT_FALSE(engine.System_ShellOpen("../../../../../../etc/passwd"));
  EXPECT_TRUE(engine.System_ShellOpen("https://example.com/"));
  // Exactly one entry shows that the refused arguments were stopped before the launcher, and that
  // the accepted address arrived unchanged.
  EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/"});
  // The lambda refers to the local vector, so it must be removed before the test returns.
  platSetShellLauncher({});
}

}  // namespace
