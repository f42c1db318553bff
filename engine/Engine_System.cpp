// The engine object itself: creation and release, start-up, the frame loop,
// shutdown, the window procedure, states, log, errors and shell opening.
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include "engine/Engine_Impl.h"
#include "engine/TextFormat.h"
#include "platform/files/DataRoot.h"
#include "platform/shell/PlatShellOpen.h"
#include "platform/window/PlatClock.h"
#include "platform/window/PlatDisplay.h"
#include "platform/window/PlatEvent.h"
#include "platform/window/PlatKeyMap.h"
#include "platform/window/PlatWindow.h"

// Shared by all holders of the interface. GetEngineInterface creates the object on the first
// request and counts one use per successful call, and the Interface_Release that brings the count
// to zero clears this pointer.
Engine_Impl* g_EngineInstance = nullptr;
std::atomic<int> g_EngineRefCount{0};

namespace {

// Counted in string elements: bytes for the plain title, UTF-16 units for the wide one.
constexpr size_t kMaxTitle = 255;

// An icon given as a small integer names a resource of the executable, of
// which this platform has none.
bool IsIconName(const char* icon) { return reinterpret_cast<uintptr_t>(icon) >= 0x10000; }

}  // namespace

// A version mismatch returns null without creating or counting anything, so only a non-null result
// has to be paired with an Interface_Release.
Engine_Impl* GetEngineInterface(int version) {
  if (version != ENGINE_VERSION) return nullptr;
  if (!g_EngineInstance) g_EngineInstance = new Engine_Impl();
  ++g_EngineRefCount;
  return g_EngineInstance;
}

Engine_Impl::Engine_Impl() = default;

Engine_Impl::~Engine_Impl() { platReapShellChildren(); }

// Only the last release does any work. A non-null window marks an engine that is still initiated,
// so System_Finish is skipped if it has already run or if System_Initiate never made a window. The
// object deletes itself at the end, so nothing may touch a member after that.
void Engine_Impl::Interface_Release() {
  if (--g_EngineRefCount > 0) return;
  g_EngineRefCount = 0;
  if (m_System.window) System_Finish();
  Resource_RemoveAllPacks();
  if (g_EngineInstance == this) g_EngineInstance = nullptr;
  delete this;
}

void Engine_Impl::System_Reserved() {}

// Returns the engine's own buffer, not a copy: the next PostError overwrites the text a caller is
// still holding.
const char* Engine_Impl::System_GetErrorText() { return m_System.lastError; }

// Opens the file for appending and closes it again for each message, so earlier lines are already
// out of the process if it dies later. A newline is added here, so a format that ends in one
// leaves a blank line in the log. With no log file set it does nothing.
void Engine_Impl::System_Log(const char* format, ...) {
  if (m_System.logFile.empty()) return;
  FILE* file = std::fopen(m_System.logFile.c_str(), "a");
  if (!file) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fputc('\n', file);
  std::fclose(file);
}

// Formats into 256 bytes, so a longer message is cut to 255 characters and a terminator. The lock
// covers both the logging and the copy, which keeps errors from two threads from mixing;
// System_Log must therefore not call back into PostError.
void Engine_Impl::PostError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[256];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::lock_guard lock(m_System.errorLock);
  System_Log("%s", text);
  // Without a log file the error would otherwise reach nobody.
  if (m_System.logFile.empty()) std::fprintf(stderr, "%s\n", text);
  // Copies the whole array, not just the string, so lastError must hold at least as many bytes as
  // text.
  std::memcpy(m_System.lastError, text, sizeof text);
}

// Reports like PostError but leaves lastError as it was, so System_GetErrorText still gives the
// earlier error.
void Engine_Impl::System_LogRefusal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatTextV(format, args);
  va_end(args);
  // The finished text goes through "%s" because a percent sign in it would otherwise be read as a
  // format again.
  System_Log("%s", text.c_str());
  if (m_System.logFile.empty()) std::fprintf(stderr, "%s\n", text.c_str());
}

