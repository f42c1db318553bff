// The pair mini-game and the revert game on the games benches: pairs by
// key, the selection under a held button, the end with decor or a scene
// beneath the window; the revert game's items handed out once, its hint and
// its end whatever else the strip holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HintBench.h"
#include "app/player/GameProgress.h"
#include "games/FindPairMiniGame.h"
#include "games/GameType.h"
#include "games/ParticleHint.h"
#include "games/RevertXO.h"
#include "xml/HOScene.h"

namespace {

// Plays the pair game and the revert game on benches that were built around another game. Each
// fixture creates its game, passes the bench's fields to it and then puts it in the bench's place,
// so Press, Frame and Place work on it unchanged. A plain pointer of the exact type is kept beside
// the owning one for the checks. Pair tests judge by what is left in the fields, revert tests by
// the inventory and the strip's slots.
class PairGame : public ActionBench {
 protected:
  void SetUp() override {
    ActionBench::SetUp();
    auto next = std::make_unique<CFindPairMiniGame>();
    next->SetGameDesc(&desc);
    // The fields are looked up by their present owner, so this must happen before the assignment
    // below destroys the old game.
    ASSERT_TRUE(g_WorldObjectRegistry.SetFieldOwner(TGameRef(game.get()), next.get()));
    pairs = next.get();
    game = std::move(next);
    game->time_limit = 1000;
  }
  ActionObject* Keyed(const char* name, float x, float y, int key) {
    ActionObject* object = Place(name, x, y, {State("")});
    // The key decides what makes a pair. The descriptions may differ, as lamp and key do when both
    // carry 1.
    object->hide_mutex_secret = key;
    return object;
  }
  // Compares addresses and does not read through the pointer, so it can also be asked about an
  // object that a match has already destroyed.
  bool InScene(const CWorldObject* object) const {
    for (const auto& [id, field] : g_WorldObjectRegistry.fields)
      for (const auto& held : field.objects)
        if (held.get() == object) return true;
    return false;
  }
  CFindPairMiniGame* pairs = nullptr;
};

TEST_F(PairGame, PairsGoByKey) {
  ActionObject* a = Keyed("lamp", 100, 100, 1);
  ActionObject* b = Keyed("key", 200, 100, 1);
  ActionObject* c = Keyed("key2", 300, 100, 2);
  ActionObject* d = Keyed("masked", 400, 100, 2);
  Start();

  Press(105, 105);
  // The second press meets an object whose key naturally equals the chosen one, and it must not
  // pair with itself.
  Press(105, 105);
  EXPECT_EQ(pairs->pair_first.object, a) << "A twice keeps A chosen";
  Press(305, 105);
  EXPECT_TRUE(InScene(a) && InScene(c)) << "A and C do not match";
  // A mismatch, key 1 against key 2, empties the choice, so the next press starts a new pair.
  EXPECT_EQ(pairs->pair_first.object, nullptr);
  EXPECT_EQ(pairs->game_points, 0);

  Press(105, 105);
  Press(205, 105);
  EXPECT_FALSE(InScene(a));
  EXPECT_FALSE(InScene(b));
  EXPECT_EQ(pairs->game_points, CFindPairMiniGame::kPairPoints);
  EXPECT_FALSE(pairs->IsCompleted());

  Press(305, 105);
  Press(405, 105);
  EXPECT_FALSE(InScene(d));
  Frame();
  EXPECT_TRUE(pairs->IsCompleted());
  EXPECT_TRUE(pairs->IsGoalReached());
}

TEST_F(PairGame, AHeldButtonChoosesOnce) {
  ActionObject* a = Keyed("lamp", 100, 100, 1);
  Keyed("key", 200, 100, 1);
  Start();
  // The three lists are the buttons pressed, released and held: the button goes down here, stays
  // down in the next frame and is let go in the third.
  Frame({105, 105, {1}, {}, {1}});
  // The object under the cursor now has the matching key 1, so picking it would remove the pair
  // and give points.
  Frame({205, 105, {}, {}, {1}});
  Frame({205, 105, {}, {1}, {}});
  EXPECT_EQ(pairs->pair_first.object, a) << "moving with the button held picks nothing more";
  EXPECT_EQ(pairs->game_points, 0);
}

TEST_F(PairGame, EndsWithOnlyDecorOrWithTheSceneBeneathItsWindow) {
  THidingObjectDesc leaf;
  leaf.name = leaf.type = "leaf";
  leaf.decor = true;
  auto decor = std::make_unique<ActionObject>();
  decor->description = g_WorldObjectRegistry.AddDescription(leaf);
  g_WorldObjectRegistry.fields.begin()->second.objects.insert(std::move(decor));
  Start();
  Frame();
  EXPECT_TRUE(pairs->IsCompleted()) << "decor does not count";

  // The scene under the window keeps its own objects.
  CFindObject scene;
  TWorldField field;
  field.rect = {0, 0, 1024, 768};
  TWorldFieldGroup* beneath = g_WorldObjectRegistry.AddField(field, &scene);
  auto object = std::make_unique<ActionObject>();
  object->description = g_WorldObjectRegistry.FindDescription("key");
  beneath->objects.insert(std::move(object));
  Frame();
  // The other scene's object is in the same registry but in a field of another owner, so it is not
  // counted.
  EXPECT_EQ(pairs->CountPairObjectsLeft(), 0);
  EXPECT_TRUE(pairs->IsCompleted());
}

class Revert : public HintBench {
 protected:
  void SetUp() override {
    HintBench::SetUp();
    desc.game_type = GAME_REVERT_XO;
    g_CurrentGameDesc = &g_CurrentLocation.Location.front().Games.front();
    revert = Become();
  }
  // Replaces the bench's game with a new CRevertXO and returns a pointer that the bench owns.
  // Another call destroys the earlier game, so revert must be set again each time.
  CRevertXO* Become() {
    auto next = std::make_unique<CRevertXO>();
    next->SetGameDesc(&desc);
    // Entries are separated by a bar, and the star at the end keeps lamp from being handed out.
    next->game_params = {"finds:hammer#1|rake#1|lamp#1*"};
    EXPECT_TRUE(g_WorldObjectRegistry.SetFieldOwner(TGameRef(game.get()), next.get()));
    CRevertXO* raw = next.get();
    game = std::move(next);
    return raw;
  }
  int Count(const char* name) { return ItemCount(name); }
  CRevertXO* revert = nullptr;
};

TEST_F(Revert, HandsOutItsItemsOnceAndEndsWhenTheyAreUsed) {
  revert->OnSceneLoaded();  // a fresh start from the scene file
  Start();
  EXPECT_EQ(Count("hammer"), 1);
  EXPECT_EQ(Count("rake"), 1);
  EXPECT_EQ(Count("lamp"), 0) << "the starred name is not handed out";
  EXPECT_EQ(FindInventoryEntry(Items(), "hammer")->tag, 2);
  EXPECT_TRUE(game->find_list.empty());

  // Saved and restored: nothing is handed out again.
  TGameProgress record;
  // The record is taken from the running game first, because Become destroys it.
  ASSERT_TRUE(game->SaveStateToRecord(record));
  revert = Become();
  // Restoring takes the place of OnSceneLoaded. Handing out again would raise the counts from 1 to
  // 2.
  ASSERT_TRUE(revert->RestoreFromRecord(&record, false));
  Start();
  EXPECT_EQ(Count("hammer"), 1);
  EXPECT_EQ(Count("rake"), 1);

  // An item from elsewhere does not hold the game back.
  strip->slots = {"apple", "hammer"};
  Items().push_back({});
  Items().back().name = "apple";
  Frame();
  EXPECT_FALSE(revert->IsCompleted());
  strip->slots = {"apple"};
  Frame();
  EXPECT_TRUE(revert->IsCompleted());
  EXPECT_TRUE(revert->IsGoalReached());
}

TEST_F(Revert, TheHintPointsAtWhatWaitsForTheFirstItem) {
  TStateHidingObjDesc waits = State("");
  waits.inventory_cast_obj = "hammer";
  ActionObject* hook = Place("masked", 300, 300, {waits});
  revert->OnSceneLoaded();
  Start();
  // The hammer comes first and the hook waits for it, so the hook is the target. With the slots
  // empty there is no item to start from and the result is null.
  strip->slots = {"hammer", "rake"};
  EXPECT_EQ(revert->ChooseHintTarget(nullptr), hook);
  game->OnHintButton();
  EXPECT_EQ(game->hint_target.object, hook);
  EXPECT_EQ(game->hint_effect2->GetState(), CParticleHint::kFlying);
  EXPECT_EQ(game->hint_effect2->target_pos, strip->SlotPosByName("hammer", true))
      << "and at the item's cell";
  strip->slots.clear();
  EXPECT_EQ(revert->ChooseHintTarget(nullptr), nullptr);
}

}  // namespace
