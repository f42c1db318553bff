/*
 * Runs the engine's frame loop and checks its timing, pausing, closing and input rules, mostly
 * under a clock that moves when it is read, slept on or changed by the test. A test puts its
 * per-frame work in s_frame, queues window messages and calls System_Start, which blocks until the
 * frame function returns true, a quit arrives or the window closes. Values are gathered inside the
 * callback and checked once the loop has returned. The last two tests stand apart: one runs on the
 * real clock, the other under a parent window, where System_Start returns after a single frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/Vector.h"
#include "platform/window/PlatKeyMap.h"

namespace {

// The callbacks given to the engine capture nothing and forward to these globals, so a test can
// swap in a lambda that captures its own locals. s_frame must be set before System_Start, since
// calling an empty std::function throws.
std::function<bool()> s_frame;
std::function<bool()> s_exit;
int s_focusLost = 0;

class FrameLoop : public ::testing::Test {
 protected:
  // Leaves the engine initiated but not started, so a test can still change states and queue
  // messages before the loop begins.
  void SetUp() override {
    s_focusLost = 0;
    engine.System_SetStateBool(STATE_SHOW_SPLASH, false);
    engine.System_SetStateBool(STATE_WINDOWED, true);
    engine.System_SetStateFunc(STATE_FRAME_FUNC, [] { return s_frame(); });
    // The incremented count is above zero, so this callback returns true while it counts the
    // calls.
    engine.System_SetStateFunc(STATE_FOCUS_LOST_FUNC, [] { return ++s_focusLost > 0; });
    ASSERT_TRUE(engine.System_Initiate()) << engine.System_GetErrorText();
  }
  // The test body's locals are gone by now. The observer and both functions may refer to them, so
  // they are cleared before another test can call them.
  void TearDown() override {
    engine.System_Finish();
    platSetCursorWarpObserver({});
    s_frame = nullptr;
    s_exit = nullptr;
  }

  // Answers each close request with the given value and counts it through the pointer, so the
  // counter must outlive the loop run.
  void UseExitCallback(bool answer, int* asked) {
    s_exit = [answer, asked] {
      ++*asked;
      return answer;
    };
    engine.System_SetStateFunc(STATE_EXIT_FUNC, [] { return s_exit(); });
  }

  // Queues the message for the loop's own pump, unlike Send, which calls the window procedure at
  // once. A SysCommand is turned into a close request.
  void Post(platEventType type, int key = 0, int x = 0, int y = 0) {
    platEvent event;
    event.type = type;
    event.key = key;
    event.x = x;
    event.y = y;
    if (type == platEventType::SysCommand) event.command = PLAT_SC_CLOSE;
    platPostEvent(engine.m_System.window, event);
  }

  // Declared before the engine, so it is destroyed after it and the fake time source outlasts the
  // engine.
  FakeClock clock;
  TestEngine engine;
};

TEST(FrameLoopErrors, StartNeedsInitiateAndAFrameFunction) {
  // No explicit finish is needed: the TestEngine destructor calls System_Finish if a window still
  // exists.
  TestEngine engine;
  EXPECT_FALSE(engine.System_Start());
  EXPECT_STREQ(engine.System_GetErrorText(), "System_Start: System_Initiate wasn't called");

  engine.System_SetStateBool(STATE_SHOW_SPLASH, false);
  engine.System_SetStateBool(STATE_WINDOWED, true);
  ASSERT_TRUE(engine.System_Initiate());
  EXPECT_FALSE(engine.System_Start());
  EXPECT_STREQ(engine.System_GetErrorText(), "System_Start: No frame function defined");
}

TEST_F(FrameLoop, HeadlessStartRunsFramesAndFinishes) {
  EXPECT_NE(engine.System_GetStateHwnd(STATE_HWND), nullptr);
  int frames = 0;
  s_frame = [&] { return ++frames == 3; };
  EXPECT_TRUE(engine.System_Start());
  EXPECT_EQ(frames, 3);
  EXPECT_FALSE(engine.m_System.active);
  engine.System_Finish();
  EXPECT_EQ(engine.System_GetStateHwnd(STATE_HWND), nullptr);
  // A finished engine may start again.
  EXPECT_TRUE(engine.System_Initiate());
}

// A five-second gap must not reach the game as a delta of 5.0. Without a rate the delta becomes
// 0.01, and with one it is a single frame period: 1/10 = 0.1 at 10 frames a second.
TEST_F(FrameLoop, StallGivesSmallDeltaAndTotalGrowsOnlyByIt) {
  struct Case {
    int fps;
    float expected;
  };
  for (const Case c : {Case{0, 0.01f}, Case{10, 0.1f}}) {
    SCOPED_TRACE(c.fps);
    engine.System_SetStateInt(STATE_FPS, c.fps);
    std::vector<float> deltas, totals;
    s_frame = [&] {
      deltas.push_back(engine.m_System.frameDelta);
      totals.push_back(engine.m_System.totalTime);
      // The jump is made during the first frame, so it shows up in the second frame's delta.
      if (deltas.size() == 1) clock.now += 5000;  // the window was dragged
      return deltas.size() == 2;
    };
    ASSERT_TRUE(engine.System_Start());
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_FLOAT_EQ(deltas[1], c.expected);
    EXPECT_FLOAT_EQ(totals[1] - totals[0], c.expected);
  }
}

TEST_F(FrameLoop, DeltaBelowTheStallLimitIsTheElapsedTime) {
  std::vector<float> deltas;
  s_frame = [&] {
    deltas.push_back(engine.m_System.frameDelta);
    clock.now += 199;  // with the clock's own step: 200 ms, not above the limit
    return deltas.size() == 2;
  };
  ASSERT_TRUE(engine.System_Start());
  EXPECT_FLOAT_EQ(deltas[1], 0.2f);
}

TEST_F(FrameLoop, FixedRateSleepsUntilTheFrameIsDue) {
  engine.System_SetStateInt(STATE_FPS, 60);
  std::vector<uint32_t> elapsed;
  s_frame = [&] {
    elapsed.push_back(engine.m_System.elapsed);
    return elapsed.size() == 3;
  };
  ASSERT_TRUE(engine.System_Start());
  for (uint32_t e : elapsed) EXPECT_GE(e, 16u);
  EXPECT_GT(clock.sleeps, 0);
}

TEST_F(FrameLoop, WaitingForTheNextFrameSleepsInsteadOfSpinning) {
  // A fast machine reads the same millisecond many times over.
  int reads = 0, readsThisMs = 0;
  // Replaces only the reading side: sleeping still goes through the fixture's clock and moves the
  // same counter. At 50 readings per millisecond, spinning through a 16 ms wait would take about
  // 800 readings.
  platSetClockSource([&] {
    ++reads;
    if (++readsThisMs == 50) {
      readsThisMs = 0;
      ++clock.now;
    }
    return clock.now;
  });
  for (const int fps : {0, 60}) {
    SCOPED_TRACE(fps);
    engine.System_SetStateInt(STATE_FPS, fps);
    const uint32_t due = fps ? 1000u / uint32_t(fps) : 1u;
    int frames = 0;
    std::vector<uint32_t> elapsed;
    s_frame = [&] {
      elapsed.push_back(engine.m_System.elapsed);
      return ++frames == 20;
    };
    reads = 0;
    ASSERT_TRUE(engine.System_Start());
    // Without a rate: 1 ms apart, give or take a reading that crosses into
    // the next. At 60 frames a second: 16 or 17 ms apart (18 when the
    // millisecond sleep rounds up), 1000/60 ms on average.
    for (size_t i = 1; i < elapsed.size(); ++i) {
      EXPECT_GE(elapsed[i], due) << i;
      EXPECT_LE(elapsed[i], fps ? due + 2 : due + 1) << i;
    }
    if (fps) {
      uint32_t total = 0;
      for (size_t i = 1; i < elapsed.size(); ++i) total += elapsed[i];
      // Guards against drift from whole-millisecond waits: 19 gaps should total about 316.7 ms,
      // while a steady 16 ms would give 304 and a steady 17 ms 323, both outside the tolerance.
      EXPECT_NEAR(double(total), double(elapsed.size() - 1) * 1000.0 / fps, 2.0);
    }
    // Two readings per frame and one more after each sleep.
    EXPECT_LE(reads, 3 * frames);
  }
}

TEST_F(FrameLoop, FixedRateKeepsItsCadenceAndStartsItAgainAfterALateFrame) {
  engine.System_SetStateInt(STATE_FPS, 50);  // 20 ms a frame
  std::vector<uint32_t> starts;
  s_frame = [&] {
    // Reads the field directly, which does not advance the clock as an engine reading would.
    starts.push_back(clock.now);
    // The fifth frame has index 4, so its delay lands in the gap checked at i == 5.
    if (starts.size() == 5) clock.now += 45;  // a frame's work takes longer than two periods
    return starts.size() == 10;
  };
  ASSERT_TRUE(engine.System_Start());
  // Every 20 ms (the fake clock's readings add a millisecond or two), never
  // two frames at once to catch up after the late one.
  for (size_t i = 1; i < starts.size(); ++i) {
    const uint32_t gap = starts[i] - starts[i - 1];
    if (i == 5) {
      EXPECT_GE(gap, 45u);
      continue;
    }
    EXPECT_GE(gap, 20u) << i;
    EXPECT_LE(gap, 22u) << i;
  }
}

TEST_F(FrameLoop, ARefreshThatDoesNotHoldTheFramesFallsBackToTheSixtyHertzCadence) {
  // The display's refresh is asked for; nothing here waits for it.
  engine.System_SetStateInt(STATE_FPS, -1);
  std::vector<uint32_t> starts;
  s_frame = [&] {
    starts.push_back(clock.now);
    return starts.size() == 40;
  };
  ASSERT_TRUE(engine.System_Start());
  // The rate of -1 stays set; the pacer itself must notice that frames arrive too fast.
  EXPECT_TRUE(engine.m_System.pacer.FellBack());
  // The first frames come at the clock's pace, the last ones 1000/60 ms
  // apart (whole milliseconds of the fake clock: 16 or 17, 18 when a sleep
  // rounds up).
  EXPECT_LT(starts[5] - starts[4], 5u);
  // Gaps 6 to 19 are left unchecked, so the test does not fix the exact frame at which the pacer
  // switches.
  for (size_t i = 20; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], 16u) << i;
    EXPECT_LE(starts[i] - starts[i - 1], 18u) << i;
  }
}

// At 102 ms a frame, frame 11 comes 1022 ms after the reset and closes the first period with ten
// frames counted. The count then restarts without frame 11, and frame 21 closes the next period
// 1020 ms later, with nine.
TEST_F(FrameLoop, FpsCountsTheFramesBetweenRefreshes) {
  // Each frame takes 100 ms plus the clock's two 1 ms readings.
  std::vector<int> fps;
  s_frame = [&] {
    fps.push_back(engine.m_System.framesPerSecond);
    clock.now += 100;
    return fps.size() == 21;
  };
  ASSERT_TRUE(engine.System_Start());
  EXPECT_EQ(fps[9], 0);    // frame 10: 920 ms since the reset
  EXPECT_EQ(fps[10], 10);  // frame 11 closes the first second: frames 1..10
  EXPECT_EQ(fps[19], 10);
  EXPECT_EQ(fps[20], 9);  // frames 12..20; the closing frame is not counted
}

TEST_F(FrameLoop, CursorFactorOneNeverMovesTheCursor) {
  std::vector<std::pair<int, int>> warps;
  platSetCursorWarpObserver([&](int x, int y) { warps.emplace_back(x, y); });
  int frames = 0;
  s_frame = [&] {
    Post(platEventType::MouseMove, 0, 10 * frames, 20);
    return ++frames == 4;
  };
  ASSERT_TRUE(engine.System_Start());
  EXPECT_TRUE(warps.empty());
}

// The engine position starts at 100 and the move to 110 is scaled by the factor: 100 + 10 * 0.5 =
// 105. Both frames warp to the same point, so the warp itself must not be scaled again as new
// motion.
TEST_F(FrameLoop, OtherCursorFactorBringsTheCursorToTheEnginePosition) {
  engine.m_Input.mouseX = engine.m_Input.mouseY = 100.0f;
  engine.Input_SetCursorFactor(0.5f);
  std::vector<std::pair<int, int>> warps;
  platSetCursorWarpObserver([&](int x, int y) { warps.emplace_back(x, y); });
  Post(platEventType::MouseMove, 0, 110, 100);
  int frames = 0;
  s_frame = [&] { return ++frames == 2; };
  ASSERT_TRUE(engine.System_Start());
  ASSERT_EQ(warps.size(), 2u);
  EXPECT_EQ(warps[0], std::make_pair(105, 100));
  EXPECT_EQ(warps[1], std::make_pair(105, 100));
}

TEST_F(FrameLoop, AWarpIsReadTheNextFrameAndMotionPostedAfterItMovesOnFromIt) {
  // A pointer over the window, so that the system has one to warp.
  Post(platEventType::MouseMove, 0, 40, 30);
  std::vector<engVector> read;
  s_frame = [&] {
    float x = 0.0f, y = 0.0f;
    engine.Input_GetMousePos(&x, &y);
    read.emplace_back(x, y);
    if (read.size() == 1) engine.Input_SetMousePos(200.0f, 150.0f);
    if (read.size() == 2) {
      // As a game pins the pointer and the player moves on from there.
      engine.Input_SetMousePos(120.0f, 80.0f);
      Post(platEventType::MouseMove, 0, 125, 80);
    }
    return read.size() == 4;
  };
  ASSERT_TRUE(engine.System_Start());
  // The position 120, 80 is never read: the move posted after that warp is handled before the
  // third frame. The fourth frame repeats the value because nothing moved in between.
  EXPECT_EQ(read, (std::vector<engVector>{{40, 30}, {200, 150}, {125, 80}, {125, 80}}));
}

TEST_F(FrameLoop, MinimisedWindowIsInactiveAndSleeps) {
  platEvent activate;
  activate.type = platEventType::Activate;
  activate.active = true;  // says active, but minimised
  activate.minimized = true;
  platPostEvent(engine.m_System.window, activate);
  // No frame runs while minimised, so the frame function cannot end the loop. The fifth sleep
  // posts a quit instead; without it System_Start would not return.
  clock.onSleep = [&] {
    if (clock.sleeps == 5) platPostQuit();
  };
  int frames = 0;
  s_frame = [&] { return ++frames > 0; };
  ASSERT_TRUE(engine.System_Start());
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(s_focusLost, 1);
  EXPECT_EQ(clock.sleeps, 5);
}

TEST_F(FrameLoop, RunInactiveKeepsFramesGoing) {
  engine.System_SetStateBool(STATE_RUN_INACTIVE, true);
  platEvent activate;
  // The active flag is left at its default, which the engine takes as losing focus, as the count
  // of 1 below shows.
  activate.type = platEventType::Activate;
  platPostEvent(engine.m_System.window, activate);
  int frames = 0;
  s_frame = [&] { return ++frames == 2; };
  ASSERT_TRUE(engine.System_Start());
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(s_focusLost, 1);
}

TEST_F(FrameLoop, CloseAsksTheExitCallback) {
  int asked = 0;
  UseExitCallback(false, &asked);
  int frames = 0;
  Post(platEventType::SysCommand);
  s_frame = [&] { return ++frames == 2; };
  ASSERT_TRUE(engine.System_Start());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(frames, 2);  // refused: the loop went on

  // The same engine runs again with a consenting callback. The close request is queued before the
  // start, so it is handled before a first frame can run.
  UseExitCallback(true, &asked);
  asked = 0;
  frames = 0;
  Post(platEventType::SysCommand);
  ASSERT_TRUE(engine.System_Start());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(frames, 0);  // the window closed and the loop ended
}

TEST_F(FrameLoop, AltF4AsksTheExitCallbackAndGivesNoKeyEvent) {
  int asked = 0;
  UseExitCallback(false, &asked);
  Post(platEventType::SysKeyDown, PLAT_VK_F4);
  // Starts as true so that the false expected below has to come from Input_GetEvent.
  bool sawEvent = true;
  s_frame = [&] {
    engInputRecord record;
    sawEvent = engine.Input_GetEvent(&record);
    return true;
  };
  ASSERT_TRUE(engine.System_Start());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(sawEvent);

  UseExitCallback(true, &asked);
  asked = 0;
  int frames = 0;
  s_frame = [&] { return ++frames > 0; };
  Post(platEventType::SysKeyDown, PLAT_VK_F4);
  ASSERT_TRUE(engine.System_Start());
  EXPECT_GE(asked, 1);
  EXPECT_EQ(frames, 0);
}

TEST_F(FrameLoop, AltEnterGivesNoKeyEvent) {
  Post(platEventType::SysKeyDown, PLAT_VK_RETURN);
  // A control: it shows that system key messages do reach the event queue, so the missing Return
  // was held back on purpose.
  Post(platEventType::SysKeyDown, 'X');
  std::vector<int> keys;
  s_frame = [&] {
    engInputRecord record;
    while (engine.Input_GetEvent(&record)) keys.push_back(record.key);
    return true;
  };
  ASSERT_TRUE(engine.System_Start());
  EXPECT_EQ(keys, std::vector<int>{'X'});
}

// No key release is posted, so the second frame's false comes from the per-frame events being
// dropped, not from the key going up.
TEST_F(FrameLoop, EventsLastOneFrame) {
  Post(platEventType::KeyDown, 'A');
  std::vector<bool> wentDown;
  s_frame = [&] {
    wentDown.push_back(engine.Input_KeyWentDown('A'));
    return wentDown.size() == 2;
  };
  ASSERT_TRUE(engine.System_Start());
  EXPECT_EQ(wentDown, (std::vector<bool>{true, false}));
}

TEST(FrameLoopHeadless, RealClockRunsOneHundredTwentyFramesAndFinishesCleanly) {
  static TestEngine* engine = nullptr;
  static int frames = 0, drawn = 0;
  // Statics keep their values if the test is repeated in one process, so the counters are reset on
  // entry.
  frames = drawn = 0;
  TestEngine e;
  engine = &e;
  e.System_SetStateBool(STATE_SHOW_SPLASH, false);
  e.System_SetStateBool(STATE_WINDOWED, true);
  e.System_SetStateFunc(STATE_FRAME_FUNC, [] { return ++frames == 120; });
  e.System_SetStateFunc(STATE_RENDER_FUNC, [] {
    if (!engine->Gfx_BeginScene()) return false;
    engine->Gfx_Clear(0xFF000000u | uint32_t(drawn));
    engine->Gfx_DrawLine(0, 0, 10, 10);
    engine->Gfx_EndScene();
    ++drawn;
    return false;
  });
  ASSERT_TRUE(e.System_Initiate()) << e.System_GetErrorText();
  // fakeDevice is off here, so a non-null answer is a device the graphics area really created.
  ASSERT_NE(e.Gfx_GetDevice(), nullptr);
  EXPECT_TRUE(e.System_Start());
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(drawn, 119);  // the last frame ended the loop before rendering
  EXPECT_GT(e.Timer_GetTotalTime(), 0.0f);
  e.System_Finish();
  EXPECT_EQ(e.System_GetStateHwnd(STATE_HWND), nullptr);
  EXPECT_EQ(e.Gfx_GetDevice(), nullptr);
  engine = nullptr;
}

TEST(FrameLoopParent, WithAParentWindowOneFramePerCallAndNoPump) {
  FakeClock clock;
  ASSERT_TRUE(platStartVideo());
  platWindowDesc hostDesc;
  platWindow* host = platCreateWindow(hostDesc);
  ASSERT_NE(host, nullptr);
  {
    // This scope ends the engine, whose destructor finishes it, before the host window is
    // destroyed and video is stopped.
    TestEngine engine;
    engine.System_SetStateBool(STATE_SHOW_SPLASH, false);
    engine.System_SetStateHwnd(STATE_PARENT_HWND, host);
    int frames = 0;
    // Asks to stop only from the sixth call, so both System_Start calls below return because of
    // the parent window and not because of this answer.
    s_frame = [&] { return ++frames > 5; };
    engine.System_SetStateFunc(STATE_FRAME_FUNC, [] { return s_frame(); });
    ASSERT_TRUE(engine.System_Initiate()) << engine.System_GetErrorText();
    // The test never sets this state; having a parent window turns it on.
    EXPECT_TRUE(engine.System_GetStateBool(STATE_WINDOWED));
    platEvent key;
    key.type = platEventType::KeyDown;
    key.key = 'A';
    platPostEvent(engine.m_System.window, key);
    EXPECT_TRUE(engine.System_Start());
    EXPECT_TRUE(engine.System_Start());
    EXPECT_EQ(frames, 2);
    platEvent waiting;
    EXPECT_TRUE(platPeekEvent(&waiting));  // the host pumps, not the engine
    EXPECT_EQ(waiting.key, 'A');
    // The parent may not change once the window exists.
    engine.System_SetStateHwnd(STATE_PARENT_HWND, nullptr);
    EXPECT_EQ(engine.System_GetStateHwnd(STATE_PARENT_HWND), host);
  }
  // The lambda refers to a counter from the block above that no longer exists, and no fixture
  // clears it here.
  s_frame = nullptr;
  platDestroyWindow(host);
  platStopVideo();
}

}  // namespace