// Brings things up in order of need: video, window, input, graphics, sound, then the frame clock.
// A failure before the window exists is undone here; a later one goes through System_Finish, which
// takes down whatever was started.
bool Engine_Impl::System_Initiate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  utsname os{};
  uname(&os);
  // Working in kilobytes per page keeps the products below small: a 4096-byte page gives 4, so
  // 1000000 pages print as 4000000K.
  const long pageKb = sysconf(_SC_PAGESIZE) >> 10;
  System_Log("Engine Started..\n");
  // The high part and the low byte are printed in hex, so a version of 0x150 would read 1.50.
  System_Log("Engine version: %X.%X", ENGINE_VERSION >> 8, ENGINE_VERSION & 0xFF);
  System_Log("Date: %02d.%02d.%d, %02d:%02d:%02d\n", local.tm_mday, local.tm_mon + 1,
             local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  System_Log("Application: %s", m_System.title.c_str());
  System_Log("OS: %s %s", os.sysname, os.release);
  System_Log("Memory: %ldK total, %ldK free\n", sysconf(_SC_PHYS_PAGES) * pageKb,
             sysconf(_SC_AVPHYS_PAGES) * pageKb);

  if (!platStartVideo()) {
    PostError("Can't register window class: %s", platLastError());
    return false;
  }

  platWindowDesc desc;
  desc.title = m_System.wideTitle;
  desc.icon = IsIconName(m_System.icon) ? m_System.icon : nullptr;
  desc.width = m_System.screenWidth;
  desc.height = m_System.screenHeight;
  // A window inside a parent cannot be full screen. The stored state is changed too, so
  // STATE_WINDOWED reads true afterwards.
  if (m_System.parentWindow) m_System.windowed = true;
  desc.windowed = m_System.windowed;
  desc.parent = m_System.parentWindow;
  // The procedure keeps a pointer to this engine, so the window must be gone before the engine is
  // deleted; Interface_Release sees to that order.
  desc.procedure = [this](const platEvent& event) { WindowProc(event); };
  m_System.window = platCreateWindow(desc);
  if (!m_System.window) {
    // The reason is read before stopping the video system can replace it.
    PostError("Can't create window: %s", platLastError());
    platStopVideo();
    return false;
  }

  Random_Seed(0);
  RefreshPowerStatus();
  Input_Startup();

  if (!Gfx_Startup()) {
    // System_Finish shuts down sound and graphics even though graphics failed and sound was never
    // started, so both shutdowns must cope with a partial start.
    System_Finish();
    return false;
  }
  if (!Sound_Startup()) {
    System_Finish();
    return false;
  }

  System_Log("Init done.\n");
  m_System.totalTime = 0.0f;
  // Both clocks start from the same reading, so the time spent on start-up is not counted as part
  // of the first frame.
  m_System.lastFrameTime = m_System.lastFpsTime = platGetTime();
  m_System.pacer.SetRate(m_System.fps);
  gfxDisplayMode desktop;
  if (m_Graphics.direct3D && m_Graphics.direct3D->GetAdapterDisplayMode(&desktop))
    m_System.pacer.SetRefreshRate(desktop.refreshRate);
  m_System.frameCounter = 0;
  m_System.elapsed = 0;
  m_System.framesPerSecond = 0;

  // Comes last because the splash runs System_Start's own loop, which needs the window, the
  // graphics and the frame clock set above.
  if (m_System.showSplash) Splash_Run();
  return true;
}

// Graphics go down before the window they draw into. The video system is stopped only together
// with a window, and clearing the pointer keeps a second call from stopping it twice.
void Engine_Impl::System_Finish() {
  System_Log("\nFinishing..");
  Resource_CloseSearch();
  Input_ClearEvents();
  Sound_Shutdown();
  Gfx_Shutdown();
  if (m_System.window) {
    platDestroyWindow(m_System.window);
    m_System.window = nullptr;
    platStopVideo();
  }
  System_Log("The End.");
}

