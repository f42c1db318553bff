// The hint button of the hidden-object game: which object it points at
// (nearest listed first, empty-sprite states last, the item waiting in the
// strip, linked objects), the toolbar it opens and puts back, nothing once
// the goal is reached, the arrows to the window's exit and along a hub
// path, the window-game test and the other scenes it reads.
#include <gtest/gtest.h>

#include "HintBench.h"
#include "games/ParticleHint.h"
#include "media/GuiEventRegistry.h"
#include "xml/HOScene.h"

namespace {

constexpr const char* kEmptyScene =
    "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
    "<top>0</top><right>1024</right><bottom>768</bottom></rect><objects></objects></field>"
    "</fields></Scene>";

// Starts from the plain state with an empty text, so the sprite is the only thing that sets it
// apart.
TStateHidingObjDesc Sprite(const char* sprite) {
  TStateHidingObjDesc state = State("");
  state.sprite = sprite;
  return state;
}

class Hint : public HintBench {
 protected:
  // The middle of the view is (512, 384); d pixels to its right.
  static engVector Right(float d) { return {512.0f + d, 384.0f}; }
  // The parameters must be in the game before Start, which is where they are read; setting them
  // later would leave the find list as it was.
  void StartWith(const std::vector<std::string>& params) {
    game->game_params = params;
    Start();
  }
  // Null when the last hint found nothing to point at. The second target is used when a hint names
  // two objects at once.
  CWorldObject* Target() const { return game->hint_target.object; }
  CWorldObject* Second() const { return game->hint_second_target.object; }
};

TEST_F(Hint, PointsAtTheNearestListedObject) {
  ActionObject* lamp = Place("lamp", 0, 0, {Sprite("spt_lamp")});
  ActionObject* key = Place("key", 0, 0, {Sprite("spt_key")});
  StartWith({"finds:light#1|key#1", "find_count:2"});
  struct Row {
    float lamp, key;
    CWorldObject* expected;
  };
  // Distance counts from the middle of the view, whichever side the object is on: at -100 the lamp
  // is 100 away and still beats the key at 300. The button is pressed again while the last hint is
  // flying, so each row also shows that a new press takes a new target.
  for (const Row& row : {Row{300, 100, key}, Row{100, 300, lamp}, Row{-100, 300, lamp}}) {
    SCOPED_TRACE(std::to_string(row.lamp) + " / " + std::to_string(row.key));
    lamp->position = Right(row.lamp);
    key->position = Right(row.key);
    game->OnHintButton();
    EXPECT_EQ(Target(), row.expected);
    EXPECT_EQ(game->hint_effect->GetState(), CParticleHint::kFlying);
    EXPECT_EQ(game->hint_effect->GetTargetObject(), row.expected);
    // With a single target the second effect has nowhere to fly and stays idle.
    EXPECT_EQ(game->hint_effect2->GetState(), CParticleHint::kIdle);
    EXPECT_EQ(game->hint_running, 1);
    EXPECT_FALSE(game->hint_search_active) << "only while the button runs";
  }
}

// The lamp is 100 pixels from the middle and the key 400, yet the key is taken because the lamp's
// sprite is the empty one. Such an object is only kept as a last resort: once no_hint rules the
// key out, the lamp is the answer.
TEST_F(Hint, EmptySpriteStateComesLast) {
  ActionObject* lamp = Place("lamp", 612, 384, {Sprite("spt_f-empty")});
  ActionObject* key = Place("key", 912, 384, {Sprite("spt_key")});
  StartWith({"finds:light#1|key#1", "find_count:2"});
  game->OnHintButton();
  EXPECT_EQ(Target(), key) << "the farther object before the empty-sprite one";
  key->description->states[0].no_hint = true;
  game->OnHintButton();
  EXPECT_EQ(Target(), lamp) << "remembered, taken when nothing else is left";
}

// The wall waits for a hammer and is not on the find list. A slot of that name in the strip does
// not count as holding the item; the inventory of the profile decides.
TEST_F(Hint, WaitedForItemHeldShowsTheStripAndPutsItBack) {
  Place("lamp", 612, 384, {Sprite("spt_f-empty")});
  TStateHidingObjDesc waits = State("");
  waits.inventory_cast_obj = "hammer";
  ActionObject* wall = Place("masked", 300, 300, {waits});
  strip->slots = {"key", "hammer"};
  StartWith({"finds:light#1", "find_count:1"});
  CBaseGui* inventory = g_GameHudQueries.toolbarWidget(0);
  CBaseGui* list = g_GameHudQueries.toolbarWidget(1);
  ASSERT_TRUE(inventory && list);

  game->OnHintButton();
  EXPECT_NE(Target(), wall) << "an item not held is no hint";
  EXPECT_TRUE(game->hint_inventory_item.empty());

  Items().push_back({});
  Items().back().name = "hammer";
  Items().back().count = 1;
  // Begins with the list shown and the inventory hidden, the opposite of what the hint needs, so
  // that it has to switch both. SetVisible on the widgets themselves is not recorded; only calls
  // through the toolbar hooks are.
  inventory->SetVisible(false);
  list->SetVisible(true);
  s_Toolbar.clear();
  game->OnHintButton();
  // The wall is about 228 pixels from the middle and the lamp 100, but the lamp has the empty
  // sprite and so comes after the wall.
  EXPECT_EQ(Target(), wall);
  EXPECT_EQ(game->hint_inventory_item, "hammer");
  EXPECT_EQ(game->hint_effect->GetState(), CParticleHint::kFlying);
  EXPECT_EQ(game->hint_effect2->GetState(), CParticleHint::kFlying);
  EXPECT_EQ(game->hint_effect2->target_pos, strip->SlotPosByName("hammer", true))
      << "the second effect flies to the item's cell";
  EXPECT_EQ(s_Toolbar, (std::vector<std::string>{"toolbar 0 shown", "toolbar 1 hidden"}));
  EXPECT_EQ(game->toolbar_restore_pending, 1);

  // The faded hint puts the toolbar back.
  g_GuiEventRegistry.Dispatch(1, CParticleHint::kFadedOutEvent, game->hint_effect.get());
  EXPECT_EQ(s_Toolbar, (std::vector<std::string>{"toolbar 0 shown", "toolbar 1 hidden",
                                                 "toolbar 0 hidden", "toolbar 1 shown"}));
  EXPECT_EQ(game->toolbar_restore_pending, -1);
}

// The lamp is the listed object, but its links are pointed at instead. The empty name between the
// two separators is skipped. The order of the names decides and not the distance: "key" is first
// and becomes the main target, although it is a little farther from the middle than the wall,
// which becomes the second.
TEST_F(Hint, LinkedObjectsAnswerForTheCandidate) {
  TStateHidingObjDesc linked = Sprite("spt_lamp");
  linked.linked_objects = "key;;masked";
  Place("lamp", 612, 384, {linked});
  ActionObject* key = Place("key", 10, 10, {Sprite("spt_key")});
  ActionObject* wall = Place("masked", 20, 20, {Sprite("spt_masked")});
  StartWith({"finds:light#1", "find_count:1"});
  game->OnHintButton();
  EXPECT_EQ(Target(), key);
  EXPECT_EQ(Second(), wall);
  EXPECT_EQ(game->hint_effect2->GetState(), CParticleHint::kFlying);
  EXPECT_EQ(game->hint_effect2->GetTargetObject(), wall);
}

// The goal slot itself answers, so the button's test goes through the
// hidden-object game's own mode answer.
class GoalReachedGame : public CFindObject {
 public:
  bool IsGoalReached() override { return true; }
};

TEST_F(Hint, NothingOnceTheGoalIsReached) {
  // Replaces the game that the fixture made, so the new one needs its description and a scene
  // again before anything can be placed.
  game = std::make_unique<GoalReachedGame>();
  game->SetGameDesc(&desc);
  ASSERT_TRUE(bench.LoadScene(kEmptyScene, game.get()));
  Place("lamp", 612, 384, {Sprite("spt_lamp")});
  StartWith({"finds:light#1", "find_count:1"});
  // Both effects are set flying first, so that idle afterwards proves the button stopped them and
  // not merely that it started none. The general hint animation is still asked for.
  game->hint_effect->SetState(CParticleHint::kFlying);
  game->hint_effect2->SetState(CParticleHint::kFlying);
  g_HintAnimRequested = false;
  game->OnHintButton();
  EXPECT_EQ(game->hint_effect->GetState(), CParticleHint::kIdle);
  EXPECT_EQ(game->hint_effect2->GetState(), CParticleHint::kIdle);
  EXPECT_EQ(Target(), nullptr);
  EXPECT_EQ(game->hint_running, 0) << "no hint started";
  EXPECT_TRUE(game->hint_arrows.empty());
  EXPECT_TRUE(g_HintAnimRequested);
}

// Nothing is placed and no finds are given, so no target can be found. While a window is opening,
// the hint falls back to the exit position of the current game's description, with an arrow turned
// by half a circle (pi).
TEST_F(Hint, OpeningWindowWithoutTargetPointsAtItsExit) {
  Start();
  desc.exit_pos = {40.0f, 50.0f};
  g_CurrentGameDesc = &desc;
  g_WindowOpening = true;
  game->OnHintButton();
  EXPECT_EQ(Target(), nullptr);
  ASSERT_EQ(game->hint_arrows.size(), 1u);
  EXPECT_EQ(game->hint_arrows[0].pos, engVector(40.0f, 50.0f));
  EXPECT_FLOAT_EQ(game->hint_arrows[0].rotation, 3.1415927f);
  EXPECT_TRUE(game->hint_arrow_shown);
  EXPECT_FALSE(g_HintAnimRequested) << "the arrow replaces the hint animation";
  EXPECT_EQ(game->hint_effect->GetState(), CParticleHint::kIdle);
}

// The way leads through a door of this game to game 4. The hint points at the door's hotspot in
// the present scene, because game 4 still has something to do there.
TEST_F(Hint, HubPathGivesAnArrowAtTheHotspot) {
  TStateHidingObjDesc gate = State("");
  gate.arrow_hint_pos = {300.0f, 200.0f};
  gate.arrow_hint_rot = 1.5f;
  ActionObject* wall = Place("masked", 300, 300, {gate});
  // A "Click" state gives the lamp in game 4's scene something to do; with a plain state the path
  // would have no reason to be shown.
  g_WorldObjectRegistry.FindDescription("lamp")->states = {State("Click")};
  TSubGameDesc door;
  door.clk_object = "wall";
  door.game = 4;
  desc.subgames = {door};
  desc.window_game = nullptr;
  Start();
  g_CurrentGameDesc = &desc;
  Record(4).Location = true;
  ServeOtherScene(SceneText("lamp", 0));

  game->OnHintButton();
  EXPECT_EQ(Target(), nullptr) << "outside a window game the other scenes are not searched";

  // With a window game set, the other scenes are searched too. The arrow takes its place and turn
  // from the hotspot's state, (300, 200) and 1.5, and not from the object's own position (300,
  // 300).
  desc.window_game = game.get();
  game->OnHintButton();
  EXPECT_EQ(Target(), wall);
  EXPECT_TRUE(game->hint_arrow_shown);
  ASSERT_EQ(game->hint_arrows.size(), 1u);
  EXPECT_EQ(game->hint_arrows[0].pos, engVector(300.0f, 200.0f));
  EXPECT_FLOAT_EQ(game->hint_arrows[0].rotation, 1.5f);
  EXPECT_EQ(game->hint_effect->GetState(), CParticleHint::kIdle) << "an arrow, no particles";

  // The target stays the same; only the kind of game behind the door decides between the arrow for
  // a hub and the particles for a plain game.
  Record(4).Location = false;
  game->OnHintButton();
  EXPECT_EQ(Target(), wall);
  EXPECT_FALSE(game->hint_arrow_shown) << "a plain game gets the particle hint";
  EXPECT_EQ(game->hint_effect->GetState(), CParticleHint::kFlying);
}

TEST_F(Hint, WindowGameHasSomethingToDo) {
  Start();
  THidingObjectDesc* lamp = g_WorldObjectRegistry.FindDescription("lamp");
  TStateHidingObjDesc waits = State("");
  waits.inventory_cast_obj = "hammer";
  // The rows below name these by index: lamp 0 is plain, 1 a click, 2 waits for the hammer, 3
  // waits for time. State 9 is limited to 3, which counts as something to do. For the key, 0 is
  // plain and 1 plays by itself.
  lamp->states = {State(""), State("Click"), waits, State("WaitTime")};
  TStateHidingObjDesc autoPlay = State("");
  autoPlay.auto_play = true;
  g_WorldObjectRegistry.FindDescription("key")->states = {State(""), autoPlay};
  struct Row {
    const char* what;
    std::vector<std::pair<const char*, int>> placements;  // name, state
    int lampIterations;
    bool holdsHammer;
    bool expected;
  };
  // The order of the placements matters. A lamp waiting for an item not held ends the search with
  // no, even with a usable key behind it; with the key in front, the answer is yes before the lamp
  // is reached.
  const Row rows[] = {
      {"a plain state", {{"lamp", 0}}, 0, false, false},
      {"a click state", {{"lamp", 1}}, 0, false, true},
      {"an auto-play state", {{"key", 1}}, 0, false, true},
      {"an iteration reaches the click", {{"lamp", 0}}, 1, false, true},
      {"the state is limited to the last", {{"lamp", 9}}, 0, false, true},
      {"waiting for an item not held", {{"lamp", 2}, {"key", 1}}, 0, false, false},
      {"clickable before the waiting one", {{"key", 1}, {"lamp", 2}}, 0, false, true},
      {"waiting for an item held", {{"lamp", 2}}, 0, true, true},
      {"an unknown name", {{"nothing", 1}}, 0, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TWorldField field;
    for (const auto& [name, state] : row.placements) {
      THOObject placement;
      placement.name = name;
      placement.current_state = state;
      field.objects.push_back(placement);
    }
    // The scene is put in directly, as its fields paired with game number 4, so that no file is
    // read.
    game->hint_other_scenes = {{{field}, 4}};
    auto& pairs = bench.Profile().progress.object_name_pairs;
    pairs.clear();
    // The recorded iterations are added to the state in the scene: state 0 with 1 iteration is
    // judged as state 1, the click.
    if (row.lampIterations > 0) pairs[4]["lamp"] = {row.lampIterations, 0};
    Items().clear();
    if (row.holdsHammer) {
      Items().push_back({});
      Items().back().name = "hammer";
      Items().back().count = 1;
    }
    game->hint_search_active = true;
    EXPECT_EQ(game->HasUsableObjectInWindowGame(&Record(4), 0), row.expected);
    game->hint_search_active = false;
    EXPECT_FALSE(game->HasUsableObjectInWindowGame(&Record(4), 0)) << "outside a search";
  }
  // A game whose scene is not among the loaded ones counts as having something to do, while no
  // game at all does not.
  game->hint_search_active = true;
  game->hint_other_scenes.clear();
  EXPECT_TRUE(game->HasUsableObjectInWindowGame(&Record(4), 0)) << "a scene not loaded";
  EXPECT_FALSE(game->HasUsableObjectInWindowGame(nullptr, 0));
}

// The file holds a key and the saved text a lamp, so the name found tells which of the two was
// read. Saved progress goes first, since the scene may have changed since the file was made.
TEST_F(Hint, OtherScenesReadTheSavedTextFirst) {
  Start();
  ServeOtherScene(SceneText("key", 0));
  TGameProgress& record = bench.Profile().progress.sub_location_progress[0];
  record.sub_location_number = 0;
  record.game_texts[4] = SceneText("lamp", 0);
  game->LoadHintOtherScenes();
  ASSERT_EQ(game->hint_other_scenes.size(), 1u) << "this game's own scene is left out";
  EXPECT_EQ(game->hint_other_scenes[0].second, 4);
  ASSERT_FALSE(game->hint_other_scenes[0].first.empty());
  EXPECT_EQ(game->hint_other_scenes[0].first[0].objects.at(0).name, "lamp");

  record.game_texts.erase(4);
  game->hint_other_scenes.clear();
  game->LoadHintOtherScenes();
  ASSERT_EQ(game->hint_other_scenes.size(), 1u);
  EXPECT_EQ(game->hint_other_scenes[0].first[0].objects.at(0).name, "key") << "then the file";

  // Takes the scene away from both places that serve files and also points the record to a path
  // that was never served. The load must then leave the game out and not add an empty scene for
  // it.
  bench.location.Remove(Record(4).full_path);
  bench.kit.Engine().files.erase(Record(4).full_path);
  Record(4).full_path = "missing.xml";
  game->hint_other_scenes.clear();
  game->LoadHintOtherScenes();
  EXPECT_TRUE(game->hint_other_scenes.empty()) << "a scene that does not read is left out";
}

}  // namespace
