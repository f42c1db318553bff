// The hint event store and the trigger test of one step: the name table,
// every kind over a registry of three objects, the published values, the
// dialogs that block steps, the per-frame reset and the close already posted.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/HintManager.h"
#include "games/CurrentGame.h"
#include "gui/GuiTypes.h"
#include "gui/HintPosts.h"
#include "support/GuiTestKit.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"

namespace {

// An object that draws nothing and is hit by no point. The step tests need just its description
// and its two state numbers, so the overrides are as small as they can be.
class StillObject : public CWorldObject {
 public:
  void Render() override {}
  bool HitTest(float, float) override { return false; }
};

// One object of the scene. Steps look for it by name or by type, and compare previous and current
// with the numbers in their texts: the chest's 1 and 2 satisfy a change "from 1 to 2" but not one
// "from 0 to 2".
struct TObjectSpec {
  const char* name;
  const char* type;
  int previous, current;
};

// In the scene: the chest moved from state 1 to 2, the lamp and the key wait
// at 0. No "coin" and no "ghost" are left.
constexpr TObjectSpec kObjects[] = {
    {"chest", "box", 1, 2}, {"lamp", "light", -1, 0}, {"key", "item", -1, 0}};

// The constructor fills the places a trigger test may look at besides the event store: a field
// with three objects, a profile that holds a rope and a game record with two sub-games. The tests
// then hand single steps to the manager directly, without a script or an update loop, so a result
// depends on just these places, the posted events and the dialogs of layer 2.
class HintEventsTest : public testing::Test {
 protected:
  HintEventsTest() {
    // The store and the set of clicked buttons are globals, so events left in them could fire a
    // step of this test.
    g_HintEvents = THintEvents{};
    g_ClickedButtons.clear();
    TWorldFieldGroup* field = g_WorldObjectRegistry.AddField(TWorldField{}, nullptr);
    for (const TObjectSpec& spec : kObjects) {
      THidingObjectDesc desc;
      desc.name = spec.name;
      desc.type = spec.type;
      auto object = std::make_unique<StillObject>();
      // The registry keeps the description and the object refers to it, so the description has to
      // be added first.
      object->description = g_WorldObjectRegistry.AddDescription(desc);
      object->previous_state = spec.previous;
      object->current_state = spec.current;
      // The field takes over the object; the pointer is empty afterwards.
      field->objects.insert(std::move(object));
    }
    TProfile profile;
    profile.name = u"Kim";
    // The item goes into the current player's location state, where the inventory test finds
    // "rope" and misses "axe".
    profile.progress.GetLocationState(g_CurrentPlayer).items.push_back({.name = "rope"});
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    TSubGameDesc chest, lamp;
    chest.clk_object = "chest";
    chest.game = 7;
    chest.state = 1;
    lamp.clk_object = "lamp";
    lamp.game = 7;
    lamp.state = 0;
    // Both entries carry game 7, with the lamp first. Its object stands at 0, so a search that
    // stopped at the first match would miss the chest, which is at 2 and fires the row asking for
    // state 1.
    record.subgames = {lamp, chest};
    g_CurrentGameDesc = &record;
  }
  ~HintEventsTest() override {
    // Cleared first, because it points to the member record, which goes with the fixture.
    g_CurrentGameDesc = nullptr;
    g_ProfileManager.Clear();
    // The fields go before the registry is cleared, while the descriptions their objects refer to
    // are still registered.
    g_WorldObjectRegistry.DeleteAllFields();
    g_WorldObjectRegistry.Clear();
    g_HintEvents = THintEvents{};
    g_ClickedButtons.clear();
  }

  // Layer 2 with the named dialogs, each shown or not.
  void LoadLayer(const std::vector<std::pair<std::string, bool>>& dialogs) {
    std::string ctrls;
    for (const auto& [name, shown] : dialogs) {
      // One flag sets both visible and enable, so a dialog is either fully open or fully closed.
      const char* on = shown ? "1" : "0";
      ctrls += "<ctrl><type>Dialog</type><name>" + name + "</name><visible>" + on +
               "</visible><enable>" + on + "</enable></ctrl>";
    }
    // A failure ends this helper, not the test, since ASSERT returns from the function it stands
    // in.
    ASSERT_TRUE(kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile("<ctrls>" + ctrls + "</ctrls>")));
  }

