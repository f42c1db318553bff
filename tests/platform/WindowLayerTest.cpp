/*
 * Checks the window layer from outside: key mapping, key state, clocks, power, text decoding,
 * event translation, the event queue and window modes. Tests that need a window use the
 * WindowLayer fixture, whose SDL window id goes into each hand-built SDL event. Translation tests
 * give lists of such events to platTranslateSdlEvents, while queue tests post or push events and
 * take them with platPeekEvent. Key state and clock sources outlive a single test, so the tests
 * that change them put them back.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/PlatClock.h"
#include "platform/window/PlatDisplay.h"
#include "platform/window/PlatEventTranslate.h"
#include "platform/window/PlatKeyMap.h"
#include "platform/window/PlatKeyboard.h"
#include "platform/window/PlatWindow.h"

namespace {

TEST(KeyMap, SdlKeysBecomeVirtualKeys) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scan;
    int vk;
  };
  // Letters and digits use their ASCII codes. Both Enter keys give 13, and the Shift, Ctrl and Alt
  // rows expect codes that do not tell left from right. A key without a virtual key gives 0.
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      {SDLK_0, SDL_SCANCODE_0, '0'},
      {SDLK_9, SDL_SCANCODE_9, '9'},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_F1, SDL_SCANCODE_F1, 112},
      {SDLK_F12, SDL_SCANCODE_F12, 123},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
      {SDLK_RALT, SDL_SCANCODE_RALT, 18},
      {SDLK_KP_7, SDL_SCANCODE_KP_7, 103},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
      // A layout whose key gives a non-Latin letter: the key's position.
      {0x0444, SDL_SCANCODE_A, 'A'},
      {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0},
  };
  // The keycode is printed on failure, as the rows share this one check.
  for (const Case& c : cases) EXPECT_EQ(platVirtualKey(c.sym, c.scan), c.vk) << c.sym;
}

TEST(Keyboard, StateFollowsEventsAndLockKeysToggleOnPress) {
  // Key state is shared between tests, so this one starts with nothing held and no lock on.
  platKeyboardReset();
  platEvent event;
  event.type = platEventType::KeyDown;
  event.key = PLAT_VK_NUMLOCK;
  platKeyboardNoteEvent(event);
  // 0x80 is the held bit and 0x01 the toggle bit. The first press sets both: 0x80 | 0x01 = 0x81.
  EXPECT_EQ(platGetKeyState(PLAT_VK_NUMLOCK), 0x81);
  event.previousDown = true;  // auto-repeat does not toggle
  platKeyboardNoteEvent(event);
  EXPECT_EQ(platGetKeyState(PLAT_VK_NUMLOCK), 0x81);
  // The release clears only the held bit, so the lock stays on: 0x81 becomes 0x01.
  event.type = platEventType::KeyUp;
  platKeyboardNoteEvent(event);
  EXPECT_EQ(platGetKeyState(PLAT_VK_NUMLOCK), 0x01);
  // A double click stands in for the second press of a button, so it has to mark the button held
  // as a plain press does.
  event.type = platEventType::ButtonDoubleClick;
  event.key = PLAT_BUTTON_RIGHT;
  platKeyboardNoteEvent(event);
  EXPECT_EQ(platGetKeyState(PLAT_BUTTON_RIGHT), 0x80);
  // Codes below or above the valid range answer 0.
  EXPECT_EQ(platGetKeyState(-3), 0);
  EXPECT_EQ(platGetKeyState(300), 0);
  platKeyboardReset();
  EXPECT_EQ(platGetKeyState(PLAT_VK_NUMLOCK), 0);
}

TEST(Clock, SourcesCanBeReplacedAndRestored) {
  uint32_t fake = 7;
  uint32_t slept = 0;
  // Both sources capture locals by reference, so they must be replaced again before the test
  // returns.
  platSetClockSource([&] { return fake; });
  platSetSleepSource([&](uint32_t ms) { slept += ms; });
  EXPECT_EQ(platGetTime(), 7u);
  platSleep(3);
  EXPECT_EQ(slept, 3u);
  // The microsecond clock and sleep go by the replaced ones' milliseconds.
  EXPECT_EQ(platGetMicroseconds(), 7000u);
  // Microseconds round up to whole milliseconds: 1001 becomes 2, and 3 + 2 = 5. Rounding down
  // would sleep for less than was asked.
  platSleepMicroseconds(1001);
  EXPECT_EQ(slept, 5u);
  // An empty function brings the real source back.
  platSetClockSource({});
  platSetSleepSource({});
  const uint32_t a = platGetTime();
  platSleep(2);
  // The unsigned difference stays right even if the 32-bit counter wraps between the readings.
  EXPECT_GE(platGetTime() - a, 2u);
  const uint64_t us = platGetMicroseconds();
  platSleepMicroseconds(1500);
  EXPECT_GE(platGetMicroseconds() - us, 1500u);
  // Both clocks tell the same milliseconds.
  const uint32_t ms = platGetTime();
  // The microsecond clock is read after ms was taken, so it may be one millisecond ahead. If it
  // were behind, the unsigned difference would be huge and fail. The cast wraps it at 32 bits like
  // platGetTime.
  EXPECT_LE(uint32_t(platGetMicroseconds() / 1000) - ms, 1u);
}

TEST(Power, SystemReportBecomesStatus) {
  // -1 means that no battery is being drained and -2 that the state or charge is unknown. A
  // percentage comes through only while running on battery, so the 50 given with an unknown state
  // is dropped.
  EXPECT_EQ(platPowerStatusFrom(SDL_POWERSTATE_CHARGING, 40), -1);
  EXPECT_EQ(platPowerStatusFrom(SDL_POWERSTATE_CHARGED, 100), -1);
  EXPECT_EQ(platPowerStatusFrom(SDL_POWERSTATE_NO_BATTERY, -1), -1);
  EXPECT_EQ(platPowerStatusFrom(SDL_POWERSTATE_ON_BATTERY, 37), 37);
  EXPECT_EQ(platPowerStatusFrom(SDL_POWERSTATE_ON_BATTERY, -1), -2);
  EXPECT_EQ(platPowerStatusFrom(SDL_POWERSTATE_UNKNOWN, 50), -2);
  // The machine running the test can be in any power state, so only the range of the answer is
  // checked.
  const int status = platGetPowerStatus();
  EXPECT_TRUE(status == -2 || status == -1 || (status >= 0 && status <= 100)) << status;
}

TEST(Text, FirstUtf16Unit) {
  EXPECT_EQ(platFirstUtf16Unit(""), 0);
  EXPECT_EQ(platFirstUtf16Unit("ab"), u'a');
  // Two and three UTF-8 bytes each make a single UTF-16 unit here.
  EXPECT_EQ(platFirstUtf16Unit("\xC3\xA9"), u'\u00e9');
  EXPECT_EQ(platFirstUtf16Unit("\xE2\x82\xAC"), u'\u20ac');
  // These bytes encode U+1F600, which needs two units. The first is 0xD800 + ((0x1F600 - 0x10000)
  // >> 10) = 0xD83D, and the second is not returned.
  EXPECT_EQ(platFirstUtf16Unit("\xF0\x9F\x98\x80"), 0xD83D);  // leading surrogate
  EXPECT_EQ(platFirstUtf16Unit("\xC3"), 0xFFFD);              // cut short
}

// A real (headless) window, its procedure recording what reaches it.
class WindowLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    platKeyboardReset();
    ASSERT_TRUE(platStartVideo());
    platWindowDesc desc;
    desc.title = u"Test";
    desc.width = 640;
    desc.height = 480;
    // The procedure holds a pointer to the fixture and only records, so default handling happens
    // only where a test calls platDefaultProc itself.
    desc.procedure = [this](const platEvent& e) { received.push_back(e); };
    window = platCreateWindow(desc);
    ASSERT_NE(window, nullptr);
    // SDL events name their window by this id, and the translated events must point back to the
    // same window.
    id = SDL_GetWindowID(platGetSdlWindow(window));
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the window goes while video is still running, and the key state is
    // cleared for the next test.
    platDestroyWindow(window);
    platStopVideo();
    platKeyboardReset();
  }

  // Builds a key event as SDL would report it. The modifiers belong to the event itself, so a test
  // can describe Alt or Shift without changing SDL's own keyboard state.
  SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod = 0,
                     bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = id;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  }
  SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    // strncpy fills the rest of the counted bytes with zeros, so short text is terminated.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
  }
  SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = what;
    return e;
  }

  platWindow* window = nullptr;
  uint32_t id = 0;
  std::vector<platEvent> received;
};

TEST_F(WindowLayer, KeysCarryTheTextTheyTyped) {
  // SDL reports a press and its typed text as two events, text second. The order of this list is
  // what ties each "A" to its key.
  const auto events = platTranslateSdlEvents({
      Text("x"),  // text without a key press before it is dropped
      KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT),
      Text("A"),
      KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, true),
      Text("A"),
      KeyEvent(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A),
      KeyEvent(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT),
      KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
  });
  // Eight events go in and five come out: the stray "x" is dropped and each "A" is folded into the
  // press before it.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].type, platEventType::KeyDown);
  EXPECT_EQ(events[0].key, 'A');
  EXPECT_EQ(events[0].chr, u'A');
  EXPECT_FALSE(events[0].previousDown);
  EXPECT_TRUE(events[1].previousDown);
  EXPECT_EQ(events[1].chr, u'A');
  EXPECT_EQ(events[2].type, platEventType::KeyUp);
  EXPECT_EQ(events[2].chr, u'A');  // releases carry a character too
  EXPECT_EQ(events[3].key, 37);
  // An arrow key types nothing, so its character is 0, while Backspace carries 8 although no text
  // event followed it.
  EXPECT_EQ(events[3].chr, 0);
  EXPECT_EQ(events[4].chr, 8);
  for (const auto& e : events) EXPECT_EQ(e.window, window);
}

TEST_F(WindowLayer, AltMakesSystemKeys) {
  const auto events = platTranslateSdlEvents({
      KeyEvent(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT),
      KeyEvent(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT),
      KeyEvent(SDL_KEYUP, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT),
      KeyEvent(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E, KMOD_RALT | KMOD_LCTRL),  // AltGr
      KeyEvent(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT),
  });
  // Alt turns the keys pressed with it into system keys. Right Alt with left Ctrl is AltGr, which
  // types characters, so that press stays an ordinary KeyDown. The last release no longer has the
  // Alt modifier set but still counts as a system key because the key is Alt itself.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].type, platEventType::SysKeyDown);
  EXPECT_EQ(events[0].key, PLAT_VK_MENU);
  EXPECT_EQ(events[1].type, platEventType::SysKeyDown);
  EXPECT_EQ(events[1].key, PLAT_VK_F4);
  EXPECT_EQ(events[2].type, platEventType::SysKeyUp);
  EXPECT_EQ(events[3].type, platEventType::KeyDown);
  EXPECT_EQ(events[4].type, platEventType::SysKeyUp);
}

TEST_F(WindowLayer, MouseEvents) {
  std::vector<SDL_Event> in;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  e.motion.x = 15;
  e.motion.y = 25;
  in.push_back(e);
  // SDL counts clicks in a row. Only the second press becomes a double click; the third is a plain
  // press again.
  for (Uint8 clicks : {1, 2, 3}) {
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.clicks = clicks;
    e.button.x = 3;
    e.button.y = 4;
    in.push_back(e);
  }
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_MIDDLE;
  in.push_back(e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = id;
  e.wheel.y = -2;
  in.push_back(e);
  // The same scroll reported as flipped must come out with the opposite sign.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  in.push_back(e);

  const auto out = platTranslateSdlEvents(in);
  // Seven events go in and eight come out, because the motion yields a SetCursor before its
  // MouseMove.
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0].type, platEventType::SetCursor);
  EXPECT_TRUE(out[0].clientArea);
  EXPECT_EQ(out[1].type, platEventType::MouseMove);
  EXPECT_EQ(out[1].x, 15);
  EXPECT_EQ(out[1].y, 25);
  EXPECT_EQ(out[2].type, platEventType::ButtonDown);
  EXPECT_EQ(out[2].key, PLAT_BUTTON_RIGHT);
  EXPECT_EQ(out[3].type, platEventType::ButtonDoubleClick);
  EXPECT_EQ(out[4].type, platEventType::ButtonDown);
  EXPECT_EQ(out[5].type, platEventType::ButtonUp);
  EXPECT_EQ(out[5].key, PLAT_BUTTON_MIDDLE);
  EXPECT_EQ(out[6].type, platEventType::MouseWheel);
  // One wheel step counts 120, so -2 * 120 = -240, and the flipped event gives 240.
  EXPECT_EQ(out[6].wheelDelta, -240);
  EXPECT_EQ(out[7].wheelDelta, 240);
}

TEST_F(WindowLayer, WindowEvents) {
  const auto out = platTranslateSdlEvents({
      WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
      WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
      WindowEvent(SDL_WINDOWEVENT_CLOSE),
      WindowEvent(SDL_WINDOWEVENT_MOVED),
  });
  // Moving the window yields no event, so four go in and three come out. Minimizing arrives as an
  // Activate with its minimized flag set, and closing as a command that the procedure may still
  // decide on.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, platEventType::Activate);
  EXPECT_FALSE(out[0].active);
  EXPECT_EQ(out[1].type, platEventType::Activate);
  EXPECT_TRUE(out[1].minimized);
  EXPECT_EQ(out[2].type, platEventType::SysCommand);
  EXPECT_EQ(out[2].command, PLAT_SC_CLOSE);
}

TEST_F(WindowLayer, QueueGivesSyntheticEventsThenQuit) {
  platEvent key;
  key.type = platEventType::KeyDown;
  key.key = 'K';
  // The quit is posted before the key yet must come out after it.
  platPostQuit();
  platPostEvent(window, key);
  platEvent out;
  ASSERT_TRUE(platPeekEvent(&out));
  EXPECT_EQ(out.type, platEventType::KeyDown);
  EXPECT_EQ(out.window, window);
  EXPECT_EQ(platGetKeyState('K'), 0x80);  // noted as it was taken
  // Taking an event does not call the procedure; only this dispatch does.
  platDispatchEvent(out);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].key, 'K');
  // Anything SDL itself queued comes before the posted quit.
  while (platPeekEvent(&out) && out.type != platEventType::Quit) {
  }
  EXPECT_EQ(out.type, platEventType::Quit);
  // A posted quit is handed out once.
  EXPECT_FALSE(platPeekEvent(&out));
}

// SDL hands over a touchpad's taps with press and release together: each
// input frame takes at most one transition of a key each way, in order, and
// what comes after a waiting event waits with it. The button's state
// follows what was taken; a posted quit does not wait.
TEST_F(WindowLayer, AnInputFrameTakesOneTransitionOfAKeyEachWay) {
  // Motion and button data share storage in the SDL_Event union, so only the part that fits the
  // type is filled. A click count of 1 keeps the second press from becoming a double click.
  auto mouse = [&](Uint32 type, int x) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = id;
      e.motion.x = x;
      return e;
    }
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = x;
    return e;
  };
  std::vector<SDL_Event> pushed = {mouse(SDL_MOUSEMOTION, 10),  mouse(SDL_MOUSEBUTTONDOWN, 10),
                                   mouse(SDL_MOUSEBUTTONUP, 10), mouse(SDL_MOUSEMOTION, 20),
                                   mouse(SDL_MOUSEBUTTONDOWN, 20), mouse(SDL_MOUSEBUTTONUP, 20),
                                   KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A),
                                   KeyEvent(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A)};
  // Pumping first collects what the system still has pending, so that the flush removes it too and
  // only the pushed events remain.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (SDL_Event& e : pushed) ASSERT_EQ(SDL_PushEvent(&e), 1);
  // Names just the kinds of event pushed above. Others, such as SetCursor, give an empty name and
  // are left out of the record.
  auto name = [](const platEvent& e) -> std::string {
    switch (e.type) {
      case platEventType::MouseMove: return "move " + std::to_string(e.x);
      case platEventType::ButtonDown: return "press " + std::to_string(e.x);
      case platEventType::ButtonUp: return "release " + std::to_string(e.x);
      case platEventType::KeyDown: return "A down";
      case platEventType::KeyUp: return "A up";
      default: return "";
    }
  };
  std::vector<std::string> frames;
  for (int frame = 0; frame < 6; ++frame) {
    std::string taken;
    platEvent out;
    while (platPeekEvent(&out))
      if (const std::string what = name(out); !what.empty()) taken += what + ", ";
    // Read after the frame's events are taken, so it shows what a caller polling the button once
    // per frame would see.
    taken += (platGetKeyState(PLAT_BUTTON_LEFT) & 0x80) ? "held" : "up";
    frames.push_back(taken);
    // Without this call the waiting events would not be released.
    platStartInputFrame();
  }
  // Frame 1 stops at the release because the left button already changed in it, and frame 2 stops
  // at the second press for the same reason. "move 20" has to wait behind the first release. Frame
  // 4 takes a release and "A down" together since they are different keys. The sixth frame shows
  // that nothing is left over.
  EXPECT_EQ(frames, (std::vector<std::string>{"move 10, press 10, held",
                                              "release 10, move 20, up",
                                              "press 20, held",
                                              "release 20, A down, up",
                                              "A up, up",
                                              "up"}));

  // A quit posted behind a waiting release is taken at once.
  platEvent down, up;
  down.type = platEventType::ButtonDown;
  up.type = platEventType::ButtonUp;
  down.key = up.key = PLAT_BUTTON_LEFT;
  platPostEvent(window, down);
  platPostEvent(window, up);
  platPostQuit();
  platEvent out;
  ASSERT_TRUE(platPeekEvent(&out));
  EXPECT_EQ(out.type, platEventType::ButtonDown);
  ASSERT_TRUE(platPeekEvent(&out));
  EXPECT_EQ(out.type, platEventType::Quit);
  // The release is still waiting here and must not reach a later test.
  platClearEvents();
}

TEST_F(WindowLayer, DefaultCloseDestroysAndAltF4AsksForClose) {
  platEvent altF4;
  altF4.type = platEventType::SysKeyDown;
  altF4.key = PLAT_VK_F4;
  altF4.window = window;
  // The default handling of Alt+F4 does not destroy the window. It sends a close command to the
  // procedure at once, without a trip through the queue, so the program can refuse or ask first.
  platDefaultProc(altF4);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].type, platEventType::SysCommand);
  EXPECT_EQ(received[0].command, PLAT_SC_CLOSE);
  platDefaultProc(received[0]);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].type, platEventType::Destroy);
  // The window's handle is still passed around after the destroy, here and in TearDown, but no SDL
  // window stands behind it any more.
  EXPECT_EQ(platGetSdlWindow(window), nullptr);
  platDefaultProc(received[0]);  // a destroyed window hears nothing more
  EXPECT_EQ(received.size(), 2u);
}

TEST_F(WindowLayer, ModeSwitchKeepsTheLogicalScreen) {
  int w = 0, h = 0;
  platGetClientSize(window, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_TRUE(platIsWindowed(window));
  // Leaving windowed mode sets the logical size to the one asked for, whatever the desktop
  // measures.
  platSetWindowMode(window, false, 800, 600);
  EXPECT_FALSE(platIsWindowed(window));
  platGetClientSize(window, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  // Client and screen positions convert back and forth.
  int x = 400, y = 300;
  platClientToScreen(window, &x, &y);
  platScreenToClient(window, &x, &y);
  // Scaling to the screen and back may round, so one pixel of difference is allowed.
  EXPECT_NEAR(x, 400, 1);
  EXPECT_NEAR(y, 300, 1);
  platSetWindowMode(window, true, 320, 200);
  EXPECT_TRUE(platIsWindowed(window));
  int px = 0, py = 0, pw = 0, ph = 0;
  // Back in a window, the presented picture has exactly the requested size.
  platGetPresentRect(window, &px, &py, &pw, &ph);
  EXPECT_EQ(pw, 320);
  EXPECT_EQ(ph, 200);
}

TEST_F(WindowLayer, DesktopIsKnown) {
  int w = 0, h = 0;
  // Display queries need the video that SetUp started.
  EXPECT_TRUE(platGetDesktopSize(&w, &h));
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_FALSE(platGetDisplayModes().empty());
}

}  // namespace
