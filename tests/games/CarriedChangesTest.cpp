// Changes carried between the games of a location through the profile:
// iterations, activations and acceptances applied once by the game they
// name (or the game it returns to), a finished sub-game in the scene that
// opened it, finished windows and collected parts of global objects.
#include <gtest/gtest.h>

#include "ActionBench.h"
#include "xml/Game.h"
#include "xml/Location.h"

namespace {

// Counts the refreshes the activations ask for.
class CountingGame : public CFindObject {
 public:
  void RefreshObjects() override { ++refreshes; }
  int refreshes = 0;
};

// Counts the found effects it plays.
class FoundObject : public ActionObject {
 public:
  void OnFound() override {
    ++found;
    ActionObject::OnFound();
  }
  int found = 0;
};

// The tests start from game 5 on an empty field and write changes straight into the profile's
// progress, as another game of the location would have left them. A frame then applies them, or
// the test calls the method that does.
class CarriedChanges : public ActionBench {
 protected:
  void SetUp() override {
    ActionBench::SetUp();
    game.reset();
    game = std::make_unique<CountingGame>();
    game->SetGameDesc(&desc);
    ASSERT_TRUE(bench.LoadScene(
        "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
        "<top>0</top><right>1024</right><bottom>768</bottom></rect><objects></objects></field>"
        "</fields></Scene>",
        game.get()));
    desc.n = 5;
  }
  void TearDown() override {
    // The location is global, and one test fills it with sub-game records that the next test must
    // not see.
    g_CurrentLocation = TLocation();
    ActionBench::TearDown();
  }
  int Refreshes() const { return static_cast<CountingGame&>(*game).refreshes; }
  TProgress& Progress() { return bench.Profile().progress; }
  // Compares addresses and never looks into the object, so it may be asked about one that is
  // already out of the scene.
  bool InScene(CWorldObject* object) const {
    for (auto& [id, field] : g_WorldObjectRegistry.fields)
      for (const auto& o : field.objects)
        if (o.get() == object) return true;
    return false;
  }
  static std::vector<TStateHidingObjDesc> States(int count) {
    return std::vector<TStateHidingObjDesc>(size_t(count), State(""));
  }
};

// With special 0 the state moves on by the count, so 3 from state 1 gives 4. With special 4 a
// count of 2 from state 1 ends in 6, not in 3.
TEST_F(CarriedChanges, IterationsAdvanceByTheirCountOrToTheirSpecialStep) {
  struct Row {
    int count, special, from, to;
  };
  const Row rows[] = {{3, 0, 1, 4}, {1, 0, 1, 2}, {2, 4, 1, 6}};
  Start();
  ActionObject* wheel = Place("masked", 100, 100, States(8));
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "(" << row.count << ", " << row.special << ")");
    wheel->SetState(row.from);
    // Set anew for each row, so an empty font afterwards proves that this row's step cleared it.
    wheel->GetDescription()->alternative_font = "fnt_done";
    // The change is filed by game number and then by "wall", the name that reaches the object
    // placed as "masked".
    Progress().object_name_pairs[5]["wall"] = {row.count, row.special};
    Frame();
    EXPECT_EQ(wheel->current_state, row.to);
    EXPECT_EQ(wheel->GetDescription()->alternative_font, "");
    EXPECT_TRUE(Progress().object_name_pairs[5].empty());
    // Had the entry survived, the first row would move from 4 on to 7 here.
    Frame();
    EXPECT_EQ(wheel->current_state, row.to) << "applied once";
  }
}

TEST_F(CarriedChanges, ActivationsApplyOnceWithARefresh) {
  Start();
  ActionObject* fountain = Place("masked", 100, 100, States(2));
  ActionObject* other = Place("lamp", 300, 100, States(2));
  fountain->enabled = other->enabled = false;
  const int before = Refreshes();
  Progress().object_name_sets[5] = {"wall"};
  Frame();
  EXPECT_TRUE(fountain->enabled);
  EXPECT_FALSE(other->enabled);
  EXPECT_EQ(Refreshes(), before + 1);
  // Checked first because the operator[] in the next line would create a missing entry and pass as
  // empty. The entry stays; only its names go.
  ASSERT_TRUE(Progress().object_name_sets.contains(5));
  EXPECT_TRUE(Progress().object_name_sets[5].empty());
  // Switched off by hand, so a second application would show as the object coming back on.
  fountain->enabled = false;
  Frame();
  EXPECT_FALSE(fountain->enabled);
  EXPECT_EQ(Refreshes(), before + 1);
  // A type with no object here refreshes nothing.
  Progress().object_name_sets[5] = {"animal"};
  Frame();
  EXPECT_EQ(Refreshes(), before + 1);
}