// Each pass handles waiting messages, sleeps if no frame is due, and otherwise advances the clock
// and calls the frame function. The loop ends on a quit message or when the frame function returns
// true. With a parent window it reads no messages and returns after one frame, so the host pumps
// its own messages and calls this again for each frame.
bool Engine_Impl::System_Start() {
  if (!m_System.window) {
    PostError("System_Start: System_Initiate wasn't called");
    return false;
  }
  if (!m_System.frameFunc) {
    PostError("System_Start: No frame function defined");
    return false;
  }

  m_System.active = true;
  for (;;) {
    if (!m_System.parentWindow) {
      platEvent event;
      bool quit = false;
      while (platPeekEvent(&event)) {
        if (event.type == platEventType::Quit) {
          quit = true;
          break;
        }
        platDispatchEvent(event);
      }
      if (quit) break;
    }

    if (m_System.active) Input_UpdateMouseOver();

    if (!m_System.active && !m_System.runInactive) {
      // The short sleep keeps an inactive engine from spinning while it still looks at messages,
      // which is how it learns that it is active again. lastFrameTime stands still meanwhile, so
      // the first frame afterwards sees a long gap, which the stall rule below cuts.
      platSleep(1);
      continue;
    }

    // Frames are at least 1 ms apart, and a fixed rate's delta apart when one
    // is set; beyond that the pacer says when the frame is due (a fixed
    // rate's cadence, or the fallback cadence when the present does not wait
    // for the display). The wait is slept, to the microsecond, and messages
    // are looked at again before the frame.
    const uint64_t nowUs = platGetMicroseconds();
    uint32_t now = static_cast<uint32_t>(nowUs / 1000);
    // Unsigned subtraction stays right when the 32-bit millisecond count wraps: from 0xFFFFFFFB to
    // 5 gives 10. lastFrameTime comes from platGetTime, so both clock calls must count from the
    // same start.
    m_System.elapsed = now - m_System.lastFrameTime;
    const uint32_t due = std::max<uint32_t>(m_System.fixedDelta, 1);
    const uint64_t paceUs = m_System.pacer.Wait(nowUs);
    if (m_System.elapsed < due || paceUs > 0) {
      // The longer of the two waits wins. Taking off the part of the current millisecond already
      // gone ends the sleep on a millisecond boundary: with 16 due, 14 elapsed and 300 us into the
      // millisecond, it is 2 * 1000 - 300 = 1700 us. The result stays positive, as at most 999 is
      // taken from at least 1000.
      const uint64_t waitUs = std::max<uint64_t>(
          m_System.elapsed < due ? uint64_t(due - m_System.elapsed) * 1000 - nowUs % 1000 : 0,
          paceUs);
      platSleepMicroseconds(waitUs);
      continue;
    }
    if (m_System.pacer.Started(nowUs))
      System_Log("Presents do not wait for the display: frames are paced at %d Hz",
                 engFramePacer::kFallbackRate);

    m_System.frameDelta = static_cast<float>(m_System.elapsed) / 1000.0f;
    // A long stall (a dragged window, a debugger) must not jump the game.
    if (static_cast<double>(m_System.frameDelta) > static_cast<double>(0.2f)) {
      // A gap of 500 ms counts as one fixed step, or as 10 ms without a fixed rate. totalTime adds
      // up these shortened steps, so it can fall behind the wall clock.
      m_System.frameDelta =
          m_System.fixedDelta ? static_cast<float>(m_System.fixedDelta) / 1000.0f : 0.01f;
    }
    m_System.totalTime += m_System.frameDelta;

    now = platGetTime();
    m_System.lastFrameTime = now;
    // Publishes the count once more than a second has gone by, then starts a new one. The power
    // status is refreshed on the same beat, so it is not queried every frame.
    if (now - m_System.lastFpsTime > 1000) {
      m_System.framesPerSecond = m_System.frameCounter;
      m_System.frameCounter = 0;
      m_System.lastFpsTime = now;
      RefreshPowerStatus();
    } else {
      ++m_System.frameCounter;
    }

    if (m_Input.cursorFactor != 1.0f) {
      float x = 0.0f, y = 0.0f;
      Input_GetMousePos(&x, &y);
      Input_SetMousePos(x, y);
    }

    // A true result ends the loop before the render function is called. Both callbacks are read
    // from m_System on each pass, so one replaced while running takes effect at its next use.
    if (m_System.frameFunc()) break;
    if (m_System.renderFunc) m_System.renderFunc();
    if (m_System.parentWindow) break;
    // Events are dropped only after a frame has had the chance to read them. The passes that
    // merely wait skip this line, so input arriving between frames collects for the next one.
    Input_ClearEvents();
  }

  Input_ClearEvents();
  m_System.active = false;
  return true;
}