  GuiTestKit kit;
  TGame record;
  CHintManager manager;
};

// A step waiting to open on `kind` with the texts A, B, C and param13; shown,
// it waits to close on it with the same texts.
TStepHint Step(const std::string& kind, bool shown, const std::string& a = "",
               const std::string& b = "", const std::string& c = "",
               const std::string& param13 = "") {
  // Text A goes to param1 or param2, B to param3 or param4, C to param6 or param7: the first of
  // each pair is read while the step waits to open, the second while it is shown. param5 is left
  // out, and param13 serves both states.
  TStepHint step;
  step.type_action = step.close_type = kind;
  // A misspelt kind gives -1 here, which the last rows of the table test use to check that such a
  // step does not fire.
  step.show_event = step.close_event = HintEventKind(kind);
  step.shown = shown;
  (shown ? step.param2 : step.param1) = a;
  (shown ? step.param4 : step.param3) = b;
  (shown ? step.param7 : step.param6) = c;
  step.param13 = param13;
  return step;
}

TEST(HintEventNames, TheTableIsExactAndCaseSensitive) {
  EXPECT_EQ(HintEventKind("ET_ACTIVE_DLG"), ET_ACTIVE_DLG);
  // This name has no ET_ prefix; "ET_FIND_OBJ" is tested below as unknown.
  EXPECT_EQ(HintEventKind("FIND_OBJ"), FIND_OBJ);
  // The bare number pins the position in the table. Inserting a kind before this one would shift
  // it and fail here.
  EXPECT_EQ(HintEventKind("ET_ON_PLAY_GAME"), 34);
  // Going from number to name and back finds a duplicated or missing name: the lookup would then
  // give another number than the one it started from.
  for (int kind = 0; kind < HINT_EVENT_COUNT; ++kind)
    EXPECT_EQ(HintEventKind(HintEventName(kind)), kind) << kind;
  // A wrong case, a trailing blank or a longer word must all miss, so the lookup compares whole
  // strings and neither trims nor matches prefixes.
  for (const char* other : {"", "et_time", "ET_TIME ", "ET_FIND_OBJ", "ET_TIMEX"})
    EXPECT_EQ(HintEventKind(other), -1) << other;
  // Numbers on either side of the table give an empty name instead of reading outside it.
  EXPECT_TRUE(HintEventName(-1).empty());
  EXPECT_TRUE(HintEventName(HINT_EVENT_COUNT).empty());
}

