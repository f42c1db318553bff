// Items of the strip used on scene objects, scene objects carried onto
// their combination partners, passages into other sub-locations, the
// find-then-open texts of a press, and the developer keys and lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "ActionBench.h"
#include "app/player/DeveloperFlags.h"
#include "games/GameDialogs.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "world/SubLocationDependencies.h"
#include "xml/Game.h"
#include "xml/Location.h"

namespace {

// Whole player actions are played here through Press and Frame and judged by what they leave
// behind. Hold fills the profile list and the strip with the same items, then UseAt carries one
// out and releases it over a point. The effects show in the object's state and its presence in the
// scene, the profile entries, the strip's calls, the posted events and the sounds. The dialog
// hooks are replaced by recorders that write into static lists, and the changed globals are put
// back in TearDown.
class ItemUse : public ActionBench {
 protected:
  // The prompt dialog and the two text lines are looked up by these names in the tests.
  std::string ExtraHud() override {
    return GameBench::Dialog("hint_obj_dialog", nullptr) +
           GameBench::Dialog("promt_dialog1", nullptr) + GameBench::Text("game_obj_state") +
           GameBench::Text("game_state_control");
  }
  // The lists are static and would carry entries over from an earlier test, so they are emptied
  // first.
  void SetUp() override {
    ActionBench::SetUp();
    refusals.clear();
    prompts.clear();
    g_GameDialogs.showObjectDescription = [](CXDialog*, const std::string& path) {
      refusals.push_back(path);
      return true;
    };
    g_GameDialogs.setPromt = [](CXDialog*, const TPromt& prompt) { prompts.push_back(prompt); };
    for (const char* sound : {"use_inv_obj", "wrong_use_inv_obj", "find_composite_object"})
      bench.kit.AddManagerSound(sound);
    key = g_WorldObjectRegistry.FindObject("key");
    saved_cheats = g_CheatsOn;
  }
  // The globals are reset before the base fixture takes its own parts down. The cheat flag returns
  // to its value from before the test, not to a fixed one.
  void TearDown() override {
    g_CheatsOn = saved_cheats;
    g_ShowObjectStateText = false;
    g_DevKeyF2 = false;
    g_SubLocationDependencies.clear();
    ActionBench::TearDown();
  }
  // The player holds the items (one each) and the strip shows them.
  void Hold(const std::vector<std::string>& names) {
    Items().clear();
    for (const std::string& name : names) Items().push_back({name});
    strip->slots = names;
  }
  // The item is carried out of the strip and released over (x, y).
  void UseAt(const char* item, float x, float y) {
    strip->hold = kStripHolding;
    strip->held = strip->SlotIndex(item);
    Frame({x, y, {1}, {}, {1}}, 0.0f);
    // The strip's end of the drag names the item (no combination).
    g_DraggedInventoryItem = item;
    strip->calls.clear();
    MarkSounds();
    Frame({x, y, {}, {1}, {}}, 0.0f);
  }
  // A state with no mode of its own that opens only for this item.
  static TStateHidingObjDesc Waits(const char* item) {
    TStateHidingObjDesc state = State("");
    state.inventory_cast_obj = item;
    return state;
  }
  // Addresses are compared and the object is never read, so this may be asked about one the game
  // has already deleted.
  bool InScene(CWorldObject* object) const {
    for (auto& [id, field] : g_WorldObjectRegistry.fields)
      for (const auto& o : field.objects)
        if (o.get() == object) return true;
    return false;
  }
  // The positions of the game events 4 and 5 among all posted events.
  std::vector<int> DragEndEvents() const {
    std::vector<int> order;
    for (const TPostedEvent& posted : bench.kit.events)
      if (posted.channel == GUI_CHANNEL_GAME &&
          (posted.event == GME_DRAG_ENDED || posted.event == GME_DRAG_ENDED_IN_GAME))
        order.push_back(posted.event);
    return order;
  }
  // A missing line gives "?", which keeps it apart from a line that is there but empty.
  std::u16string LineText(const char* name) const {
    auto* line = dynamic_cast<CText*>(g_GuiManager.GetDialog(2, name));
    return line ? line->GetText() : u"?";
  }
  bool LineVisible(const char* name) const {
    const CBaseGui* line = g_GuiManager.GetDialog(2, name);
    return line && line->IsVisible();
  }

