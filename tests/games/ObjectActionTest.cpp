// Object actions of the hidden-object game: what each state action does on
// a press, timed states, the description dialog with a cast item, a step
// completed once however often it is pressed, the carried ActiveDrag object
// and its drop test, and whether an object can be acted on.
#include <gtest/gtest.h>

#include <functional>

#include "ActionBench.h"
#include "app/player/Profile.h"
#include "gui/HintPosts.h"
#include "world/ObjectAction.h"
#include "world/TaskDisplay.h"
#include "xml/Location.h"

namespace {

// Presses objects on the action bench and reads the traces a press leaves: the object's state, the
// inventory, sounds, hint events and the player's profile. A test builds state descriptions with
// State, puts objects into the scene with Place and drives the game with Press and Frame. Much of
// what is checked lives in globals, so tests and table rows clear it between steps; otherwise one
// press would be judged by the traces of an earlier one.
class ObjectAction : public ActionBench {};

TEST_F(ObjectAction, EachActionOnAPress) {
  // One action and its expected result. A null check means that the state comparison is the whole
  // test for that action.
  struct Row {
    const char* mode;
    int stateAfter;  // the object's state after the press; -1: it left the scene
    std::function<void(ObjectAction&, ActionObject*)> check;
  };
  const Row rows[] = {
      {"ToInventory", -1,
       [](ObjectAction& t, ActionObject*) {
         EXPECT_EQ(t.ItemCount("light"), 1);
         EXPECT_TRUE(t.Played("to_inventory_obj"));
         EXPECT_EQ(t.game->flying_objects.size(), 1u) << "the lamp's picture flies";
         EXPECT_EQ(g_FlyingObjectCount, 1);
       }},
      {"Click", 1,
       [](ObjectAction& t, ActionObject*) {
         EXPECT_TRUE(t.bench.Profile().progress.object_name_sets[12].contains("key"));
         EXPECT_EQ(g_HintEvents.clicked_active_object, "light");
       }},
      {"ActiveAny", -1,
       [](ObjectAction& t, ActionObject*) {
         EXPECT_TRUE(t.bench.Profile().progress.object_name_sets[12].contains("key"));
       }},
      {"ActiveDrag", 0,
       [](ObjectAction&, ActionObject* o) {
         EXPECT_EQ(g_DraggedSpriteObject, o);
         // The press leaves the object being carried. Dropping the pointer here lets the next row
         // start with nothing in hand.
         g_DraggedSpriteObject = nullptr;
       }},
      {"DialogActive", 0,
       [](ObjectAction& t, ActionObject* o) {
         EXPECT_TRUE(t.Played("active_obj_click_dialog"));
         // The step of state 0 is recorded as completed although the object stays in state 0, so
         // current_state alone does not tell whether a step is done.
         EXPECT_EQ(o->completed_step_state, 0);
       }},
      {"PersDialog", 0,
       [](ObjectAction& t, ActionObject*) {
         EXPECT_FALSE(t.Played("active_obj_click_dialog")) << "no conversation dialog";
       }},
      {"GroupObj", 0, nullptr},
      {"AutoPlayGame", 0, nullptr},
      {"CombineObjOnCreate", 0, nullptr},
      {"NextLocationStart", 0, nullptr},
      {"SwapSpriteStates", 0, [](ObjectAction&, ActionObject* o) { EXPECT_EQ(o->swaps, 1); }},
      {"MoviePlay", 0, nullptr},
      {"ScrollToBackScreen", 0,
       [](ObjectAction& t, ActionObject*) { EXPECT_EQ(t.game->camera_glide_active, 1); }},
      {"AviPlay", 0, nullptr},
      {"CreatePalette", -1,
       [](ObjectAction& t, ActionObject*) {
         // The palette takes input from now on; its first showing still
         // flashes in.
         EXPECT_EQ(t.bench.Profile().progress.palette.palette_enabled, 1);
         EXPECT_EQ(t.bench.Profile().progress.palette.palette_flag, 0);
         EXPECT_TRUE(g_HintEvents.palette_created);
         EXPECT_EQ(t.ItemCount("light"), 1);
       }},
      {"ToBrush", 1,
       [](ObjectAction& t, ActionObject*) {
         // The second parameter, the text 12, arrives here as a number.
         EXPECT_EQ(t.bench.Profile().progress.palette.palette_entries, std::vector<int32_t>{12});
       }},
      {"ToPaint", -1,
       [](ObjectAction& t, ActionObject*) {
         EXPECT_EQ(t.bench.Profile().progress.palette.palette_extra_entries,
                   std::vector<int32_t>{12});
       }},
  };
  // A new action breaks this count until it gets a row. The one added to the table's 17 rows
  // stands for WaitTime.
  ASSERT_EQ(std::size(rows) + 1, size_t(kObjectActionCount)) << "WaitTime has its own test";
  Start();
  // Each row has its own place, 40 px to the right of the last, from 20 up to 660 for the
  // seventeenth. Objects that stay in the scene are thus out of the way of later presses.
  float x = 20.0f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    // Without a new mark the PersDialog row would still find the dialog sound of the DialogActive
    // row before it.
    MarkSounds();
    g_HintEvents.ResetFrame();
    // Every row gets the same two parameters, and each action takes from them what it uses: Click
    // records key in set 12, while ToBrush takes just the 12.
    TStateHidingObjDesc first = State(row.mode, "key", "12");
    first.active_obj = true;
    // The description is lamp, but the inventory and the hint events know the object as light,
    // which is the name the checks use.
    ActionObject* object = Place("lamp", x, 100, {first, State("")});
    Press(x + 5, 105);
    if (row.stateAfter == -1) {
      // The press may have destroyed the object, so IsAlive comes first and the short circuit
      // keeps a dead pointer from being read. An object that is hidden or has moved on passes as
      // well.
      EXPECT_FALSE(g_WorldObjectRegistry.IsAlive(object) && object->IsVisible() &&
                   object->current_state == 0);
    } else {
      ASSERT_TRUE(g_WorldObjectRegistry.ContainsObject(object));
      EXPECT_EQ(object->current_state, row.stateAfter);
    }
    // For rows that expect -1 the pointer may no longer be valid, which is why their checks leave
    // that parameter unused.
    if (row.check) row.check(*this, object);
    game->ClearFlyingObjects();
    // Both ToInventory and CreatePalette expect a count of exactly 1 for light, so items must not
    // carry over between rows.
    Items().clear();
    x += 40.0f;
  }
}