// Each row starts from an empty store, posts its event and tests its step once. Rows that expect
// false mostly post a near miss or everything at once, so they also show that a step does not
// react to the events of other kinds.
TEST_F(HintEventsTest, EachKindFiresOnItsPostedEventOnly) {
  using Post = std::function<void(THintEvents&)>;
  const Post none = [](THintEvents&) {};
  // Everything a step could wait for, posted at once.
  const Post all = [](THintEvents& e) {
    e.shown_dialogs = e.closed_dialogs = e.clicked_buttons = {"x"};
    e.drag_combi_object = e.created_combi_object = e.found_object = "x";
    e.combined_inventory_object = e.given_inventory_object = e.clicked_active_object = "x";
    e.iterated_object = e.inventory_icon_object = e.combine_drag_object = "x";
    e.click_drag_object = "x";
    e.started_game = e.closed_mini_game = e.played_game = 0;
    e.object_rotated = e.level_accepted = e.first_pair_game = e.first_fallen_game = true;
    e.notebook_first_write = e.first_hidden_accept = e.inventory_opened = true;
    e.palette_created = e.palette_brush_painted = e.palette_first_paint = true;
    e.notebook_closed = true;
  };
  struct Row {
    const char* what;
    TStepHint step;
    Post post;
    bool fires;
  };
  // Some rows fire with nothing posted, from the state of the scene. param13 "coin" fires because
  // no coin is left, while "item" finds the key still waiting at 0. The chest at 2 is past 1 but
  // not past 2, so ET_ITERATE_OBJECT fires with "1" and not with "2". The ghost is not in the
  // scene, and a missing object counts as iterated and as changed.
  const Row rows[] = {
      {"dialog shown", Step("ET_ACTIVE_DLG", false, "d"),
       [](THintEvents&) { PostHintDialogShown("d"); }, true},
      {"another dialog shown", Step("ET_ACTIVE_DLG", false, "d"),
       [](THintEvents&) { PostHintDialogShown("e"); }, false},
      {"dialog closed", Step("ET_CLOSE_DIALOG", true, "d"),
       [](THintEvents&) { PostHintDialogClosed("d"); }, true},
      {"no time to wait", Step("ET_TIME", false, "0"), none, true},
      {"choice", Step("ET_CHOICE_BTNS", true), all, false},
      {"create", Step("ET_CREATE_OBJ", false), all, false},
      {"radius", Step("ET_OBJ_IN_RADIUS", false), all, false},
      {"notepad read", Step("ET_BUTTON_CLICK", true, "NotepadBtn"),
       [](THintEvents&) { PostHintButtonClick("NotepadBtnReading"); }, true},
      {"clicked this frame", Step("ET_BUTTON_CLICK", false, "b"),
       [](THintEvents&) { g_ClickedButtons.insert("b"); }, true},
      {"other button", Step("ET_BUTTON_CLICK", false, "b"), all, false},
      {"level accepted", Step("ET_ACCEPT_LEVEL", false),
       [](THintEvents& e) { e.level_accepted = true; }, true},
      {"rotated", Step("ET_OBJ_ROTATE", false), [](THintEvents& e) { e.object_rotated = true; },
       true},
      {"ok, all of a type found", Step("ET_OK", true, "", "", "", "coin"), none, true},
      {"ok before shown", Step("ET_OK", false, "", "", "", "coin"), none, false},
      {"ok, one of a type waits", Step("ET_OK", true, "", "", "", "item"), none, false},
      {"ok without a type", Step("ET_OK", true), none, false},
      {"time mod", Step("ET_TIME_MOD", false), none, true},
      {"dragged", Step("DRAG_COMBI_OBJ", false, "a"),
       [](THintEvents&) { PostHintDragCombiObject("a"); }, true},
      {"dragged into b", Step("DRAG_COMBI_OBJ", false, "a", "b"),
       [](THintEvents&) { PostHintCreateCombiObject("b"); }, true},
      {"drag, all of a type found", Step("DRAG_COMBI_OBJ", true, "a", "", "", "coin"), none, true},
      {"created", Step("CREATE_COMBI_OBJ", false, "a"),
       [](THintEvents&) { PostHintCreateCombiObject("a"); }, true},
      {"found", Step("FIND_OBJ", false, "item"), [](THintEvents&) { PostHintFindObject("item"); },
       true},
      {"found another", Step("FIND_OBJ", false, "item"), all, false},
      {"find, all of a type found", Step("FIND_OBJ", true, "box", "", "", "coin"), none, true},
      {"first pair game", Step("ET_FIRST_PLAY_PAIR_GAME", false, "0"),
       [](THintEvents& e) { e.first_pair_game = true; }, true},
      {"pair game played before", Step("ET_FIRST_PLAY_PAIR_GAME", false, "0"), none, false},
      {"first fallen game", Step("ET_FIRST_PLAY_FALLEN_GAME", false, "0"),
       [](THintEvents& e) { e.first_fallen_game = true; }, true},
      {"combined", Step("ET_COMBINE_INVENTORY_OBJ", false, "r"),
       [](THintEvents&) { PostHintCombineInventoryObject("r"); }, true},
      {"rope held", Step("ET_TEST_INVENTORY_OBJECT", false, "rope"), none, true},
      {"no axe held", Step("ET_TEST_INVENTORY_OBJECT", false, "axe"), all, false},
      {"first notebook write", Step("ET_NOTEBOOK_FIRST_WRITE", false, "0"),
       [](THintEvents& e) { e.notebook_first_write = true; }, true},
      {"level start", Step("ET_FIRST_HIDDEN_ACCEPT", false),
       [](THintEvents& e) { e.first_hidden_accept = true; }, true},
      {"given", Step("ET_GIVE_INVENTORY_OBJECT", true, "rope"),
       [](THintEvents& e) { e.given_inventory_object = "rope"; }, true},
      {"inventory open", Step("ET_INVENTORY_OPEN", false),
       [](THintEvents& e) { e.inventory_opened = true; }, true},
      {"clicked", Step("ET_CLICK_ACTIVE_OBJ", false, "box"),
       [](THintEvents& e) { e.clicked_active_object = "box"; }, true},
      {"game started", Step("ET_START_GAME", false, "3"),
       [](THintEvents& e) { e.started_game = 3; }, true},
      {"other game started", Step("ET_START_GAME", false, "4"),
       [](THintEvents& e) { e.started_game = 3; }, false},
      {"sub-game object past its state", Step("ET_START_GAME", false, "7", "1"), none, true},
      {"sub-game object at its state", Step("ET_START_GAME", false, "7", "2"), none, false},
      {"no such sub-game", Step("ET_START_GAME", false, "8", "0"), none, false},
      {"chest past 1", Step("ET_ITERATE_OBJECT", true, "chest", "1"), none, true},
      {"chest at 2", Step("ET_ITERATE_OBJECT", true, "chest", "2"), none, false},
      {"key iterated", Step("ET_ITERATE_OBJECT", true, "key", "0"),
       [](THintEvents& e) { e.iterated_object = "key"; }, true},
      {"no ghost to iterate", Step("ET_ITERATE_OBJECT", true, "ghost", "5"), none, true},
      {"palette", Step("ET_CREATE_PALETTE", false),
       [](THintEvents& e) { e.palette_created = true; }, true},
      {"combine drag", Step("ET_COMBINE_DRAG_OBJ", false, "box"),
       [](THintEvents& e) { e.combine_drag_object = "box"; }, true},
      {"chest from 1 to 2", Step("ET_OBJ_STATE_CHANGED", false, "chest", "1", "2"), none, true},
      {"chest not from 0", Step("ET_OBJ_STATE_CHANGED", false, "chest", "0", "2"), none, false},
      {"no ghost to change", Step("ET_OBJ_STATE_CHANGED", false, "ghost", "0", "1"), none, true},
      {"brush", Step("ET_ON_PALETTE_BRUSH_PAINTED", false),
       [](THintEvents& e) { e.palette_brush_painted = true; }, true},
      {"first paint", Step("ET_ON_PALETTE_FIRST_PAINT", false),
       [](THintEvents& e) { e.palette_first_paint = true; }, true},
      {"icon landed", Step("ET_TEST_INVENTORY_OBJECT_ICON", false, "gem"),
       [](THintEvents& e) { e.inventory_icon_object = "gem"; }, true},
      {"window closed", Step("ET_ON_MINIGAME_CLOSED", false, "5"),
       [](THintEvents& e) { e.closed_mini_game = 5; }, true},
      {"notebook closed", Step("ET_ON_NOTEBOOK_CLOSED", false),
       [](THintEvents& e) { e.notebook_closed = true; }, true},
      {"click-dragged", Step("ET_ON_CLICK_DRAG_OBJ", false, "key"),
       [](THintEvents& e) { e.click_drag_object = "key"; }, true},
      {"a name is no game 0", Step("ET_ON_CLICK_DRAG_OBJ", false, "key"),
       [](THintEvents& e) { e.played_game = 0; }, false},
      {"game 0 played", Step("ET_ON_CLICK_DRAG_OBJ", false, "0"),
       [](THintEvents& e) { e.played_game = 0; }, true},
      {"game 2 played", Step("ET_ON_PLAY_GAME", false, "2"),
       [](THintEvents& e) { e.played_game = 2; }, true},
      {"misspelt kind", Step("ET_time", false, "0"), all, false},
      {"kind in another case", Step("find_obj", false, "x"), all, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g_HintEvents = THintEvents{};
    // Needed between the rows: "clicked this frame" puts "b" into this set, and the next row waits
    // for the same "b" and must not fire.
    g_ClickedButtons.clear();
    // Some posts write to the store they are given, others go through the PostHint functions,
    // which reach the same global store.
    row.post(g_HintEvents);
    // HandleEvent may change the step, for instance its timer, so it gets a copy of the const row.
    TStepHint step = row.step;
    EXPECT_EQ(manager.HandleEvent(step), row.fires);
  }
}

TEST_F(HintEventsTest, ATestPublishesItsKindAndTexts) {
  TStepHint waiting = Step("FIND_OBJ", false, "a", "b");
  waiting.param5 = "five";
  // The closing side gets another kind and another text than the opening side, so the published
  // values show which side was tested.
  waiting.close_type = "ET_OK";
  waiting.close_event = ET_OK;
  waiting.param2 = "closing";
  // Nothing was posted, so the step does not fire; its kind and texts are published nevertheless.
  EXPECT_FALSE(manager.HandleEvent(waiting));
  EXPECT_EQ(g_HintEvents.current_kind, FIND_OBJ);
  EXPECT_EQ(g_HintEvents.current_text_a, "a");
  EXPECT_EQ(g_HintEvents.current_text_b, "b");
  EXPECT_EQ(g_HintEvents.current_text_5, "five");
  // From here the step is tested on its closing side, with param2 in place of param1.
  waiting.shown = true;
  // The result does not matter here, and the cast says so; the call is made for what it publishes.
  static_cast<void>(manager.HandleEvent(waiting));
  EXPECT_EQ(g_HintEvents.current_kind, ET_OK);
  EXPECT_EQ(g_HintEvents.current_text_a, "closing");
  // param4 is empty, and it must replace the "b" left from the opening test.
  EXPECT_EQ(g_HintEvents.current_text_b, "");
}

TEST_F(HintEventsTest, StickyEventsAreTakenByTheStepThatFires) {
  // This event outlasts the frame's reset, so something else has to end it: the step that fires
  // empties it, and the same step tested again finds nothing.
  g_HintEvents.inventory_icon_object = "gem";
  TStepHint icon = Step("ET_TEST_INVENTORY_OBJECT_ICON", false, "gem");
  EXPECT_TRUE(manager.HandleEvent(icon));
  EXPECT_TRUE(g_HintEvents.inventory_icon_object.empty());
  EXPECT_FALSE(manager.HandleEvent(icon));

  g_HintEvents.notebook_first_write = true;
  // The text is a delay in seconds that runs once the flag is set. With frames of 1 second the
  // timer stands at 0, 1 and 2 in the three tests, and just the last has reached 1.5.
  TStepHint write = Step("ET_NOTEBOOK_FIRST_WRITE", false, "1.5");
  kit.Engine().frameDelta = 1.0f;
  EXPECT_FALSE(manager.HandleEvent(write));  // timer 0 -> 1
  EXPECT_FALSE(manager.HandleEvent(write));  // 1 -> 2
  EXPECT_TRUE(manager.HandleEvent(write));
  // Neither failed test may take the flag, or the third could not fire. The one that fires takes
  // it and sets the timer back to 0.
  EXPECT_FALSE(g_HintEvents.notebook_first_write);
  EXPECT_EQ(write.event_time, 0.0f);
}

TEST_F(HintEventsTest, TimeFiresOnceTheFramesReachItAndStartsAgain) {
  // Sums of 0.5 are exact in a float, so the timer meets 2.5 without a rounding error that could
  // cost one more test.
  kit.Engine().frameDelta = 0.5f;
  TStepHint step = Step("ET_TIME", false, "2.5");
  // The second round uses the same step and gives the same count only if firing has set its timer
  // back to 0.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Starts at 1 for the test that ends the loop, and each failed test adds one. The limit of 20
    // stops a step that does not fire from looping forever.
    int tests = 1;
    while (!manager.HandleEvent(step) && tests < 20) ++tests;
    // A test compares first and adds the frame afterwards: five failed tests bring the timer to
    // 2.5, and the sixth finds it there.
    EXPECT_EQ(tests, 6);  // 2.5 s of 0.5 s frames, tested once more
    EXPECT_EQ(step.event_time, 0.0f);
  }
}

