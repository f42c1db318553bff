// Inventory items of the hidden-object game: two strip items combined (in
// either order), a wrong pair, a drop beside the items or while a window
// game is open, the combinable-pair hint, the scene object an item is
// dragged onto, whether a used item is still needed, and the cursor while
// an object is carried.
#include <gtest/gtest.h>

#include "ActionBench.h"
#include "games/CurrentGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "media/GuiEventRegistry.h"
#include "xml/Game.h"

namespace {

// These tests drive what happens when a carried thing meets another: slot against slot in the
// strip, a strip item against a scene object, and a scene object carried by the cursor. Drop sets
// the strip's drag state and dispatches the cancelled-drag event, so the game's own handler runs;
// the other tests call the game's methods or run frames directly. Results are read from the
// strip's recorded calls, the sounds, g_DraggedInventoryItem and the cursor. light, key and wall
// fill slots 0, 1 and 2, and their combination fields are set per test on the shared registry
// descriptions.
class ItemCombine : public ActionBench {
 protected:
  // The base fixture is set up first because Start and the strip used below depend on it. The
  // three pointers refer to registry entries and are not owned here.
  void SetUp() override {
    ActionBench::SetUp();
    Start();
    light = g_WorldObjectRegistry.FindObject("light");
    key = g_WorldObjectRegistry.FindObject("key");
    wall = g_WorldObjectRegistry.FindObject("wall");
    strip->slots = {"light", "key", "wall"};
  }
  // The strip reports the drag of slot `dragged` ended over slot `under`.
  void Drop(int dragged, int under) {
    strip->hold = kStripHolding;
    strip->held = dragged;
    strip->under_mouse = under;
    strip->calls.clear();
    MarkSounds();
    g_DraggedInventoryItem.clear();
    // The game listens to the bench's own strip control.
    CBaseGui* panel = g_GuiManager.GetDialog(2, "toolbar_panel");
    ASSERT_NE(panel, nullptr);
    // The event must carry the "inventory" child as its sender; the null check before it stops
    // this helper only, not the calling test.
    g_GuiEventRegistry.Dispatch(0, GE_DRAG_CANCELLED, panel->FindChild("inventory"));
  }
  THidingObjectDesc* light = nullptr;
  THidingObjectDesc* key = nullptr;
  THidingObjectDesc* wall = nullptr;
};

// It is enough that one item of the pair names the other, whichever is dragged. The target's
// result wins and the dragged item's is the fallback: with "frame" on light and "glass" on key,
// light on key gives "glass" and key on light gives "frame".
TEST_F(ItemCombine, EitherOrderGivesTheSameResult) {
  struct Row {
    const char* what;
    const char* lightCombi;
    const char* keyCombi;
    const char* lightResult;
    const char* keyResult;
    const char* lightOnKey;  // null: no match
    const char* keyOnLight;
  };
  const Row rows[] = {
      {"the dragged names the target", "key", "", "lantern", "", "lantern", "lantern"},
      {"the target names the dragged", "", "light", "", "lantern", "lantern", "lantern"},
      {"the target's result first", "key", "", "frame", "glass", "glass", "frame"},
      {"no names, no match", "", "", "lantern", "lantern", nullptr, nullptr},
  };
  for (const Row& row : rows) {
    light->inventory_combi = row.lightCombi;
    key->inventory_combi = row.keyCombi;
    light->combi_result = row.lightResult;
    key->combi_result = row.keyResult;
    for (const auto& [dragged, target] : {std::pair{0, 1}, {1, 0}}) {
      SCOPED_TRACE(std::string(row.what) + (dragged == 0 ? ", light on key" : ", key on light"));
      // The values -2 and "x" cannot be right answers, so the checks prove that the call writes
      // both slots and empties the result even when the pair does not match.
      int i = -2, j = -2;
      std::string result = "x";
      strip->held = dragged;
      strip->under_mouse = target;
      MarkSounds();
      const char* expected = dragged == 0 ? row.lightOnKey : row.keyOnLight;
      EXPECT_EQ(game->CombineInventoryItems(strip.get(), i, j, result), expected != nullptr);
      EXPECT_EQ(result, expected ? expected : "");
      EXPECT_EQ(i, dragged);
      EXPECT_EQ(j, target);
      EXPECT_EQ(Played("WrongCombineInvObjs"), expected == nullptr);
    }
  }
}

TEST_F(ItemCombine, TheStripsEndOfADragCombinesOrRecordsTheItem) {
  light->inventory_combi = "key";
  light->combi_result = "lantern";
  // A matching pair: both fade, the target takes the result, the sound.
  Drop(0, 1);
  // The dragged item fades before the target, then the target's slot takes the result, and the
  // drag ends without its own sound. The dragged name stays empty, so the item is not also tried
  // on the scene.
  EXPECT_EQ(strip->calls, (std::vector<std::string>{"fade light", "fade key", "result lantern key",
                                                    "cancel silent"}));
  EXPECT_TRUE(Played("combine_inv_objs"));
  EXPECT_EQ(g_DraggedInventoryItem, "");
  // A wrong pair: its sound, and the item is tried on the scene.
  Drop(2, 1);
  EXPECT_TRUE(Played("WrongCombineInvObjs"));
  EXPECT_EQ(g_DraggedInventoryItem, "wall");
  // Beside the items: silence.
  Drop(0, -1);
  EXPECT_FALSE(Played("WrongCombineInvObjs"));
  EXPECT_EQ(g_DraggedInventoryItem, "light");
  EXPECT_TRUE(strip->calls.empty());
  // With a window game open nothing combines.
  TGame record, window;
  // The pair 0 and 1 matched at the start of this test, so the open window is the only reason it
  // does not combine now. The item is still recorded as dragged.
  window.window_game = game.get();
  record.open_windows[1] = &window;
  g_CurrentGameDesc = &record;
  Drop(0, 1);
  // Both records are locals, so the global is cleared right after the drop.
  g_CurrentGameDesc = nullptr;
  EXPECT_TRUE(strip->calls.empty());
  EXPECT_FALSE(Played("combine_inv_objs"));
  EXPECT_EQ(g_DraggedInventoryItem, "light");
}

TEST_F(ItemCombine, TheHintWinksTheFirstCombinablePair) {
  EXPECT_FALSE(game->ShowCombinableItemsHint());
  // Two pairs now combine, light with wall and key with wall. The search follows slot order, so
  // the one starting at slot 0 is hinted.
  wall->inventory_combi = "key";
  light->inventory_combi = "wall";
  EXPECT_TRUE(game->ShowCombinableItemsHint());
  EXPECT_EQ(strip->calls.back(), "hint 3 light wall");
}

// Position, item and door stay the same in both rounds and only the dragged picture changes, so
// the result depends on how solid the overlapping pixels are, not on the rectangles alone.
TEST_F(ItemCombine, AnItemActsOnTheObjectItTouchesAboveTheThreshold) {
  TStateHidingObjDesc lock = State("Click");
  lock.inventory_cast_obj = "key";
  ActionObject* door = Place("masked", 200, 200, {lock, State("")});
  door->description->states[0].sprite_image = Picture("solid");
  g_DraggedInventoryItem = "key";
  strip->hold = kStripHolding;
  strip->held = 1;
  strip->drag_pos = engVector(203, 203);
  CWorldObject* found = nullptr;
  for (const auto& [picture, touches] : {std::pair{"soft", false}, {"solid", true}}) {
    SCOPED_TRACE(picture);
    strip->dragged_sprite = Picture(picture);
    // Cleared for each round, so a door found earlier cannot pass for a new result.
    found = nullptr;
    EXPECT_EQ(game->FindCastTarget(found), touches);
    EXPECT_EQ(found, touches ? door : nullptr);
  }
  // The solid picture still overlaps the door, so only the item's name can make this call fail.
  // The next one restores the name and takes away the hold instead.
  g_DraggedInventoryItem = "light";
  EXPECT_FALSE(game->FindCastTarget(found)) << "the door waits for the key only";
  g_DraggedInventoryItem = "key";
  strip->hold = 0;
  EXPECT_FALSE(game->FindCastTarget(found)) << "nothing carried";
}

// An item is used up unless a state after an object's current one still waits for it. The current
// state does not count, as it is the one being served, and auto-play states are skipped. In
// {waits, Click, waits} the third state keeps the item although the next one does not need it.
TEST_F(ItemCombine, AUsedItemStaysWhileALaterStateNeedsIt) {
  auto waits = [](bool autoPlay) {
    TStateHidingObjDesc state = State("Click");
    state.inventory_cast_obj = "key";
    state.auto_play = autoPlay;
    return state;
  };
  struct Row {
    const char* what;
    std::vector<TStateHidingObjDesc> own, other;
    bool consumed;
  };
  const Row rows[] = {
      {"nothing later", {waits(false), State("")}, {State("")}, true},
      {"the own next state", {waits(false), waits(false)}, {State("")}, false},
      {"the own state two ahead", {waits(false), State("Click"), waits(false)}, {State("")}, false},
      {"a later state of another object", {waits(false)}, {State(""), waits(false)}, false},
      {"auto-play states only", {waits(false), waits(true)}, {State(""), waits(true)}, true},
      {"another object's current state", {waits(false)}, {waits(false)}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The objects of the previous row are removed, otherwise their waiting states would keep the
    // item in this row.
    g_WorldObjectRegistry.fields.begin()->second.objects.clear();
    ActionObject* chest = Place("masked", 100, 100, row.own);
    Place("lamp", 300, 100, row.other);
    strip->used_up = false;
    game->ReleaseUsedItem(chest, "key");
    EXPECT_EQ(strip->used_up, row.consumed);
  }
  strip->used_up = false;
  // Without a target object nothing is used up.
  game->ReleaseUsedItem(nullptr, "key");
  EXPECT_FALSE(strip->used_up);
}

TEST_F(ItemCombine, TheCursorHidesWhileACombinationIsCarried) {
  ActionObject* half = Place("lamp", 100, 100, {State("")});
  half->description->states[0].sprite_image = Picture("solid");
  // The carry is set directly, without a press, so the two rounds differ only in drug_no_cursor.
  game->combine_drag_object = TWorldObjectRef(half);
  g_GameParams.drug_no_cursor = false;
  Frame({150, 150});
  EXPECT_NE(bench.Cursor(), -1);
  g_GameParams.drug_no_cursor = true;
  Frame({150, 150});
  EXPECT_EQ(bench.Cursor(), -1);
  EXPECT_EQ(game->cursor_index, -1);
  // Carried back home, the object shows again and the carry ends.
  half->visible = false;
  game->drag_returning = true;
  for (int i = 0; i < 200 && game->combine_drag_object.object; ++i) Frame({150, 150});
  EXPECT_EQ(game->combine_drag_object.object, nullptr);
  EXPECT_TRUE(half->visible);
}

}  // namespace