  // Static because the hooks are lambdas without captures and can reach no fixture instance.
  static inline std::vector<std::string> refusals;
  static inline std::vector<TPromt> prompts;
  THidingObjectDesc* key = nullptr;
  bool saved_cheats = false;
};

TEST_F(ItemUse, AnItemUsedTwiceIsCarriedAfterTheFirstUseAndGoesAfterTheSecond) {
  Start();
  // The item lasts for two uses: the first raises use_count to 1 and keeps the entry with count 1,
  // the second reaches 2 and removes it.
  key->inventory_use_cnt = 2;
  TStateHidingObjDesc hinge = Waits("key");
  // With this flag the use moves the object on to its next state, so both objects stay in the
  // scene.
  hinge.iterate_obj = true;
  ActionObject* first = Place("masked", 100, 100, {hinge, State("")});
  ActionObject* second = Place("lamp", 300, 100, {hinge, State("")});
  Hold({"key"});

  UseAt("key", 105, 105);
  EXPECT_EQ(first->current_state, 1);
  EXPECT_TRUE(Played("use_inv_obj"));
  ASSERT_NE(FindInventoryEntry(Items(), "key"), nullptr);
  EXPECT_EQ(ItemCount("key"), 1);
  EXPECT_EQ(FindInventoryEntry(Items(), "key")->use_count, 1);
  // No end of the drag is announced while the item has a use left, because it stays in the
  // player's hand.
  EXPECT_TRUE(DragEndEvents().empty());
  EXPECT_EQ(std::count(strip->calls.begin(), strip->calls.end(), "remove key"), 0);

  UseAt("key", 305, 105);
  EXPECT_EQ(second->current_state, 1);
  EXPECT_EQ(FindInventoryEntry(Items(), "key"), nullptr);
  EXPECT_EQ(DragEndEvents(), (std::vector<int>{GME_DRAG_ENDED, GME_DRAG_ENDED_IN_GAME}));
  // The exact order matters: the hold is released and the drag cancelled silently before the slot
  // is removed, and the strip is rebuilt again afterwards with nothing selected.
  EXPECT_EQ(strip->calls, (std::vector<std::string>{"hold 0", "rebuild", "cancel silent",
                                                    "remove key", "rebuild", "select none"}));
  EXPECT_TRUE(InScene(first) && InScene(second)) << "advanced, not found";
}

// The flags of the opened state choose one of three results. active_obj enables the object and
// leaves it in state 0, iterate_obj moves it to state 1 and leaves it disabled, and with neither
// it is found and leaves the scene.
TEST_F(ItemUse, TheStateTheItemOpensDecidesWhetherTheObjectIsFound) {
  struct Row {
    const char* what;
    bool active, iterate;
    int stateAfter;
    bool enabledAfter;
    bool found;
  };
  const Row rows[] = {
      {"an active_obj state enables", true, false, 0, true, false},
      {"an iterate_obj state advances", false, true, 1, false, false},
      {"a plain state finds", false, false, 0, false, true},
  };
  Start();
  // Using the key also takes the held "light", its part, so of the three items only "wall" is left
  // after each row.
  key->parts_names = {"light"};
  // Objects that were not found stay in the scene, so each row places its box 60 further right,
  // clear of the earlier ones.
  float x = 100.0f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TStateHidingObjDesc lock = Waits("key");
    lock.active_obj = row.active;
    lock.iterate_obj = row.iterate;
    ActionObject* box = Place("masked", x, 100, {lock, State("")});
    box->enabled = false;
    Hold({"light", "key", "wall"});
    UseAt("key", x + 5, 105);
    // An object placed as "masked" is counted under the name "wall".
    EXPECT_EQ(game->found_counts.contains("wall"), row.found);
    EXPECT_EQ(InScene(box), !row.found);
    // A found box has been deleted, so its fields may be read only in the other rows.
    if (!row.found) {
      EXPECT_EQ(box->completed_step_state, 0);
      EXPECT_EQ(box->current_state, row.stateAfter);
      EXPECT_EQ(box->enabled, row.enabledAfter);
    }
    // The held part goes, and with parts the item is used up.
    EXPECT_EQ(FindInventoryEntry(Items(), "light"), nullptr);
    EXPECT_EQ(FindInventoryEntry(Items(), "key"), nullptr);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0].name, "wall");
    game->found_counts.clear();
    x += 60.0f;
  }
}