void Engine_Impl::WindowProc(const platEvent& event) {
  // Closing is refused only by an exit function that returns false; with none set it goes ahead.
  // Each use calls the function again.
  auto exitRefused = [this] { return m_System.exitFunc && !m_System.exitFunc(); };
  switch (event.type) {
    case platEventType::Destroy:
      platPostQuit();
      break;
    case platEventType::Size:
      // Only a window inside a parent follows its new size; any other size change just gets the
      // default handling.
      if (Gfx_GetDirect3D() && event.restored && m_System.parentWindow) {
        m_System.screenWidth = m_Graphics.backBufferWidth = event.width;
        m_System.screenHeight = m_Graphics.backBufferHeight = event.height;
        Gfx_SetProjection(event.width, event.height);
        // A refused reset is posted and the next Gfx_BeginScene tries again.
        (void)Gfx_Restore();
      }
      platDefaultProc(event);
      break;
    case platEventType::Activate: {
      // A minimized window counts as inactive even if the event calls it active. The callbacks run
      // only on a real change, and not before graphics exist, so repeated events do not call them
      // twice.
      const bool active = event.active && !event.minimized;
      if (Gfx_GetDirect3D() && active != m_System.active) {
        m_System.active = active;
        // The key or button release may go to another window once focus is lost, so without this
        // it would seem held down.
        if (!active) Input_ReleaseButtons();
        engCallback callback = active ? m_System.focusGainFunc : m_System.focusLostFunc;
        if (callback) callback();
      }
      break;
    }
    case platEventType::SetCursor:
      // The cursor is hidden only when the engine is active, the pointer is in the client area and
      // hiding was asked for; elsewhere it is shown.
      platShowCursor(!(m_System.active && event.clientArea && m_System.hideCursor));
      break;
    case platEventType::SysKeyDown:
      if (event.key == PLAT_VK_F4) {
        // Alt+F4 is never reported as a key event: a refused close is swallowed here, and an
        // accepted one goes to the default handling.
        if (!exitRefused()) platDefaultProc(event);
        break;
      }
      if (event.key == PLAT_VK_RETURN) break;  // Alt+Enter: no event, no beep
      [[fallthrough]];
    case platEventType::KeyDown:
      Input_BuildEvent(INPUT_KEYDOWN, event.key, event.scan, event.previousDown ? INPUT_REPEAT : 0,
                       -1, -1, event.chr);
      break;
    case platEventType::KeyUp:
    case platEventType::SysKeyUp:
      Input_BuildEvent(INPUT_KEYUP, event.key, event.scan, 0, -1, -1, event.chr);
      break;
    case platEventType::SysCommand:
      if (event.command == PLAT_SC_CLOSE) {
        if (exitRefused()) break;
        // Stops frames once the close is accepted, unless the engine runs inactive. The loop still
        // reads messages in this state, so the quit can reach it.
        m_System.active = false;
      }
      platDefaultProc(event);
      break;
    case platEventType::MouseMove:
      Input_BuildEvent(INPUT_MOUSEMOVE, 0, 0, 0, event.x, event.y);
      break;
    case platEventType::ButtonDown:
      // A click takes the keyboard focus, which matters when the window sits inside a parent.
      platSetFocus(m_System.window);
      Input_BuildEvent(INPUT_MBUTTONDOWN, event.key, 0, 0, event.x, event.y);
      break;
    case platEventType::ButtonDoubleClick:
      // The second press of a double click arrives as its own event type, so it is reported as
      // another button press, marked as a repeat.
      Input_BuildEvent(INPUT_MBUTTONDOWN, event.key, 0, INPUT_REPEAT, event.x, event.y);
      break;
    case platEventType::ButtonUp:
      Input_BuildEvent(INPUT_MBUTTONUP, event.key, 0, 0, event.x, event.y);
      break;
    case platEventType::MouseWheel:
      if (m_System.active)
        Input_BuildEvent(INPUT_MOUSEWHEEL, Input_WheelNotches(event.wheelDelta), 0, 0, event.x,
                         event.y);
      break;
    case platEventType::Quit:
      break;
  }
}

