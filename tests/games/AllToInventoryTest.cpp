// The all-to-inventory game on the action bench: the find list done is not
// enough while an object still waits to be taken, and completion waits for
// the last flight to land.
#include <gtest/gtest.h>

#include <memory>

#include "ActionBench.h"
#include "games/AllToInventoryGame.h"
#include "games/FlyingObjects.h"
#include "world/ObjectAction.h"

namespace {

TStateHidingObjDesc ToInventory() {
  TStateHidingObjDesc state = State("ToInventory");
  state.action = static_cast<int>(EObjectAction::ToInventory);
  return state;
}

class AllToInventory : public ActionBench {
 protected:
  void SetUp() override {
    ActionBench::SetUp();
    auto next = std::make_unique<CAllToInventoryGame>();
    next->SetGameDesc(&desc);
    next->game_params = {"finds:light#1", "find_count:1"};
    ASSERT_TRUE(g_WorldObjectRegistry.SetFieldOwner(TGameRef(game.get()), next.get()));
    all = next.get();
    game = std::move(next);
  }
  CAllToInventoryGame* all = nullptr;
};

TEST_F(AllToInventory, WaitsForEveryObjectAndForTheLastFlight) {
  Place("lamp", 100, 100, {State("")});
  ActionObject* rake = Place("key", 300, 100, {ToInventory(), State("")});
  Start();
  Press(105, 105);
  EXPECT_EQ(all->found_counts["light"], 1);
  ASSERT_TRUE(all->IsFindListDone(true));
  Frame();
  EXPECT_TRUE(all->HasObjectsForInventory());
  EXPECT_FALSE(all->IsGoalReached()) << "the rake still waits";
  EXPECT_FALSE(all->IsCompleted());

  // The rake is taken: it flies to the strip.
  rake->current_state = 1;
  const engVector from(300, 100);
  SendObjectToInventory("key", all, &from, 0, false, bench.Sprite("spt_64x32"), false, true);
  ASSERT_FALSE(all->flying_objects.empty());
  int frames = 0;
  for (; frames < 2000; ++frames) {
    Frame();
    if (all->flying_objects.empty()) break;
    ASSERT_TRUE(all->IsGoalReached()) << "reached during the flight";
    ASSERT_FALSE(all->IsCompleted()) << "not while the flight is in the air";
  }
  ASSERT_LT(frames, 2000);
  EXPECT_TRUE(all->IsGoalReached());
  EXPECT_TRUE(all->IsCompleted()) << "once it has landed";
}

}  // namespace