TEST_F(ItemUse, WithoutADescriptionOrInTheRevertGame) {
  Start();
  // An item without a description: the step completes, the items stay.
  TStateHidingObjDesc lid = Waits("ghost");
  lid.iterate_obj = true;
  ActionObject* chest = Place("masked", 100, 100, {lid, State("")});
  Hold({"ghost"});
  UseAt("ghost", 105, 105);
  EXPECT_EQ(chest->completed_step_state, 0);
  EXPECT_EQ(chest->current_state, 1);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0].count, 1);
  EXPECT_EQ(Items()[0].use_count, 0);
  // In the revert game the used-up item leaves from the end of the list;
  // the others keep their order.
  desc.game_type = 43;
  g_GameParams.max_visible_elements_rever_xo = 5;
  Place("lamp", 300, 100, {Waits("key"), State("")});
  // The used item sits in the middle, so the check shows that its neighbours keep their order
  // after it is gone.
  Hold({"wall", "key", "light"});
  UseAt("key", 305, 105);
  ASSERT_EQ(Items().size(), 2u);
  EXPECT_EQ(Items()[0].name, "wall");
  EXPECT_EQ(Items()[1].name, "light");
}

// A refusal names the state's own dialog, plays the wrong-use sound and sends the item back to the
// strip. The door's state and the item's count stay as they were.
TEST_F(ItemUse, AWrongItemIsRefusedAndFliesBack) {
  Start();
  TStateHidingObjDesc lock = Waits("key");
  lock.false_inventory_click_dialog = "Notes/locked.xml";
  lock.sprite_image = Picture("solid");
  ActionObject* door = Place("masked", 100, 100, {lock, State("")});
  Hold({"light", "key"});
  UseAt("light", 105, 105);
  EXPECT_EQ(refusals, std::vector<std::string>{"Notes/locked.xml"});
  EXPECT_TRUE(Played("wrong_use_inv_obj"));
  EXPECT_FALSE(Played("use_inv_obj"));
  EXPECT_EQ(strip->calls, (std::vector<std::string>{"cancel", "return"}));
  EXPECT_EQ(door->current_state, 0);
  EXPECT_EQ(ItemCount("light"), 1);
  // The dragged name is cleared on a refusal as well, so the item is not tried again in the next
  // frame.
  EXPECT_EQ(g_DraggedInventoryItem, "");
  // Released beside every object: the door under the carried picture
  // still says why.
  refusals.clear();
  strip->dragged_sprite = Picture("solid");
  // The mouse is released at 600, 600, far from the door at 100, 100, but the carried picture at
  // 102, 102 overlaps it. The door is found through the picture, not through the mouse point.
  strip->drag_pos = engVector(102, 102);
  UseAt("light", 600, 600);
  EXPECT_EQ(refusals, std::vector<std::string>{"Notes/locked.xml"});
  EXPECT_TRUE(Played("wrong_use_inv_obj"));
}

// The first press picks up one half and hides it, and the press on the partner completes the
// whole. The whole's mode then decides whether it flies to the inventory or is found on the spot;
// both count as one found "key".
TEST_F(ItemUse, TwoHalvesCarriedTogetherMakeTheWhole) {
  struct Row {
    const char* what;
    const char* wholeMode;
    bool flies;  // the whole goes to the inventory, else it is found here
  };
  const Row rows[] = {{"a whole for the inventory", "ToInventory", true},
                      {"a whole found in the scene", "", false}};
  Start();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ActionObject* left = Place("lamp", 100, 100, {State("")});
    ActionObject* right = Place("masked", 300, 100, {State("")});
    ActionObject* whole = Place("key", 500, 500, {State(row.wholeMode), State("")});
    // The same number on both halves and on the receiver ties the three together.
    left->combi_mutex = right->combi_mutex = 5;
    whole->receiver_mutex = 5;
    game->find_count = 5;
    // The halves can be carried only while their whole is on the find list, so the list is built
    // after the objects are placed and before the first press.
    game->BuildFindCandidates("key#1");
    MarkSounds();
    Press(105, 105);
    ASSERT_EQ(game->combine_drag_object.object, left);
    EXPECT_FALSE(left->visible);
    Press(305, 105);
    EXPECT_EQ(game->combine_drag_object.object, nullptr);
    // Both halves are gone by now, so their pointers serve only for the address comparison.
    EXPECT_FALSE(InScene(left) || InScene(right)) << "both halves are deleted";
    EXPECT_FALSE(InScene(whole));
    EXPECT_EQ(game->found_counts["key"], 1);
    EXPECT_EQ(Played("to_inventory_obj"), row.flies);
    EXPECT_EQ(ItemCount("key"), row.flies ? 1 : 0);
    EXPECT_EQ(Played("find_composite_object"), !row.flies);
    // Neither press counts as a false click, although the first one finds nothing.
    EXPECT_EQ(game->false_click_count, 0);
    // Flights, counts and items are cleared so that the next row again starts from zero and can
    // expect exactly one.
    game->ClearFlyingObjects();
    game->found_counts.clear();
    Items().clear();
  }
}