TEST_F(HintEventsTest, TheExitSplashAndTheLaboratoryHoldSteps) {
  // Both events stay posted for the whole test, as HandleEvent does not take them, so a step that
  // does not fire is held by a dialog and not by a missing event.
  g_HintEvents.level_accepted = true;
  g_HintEvents.first_hidden_accept = true;
  TStepHint accept = Step("ET_ACCEPT_LEVEL", false);
  TStepHint start = Step("ET_FIRST_HIDDEN_ACCEPT", false);

  LoadLayer({{"exit_splash", true}, {"laboratory_dialog", true}});
  // ET_ACCEPT_LEVEL is not held by either dialog, although both are shown.
  EXPECT_TRUE(manager.HandleEvent(accept));
  EXPECT_FALSE(manager.HandleEvent(start));
  EXPECT_EQ(g_HintEvents.current_kind, ET_FIRST_HIDDEN_ACCEPT) << "published all the same";

  LoadLayer({{"exit_splash", false}, {"laboratory_dialog", true}});
  // The exit splash is hidden now, so the laboratory alone is enough to hold the step.
  EXPECT_FALSE(manager.HandleEvent(start));
  // upper_gui lifts the laboratory's hold: the same step under the same dialogs now fires.
  start.hint_desc.upper_gui = true;
  EXPECT_TRUE(manager.HandleEvent(start));
  // Taken back, so the last check passes because the laboratory is hidden and not because of this
  // flag.
  start.hint_desc.upper_gui = false;

  LoadLayer({{"exit_splash", false}, {"laboratory_dialog", false}});
  EXPECT_TRUE(manager.HandleEvent(start));
}