TEST_F(ObjectAction, AWaitingStateAdvancesAfterItsTimeAndActsInsteadOfTheMouse) {
  Start();
  ActionObject* kettle = Place("lamp", 100, 100, {State("WaitTime", "2.5"), State("")});
  ActionObject* key = Place("key", 300, 100, {State("Click"), State("")});
  // Twelve frames of 0.2 s stop just short of the 2.5 s wait. The frame after the press brings the
  // total to at least 2.6 s and the state advances.
  for (int i = 0; i < 12; ++i) Frame({}, 0.2f);  // 2.4 s
  EXPECT_EQ(kettle->current_state, 0);
  Press(305, 105);  // the waiting object is "the object": the key is not clicked
  EXPECT_EQ(key->current_state, 0);
  Frame({}, 0.2f);
  EXPECT_EQ(kettle->current_state, 1);
}

TEST_F(ObjectAction, ADialogWithACastItemShowsAndCompletesNothing) {
  Start();
  TStateHidingObjDesc waits = State("DialogActive", "book.xml");
  // The state asks for a key, which the test does not put into the inventory. The dialog still
  // opens, but the step stays open and its gift is withheld.
  waits.inventory_cast_obj = "key";
  waits.inventory_add_obj = "light";
  ActionObject* book = Place("masked", 100, 100, {waits, State("")});
  Press(105, 105);
  EXPECT_TRUE(Played("active_obj_click_dialog"));
  // Compare the DialogActive row of the table, where no cast item is set and the same press
  // completes step 0.
  EXPECT_EQ(book->completed_step_state, -1);
  EXPECT_EQ(ItemCount("light"), 0);
  EXPECT_EQ(book->current_state, 0);
}