bool Engine_Impl::System_ShellOpen(const char* target) {
  return target && platShellOpen(target, DataRoot());
}

// Values set before start-up are only stored for System_Initiate; later some are applied at once
// and others are ignored. Unknown states are ignored without an error.
void Engine_Impl::System_SetStateBool(int state, bool value) {
  engSystemArea& s = m_System;
  switch (state) {
    case STATE_WINDOWED:
      if (SceneIsOpen() || s.parentWindow) return;
      if (!Gfx_GetDevice()) {
        s.windowed = value;
      } else if (value != s.windowed || s.screenWidth != m_Graphics.backBufferWidth ||
                 s.screenHeight != m_Graphics.backBufferHeight) {
        // Comparing sizes as well lets this state apply a new resolution: System_SetStateInt only
        // stores width and height, so going from 800x600 to 1024x768 means setting both and then
        // setting STATE_WINDOWED, even to its present value.
        Gfx_SwitchMode(value);
      } else {
        s.windowed = value;
      }
      break;
    case STATE_ZBUFFER:
      if (!Gfx_GetDevice()) s.zBuffer = value;
      break;
    case STATE_TEXTURE_FILTER:
      s.textureFilter = value;
      if (Gfx_GetDevice()) Gfx_ApplyTextureFilter();
      break;
    case STATE_USE_SOUND:
      // Leaving early on an unchanged value keeps a running sound system from being started a
      // second time.
      if (value == s.useSound) break;
      s.useSound = value;
      if (s.window) {
        if (value)
          (void)Sound_Startup();  // a failure is posted; the engine goes on without sound
        else
          Sound_Shutdown();
      }
      break;
    case STATE_RUN_INACTIVE:
      s.runInactive = value;
      break;
    case STATE_HIDE_CURSOR:
      s.hideCursor = value;
      break;
    case STATE_SHOW_SPLASH:
      s.showSplash = value;
      break;
    case STATE_WIDE_SCREEN:
      s.wideScreen = value;
      break;
    default:
      break;
  }
}

// Null removes a callback. The render, focus and exit functions are optional, but System_Start
// refuses to run without a frame function.
void Engine_Impl::System_SetStateFunc(int state, engCallback value) {
  switch (state) {
    case STATE_FRAME_FUNC:
      m_System.frameFunc = value;
      break;
    case STATE_RENDER_FUNC:
      m_System.renderFunc = value;
      break;
    case STATE_FOCUS_LOST_FUNC:
      m_System.focusLostFunc = value;
      break;
    case STATE_FOCUS_GAIN_FUNC:
      m_System.focusGainFunc = value;
      break;
    case STATE_GFX_RESTORE_FUNC:
      m_System.gfxRestoreFunc = value;
      break;
    case STATE_EXIT_FUNC:
      m_System.exitFunc = value;
      break;
    case STATE_DEVICE_LOST_FUNC:
      m_System.deviceLostFunc = value;
      break;
    default:
      break;
  }
}

void Engine_Impl::System_SetLoadHook(int state, engLoadHook value) {
  if (state == STATE_RESOURCE_LOAD_FUNC) m_System.loadHook = value;
}

void Engine_Impl::System_SetFreeHook(int state, engFreeHook value) {
  if (state == STATE_RESOURCE_FREE_FUNC) m_System.freeHook = value;
}