TEST_F(HintEventsTest, TheResetKeepsOnlyTheStickyEvents) {
  PostHintDialogShown("d");
  PostHintDialogClosed("d");
  PostHintButtonClick("b");
  THintEvents& e = g_HintEvents;
  // Every text gets a value that differs from its default, so one that the reset forgets shows up
  // in the comparison. current_text_a stands for the published texts, which ResetFrame must leave
  // alone.
  for (std::string* text : {&e.drag_combi_object, &e.created_combi_object, &e.found_object,
                            &e.combined_inventory_object, &e.given_inventory_object,
                            &e.clicked_active_object, &e.iterated_object, &e.inventory_icon_object,
                            &e.combine_drag_object, &e.click_drag_object, &e.current_text_a}) {
    text->clear();
    text->push_back('x');
  }
  e.started_game = e.closed_mini_game = e.played_game = e.current_kind = 4;
  for (bool* flag :
       {&e.object_rotated, &e.level_accepted, &e.first_pair_game, &e.first_fallen_game,
        &e.notebook_first_write, &e.first_hidden_accept, &e.inventory_opened, &e.palette_created,
        &e.palette_brush_painted, &e.palette_first_paint, &e.notebook_closed})
    *flag = true;

  e.ResetFrame();
  // A new store holds the defaults, and the lines below put back what a frame's reset keeps. A
  // field not named there has to return to its default.
  THintEvents expected;
  expected.inventory_icon_object = "x";
  expected.first_pair_game = expected.first_fallen_game = expected.notebook_first_write = true;
  expected.current_kind = 4;  // the published values go at the start of an update
  expected.current_text_a = "x";
  EXPECT_EQ(e.shown_dialogs, expected.shown_dialogs);
  EXPECT_EQ(e.closed_dialogs, expected.closed_dialogs);
  EXPECT_EQ(e.clicked_buttons, expected.clicked_buttons);
  // Pointers to members compare the same field in both stores. A field added to THintEvents is not
  // covered until it is listed both here and where the values are set above.
  for (auto field : {&THintEvents::drag_combi_object, &THintEvents::created_combi_object,
                     &THintEvents::found_object, &THintEvents::combined_inventory_object,
                     &THintEvents::given_inventory_object, &THintEvents::clicked_active_object,
                     &THintEvents::iterated_object, &THintEvents::inventory_icon_object,
                     &THintEvents::combine_drag_object, &THintEvents::click_drag_object,
                     &THintEvents::current_text_a})
    EXPECT_EQ(e.*field, expected.*field);
  for (auto field : {&THintEvents::started_game, &THintEvents::closed_mini_game,
                     &THintEvents::played_game, &THintEvents::current_kind})
    EXPECT_EQ(e.*field, expected.*field);
  for (auto field :
       {&THintEvents::object_rotated, &THintEvents::level_accepted, &THintEvents::first_pair_game,
        &THintEvents::first_fallen_game, &THintEvents::notebook_first_write,
        &THintEvents::first_hidden_accept, &THintEvents::inventory_opened,
        &THintEvents::palette_created, &THintEvents::palette_brush_painted,
        &THintEvents::palette_first_paint, &THintEvents::notebook_closed})
    EXPECT_EQ(e.*field, expected.*field);

  // The published kind and texts are cleared by a call of their own, because they have to outlive
  // the reset at the end of a frame.
  e.ClearPublished();
  // -1 stands for no kind, the value a waiting engine also leaves behind.
  EXPECT_EQ(e.current_kind, -1);
  EXPECT_TRUE(e.current_text_a.empty());
}