TEST_F(ObjectAction, AStepCompletesOnceHoweverOftenItIsPressed) {
  Start();
  // A dialog state that gives an item and records for another game.
  TStateHidingObjDesc gives = State("DialogActive", "book.xml");
  gives.inventory_add_obj = "light";
  gives.activated_objects = {{"door", 3, -1}};
  Place("masked", 100, 100, {gives, State("")});
  // The dialog leaves the object in state 0, so all three presses meet the same state and the same
  // gift. A count of 1 shows that the completed step is not paid out again.
  for (int i = 0; i < 3; ++i) Press(105, 105);
  EXPECT_EQ(ItemCount("light"), 1);

  // The palette: one item, the next state's consequences wait.
  TStateHidingObjDesc palette = State("CreatePalette");
  TStateHidingObjDesc next = State("Click");
  next.inventory_add_obj = "key";
  // The next state carries an item and a record for game 4, so that running its consequences too
  // early would show in either place.
  next.iterated_objects = {{"gate", 4, -1}};
  Place("lamp", 200, 100, {palette, next});
  Press(205, 105);
  // One light came from the dialog above and the second from the palette object, as the inventory
  // is not cleared in between.
  EXPECT_EQ(ItemCount("light"), 2) << "the palette object itself";
  EXPECT_EQ(ItemCount("key"), 0) << "the next state's item waits for its step";
  EXPECT_FALSE(bench.Profile().progress.object_name_pairs[4].contains("gate"));
}

TEST_F(ObjectAction, ACompletedStepWritesItsNotepadPageAndTellsTheFirstWriteOfTheLevel) {
  // Static storage lets the hooks below write the counter without a capture. It also survives a
  // repeated run, hence the separate reset.
  static int shown = 0;
  shown = 0;
  g_TaskDisplayHooks.start_notepad_particle = [] { shown += 1; };
  // The particle adds 1 and the animation 10, so one of each reads as 11 and two of each as 22.
  g_TaskDisplayHooks.play_notepad_add_animation = [] { shown += 10; };
  g_HintEvents.notebook_first_write = false;
  bench.Profile().notepad_pages = {5};
  g_LevelStartNotepadPageCount = 1;  // a page from an earlier level
  Start();
  TStateHidingObjDesc first = State("Click");
  // The value counts pages from one while the profile stores them from zero: 3 is saved as 2, and
  // 1 further down as 0.
  first.iterate_notebook = 3;
  TStateHidingObjDesc second = first;
  second.iterate_notebook = 1;
  Place("masked", 100, 100, {first, State("")});
  Place("lamp", 200, 100, {second, State("")});
  Press(105, 105);
  EXPECT_EQ(bench.Profile().notepad_pages, (std::vector<int32_t>{5, 2}));
  EXPECT_TRUE(g_HintEvents.notebook_first_write);
  EXPECT_EQ(shown, 11) << "the particle and the add animation";
  // Cleared by hand, so that the second press would have to set it again to be noticed.
  g_HintEvents.notebook_first_write = false;
  Press(205, 105);
  EXPECT_EQ(bench.Profile().notepad_pages, (std::vector<int32_t>{5, 2, 0}));
  EXPECT_FALSE(g_HintEvents.notebook_first_write) << "the level's second page";
  EXPECT_EQ(shown, 22);
  // The hooks and the page count are globals and would otherwise act in later tests.
  g_TaskDisplayHooks = {};
  g_LevelStartNotepadPageCount = 0;
}