TEST_F(CarriedChanges, AGameWithoutItsOwnEntryAppliesTheOneOfTheGameItReturnsTo) {
  desc.n = 6;
  desc.return_to_game_n = 5;
  Start();
  ActionObject* fountain = Place("masked", 100, 100, States(3));
  fountain->enabled = false;
  Progress().object_name_sets[5] = {"wall"};
  Progress().object_name_pairs[5]["wall"] = {1, 0};
  // The sets get no entry under 6 at all, so this test covers both an empty own entry and an
  // absent one; both must fall back to game 5.
  Progress().object_name_pairs[6];  // an own entry without objects
  Frame();
  EXPECT_TRUE(fountain->enabled);
  EXPECT_EQ(fountain->current_state, 1);
  EXPECT_TRUE(Progress().object_name_sets[5].empty());
  EXPECT_TRUE(Progress().object_name_pairs[5].empty());
}

TEST_F(CarriedChanges, AnAcceptanceTakesTheObjectAwayWithItsFoundEffect) {
  Start();
  // Place returns a plain ActionObject, so the counting object is put together by hand. The raw
  // pointer is kept because the insert below takes the ownership.
  auto made = std::make_unique<FoundObject>();
  FoundObject* barrel = made.get();
  barrel->description = g_WorldObjectRegistry.FindDescription("masked");
  barrel->description->states = States(1);
  barrel->position = engVector(100, 100);
  g_WorldObjectRegistry.fields.begin()->second.objects.insert(std::move(made));
  Progress().object_name_sets_2[5] = {"wall"};
  game->ApplyProfileAcceptances();
  EXPECT_EQ(barrel->found, 1);
  EXPECT_FALSE(InScene(barrel));
  EXPECT_TRUE(Progress().object_name_sets_2[5].empty());
}

// Inventory changes stand under -1 in place of a game number. The item goes from 0 to 2 in the
// first frame; an entry left behind would make it 4 in the second.
TEST_F(CarriedChanges, InventoryItemsAdvanceOnceUnderTheItemKey) {
  Start();
  Items() = {{"light"}};
  Progress().object_name_pairs[-1]["light"] = {2, 0};
  Frame();
  Frame();
  EXPECT_EQ(Items()[0].state_index, 2);
  EXPECT_TRUE(Progress().object_name_pairs[-1].empty());
}

TEST_F(CarriedChanges, AFinishedSubGameClosesItsHotspotAndRecordsForOtherGames) {
  Start();
  TStateHidingObjDesc opens = State("");
  // Set on the first state, so the item comes out as the hatch goes from state 0 to state 1.
  opens.inventory_add_obj = "light";
  ActionObject* hatch = Place("masked", 100, 100, {opens, State(""), State("")});
  ActionObject* lid = Place("lamp", 300, 100, States(2));
  TSubGameDesc hatchGame;
  hatchGame.clk_object = "wall";
  hatchGame.game = 7;
  hatchGame.activated_objects = {{"fountain", 9, -1}};
  // The same object listed twice adds up to one entry with count 2.
  hatchGame.iterate_objects = {{"tap", 9, -1}, {"tap", 9, -1}};
  TSubGameDesc lidGame;
  lidGame.clk_object = "light";
  lidGame.game = 8;
  game->sub_games = {hatchGame, lidGame};
  // Only hatchGame has number 7, so the lid of game 8 must keep its state and stay enabled.
  game->OnSubGameFinished(7);
  EXPECT_FALSE(hatch->enabled);
  EXPECT_EQ(hatch->current_state, 1);
  EXPECT_EQ(game->flying_objects.size(), 1u) << "the state's item flies in";
  EXPECT_TRUE(Progress().object_name_sets[9].contains("fountain"));
  EXPECT_EQ(Progress().object_name_pairs[9]["tap"], (std::pair<int32_t, int32_t>{2, 0}));
  EXPECT_TRUE(lid->enabled);
  EXPECT_EQ(lid->current_state, 0);
}