TEST_F(ItemUse, AHalfDroppedBesideItsPartnerFliesBack) {
  Start();
  TStateHidingObjDesc half = State("");
  half.sprite_image = Picture("solid");
  ActionObject* left = Place("lamp", 100, 100, {half});
  ActionObject* right = Place("masked", 300, 100, {half});
  ActionObject* whole = Place("key", 500, 500, {State("")});
  left->combi_mutex = right->combi_mutex = 5;
  whole->receiver_mutex = 5;
  game->find_count = 5;
  game->BuildFindCandidates("key#1");
  Press(105, 105);
  ASSERT_EQ(game->combine_drag_object.object, left);
  // This press hits neither half. It does not end the carry at once but starts the return, and the
  // half stays hidden until it is home.
  Press(700, 300);
  EXPECT_TRUE(game->drag_returning);
  // The limit of 300 frames turns a return that never ends into a failed check.
  for (int i = 0; i < 300 && game->combine_drag_object.object; ++i) Frame({700, 300});
  EXPECT_EQ(game->combine_drag_object.object, nullptr);
  EXPECT_TRUE(left->visible);
  EXPECT_TRUE(InScene(left) && InScene(right) && InScene(whole));
  // A half whose whole is not on the list is no half to carry.
  game->BuildFindCandidates("");
  ActionObject* loose = Place("lamp", 200, 300, {State("")});
  loose->combi_mutex = 7;
  Press(205, 305);
  EXPECT_EQ(game->combine_drag_object.object, nullptr);
}

// The cursor and the press follow different rules. A sub-location entered but unfinished still
// shows the passage cursor when its condition is no longer met, yet the press does not leave. A
// finished one gives neither.
TEST_F(ItemUse, APassageOpensItsSubLocationOnlyWhileItIsOpen) {
  TSubLocation first, second;
  first.n = 0;
  second.n = 1;
  g_CurrentLocation.Location = {first, second};
  g_CurrentSubLocation = 0;
  Start();
  TSubGameDesc door;
  // The passage is bound by object name, and the object placed as "masked" below answers to
  // "wall".
  door.clk_object = "wall";
  door.sublocation = 1;
  door.state = 5;  // opens no sub-game
  game->sub_games = {door};
  Place("masked", 100, 100, {State("")});
  struct Row {
    const char* what;
    int record;  // -1 none, else its done flag
    bool met;
    bool cursor;
    bool leaves;
  };
  const Row rows[] = {
      {"never entered, open", -1, true, true, true},
      {"never entered, closed", -1, false, false, false},
      {"entered, unfinished", 0, true, true, true},
      {"entered, unfinished, closed now", 0, false, true, false},
      {"finished", 1, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    bench.Profile().progress.sub_location_progress.clear();
    // The record is written only for 0 and 1; with -1 the progress stays empty, which is the
    // never-entered case.
    if (row.record != -1)
      bench.Profile().progress.sub_location_progress[1].sub_location_done = uint8_t(row.record);
    g_SubLocationDependencies.clear();
    // Sub-location 1 is made to depend on sub-location 0, which has no progress after the clear,
    // so the passage is closed.
    if (!row.met) g_SubLocationDependencies[1][DEPENDENCY_SUBLOC] = {{"0", ""}};
    // -1 means no request, so a value left by the row before cannot pass for a new one.
    game->sub_location_request = -1;
    // A frame with the mouse over the object and no press comes first, so the cursor is checked
    // before the press can change anything.
    Frame({105, 105});
    EXPECT_EQ(g_CursorSet.GetCurrentCursor() == 6, row.cursor);
    Press(105, 105);
    EXPECT_EQ(game->sub_location_request, row.leaves ? 1 : -1);
  }
}

// The text depends on whether the key has been found. The box at 105 answers "locked" and stays in
// the scene on the first press, then "opens" and is found on the third, after the key was taken at
// 305.
TEST_F(ItemUse, AFindThenOpenPairSpeaksOnEachPress) {
  TBlockFindOpen pair;
  pair.find = "key";
  pair.open = "wall";
  pair.find_click_text = "found_key";
  pair.empty_click_text = "locked";
  pair.open_click_text = "opens";
  pair.dlg_pos = engVector(40, 60);
  desc.find_open_objects = {pair};
  Start();
  ActionObject* box = Place("masked", 100, 100, {State("")});
  ActionObject* brass = Place("key", 300, 100, {State("")});
  struct Row {
    const char* what;
    float x;
    const char* text;
    CWorldObject* found;  // null: nothing found
  };
  const Row rows[] = {
      {"the box before the key", 105, "locked", nullptr},
      {"the key", 305, "found_key", brass},
      {"the box after the key", 105, "opens", box},
  };
  CBaseGui* dialog = g_GuiManager.GetDialog(2, "promt_dialog1");
  ASSERT_NE(dialog, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    prompts.clear();
    // Hidden before each press, so a visible dialog afterwards shows that this very press opened
    // it.
    dialog->SetVisible(false);
    Press(row.x, 105);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, row.text);
    EXPECT_EQ(prompts[0].caption, "");
    EXPECT_EQ(prompts[0].position, engVector(50, 50));
    EXPECT_TRUE(dialog->IsVisible());
    // dlg_pos moves the dialog itself to 40, 60, while the position inside the prompt stays at 50,
    // 50.
    EXPECT_EQ(dialog->GetPos(), engVector(40, 60));
    if (row.found) {
      EXPECT_FALSE(InScene(row.found));
    }
  }
  EXPECT_TRUE(game->found_counts.contains("key"));
  EXPECT_TRUE(game->found_counts.contains("wall"));
}

