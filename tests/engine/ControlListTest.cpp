/*
 * Drives a control list frame by frame with made-up mouse and key input and checks which controls
 * hear of it, in what order, and what Update returns. Frame hands the input to the recording
 * engine, empties the log and runs one Update; the test controls append their calls to that shared
 * log, so comparing the whole log also shows that nothing else was called. The handlers' answers
 * are plain fields that a test sets beforehand. Update gives 0 when no control reports, the
 * reporting control's id otherwise, and -1 once a leave has finished.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ControlList.h"
#include "engine/QuadSprite.h"
#include "engine/RecordingEngine.h"

namespace {

using Log = std::vector<std::string>;

// Writes every call into a shared log as "<id>:<call>" and answers with the
// results the test chose.
class TestControl : public engControl {
 public:
  // The log is borrowed and has to outlive the control, whose destructor still writes to it.
  TestControl(int id_, engBoundsRect r, Log* log) : m_Log(log) {
    id = id_;
    rect = r;
  }
  ~TestControl() override { Note("deleted"); }

  void Render() override { Note("Render"); }
  // Kept out of the log, or an entry per frame could upset the exact comparisons below.
  void Update(float) override {}
  void StartEnter() override { Note("StartEnter"); }
  void StartLeave() override { Note("StartLeave"); }
  void Reset() override { Note("Reset"); }
  bool IsTransitionDone() override { return transitionDone; }
  void OnFocus(bool focused) override { Note(focused ? "Focus" : "Unfocus"); }
  void OnHover(bool over) override { Note(over ? "HoverOn" : "HoverOff"); }
  bool OnMouseMove(float x, float y) override {
    Note("Move " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    return moveResult;
  }
  // One answer serves both press and release; a test that wants them to differ changes leftResult
  // between frames.
  bool OnLeftButton(bool down) override {
    Note(down ? "LeftDown" : "LeftUp");
    return leftResult;
  }
  bool OnRightButton(bool down) override {
    Note(down ? "RightDown" : "RightUp");
    return rightResult;
  }
  bool OnWheel(int notches) override {
    Note("Wheel " + std::to_string(notches));
    return wheelResult;
  }
  bool OnKey(int key, int chr) override {
    Note("Key " + std::to_string(key) + "," + std::to_string(chr));
    return keyResult;
  }
  void SetColor(uint32_t colour) override { Note("Color " + std::to_string(colour)); }

  bool transitionDone = true;
  bool moveResult = false, leftResult = false, rightResult = false;
  bool wheelResult = false, keyResult = false;

 private:
  void Note(const std::string& what) { m_Log->push_back(std::to_string(id) + ":" + what); }
  Log* m_Log;
};

class ControlListTest : public RecordingEngineTest {
 protected:
  void SetUp() override {
    RecordingEngineTest::SetUp();
    list = std::make_unique<engControlList>();
  }
  // Undoes SetUp in reverse: the list and its controls go before the base takes its part down. The
  // log is a member of its own and still there when the controls write "deleted".
  void TearDown() override {
    list.reset();
    RecordingEngineTest::TearDown();
  }

  // The list takes ownership. The returned pointer is for setting fields and is good only until
  // DeleteControl or the end of the list. A control added later lies above the earlier ones.
  TestControl* Add(int id, float x1, float y1, float x2, float y2) {
    auto control = std::make_unique<TestControl>(id, engBoundsRect(x1, y1, x2, y2), &log);
    TestControl* raw = control.get();
    list->AddControl(std::move(control));
    return raw;
  }
  // One frame with the given input; the log holds only this frame's calls.
  int Frame(const RecordingEngine::InputState& input) {
    engine->input = input;
    log.clear();
    return list->Update(0.02f);
  }
  // A key press with the mouse away from every control.
  int Key(int key, int chr = 0) {
    return Frame({.mouseX = -100, .mouseY = -100, .key = key, .chr = chr});
  }
  static RecordingEngine::InputState Mouse(float x, float y) { return {.mouseX = x, .mouseY = y}; }

  Log log;
  std::unique_ptr<engControlList> list;
};

}  // namespace

// Key 39 starts a focus search and Enter starts a wait for the controls; both have to end at once
// on an empty list. Button 1 of the input is the left one, button 2 the right.
TEST_F(ControlListTest, WithoutControlsOnlyTheMouseAndCursorRemain) {
  list->SetFocus(0);
  list->Enter();
  EXPECT_EQ(list->transition, TRANSITION_ENTER);
  EXPECT_EQ(
      Frame({.mouseX = 30, .mouseY = 40, .wheel = -2, .wentDown = {1}, .wentUp = {2}, .key = 39}),
      0);
  EXPECT_EQ(list->transition, TRANSITION_NONE);  // nothing to wait for
  EXPECT_EQ(list->mouseX, 30.0f);
  EXPECT_EQ(list->mouseY, 40.0f);
  EXPECT_EQ(list->wheel, -2);
  EXPECT_TRUE(list->leftPressed);
  EXPECT_FALSE(list->leftReleased);
  EXPECT_FALSE(list->rightPressed);
  EXPECT_TRUE(list->rightReleased);
  EXPECT_EQ(list->GetFocus(), 0);

  list->Render();  // no cursor set
  EXPECT_TRUE(engine->quads.empty());
  engQuadSprite cursor(engTextureHandle(), 0, 0, 8, 8);
  list->SetCursor(&cursor);
  list->Render();  // the mouse is outside the window
  EXPECT_TRUE(engine->quads.empty());
  engine->input.mouseOver = true;
  list->Render();
  ASSERT_EQ(engine->quads.size(), 1u);
  EXPECT_EQ(engine->quads[0].v[0].x, 30.0f);
  EXPECT_EQ(engine->quads[0].v[0].y, 40.0f);
}

TEST_F(ControlListTest, TheTopmostEnabledControlUnderTheMouseIsHit) {
  TestControl* bottom = Add(1, 0, 0, 100, 100);
  TestControl* top = Add(2, 50, 50, 150, 150);
  // Update returns an id only when a handler reports, so both controls answer true to make the hit
  // one show in the result.
  top->moveResult = bottom->moveResult = true;
  const struct {
    float x, y;
    bool topEnabled, topVisible;
    int hit;
  } cases[] = {
      {60, 60, true, true, 2},    // overlap: the later control
      {60, 60, false, true, 1},   // a disabled control is passed over
      {60, 60, true, false, 2},   // hit testing ignores visibility
      {10, 10, true, true, 1},    //
      {50, 50, true, true, 2},    // top-left edge inside
      {150, 150, true, true, 0},  // bottom-right edge outside
      {100, 20, true, true, 0},   // the bottom control's right edge
      {-1, 20, true, true, 0},    //
  };
  for (const auto& c : cases) {
    top->enabled = c.topEnabled;
    top->visible = c.topVisible;
    EXPECT_EQ(Frame(Mouse(c.x, c.y)), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(list->over ? list->over->id : 0, c.hit) << c.x << "," << c.y;
  }
}

// Control 2 starts at x = 200, so the mouse at 250,30 arrives there as 50,30. The control left
// behind hears of it before the new one, and going from one empty spot to another is silent.
TEST_F(ControlListTest, HoverChangesAndMovesAreRelativeToTheControl) {
  Add(1, 0, 0, 100, 100);
  Add(2, 200, 0, 300, 100);
  EXPECT_EQ(Frame(Mouse(10, 20)), 0);
  EXPECT_EQ(log, (Log{"1:HoverOn", "1:Move 10,20"}));
  Frame(Mouse(15, 25));
  EXPECT_EQ(log, (Log{"1:Move 15,25"}));
  Frame(Mouse(250, 30));
  EXPECT_EQ(log, (Log{"1:HoverOff", "2:HoverOn", "2:Move 50,30"}));
  Frame(Mouse(150, 30));
  EXPECT_EQ(log, (Log{"2:HoverOff"}));
  EXPECT_EQ(list->over, nullptr);
  Frame(Mouse(160, 30));
  EXPECT_TRUE(log.empty());
}

// The handlers are tried in the order left down, right down, left up, right up, wheel, move, and
// the first true ends the round. The last two cases make the same six calls because move comes
// last; only the result differs, 5 against 0.
TEST_F(ControlListTest, HandlersStopAtTheFirstThatReports) {
  TestControl* c = Add(5, 0, 0, 100, 100);
  const RecordingEngine::InputState everything = {
      .mouseX = 10, .mouseY = 10, .wheel = 1, .wentDown = {1, 2}, .wentUp = {1, 2}};
  const struct {
    bool left, right, wheel, move;
    Log calls;
    int result;
  } cases[] = {
      {true, true, true, true, {"5:LeftDown"}, 5},
      {false, true, true, true, {"5:LeftDown", "5:RightDown"}, 5},
      {false,
       false,
       false,
       true,
       {"5:LeftDown", "5:RightDown", "5:LeftUp", "5:RightUp", "5:Wheel 1", "5:Move 10,10"},
       5},
      {false,
       false,
       false,
       false,
       {"5:LeftDown", "5:RightDown", "5:LeftUp", "5:RightUp", "5:Wheel 1", "5:Move 10,10"},
       0},
  };
  for (const auto& k : cases) {
    c->leftResult = k.left;
    c->rightResult = k.right;
    c->wheelResult = k.wheel;
    c->moveResult = k.move;
    list->over = c;  // no hover change in the log
    EXPECT_EQ(Frame(everything), k.result);
    Log handlers;
    // Pressing also gives the focus, but only a change of focus is logged, so that entry does not
    // turn up in every case. Dropping it lets all cases compare handlers alone.
    for (const std::string& s : log) {
      if (s != "5:Focus") handlers.push_back(s);
    }
    EXPECT_EQ(handlers, k.calls);
  }
}

TEST_F(ControlListTest, APressedControlKeepsTheMouseUntilBothButtonsAreUp) {
  TestControl* a = Add(1, 0, 0, 100, 100);
  Add(2, 200, 0, 300, 100);
  a->leftResult = true;
  EXPECT_EQ(Frame({.mouseX = 10, .mouseY = 10, .wentDown = {1}, .held = {1}}), 1);
  EXPECT_EQ(list->lock, a);
  EXPECT_EQ(list->GetFocus(), 1);
  EXPECT_EQ(log, (Log{"1:HoverOn", "1:Focus", "1:LeftDown"}));

  // Dragged over the other control: the pressed one still gets the mouse.
  EXPECT_EQ(Frame({.mouseX = 250, .mouseY = 10, .held = {1}}), 0);
  EXPECT_EQ(log, (Log{"1:Move 250,10"}));
  a->leftResult = false;
  // The release frame still belongs to control 1: leftResult is now false, so the move follows the
  // release, measured from control 1's corner at 0,0. The lock ends only after that, and control 2
  // hears of the mouse one frame later.
  EXPECT_EQ(Frame({.mouseX = 250, .mouseY = 10, .wentUp = {1}}), 0);
  EXPECT_EQ(log, (Log{"1:LeftUp", "1:Move 250,10"}));  // processed once more
  EXPECT_EQ(list->lock, nullptr);
  Frame(Mouse(250, 10));
  EXPECT_EQ(log, (Log{"1:HoverOff", "2:HoverOn", "2:Move 50,10"}));
}

// Only 1, 3 and 5 can take the focus, as 2 is static, 4 hidden and 6 disabled. Keys 37 to 40 are
// left, up, right and down. With no focus yet, right finds the first candidate, 1, and left the
// last, 5. With wrapping, right from 5 goes to 1 and left from 1 back to 5.
TEST_F(ControlListTest, ArrowKeysMoveTheFocusBySetMode) {
  Add(1, 0, 0, 10, 10);
  Add(2, 0, 0, 10, 10)->isStatic = true;
  Add(3, 0, 0, 10, 10);
  Add(4, 0, 0, 10, 10)->visible = false;
  Add(5, 0, 0, 10, 10);
  Add(6, 0, 0, 10, 10)->enabled = false;
  const struct {
    int mode;
    int startFocus;
    std::vector<int> keys;
    std::vector<int> focus;  // after each key
  } cases[] = {
      {NAV_LEFTRIGHT, 0, {39, 39, 39, 39}, {1, 3, 5, 5}},
      {NAV_LEFTRIGHT, 0, {37, 37, 37}, {5, 3, 1}},
      {NAV_LEFTRIGHT, 1, {37}, {1}},  // stops at the first without wrapping
      {NAV_LEFTRIGHT | NAV_CYCLED, 5, {39, 37, 37}, {1, 5, 3}},
      {NAV_LEFTRIGHT, 3, {40, 38}, {3, 3}},  // up and down are not enabled
      {NAV_UPDOWN, 3, {40, 38, 38, 39}, {5, 3, 1, 1}},
  };
  for (const auto& c : cases) {
    list->SetNavigationMode(c.mode);
    // An id that no control has takes the focus away, so the cases starting with 0 do not inherit
    // the focus of the case before.
    list->SetFocus(c.startFocus);
    for (size_t k = 0; k < c.keys.size(); ++k) {
      Key(c.keys[k]);
      EXPECT_EQ(list->GetFocus(), c.focus[k]) << "mode " << c.mode << " key " << k;
    }
  }
  // The old focus hears of the loss before the new one of the gain.
  list->SetNavigationMode(NAV_LEFTRIGHT);
  list->SetFocus(1);
  Key(39);
  EXPECT_EQ(log, (Log{"1:Unfocus", "3:Focus"}));
}

// With wrapping, a search that went on until it found a candidate would circle forever here; it
// has to give up by itself.
TEST_F(ControlListTest, FocusSearchEndsWhenNoControlCanTakeIt) {
  Add(1, 0, 0, 10, 10)->isStatic = true;
  Add(2, 0, 0, 10, 10)->enabled = false;
  // A braced list needs one element type. The OR yields an int, so the single constant is made an
  // int as well.
  for (int mode : {int{NAV_LEFTRIGHT}, NAV_LEFTRIGHT | NAV_CYCLED}) {
    list->SetNavigationMode(mode);
    EXPECT_EQ(Key(39), 0);
    EXPECT_EQ(Key(37), 0);
    EXPECT_EQ(list->GetFocus(), 0);
  }
  // A lone focused control with wrapping stays focused.
  list->EnableControl(2, true);
  list->SetFocus(2);
  // Frame empties the log first, so the empty log below shows that the control was not unfocused
  // and focused again on the way round.
  Key(39);
  EXPECT_EQ(list->GetFocus(), 2);
  EXPECT_TRUE(log.empty());
}

// This test sets no navigation mode, which is why key 37 reaches the control further down. The 65
// and 97 in the log are the codes of 'A' and 'a'.
TEST_F(ControlListTest, OtherKeysGoToTheFocusedControl) {
  TestControl* c = Add(7, 0, 0, 10, 10);
  EXPECT_EQ(Key('A', 'a'), 0);  // no focus: nobody hears it
  EXPECT_TRUE(log.empty());
  list->SetFocus(7);
  EXPECT_EQ(Key('A', 'a'), 0);
  EXPECT_EQ(log, (Log{"7:Key 65,97"}));
  c->keyResult = true;
  EXPECT_EQ(Key(37), 7);  // an arrow without its navigation bit is a key
  EXPECT_EQ(Key(1), 0);   // mouse buttons are not keys
  EXPECT_TRUE(log.empty());
}

// The cases run in order on one list and hand the focus on. A static or hidden control leaves the
// focus where it was, whereas an unknown id clears it, so the second 99 finds nothing left to
// unfocus.
TEST_F(ControlListTest, SetFocusRules) {
  Add(1, 0, 0, 10, 10);
  Add(2, 0, 0, 10, 10)->isStatic = true;
  Add(3, 0, 0, 10, 10)->visible = false;
  list->SetFocus(1);
  EXPECT_EQ(log, (Log{"1:Focus"}));
  const struct {
    int id;
    int focus;
    Log calls;
  } cases[] = {
      {1, 1, {}},  // already focused
      {2, 1, {}},  // static
      {3, 1, {}},  // invisible
      {99, 0, {"1:Unfocus"}},
      {99, 0, {}},
  };
  for (const auto& c : cases) {
    log.clear();
    list->SetFocus(c.id);
    EXPECT_EQ(list->GetFocus(), c.focus) << c.id;
    EXPECT_EQ(log, c.calls) << c.id;
  }
}

TEST_F(ControlListTest, TransitionsHoldInputUntilEveryControlIsDone) {
  TestControl* a = Add(1, 0, 0, 100, 100);
  a->moveResult = true;
  list->Enter();
  EXPECT_EQ(log, (Log{"1:StartEnter"}));
  a->transitionDone = false;
  EXPECT_EQ(Frame(Mouse(10, 10)), 0);
  EXPECT_TRUE(log.empty());  // no hover, no mouse
  a->transitionDone = true;
  // The frame that finds the control done ends the transition and goes straight on to the input,
  // so the move already returns 1.
  EXPECT_EQ(Frame(Mouse(10, 10)), 1);
  EXPECT_EQ(list->transition, TRANSITION_NONE);

  list->SetFocus(1);
  log.clear();
  // Leave drops focus and hover without telling the control: the log has neither Unfocus nor
  // HoverOff. Once the control is done, the list keeps answering -1 and passes on no input.
  list->Leave();
  EXPECT_EQ(log, (Log{"1:StartLeave"}));
  EXPECT_EQ(list->focus, nullptr);
  EXPECT_EQ(list->over, nullptr);
  a->transitionDone = false;
  EXPECT_EQ(Frame(Mouse(10, 10)), 0);
  a->transitionDone = true;
  EXPECT_EQ(Frame(Mouse(10, 10)), -1);
  EXPECT_EQ(Frame(Mouse(10, 10)), -1);
  EXPECT_TRUE(log.empty());
}

TEST_F(ControlListTest, DeletingAControlForgetsItEverywhere) {
  TestControl* a = Add(1, 0, 0, 100, 100);
  Add(2, 0, 0, 100, 100);
  Add(3, 200, 0, 300, 100);
  // Control 2 is on top: pressed, focused and under the mouse.
  Frame({.mouseX = 10, .mouseY = 10, .wentDown = {1}, .held = {1}});
  ASSERT_EQ(list->lock, list->GetControl(2));
  ASSERT_EQ(list->GetFocus(), 2);
  log.clear();
  // Deleting calls nothing but the destructor. Lock, focus and over must be cleared with it, as
  // they would otherwise point at freed memory.
  list->DeleteControl(2);
  EXPECT_EQ(log, (Log{"2:deleted"}));
  EXPECT_EQ(list->GetControl(2), nullptr);
  EXPECT_EQ(list->lock, nullptr);
  EXPECT_EQ(list->focus, nullptr);
  EXPECT_EQ(list->over, nullptr);
  EXPECT_EQ(a->next, list->GetControl(3));
  EXPECT_EQ(list->GetControl(3)->prev, a);
  // The button is still held but no new press arrives, so control 1 gets hover and move without
  // focus or lock.
  Frame({.mouseX = 10, .mouseY = 10, .held = {1}});
  EXPECT_EQ(log, (Log{"1:HoverOn", "1:Move 10,10"}));

  // The head of the list moves on to control 3, whose prev becomes null. From here on a points at
  // a deleted control.
  list->DeleteControl(1);  // the first
  EXPECT_EQ(list->controls, list->GetControl(3));
  EXPECT_EQ(list->controls->prev, nullptr);
  list->DeleteControl(42);  // no such control
  log.clear();
  list.reset();
  EXPECT_EQ(log, (Log{"3:deleted"}));
}

TEST_F(ControlListTest, ListWideOperations) {
  TestControl* a = Add(1, 0, 0, 10, 20);
  TestControl* b = Add(2, 5, 5, 15, 15);
  EXPECT_EQ(a->owner, list.get());
  // MoveControl places the top-left corner and keeps the size: 10 x 20 at 100,200 ends at 110,220.
  // Move shifts all controls by the same amount, so 100 - 5 = 95 and 220 + 1 = 221.
  list->MoveControl(1, 100, 200);
  EXPECT_EQ(a->rect.x1, 100.0f);
  EXPECT_EQ(a->rect.y1, 200.0f);
  EXPECT_EQ(a->rect.x2, 110.0f);
  EXPECT_EQ(a->rect.y2, 220.0f);
  list->Move(-5, 1);
  EXPECT_EQ(a->rect.x1, 95.0f);
  EXPECT_EQ(a->rect.y2, 221.0f);
  EXPECT_EQ(b->rect.x1, 0.0f);
  EXPECT_EQ(b->rect.y2, 16.0f);
  list->ShowControl(2, false);
  list->EnableControl(1, false);
  EXPECT_FALSE(b->visible);
  EXPECT_FALSE(a->enabled);

  log.clear();
  // Hidden control 2 is not drawn but still takes the colour; disabled control 1 is drawn as
  // before.
  list->Render();
  list->SetColor(7);
  EXPECT_EQ(log, (Log{"1:Render", "1:Color 7", "2:Color 7"}));

  list->EnableControl(1, true);
  list->SetFocus(1);
  // Set by hand so that Reset has all three pointers to clear. It clears them silently, with no
  // Unfocus or HoverOff in the log.
  list->over = list->lock = a;
  log.clear();
  list->Reset();
  EXPECT_EQ(log, (Log{"1:Reset", "2:Reset"}));
  EXPECT_EQ(list->focus, nullptr);
  EXPECT_EQ(list->over, nullptr);
  EXPECT_EQ(list->lock, nullptr);
}