TEST_F(ObjectAction, ADraggedObjectActsOnlyWhereItReallyTouchesItsTarget) {
  for (const auto& [picture, touches] : {std::pair{"soft", false}, {"solid", true}}) {
    SCOPED_TRACE(picture);
    // The fixture is torn down and rebuilt by hand so the second picture starts from a fresh
    // scene. The calls stay balanced with the ones gtest makes around the test.
    TearDown();
    SetUp();
    Start();
    TStateHidingObjDesc drag = State("ActiveDrag", "key");
    ActionObject* log = Place("lamp", 100, 100, {drag, State("")});
    ActionObject* hearth = Place("key", 400, 100, {State(""), State("")});
    log->description->states[0].sprite_image = Picture(picture);
    hearth->description->states[0].sprite_image = Picture("solid");
    Press(102, 102);  // grabbed 2 px into the picture
    ASSERT_EQ(g_DraggedSpriteObject, log);
    Frame({300, 300});  // carried: the update only picks the cursor
    EXPECT_EQ(g_DraggedSpriteObject, log);
    // With the 2 px grip kept, the picture's corner lands at 401, 101, one pixel inside the
    // hearth's corner at 400, 100. The positions are the same in both runs, so the dragged picture
    // alone decides whether they touch.
    Press(403, 103);  // dropped over the hearth
    EXPECT_EQ(log->current_state, touches ? 1 : 0);
    EXPECT_EQ(hearth->current_state, touches ? 1 : 0);
    EXPECT_EQ(g_HintEvents.combine_drag_object, touches ? "light" : "");
    // Either way the picture flies back and the drag ends.
    for (int i = 0; i < 200 && g_DraggedSpriteObject; ++i) Frame({403, 103});
    EXPECT_EQ(g_DraggedSpriteObject, nullptr);
    EXPECT_FALSE(game->sprite_drag_done);
  }
}

TEST_F(ObjectAction, WhetherAnObjectCanBeActedOnNow) {
  TSubLocation sub;
  sub.n = 0;
  g_CurrentLocation.Location = {sub};
  g_CurrentSubLocation = 0;
  desc.n = 0;
  Start();
  THidingObjectDesc* lamp = g_WorldObjectRegistry.FindDescription("lamp");
  THidingObjectDesc* key = g_WorldObjectRegistry.FindObject("key");
  // A key counts as held from two parts on, which separates the rows holding one and two.
  key->inventory_max_parts = 2;
  struct Row {
    const char* what;
    TStateHidingObjDesc state;
    int held;  // keys in the inventory
    // The index of the state the object is placed in; 5 lies past the end of the single state each
    // row sets up.
    int placed;
    bool expected;
  };
  TStateHidingObjDesc hidden = State("Click");
  hidden.no_hint = true;
  TStateHidingObjDesc cast = State("");
  cast.inventory_cast_obj = "key";
  TStateHidingObjDesc automatic = State("");
  automatic.auto_play = true;
  const Row rows[] = {
      {"a click", State("Click"), 0, 0, true},
      {"a pick-up", State("ToInventory"), 0, 0, true},
      {"a conversation", State("PersDialog"), 0, 0, true},
      {"an automatic state", automatic, 0, 0, true},
      {"a plain state", State("GroupObj"), 0, 0, false},
      {"no hint", hidden, 0, 0, false},
      {"a cast item not held", cast, 0, 0, false},
      {"too few parts of the cast item", cast, 1, 0, false},
      {"enough parts of the cast item", cast, 2, 0, true},
      {"no state", State("Click"), 0, 5, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    lamp->states = {row.state};
    Items().clear();
    // With nothing held no entry is added, so that case is a missing item and not an entry of zero
    // parts.
    if (row.held) AddInventoryItem(Items(), "key", -1, row.held, 0);
    TObjectPlacement placement{"light", row.placed, true};
    bool passage = false;
    EXPECT_EQ(game->IsObjectActionAvailable(lamp, placement, {}, 0, &passage, 0), row.expected);
    // The query must answer without changing the placement it was given.
    EXPECT_FALSE(placement.disable);
  }
  // Iterations other games recorded move the state on.
  lamp->states = {State("GroupObj"), State("Click")};
  // The record sits under 0, the number given to desc.n above. It lifts the object from state 0, a
  // GroupObj that offers no action, to state 1, a Click that does.
  bench.Profile().progress.object_name_pairs[0]["light"] = {1, 0};
  TObjectPlacement placement{"light", 0, false};
  EXPECT_TRUE(game->IsObjectActionAvailable(lamp, placement, {}, 0, nullptr, 0));
  EXPECT_FALSE(game->IsObjectActionAvailable(nullptr, placement, {}, 0, nullptr, 0));
  // The call that has just returned true is repeated with no current sub-location, which alone
  // turns the answer to false.
  g_CurrentSubLocation = -1;
  EXPECT_FALSE(game->IsObjectActionAvailable(lamp, placement, {}, 0, nullptr, 0));
  g_CurrentLocation = TLocation();
}

}  // namespace