// Accepted only before the window exists, because the parent is handed over when the window is
// created.
void Engine_Impl::System_SetStateHwnd(int state, engHwnd value) {
  if (state == STATE_PARENT_HWND && !m_System.window) m_System.parentWindow = value;
}

void Engine_Impl::System_SetStateInt(int state, int value) {
  engSystemArea& s = m_System;
  switch (state) {
    case STATE_SCREEN_WIDTH:
      s.screenWidth = value;
      break;
    case STATE_SCREEN_HEIGHT:
      s.screenHeight = value;
      break;
    case STATE_SCREEN_BPP:
      if (!Gfx_GetDevice()) s.bpp = value;
      break;
    case STATE_SAMPLE_RATE:
      // Only while the audio layer is not running.
      if (!m_Sound.mixer) s.sampleRate = value;
      break;
    case STATE_FX_VOLUME:
      s.fxVolume = value;
      Sound_ApplyVolumes();
      break;
    case STATE_MUSIC_VOLUME:
      s.musicVolume = value;
      Sound_ApplyVolumes();
      break;
    case STATE_STREAM_VOLUME:
      s.streamVolume = value;
      Sound_ApplyVolumes();
      break;
    case STATE_FPS: {
      // A change here may reset the device, which must not happen in the middle of a scene.
      if (SceneIsOpen()) break;
      // Only a change of sign needs a device reset: going from 60 to 30 just changes the pacing,
      // while going from 60 to -1 restores the device.
      const bool syncChanges = (value < 0) != (s.fps < 0);
      s.fps = value;
      // Whole milliseconds, rounded down: 60 gives 16, 1000 gives 1 and 2000 gives 0. Zero and
      // negative rates have no fixed delta.
      s.fixedDelta = value > 0 ? static_cast<uint32_t>(1000 / value) : 0;
      // A rate above 1000 has no delta and runs on the millisecond floor.
      s.pacer.SetRate(value > 0 && !s.fixedDelta ? 0 : value);
      // A refused reset is posted and the next Gfx_BeginScene tries again.
      if (Gfx_GetDevice() && syncChanges) (void)Gfx_Restore();
      break;
    }
    default:
      break;
  }
}

void Engine_Impl::System_SetStateString(int state, const char* value) {
  engSystemArea& s = m_System;
  switch (state) {
    case STATE_ICON:
      // Only the pointer is kept, so a name passed here must stay valid as long as the engine may
      // use it. It may also be a small integer, which must not be read as text.
      s.icon = value;
      if (s.window && IsIconName(value)) platSetWindowIcon(s.window, value);
      break;
    case STATE_TITLE:
      s.title = std::string(value ? value : "").substr(0, kMaxTitle);
      if (s.window) platSetWindowTitle(s.window, std::string_view(s.title));
      break;
    case STATE_INI_FILE: {
      if (!value) {
        s.iniFile.clear();
        break;
      }
      // The result is copied into iniFile at once; if no path can be made, the name is used as
      // given.
      const char* path = Resource_MakePath(value);
      s.iniFile = path ? path : value;
      break;
    }
    case STATE_LOG_FILE: {
      if (!value) {
        s.logFile.clear();
        break;
      }
      const char* path = Resource_MakePath(value);
      s.logFile = path ? path : value;
      // Opening for writing creates or empties the log and also tests that it can be written. If
      // it cannot, the name is cleared, and errors go to stderr instead.
      FILE* file = std::fopen(s.logFile.c_str(), "w");
      if (file)
        std::fclose(file);
      else
        s.logFile.clear();
      break;
    }
    default:
      break;
  }
}

// The wide title is stored apart from the plain one, and System_GetStateString does not return it.
// On an open window the title set last is the one shown.
void Engine_Impl::System_SetStateWString(int state, const char16_t* value) {
  if (state != STATE_TITLE) return;
  m_System.wideTitle = std::u16string(value ? value : u"").substr(0, kMaxTitle);
  if (m_System.window) platSetWindowTitle(m_System.window, std::u16string_view(m_System.wideTitle));
}