TEST_F(ItemUse, DeveloperKeysActOnlyWithCheatsOn) {
  Start();
  TStateHidingObjDesc lock = Waits("key");
  // Two states wait for the key and a third follows, so PageUp has somewhere to go from state 0.
  ActionObject* box = Place("masked", 100, 100, {lock, lock, State("")});
  key->inventory_max_parts = 0;
  // The developer line is hidden until the developer mode shows it.
  g_GuiManager.GetDialog(2, "game_state_control")->SetVisible(false);
  // The round without cheats runs first and must leave everything as it was; the second starts
  // from the same reset box and empty list, so the differences come from the flag alone.
  for (const bool cheats : {false, true}) {
    SCOPED_TRACE(cheats ? "cheats on" : "cheats off");
    g_CheatsOn = cheats;
    box->SetState(0);
    box->enabled = false;
    Items().clear();
    Frame({105, 105, {34}});  // PageDown at the first state
    EXPECT_EQ(box->current_state, 0) << "never before the first state";
    // With cheats on, PageDown at state 0 enables the box even though there is no earlier state to
    // go to.
    EXPECT_EQ(box->enabled, cheats);
    Frame({105, 105, {33}});  // PageUp
    EXPECT_EQ(box->current_state, cheats ? 1 : 0);
    g_DevKeyF2 = true;
    Frame({105, 105});
    // The key flag is used up even with cheats off, so a press cannot be saved and act later.
    EXPECT_FALSE(g_DevKeyF2);
    // The item given is the one the object under the mouse waits for in its current state.
    EXPECT_EQ(ItemCount("key"), cheats ? 1 : 0);
    // A complete entry is left alone.
    g_DevKeyF2 = true;
    Frame({105, 105});
    EXPECT_EQ(ItemCount("key"), cheats ? 1 : 0);
    Frame({105, 105, {121}});  // F10
    EXPECT_EQ(g_ShowObjectStateText, cheats);
    EXPECT_EQ(LineVisible("game_state_control"), cheats);
  }
  EXPECT_EQ(LineText("game_state_control"), u"State Control Enable: Off");
  // One more frame is run because F10 has only just switched the details on and the object line is
  // written per frame. State 1 and enabled 1 are what PageUp and PageDown left behind.
  Frame({105, 105});
  EXPECT_EQ(LineText("game_obj_state"),
            u"Object : wall Current State: 1 Is Enabled: 1 desc: d Game Num: 0");
}

// Without the details the line stays visible but blank while the mouse is over an object. It is
// hidden only when nothing is under the mouse, so both text and visibility have to be checked.
TEST_F(ItemUse, TheObjectLineIsEmptyWithoutDetailsAndHiddenWithoutAnObject) {
  Start();
  Place("masked", 100, 100, {State("")});
  g_ShowObjectStateText = false;
  Frame({105, 105});
  EXPECT_TRUE(LineVisible("game_obj_state"));
  EXPECT_EQ(LineText("game_obj_state"), u"");
  Frame({600, 600});
  EXPECT_FALSE(LineVisible("game_obj_state"));
}

}  // namespace
