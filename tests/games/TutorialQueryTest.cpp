// The hidden-object game's queries for the tutorial and the hint: the click
// filter of the running tutorial step, the open passages, and the chain of
// sub-game hotspots that leads to another game through the scenes the hint
// loaded.
#include <gtest/gtest.h>

#include "HintBench.h"
#include "world/SubLocationDependencies.h"
#include "xml/HOScene.h"
#include "xml/HintBehavior.h"

namespace {

// The tests that need the current step's parameters point g_HintStepQuery at a captureless lambda,
// which can reach the step because Step() is static. TearDown clears that global before the bench
// is dismantled, so no later test is answered with this fixture's step.
class TutorialQuery : public HintBench {
 protected:
  void TearDown() override {
    g_HintStepQuery = nullptr;
    HintBench::TearDown();
  }
  // One object serves the whole process, so values written by one test are still there for the
  // next. A test that reads the step has to set the fields it depends on.
  static TStepHint& Step() {
    static TStepHint step;
    return step;
  }
};

TEST_F(TutorialQuery, ClickFilterByStepKind) {
  ActionObject* lamp = Place("lamp", 10, 10, {State("")});  // type light
  ActionObject* key = Place("key", 40, 10, {State("")});    // type key
  // The wall's single state waits for "key" from the inventory. That is how the ET_ITERATE_OBJECT
  // row aimed at "wall" comes to admit the key and refuse the lamp while the pop-up is shown.
  TStateHidingObjDesc waits = State("");
  waits.inventory_cast_obj = "key";
  ActionObject* wall = Place("masked", 70, 10, {waits});  // type wall
  // The wall receives mutex 7 and the lamp carries it, which makes the lamp a part of the wall's
  // combination. The key is given no mutex, so the CREATE_COMBI_OBJ row expects lamp true and key
  // false.
  wall->receiver_mutex = 7;
  lamp->combi_mutex = 7;
  Start();
  Step().param1 = "key";
  g_HintStepQuery = [] { return static_cast<const TStepHint*>(&Step()); };
  CBaseGui* splash = Hud("hint_splash");
  ASSERT_NE(splash, nullptr);

  // One step kind with its two texts and the expected answers. The array positions follow
  // objects[] below: 0 is a click on nothing, 1 the lamp, 2 the key. FIND_OBJ with "key" therefore
  // reads {true, false, true}: the empty click and the key pass, the lamp is refused.
  struct Row {
    int kind;
    const char* target;
    const char* second;
    // Allowed with the pop-up hidden and shown: nothing, lamp, key.
    bool hidden[3];
    // Differs from the hidden set for ET_OK, ET_INVENTORY_OPEN and both ET_ITERATE_OBJECT rows;
    // there the filter lets everything through until the pop-up is visible. For the other rows the
    // pop-up makes no difference.
    bool shown[3];
  };
  const Row rows[] = {
      {-1, "", "", {true, true, true}, {true, true, true}},
      {ET_OK, "", "", {true, true, true}, {false, false, false}},
      {ET_BUTTON_CLICK, "", "", {true, false, false}, {true, false, false}},
      {ET_GIVE_INVENTORY_OBJECT, "", "", {true, false, false}, {true, false, false}},
      {DRAG_COMBI_OBJ, "light", "", {true, true, false}, {true, true, false}},
      {FIND_OBJ, "key", "", {true, false, true}, {true, false, true}},
      {CREATE_COMBI_OBJ, "wall", "", {true, true, false}, {true, true, false}},
      {ET_INVENTORY_OPEN, "", "", {true, true, true}, {true, false, false}},
      {ET_START_GAME, "", "", {true, true, true}, {true, true, true}},
      {ET_START_GAME, "", "key", {true, false, true}, {true, false, true}},
      // The first wall waits for "key"; "lamp" is named by the target.
      {ET_ITERATE_OBJECT, "wall", "", {true, true, true}, {true, false, true}},
      {ET_ITERATE_OBJECT, "lamp", "", {true, true, true}, {true, true, false}},
      {ET_CREATE_PALETTE, "", "", {true, false, true}, {true, false, true}},
  };
  // The order must match the bool triples in Row, since one index selects both the object and its
  // expected answer.
  CWorldObject* objects[] = {nullptr, lamp, key};
  for (const Row& row : rows) {
    g_HintEvents.current_kind = row.kind;
    g_HintEvents.current_text_a = row.target;
    g_HintEvents.current_text_5 = row.second;
    for (bool shown : {false, true}) {
      splash->SetVisible(shown);
      for (int i = 0; i < 3; ++i) {
        // Six checks share one EXPECT line per row, so the trace carries the kind, both texts, the
        // pop-up state and the object index to tell which one failed.
        SCOPED_TRACE(std::string(HintEventName(row.kind)) + " " + row.target + " " + row.second +
                     (shown ? ", pop-up shown, " : ", pop-up hidden, ") + std::to_string(i));
        EXPECT_EQ(game->IsClickAllowedByTutorial(objects[i]), (shown ? row.shown : row.hidden)[i]);
      }
    }
  }
}

TEST_F(TutorialQuery, CombinationStepWithoutPartsRefuses) {
  ActionObject* lamp = Place("lamp", 10, 10, {State("")});
  ActionObject* wall = Place("masked", 70, 10, {State("")});
  // Mutex 7 has a receiver but no carrier here, because the lamp's combi_mutex is left unset. The
  // lamp passed this same step in the table above, where it did carry 7.
  wall->receiver_mutex = 7;
  Start();
  g_HintEvents.current_kind = CREATE_COMBI_OBJ;
  g_HintEvents.current_text_a = "wall";
  EXPECT_FALSE(game->IsClickAllowedByTutorial(lamp)) << "no object of the mutex";
}

TEST_F(TutorialQuery, OpenPassages) {
  ActionObject* wall = Place("masked", 70, 10, {State("")});
  TSubLocation second;
  second.n = 1;
  second.enable_work_dependes = {"subloc:0"};
  g_CurrentLocation.Location.push_back(second);
  // Taken after the push_back, because a container that reallocates while growing would leave an
  // earlier pointer dangling.
  g_CurrentSubLocationDesc = &g_CurrentLocation.Location.front();
  Start();
  BuildSubLocationDependencies(g_CurrentLocation);
  TProgress& progress = bench.Profile().progress;
  TGame level;
  // Asks the same question twice, with and without an output set, and checks that both answers
  // agree and that the wall is in the set exactly when the answer is true. The set is new on each
  // call, so nothing lingers from an earlier case.
  auto open = [&] {
    WorldObjectPtrSet out;
    const bool any = game->HasOpenUnvisitedPassage(&out);
    EXPECT_EQ(any, out.contains(wall));
    EXPECT_EQ(game->HasOpenUnvisitedPassage(nullptr), any);
    return any;
  };

  // A passage to sub-location 1.
  TSubGameDesc door;
  door.clk_object = "wall";
  door.sublocation = 1;
  // sub_games receives a copy of door, so later edits to door have no effect until the list is
  // assigned again.
  game->sub_games = {door};
  EXPECT_FALSE(open()) << "no record, dependency unmet";
  progress.sub_location_progress[0].sub_location_done = 1;
  EXPECT_TRUE(open()) << "no record, dependency met";
  progress.sub_location_progress[1].sub_location_done = 0;
  EXPECT_TRUE(open()) << "a record not finished";
  progress.sub_location_progress[1].sub_location_done = 1;
  EXPECT_FALSE(open()) << "a finished record";
  // Put back to unfinished first, so that the refusal that follows can come from the completed
  // flag alone.
  progress.sub_location_progress[1].sub_location_done = 0;
  game->completed = true;
  EXPECT_FALSE(open()) << "a completed game has no open sub-location passage";
  game->completed = false;

  // A sub-game of the level.
  door.sublocation = -1;
  door.game = 4;
  game->sub_games = {door};
  EXPECT_FALSE(open()) << "without the level record";
  g_CurrentLevelDesc = &level;
  EXPECT_TRUE(open()) << "not played yet";
  level.sub_game_ids.insert(4);
  EXPECT_FALSE(open()) << "already played";
  level.sub_game_ids.clear();
  door.sub_game_block.category_mutex = 9;
  game->sub_games = {door};
  EXPECT_FALSE(open()) << "a window category with nothing left";
  // sub_object 9 matches the category_mutex 9 of the door, so the window has something to find and
  // the passage opens again.
  Place("key", 0, 0, {State("")})->sub_object = 9;
  EXPECT_TRUE(open()) << "an object of the category is left";

  // The passage was open one line earlier, so the flag by itself closes it. It is a global and is
  // cleared again for the tests that follow.
  g_FreePlayMode = true;
  EXPECT_FALSE(open()) << "free play";
  g_FreePlayMode = false;
}

TEST_F(TutorialQuery, HotspotChainThroughASavedScene) {
  // Game 1's hotspot (state 2 required, current 2) opens game 4, whose saved
  // scene has the hotspot of game 9 in state 0, iterated once for game 4,
  // with state 1 required.
  desc.n = 1;
  Record(0).n = 1;
  TGame nine;
  nine.n = 9;
  g_CurrentLocation.Location.front().Games.push_back(nine);
  g_CurrentSubLocationDesc = &g_CurrentLocation.Location.front();
  TSubGameDesc toFour;
  toFour.clk_object = "wall";
  toFour.game = 4;
  toFour.state = 2;
  desc.subgames = {toFour};
  TSubGameDesc toNine;
  toNine.clk_object = "lamp";
  toNine.game = 9;
  toNine.state = 1;
  // The second link lives in game 4's own record, not in desc, so the search has to move on to
  // that record to reach game 9.
  Record(4).subgames = {toNine};
  ActionObject* wall = Place("masked", 70, 10, {State(""), State(""), State("")});
  wall->current_state = 2;
  Start();
  TGameProgress& record = bench.Profile().progress.sub_location_progress[0];
  record.sub_location_number = 0;
  // The saved text has to be in the record before LoadHintOtherScenes, because the path search
  // works on the scenes that call loaded.
  record.game_texts[4] = SceneText("lamp", 0);
  game->LoadHintOtherScenes();

  EXPECT_EQ(game->FindPathHotspot(9), nullptr) << "state 0 is not the required 1";
  // The saved state 0 and one iteration make 1, the state toNine requires. No reload follows, so
  // the pair is read when the path is searched.
  bench.Profile().progress.object_name_pairs[4]["lamp"] = {1, 0};
  EXPECT_EQ(game->FindPathHotspot(9), wall);
  // The set holds the games the search went through, the starting one and game 4, but not the
  // target 9.
  EXPECT_EQ(game->hint_visited_games, (std::set<int>{1, 4}));
  EXPECT_EQ(game->FindPathHotspot(4), wall) << "the first step alone";
  EXPECT_EQ(game->FindPathHotspot(-1), nullptr);

  wall->current_state = 1;
  EXPECT_EQ(game->FindPathHotspot(9), nullptr) << "the running scene's state counts";
  // Restored to the required state so that the next refusal is due to the disabled flag alone.
  wall->current_state = 2;
  wall->enabled = false;
  EXPECT_EQ(game->FindPathHotspot(9), nullptr) << "a disabled hotspot";
}

TEST_F(TutorialQuery, OneNameInTwoScenesFollowsTheGamesOwn) {
  desc.n = 1;
  Record(0).n = 1;
  TSubGameDesc toFour;
  // No required state is set on this first link, which leaves the lamp's state in game 4 to decide
  // whether the path reaches game 9.
  toFour.clk_object = "wall";
  toFour.game = 4;
  desc.subgames = {toFour};
  TSubGameDesc toNine;
  toNine.clk_object = "lamp";
  toNine.game = 9;
  toNine.state = 1;
  Record(4).subgames = {toNine};
  ActionObject* wall = Place("masked", 70, 10, {State("")});
  Start();
  // Game 7's lamp comes first in the loaded scenes; game 4's is the one the
  // path goes through.
  auto field = [](int state) {
    TWorldField f;
    THOObject lamp;
    lamp.name = "lamp";
    lamp.current_state = state;
    f.objects.push_back(lamp);
    return std::vector<TWorldField>{f};
  };
  // The second member is the number of the game the scene belongs to. Taking the first lamp by
  // list order would give state 0 and break the path, since toNine requires state 1.
  game->hint_other_scenes = {{field(0), 7}, {field(1), 4}};
  // The last argument permits records of other games, yet game 4's own lamp still wins over the
  // earlier one of game 7.
  const THOObject* own = game->FindPlacementRecord("lamp", 4, true);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->current_state, 1);
  EXPECT_EQ(game->FindPathHotspot(9), wall);

  const THOObject* other = game->FindPlacementRecord("lamp", 5, true);
  ASSERT_NE(other, nullptr) << "any game: the first of the others";
  EXPECT_EQ(other->current_state, 0);
  EXPECT_EQ(game->FindPlacementRecord("lamp", 5, false), nullptr) << "game 5 has no records";
  // An empty name or a negative game number finds nothing, even with other games permitted.
  EXPECT_EQ(game->FindPlacementRecord("", 4, true), nullptr);
  EXPECT_EQ(game->FindPlacementRecord("lamp", -1, true), nullptr);
}

}  // namespace