TEST_F(CarriedChanges, OnlyTheItemsOfTheFinishedSubGameMoveOn) {
  THidingObjectDesc* lamp = g_WorldObjectRegistry.FindDescription("lamp");
  THidingObjectDesc* masked = g_WorldObjectRegistry.FindDescription("masked");
  // The second argument of State decides what a finished sub-game does with its item: "1" keeps
  // the lamp, which moves to its next state, and "0" removes masked. The key belongs to game 8 and
  // is left alone.
  TStateHidingObjDesc keep = State("", "1");
  lamp->states = {keep, State("")};
  masked->states = {State("", "0")};
  TGame record;
  TSubGameDesc lampGame, maskedGame, otherGame;
  lampGame.clk_object = "lamp";
  maskedGame.clk_object = "masked";
  otherGame.clk_object = "key";
  lampGame.inventory_link = maskedGame.inventory_link = otherGame.inventory_link = true;
  lampGame.game = maskedGame.game = 7;
  otherGame.game = 8;
  record.subgames = {lampGame, maskedGame, otherGame};
  TSubLocation sub;
  sub.Games = {record};
  g_CurrentLocation.Location = {sub};
  Start();
  Items() = {{"lamp"}, {"masked"}, {"key"}};
  strip->slots = {"lamp", "masked", "key"};
  game->OnSubGameFinished(7);
  ASSERT_EQ(Items().size(), 2u);
  EXPECT_EQ(Items()[0].name, "lamp");
  EXPECT_EQ(Items()[0].state_index, 1) << "its state says to keep it";
  EXPECT_EQ(Items()[1].name, "key") << "linked to another sub-game";
  EXPECT_EQ(Items()[1].state_index, 0);
  EXPECT_EQ(strip->calls, std::vector<std::string>{"remove masked"});
}

TEST_F(CarriedChanges, AWindowIsFinishedWhenItsLastCategoryObjectIsFound) {
  Start();
  TSubGameDesc window;
  window.game = 4;
  window.sub_game_block.category_mutex = 3;
  window.sub_game_block.unique_name = "shelf_window";
  game->sub_games = {window};
  ActionObject* book = Place("masked", 100, 100, States(1));
  ActionObject* vase = Place("lamp", 300, 100, States(1));
  book->sub_object = vase->sub_object = 3;
  // The window's game finds the book: the vase is left.
  g_WorldObjectRegistry.RemoveObjectFromScene(book, false);
  // The book is out of the scene but the vase still carries 3, so the window is not finished.
  game->RecordCategoryDone(book);
  EXPECT_FALSE(Progress().condition_flags.contains("shelf_window"));
  // An object still playing its found effect does not hold the window.
  vase->effect_mode = 1;
  game->RecordCategoryDone(book);
  EXPECT_EQ(Progress().condition_flags["shelf_window"], 1);
  Progress().condition_flags.clear();
  vase->effect_mode = 0;
  g_WorldObjectRegistry.RemoveObjectFromScene(vase, false);
  game->RecordCategoryDone(vase);
  EXPECT_EQ(Progress().condition_flags["shelf_window"], 1);
  // An object of no window records nothing.
  Progress().condition_flags.clear();
  ActionObject* plain = Place("key", 500, 100, States(1));
  plain->sub_object = 9;
  g_WorldObjectRegistry.RemoveObjectFromScene(plain, false);
  game->RecordCategoryDone(plain);
  EXPECT_TRUE(Progress().condition_flags.empty());
}

TEST_F(CarriedChanges, AFoundPartOfAGlobalObjectIsKeptInTheProfile) {
  Start();
  g_WorldObjectRegistry.FindDescription("lamp")->part_of_global_obj = true;
  Place("lamp", 100, 100, States(1));
  game->find_count = 5;
  game->BuildFindCandidates("light#1");
  Press(105, 105);
  EXPECT_TRUE(Progress().global_object_finds[""].contains("light"));
  // The description lives in the global registry, so the flag is put back for later tests; EXPECT,
  // unlike ASSERT, lets a failing test get this far.
  g_WorldObjectRegistry.FindDescription("lamp")->part_of_global_obj = false;
}

}  // namespace