TEST_F(HintEventsTest, ACloseAlreadyPostedIsSeenForThreeKindsOnly) {
  // A row gives the closing kind, its param2 and one event. posted tells whether the close counts
  // as already there, which lets the engine pass the step without showing it.
  struct Row {
    const char* kind;
    const char* param2;
    std::function<void(THintEvents&)> post;
    bool posted;
  };
  // ET_START_GAME looks at played_game here and ignores started_game, although started_game fires
  // the same kind in HandleEvent. A dialog already shown does not count, nor does a time of 0,
  // which would otherwise pass the step at once.
  const Row rows[] = {
      {"FIND_OBJ", "item", [](THintEvents& e) { e.found_object = "item"; }, true},
      {"FIND_OBJ", "item", [](THintEvents& e) { e.found_object = "box"; }, false},
      {"ET_GIVE_INVENTORY_OBJECT", "rope",
       [](THintEvents& e) { e.given_inventory_object = "rope"; }, true},
      {"ET_START_GAME", "2", [](THintEvents& e) { e.played_game = 2; }, true},
      {"ET_START_GAME", "2", [](THintEvents& e) { e.started_game = 2; }, false},
      {"ET_ACTIVE_DLG", "d", [](THintEvents& e) { e.shown_dialogs = {"d"}; }, false},
      {"ET_TIME", "0", [](THintEvents&) {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.kind) + " " + row.param2);
    // Without this the "item" found in the first row, or the game played in the fourth, would
    // still be there for the rows after it.
    g_HintEvents = THintEvents{};
    row.post(g_HintEvents);
    TStepHint step;
    // Only the closing side is filled in; the step has not been shown, which is when this question
    // is asked.
    step.close_type = row.kind;
    step.close_event = HintEventKind(row.kind);
    step.param2 = row.param2;
    EXPECT_EQ(manager.IsClosePosted(step), row.posted);
  }
}

}  // namespace
