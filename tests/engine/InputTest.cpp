/*
 * Checks how window messages become input records, key flags, wheel notches and a mouse position.
 * A test feeds platform events to WindowProc, then reads the queue with Drain or asks the engine
 * directly. The queue and the per-frame answers are separate: draining the records leaves the key
 * flags and the wheel sum standing until Input_ClearEvents. Keyboard state also lives in the
 * platform layer, outside the engine object, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "platform/window/PlatKeyMap.h"

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    platKeyboardReset();
    engine.m_System.active = true;
    engine.System_SetStateInt(STATE_SCREEN_WIDTH, 1024);
    engine.System_SetStateInt(STATE_SCREEN_HEIGHT, 768);
    // Keyboard records carry the mouse position too, so these two numbers turn up in the expected
    // records below.
    engine.m_Input.mouseX = 100.0f;
    engine.m_Input.mouseY = 200.0f;
  }
  void TearDown() override {
    platKeyboardReset();
    // The observer may hold references to a test's local variables, so it must be gone before the
    // next test runs.
    platSetCursorWarpObserver({});
  }

  // A repeat is a press whose key was down before: its record gets flag 0x40 and it does not set
  // the went-down flag.
  void Key(platEventType type, int key, char16_t chr = 0, bool repeat = false) {
    platEvent event;
    event.type = type;
    event.key = key;
    event.chr = chr;
    event.previousDown = repeat;
    platKeyboardNoteEvent(event);  // as the window layer does when it hands the event out
    engine.WindowProc(event);
  }

  // Takes the records out oldest first until the queue is empty.
  std::vector<engInputRecord> Drain() {
    std::vector<engInputRecord> records;
    engInputRecord record;
    while (engine.Input_GetEvent(&record)) records.push_back(record);
    return records;
  }

  TestEngine engine;
};

// The expected record reads type, key, flags, chr, wheel, x, y.
struct EventCase {
  const char* name;
  platEventType type;
  int key, x, y, wheelDelta;
  char16_t chr;
  bool repeat;
  engInputRecord expected;
};

TEST_F(Input, MessagesBecomeEvents) {
  // The screen is 1024 x 768, so a move to (-5, 900) is clamped to (0, 767). A notch is 120 units
  // and parts are cut off: -240 gives -2, 60 gives 0 and 359 gives 2.
  const EventCase cases[] = {
      {"key down",
       platEventType::KeyDown,
       'A',
       0,
       0,
       0,
       u'a',
       false,
       {1, 'A', 0, 'a', 0, 100, 200}},
      {"key repeat",
       platEventType::KeyDown,
       'A',
       0,
       0,
       0,
       u'a',
       true,
       {1, 'A', 0x40, 'a', 0, 100, 200}},
      {"key up", platEventType::KeyUp, 'A', 0, 0, 0, u'a', false, {2, 'A', 0, 'a', 0, 100, 200}},
      {"system key up",
       platEventType::SysKeyUp,
       'X',
       0,
       0,
       0,
       0,
       false,
       {2, 'X', 0, 0, 0, 100, 200}},
      {"arrow", platEventType::KeyDown, 37, 0, 0, 0, 0, false, {1, 37, 0, 0, 0, 100, 200}},
      {"move clamped", platEventType::MouseMove, 0, -5, 900, 0, 0, false, {5, 0, 0, 0, 0, 0, 767}},
      {"right down", platEventType::ButtonDown, 2, 10, 20, 0, 0, false, {3, 2, 0, 0, 0, 10, 20}},
      {"double click",
       platEventType::ButtonDoubleClick,
       1,
       10,
       20,
       0,
       0,
       false,
       {3, 1, 0x40, 0, 0, 10, 20}},
      {"wheel down",
       platEventType::MouseWheel,
       0,
       30,
       40,
       -240,
       0,
       false,
       {6, 0, 0, 0, -2, 30, 40}},
      {"wheel part", platEventType::MouseWheel, 0, 30, 40, 60, 0, false, {6, 0, 0, 0, 0, 30, 40}},
      {"wheel up", platEventType::MouseWheel, 0, 30, 40, 359, 0, false, {6, 0, 0, 0, 2, 30, 40}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.m_Input.mouseX = 100.0f;
    engine.m_Input.mouseY = 200.0f;
    // Part notches carry over between messages. Without this reset the 60 of the row before would
    // join the 359, and 419 would make three notches instead of two.
    engine.m_Input.wheelRest = 0;
    platEvent event;
    event.type = c.type;
    event.key = c.key;
    event.x = c.x;
    event.y = c.y;
    event.wheelDelta = c.wheelDelta;
    event.chr = c.chr;
    event.previousDown = c.repeat;
    engine.WindowProc(event);
    const auto records = Drain();
    // Stops the test here, because records[0] does not exist when the queue is empty.
    ASSERT_EQ(records.size(), 1u);
    const engInputRecord& r = records[0];
    EXPECT_EQ(r.type, c.expected.type);
    EXPECT_EQ(r.key, c.expected.key);
    EXPECT_EQ(r.flags, c.expected.flags);
    EXPECT_EQ(r.chr, c.expected.chr);
    EXPECT_EQ(r.wheel, c.expected.wheel);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    engine.Input_ClearEvents();
  }
}

TEST_F(Input, ButtonUpTakesTheEnginePositionAndPutsTheCursorThere) {
  std::vector<std::pair<int, int>> warps;
  platSetCursorWarpObserver([&](int x, int y) { warps.emplace_back(x, y); });
  // Both button messages say (500, 500), yet the release reports the engine's own position with
  // the fractions cut off: 12.75 and 34.5 become 12 and 34.
  engine.m_Input.mouseX = 12.75f;
  engine.m_Input.mouseY = 34.5f;
  Send(engine, platEventType::ButtonDown, 4, 500, 500);
  EXPECT_TRUE(engine.m_Input.captured);
  // Input_IsMouseOver is asked after this update, which works out the answer while the button
  // still holds the capture.
  engine.Input_UpdateMouseOver();
  EXPECT_TRUE(engine.Input_IsMouseOver());  // captured counts as over
  Send(engine, platEventType::ButtonUp, 4, 500, 500);
  EXPECT_FALSE(engine.m_Input.captured);
  const auto records = Drain();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].type, INPUT_MBUTTONUP);
  EXPECT_EQ(records[1].key, 4);
  EXPECT_EQ(records[1].x, 12.0f);
  EXPECT_EQ(records[1].y, 34.0f);
  // A single warp: the release moves the cursor, the press does not.
  EXPECT_EQ(warps, (std::vector<std::pair<int, int>>{{12, 34}}));
}

TEST_F(Input, ModifierAndLockFlags) {
  Key(platEventType::KeyDown, PLAT_VK_SHIFT);
  Key(platEventType::KeyDown, PLAT_VK_CAPITAL);
  Key(platEventType::KeyUp, PLAT_VK_CAPITAL);
  Key(platEventType::KeyDown, 'B', u'b');
  auto records = Drain();
  ASSERT_EQ(records.size(), 4u);
  // A modifier's own press already carries its flag, and Caps Lock's does too.
  EXPECT_EQ(records[0].flags, INPUT_SHIFT);
  EXPECT_EQ(records[1].flags, INPUT_SHIFT | INPUT_CAPSLOCK);
  // Record 3 comes after the release of Caps Lock, so the lock outlasts the key.
  EXPECT_EQ(records[3].flags, INPUT_SHIFT | INPUT_CAPSLOCK);
  // Caps Lock goes off at its next press, not its release.
  Key(platEventType::KeyUp, PLAT_VK_SHIFT);
  Key(platEventType::KeyDown, PLAT_VK_CAPITAL);
  Key(platEventType::SysKeyDown, PLAT_VK_MENU);
  records = Drain();
  ASSERT_EQ(records.size(), 3u);
  // The release of Shift no longer carries the Shift flag, while the lock still shows.
  EXPECT_EQ(records[0].flags, INPUT_CAPSLOCK);
  EXPECT_EQ(records[1].flags, 0);
  EXPECT_EQ(records[2].flags, INPUT_ALT);
}

TEST_F(Input, KeyFlagsLastOneFrame) {
  Key(platEventType::KeyDown, 'A', u'a');
  EXPECT_TRUE(engine.Input_KeyWentDown('A'));
  EXPECT_FALSE(engine.Input_KeyWentUp('A'));
  EXPECT_EQ(engine.Input_GetKey(), 'A');
  EXPECT_EQ(engine.Input_GetChar(), 'a');
  engine.Input_ClearEvents();
  EXPECT_FALSE(engine.Input_KeyWentDown('A'));
  EXPECT_EQ(engine.Input_GetKey(), 0);
  EXPECT_EQ(engine.Input_GetChar(), 0);
  engInputRecord record;
  // The press was not drained, so this shows that clearing empties the queue as well.
  EXPECT_FALSE(engine.Input_GetEvent(&record));

  // Held down: repeats report the key but never went-down again.
  Key(platEventType::KeyDown, 'A', u'a', true);
  EXPECT_FALSE(engine.Input_KeyWentDown('A'));
  EXPECT_EQ(engine.Input_GetKey(), 'A');
  engine.Input_ClearEvents();

  // Down and up in one frame: both flags.
  Key(platEventType::KeyUp, 'A', u'a');
  Key(platEventType::KeyDown, 'A', u'a');
  EXPECT_TRUE(engine.Input_KeyWentDown('A'));
  EXPECT_TRUE(engine.Input_KeyWentUp('A'));
  // Codes outside 0 to 255 answer false.
  EXPECT_FALSE(engine.Input_KeyWentDown(-1));
  EXPECT_FALSE(engine.Input_KeyWentUp(256));
}

TEST_F(Input, DoubleClickSetsWentDownAgain) {
  Send(engine, platEventType::ButtonDown, 1, 5, 5);
  Send(engine, platEventType::ButtonUp, 1, 5, 5);
  engine.Input_ClearEvents();
  // The second press comes as a double click with no ButtonDown, so this event has to set the
  // went-down flag itself.
  Send(engine, platEventType::ButtonDoubleClick, 1, 5, 5);
  EXPECT_TRUE(engine.Input_KeyWentDown(1));
  EXPECT_EQ(engine.Input_GetKey(), 1);
  Send(engine, platEventType::ButtonUp, 1, 5, 5);
  EXPECT_TRUE(engine.Input_KeyWentUp(1));
}

TEST_F(Input, WheelSumsOverTheFrame) {
  platEvent wheel;
  wheel.type = platEventType::MouseWheel;
  for (int delta : {120, 240, -120, 60}) {
    wheel.wheelDelta = delta;
    engine.WindowProc(wheel);
  }
  // The deltas add up to 300, which is two whole notches; the 60 left over does not show.
  EXPECT_EQ(engine.Input_GetMouseWheel(), 2);
  engine.Input_ClearEvents();
  EXPECT_EQ(engine.Input_GetMouseWheel(), 0);
}

TEST_F(Input, PartNotchesAddUpToWholeOnes) {
  // A fine-grained wheel sends quarter notches; turning back takes from what
  // was kept first.
  struct Step {
    int delta, notches;
  };
  // The kept part follows each step: 30, 60, 90, then 120 makes one notch and leaves 0. Next come
  // 90, 30 and -30, and -90 more reaches -120 for a notch back. 250 gives two and keeps 10, which
  // -10 uses up, so the last -120 is one whole notch.
  const Step steps[] = {{30, 0},  {30, 0},   {30, 0},  {30, 1},  {90, 0},   {-60, 0},
                        {-60, 0}, {-90, -1}, {250, 2}, {-10, 0}, {-120, -1}};
  platEvent wheel;
  wheel.type = platEventType::MouseWheel;
  int sum = 0;
  for (const Step& step : steps) {
    wheel.wheelDelta = step.delta;
    engine.WindowProc(wheel);
    const auto records = Drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].wheel, step.notches) << "after " << step.delta;
    sum += step.notches;
  }
  // The notches come to 1 - 1 + 2 - 1 = 1, although each record was drained on the way.
  EXPECT_EQ(engine.Input_GetMouseWheel(), sum);
  // Nothing is kept from messages of an inactive window.
  engine.m_System.active = false;
  wheel.wheelDelta = 100;
  engine.WindowProc(wheel);
  engine.m_System.active = true;
  wheel.wheelDelta = 60;
  engine.WindowProc(wheel);
  // Had the 100 been kept, the 60 would have made 160 and a notch.
  EXPECT_EQ(Drain().back().wheel, 0);
}

TEST_F(Input, LosingFocusEndsCaptureAndHeldButtons) {
  auto button = [&](platEventType type, int key) {
    platEvent event;
    event.type = type;
    event.key = key;
    event.x = event.y = 10;
    // Noted with the platform first, as Key does, so that Input_IsKeyHeld can see the button as
    // down before the focus goes.
    platKeyboardNoteEvent(event);
    engine.WindowProc(event);
  };
  auto activate = [&](bool active) {
    platEvent event;
    event.type = platEventType::Activate;
    event.active = active;
    engine.WindowProc(event);
  };
  button(platEventType::ButtonDown, 1);
  button(platEventType::ButtonDown, 2);
  // Without a capture at this point the check for its end below would prove nothing.
  ASSERT_TRUE(engine.m_Input.captured);
  EXPECT_TRUE(engine.Input_IsKeyHeld(1));
  activate(false);
  // The releases happen elsewhere and never reach the window.
  activate(true);
  EXPECT_FALSE(engine.m_Input.captured);
  EXPECT_FALSE(engine.Input_IsKeyHeld(1));
  EXPECT_FALSE(engine.Input_IsKeyHeld(2));
  // A capture counts as over, so one left behind would make the next answer true.
  engine.Input_UpdateMouseOver();
  EXPECT_FALSE(engine.Input_IsMouseOver());  // no window under a headless cursor
}

TEST_F(Input, GateMutesOnlyTheKeyQuestions) {
  // The gate silences went-down, went-up and held. The last key and character, the mouse position
  // and the queue go on as before.
  engine.Input_SetEnabled(false);
  EXPECT_FALSE(engine.Input_IsEnabled());
  Key(platEventType::KeyDown, 'Q', u'q');
  EXPECT_FALSE(engine.Input_KeyWentDown('Q'));
  EXPECT_FALSE(engine.Input_IsKeyHeld('Q'));
  EXPECT_EQ(engine.Input_GetKey(), 'Q');
  EXPECT_EQ(engine.Input_GetChar(), 'q');
  Send(engine, platEventType::MouseMove, 0, 300, 400);
  float x = 0, y = 0;
  engine.Input_GetMousePos(&x, &y);
  EXPECT_EQ(x, 300.0f);
  EXPECT_EQ(y, 400.0f);
  EXPECT_EQ(Drain().size(), 2u);

  Key(platEventType::KeyUp, 'Q', u'q');
  EXPECT_FALSE(engine.Input_KeyWentUp('Q'));
  engine.Input_SetEnabled(true);
  EXPECT_TRUE(engine.Input_KeyWentDown('Q'));  // the flags were kept all along
  EXPECT_TRUE(engine.Input_KeyWentUp('Q'));
}

TEST_F(Input, KeyHeldNeedsAnActiveWindow) {
  Key(platEventType::KeyDown, 'W');
  EXPECT_TRUE(engine.Input_IsKeyHeld('W'));
  // The flag is set directly, with no Activate message, so this tests the question alone and not
  // what a loss of focus clears.
  engine.m_System.active = false;
  EXPECT_FALSE(engine.Input_IsKeyHeld('W'));
  engine.m_System.active = true;
  Key(platEventType::KeyUp, 'W');
  EXPECT_FALSE(engine.Input_IsKeyHeld('W'));
}

TEST_F(Input, InactiveWindowMakesNoEvents) {
  engine.m_System.active = false;
  Key(platEventType::KeyDown, 'A', u'a');
  Send(engine, platEventType::MouseMove, 0, 1, 1);
  Send(engine, platEventType::ButtonDown, 1, 1, 1);
  EXPECT_TRUE(Drain().empty());
  engine.m_System.active = true;
  // Asked with the window active again, so a false answer means the press was not recorded, rather
  // than hidden for the moment.
  EXPECT_FALSE(engine.Input_KeyWentDown('A'));
  EXPECT_FALSE(engine.m_Input.captured);
  EXPECT_EQ(engine.m_Input.mouseX, 100.0f);
}

TEST_F(Input, CursorFactorScalesMotion) {
  engine.m_Input.mouseX = engine.m_Input.mouseY = 100.0f;
  // The factor applies to the distance moved, not to the position: 100 + (110 - 100) * 0.5 = 105.
  engine.Input_SetCursorFactor(0.5f);
  Send(engine, platEventType::MouseMove, 0, 110, 100);
  float x = 0, y = 0;
  engine.Input_GetMousePos(&x, &y);
  EXPECT_EQ(x, 105.0f);
  EXPECT_EQ(y, 100.0f);
  // The event itself keeps the message position.
  const auto records = Drain();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].x, 110.0f);
}

TEST_F(Input, ClearKeepsPositionAndCapture) {
  Send(engine, platEventType::ButtonDown, 1, 50, 60);
  Send(engine, platEventType::MouseMove, 0, 70, 80);
  // The button is still down, so a drag has to live through the end of the frame.
  engine.Input_ClearEvents();
  EXPECT_TRUE(engine.m_Input.captured);
  float x = 0, y = 0;
  engine.Input_GetMousePos(&x, &y);
  EXPECT_EQ(x, 70.0f);
  EXPECT_EQ(y, 80.0f);
}

// Has a suite name of its own because GoogleTest does not allow TEST and TEST_F in the same suite.
TEST(InputKeyNames, Table) {
  TestEngine engine;
  // The rows sit at the edges of the named ranges and just past them, as with 123 for F12 and 124
  // without a name. Unnamed and out-of-range codes both give "?", so a caller gets a string for
  // them too.
  const std::pair<int, const char*> names[] = {
      {1, "Left Mouse Button"},
      {4, "Middle Mouse Button"},
      {3, "?"},
      {13, "Enter"},
      {27, "Escape"},
      {48, "0"},
      {57, "9"},
      {65, "A"},
      {90, "Z"},
      {96, "NumPad 0"},
      {105, "NumPad 9"},
      {108, "?"},
      {112, "F1"},
      {123, "F12"},
      {124, "?"},
      {186, "Semicolon"},
      {192, "Grave"},
      {219, "Left bracket"},
      {222, "Apostrophe"},
      {255, "?"},
      {0, "?"},
      {-1, "?"},
      {256, "?"},
  };
  for (const auto& [key, name] : names) EXPECT_STREQ(engine.Input_GetKeyName(key), name) << key;
}

}  // namespace