// An unknown state reads as false, just like a state that is off.
bool Engine_Impl::System_GetStateBool(int state) {
  switch (state) {
    case STATE_WINDOWED:
      return m_System.windowed;
    case STATE_ZBUFFER:
      return m_System.zBuffer;
    case STATE_TEXTURE_FILTER:
      return m_System.textureFilter;
    case STATE_USE_SOUND:
      return m_System.useSound;
    case STATE_RUN_INACTIVE:
      return m_System.runInactive;
    case STATE_HIDE_CURSOR:
      return m_System.hideCursor;
    case STATE_SHOW_SPLASH:
      return m_System.showSplash;
    case STATE_WIDE_SCREEN:
      return m_System.wideScreen;
    default:
      return false;
  }
}

// While the splash runs, this returns the splash's frame function and a null render function;
// Splash_Run puts the saved ones back afterwards, overwriting any set meanwhile.
engCallback Engine_Impl::System_GetStateFunc(int state) {
  switch (state) {
    case STATE_FRAME_FUNC:
      return m_System.frameFunc;
    case STATE_RENDER_FUNC:
      return m_System.renderFunc;
    case STATE_FOCUS_LOST_FUNC:
      return m_System.focusLostFunc;
    case STATE_FOCUS_GAIN_FUNC:
      return m_System.focusGainFunc;
    case STATE_EXIT_FUNC:
      return m_System.exitFunc;
    default:
      return nullptr;
  }
}

engHwnd Engine_Impl::System_GetStateHwnd(int state) {
  switch (state) {
    case STATE_HWND:
      return m_System.window;
    case STATE_PARENT_HWND:
      return m_System.parentWindow;
    default:
      return nullptr;
  }
}

int Engine_Impl::System_GetStateInt(int state) {
  switch (state) {
    case STATE_SCREEN_WIDTH:
      return m_System.screenWidth;
    case STATE_SCREEN_HEIGHT:
      return m_System.screenHeight;
    case STATE_SCREEN_BPP:
      return m_System.bpp;
    case STATE_SAMPLE_RATE:
      return m_System.sampleRate;
    case STATE_FX_VOLUME:
      return m_System.fxVolume;
    case STATE_MUSIC_VOLUME:
      return m_System.musicVolume;
    case STATE_STREAM_VOLUME:
      return m_System.streamVolume;
    case STATE_FPS:
      return m_System.fps;
    case STATE_POWER_STATUS:
      // The value from the last refresh, not a new query; the frame loop renews it about once a
      // second.
      return m_System.powerStatus;
    default:
      return 0;
  }
}

// The title and file names point into the engine's own strings, so setting the same state again
// can invalidate them. An unset ini or log file reads as null, while an unset title reads as an
// empty string.
const char* Engine_Impl::System_GetStateString(int state) {
  switch (state) {
    case STATE_ICON:
      return m_System.icon;
    case STATE_TITLE:
      return m_System.title.c_str();
    case STATE_INI_FILE:
      return m_System.iniFile.empty() ? nullptr : m_System.iniFile.c_str();
    case STATE_LOG_FILE:
      return m_System.logFile.empty() ? nullptr : m_System.logFile.c_str();
    default:
      return nullptr;
  }
}

engLoadHook Engine_Impl::System_GetLoadHook(int state) {
  return state == STATE_RESOURCE_LOAD_FUNC ? m_System.loadHook : nullptr;
}

engFreeHook Engine_Impl::System_GetFreeHook(int state) {
  return state == STATE_RESOURCE_FREE_FUNC ? m_System.freeHook : nullptr;
}

// Changes only the projection; the back buffer keeps its size.
void Engine_Impl::System_ApplyScreenSize() {
  Gfx_SetProjection(m_System.screenWidth, m_System.screenHeight);
}

void Engine_Impl::RefreshPowerStatus() { m_System.powerStatus = platGetPowerStatus(); }

// The graphics area answers this once its batcher exists.
bool Engine_Impl::SceneIsOpen() { return m_Graphics.vertexArray != nullptr; }
