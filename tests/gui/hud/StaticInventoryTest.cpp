// The static inventory: numbered places with silhouettes, the pick and
// percent rules, merging a full set into the complete object, places out of
// range, the remaining-uses text and effects that survive a refill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui/hud/InventoryFixture.h"
#include "gui/hud/StaticInventory.h"
#include "world/WorldObject.h"
#include "xml/HOScene.h"

namespace {

// Exercises the static inventory widget against a profile's item list and a set of object
// descriptions. Tests register descriptions, load the widget, put items in the profile, then call
// Rebuild, which refills the places from that list; the checks read the places, the items, the log
// or the draw log. The current game, the game parameters and the object registry are globals
// shared with the widget, so a change to them shows in its next lookup.
class StaticInventoryTest : public InventoryFixture {
 protected:
  void SetUp() override {
    InventoryFixture::SetUp();
    game.ownerKind = 1;
    game.match3 = true;
    g_CurrentGame = &game;
    // S0..S5 own places 0..5 and show their silhouettes there.
    for (int i = 0; i < 6; ++i) {
      std::string name = "S";
      name += std::to_string(i);
      // Place i is captured by value. The need of 4 is the divisor behind the percentages tested
      // below.
      Describe(name, [i](THidingObjectDesc& d) {
        d.inventory_slot = i;
        d.sprite_icon_back = "spt_4x4";
        d.inventory_need_cnt = 4;
      });
      // On the match-3 boards the owner of a place is looked up through this list, so a
      // description alone would not give the place its silhouette.
      g_GameParams.match3_elements_objects_inventory.push_back(name);
    }
  }
  CStaticInventory* Load() {
    auto* widget = dynamic_cast<CStaticInventory*>(
        LoadInventory("<reserve_elements>6</reserve_elements>", "CStaticInventory", true));
    // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_NE(widget, nullptr);
    return widget;
  }

  FakeInventoryGame game;
};

TEST_F(StaticInventoryTest, EmptyPlacesShowTheirOwnersSilhouettes) {
  CStaticInventory* widget = Load();
  ASSERT_EQ(widget->Slots().size(), 6u);
  for (const TMultiElementSlot& place : widget->Slots()) {
    EXPECT_TRUE(place.name.empty());
    EXPECT_FALSE(place.accumulating);
    EXPECT_EQ(place.backSprite, g_WorldObjectRegistry.GetLocationSprite("spt_4x4"));
  }
  g_CurrentGame = nullptr;
  EXPECT_EQ(widget->GetReservedSprite(0), nullptr) << "no game";
}

// A world object of the scene standing for a description.
class SceneObject : public CWorldObject {
 public:
  void Render() override {}
  bool HitTest(float, float) override { return false; }
};

// Outside the match-3 boards (owner kind 0) the silhouette of a place is that
// of the first object in the scene whose description belongs there and has
// a silhouette.
TEST_F(StaticInventoryTest, OtherGamesFindTheSilhouettesAmongTheSceneObjects) {
  game.ownerKind = 0;
  // Both objects claim place 2, but only the second has a silhouette to offer.
  THidingObjectDesc* bare = Describe("T", [](THidingObjectDesc& d) { d.inventory_slot = 2; });
  THidingObjectDesc* shaded = Describe("U", [](THidingObjectDesc& d) {
    d.inventory_slot = 2;
    d.sprite_icon_back = "spt_100x50";
  });
  CStaticInventory* widget = Load();
  EXPECT_EQ(widget->GetReservedSprite(2), nullptr) << "no scene objects yet";
  TWorldField field;
  field.rect = {0, 0, 100, 100};
  TWorldFieldGroup* group = g_WorldObjectRegistry.AddField(field, &game);
  for (THidingObjectDesc* desc : {bare, shaded}) {
    auto object = std::make_unique<SceneObject>();
    object->description = desc;
    group->objects.insert(std::move(object));
  }
  EXPECT_EQ(widget->GetReservedSprite(2), g_WorldObjectRegistry.GetLocationSprite("spt_100x50"))
      << "the object without a silhouette is passed over";
  EXPECT_EQ(widget->GetReservedSprite(0), nullptr)
      << "the match-3 owners' names are not asked outside the boards";
  // The places were filled while the scene was still empty. GetReservedSprite searches anew on
  // each call, whereas the stored backSprite changes only once the places are reset.
  widget->ResetToReserved();
  EXPECT_EQ(widget->Slots()[2].backSprite, g_WorldObjectRegistry.GetLocationSprite("spt_100x50"));
  // The registry is global and the field was added with this fixture's game, so it must be emptied
  // before that game is destroyed.
  g_WorldObjectRegistry.DeleteAllFields();
}

TEST_F(StaticInventoryTest, PickingAndPercentFollowTheCollectedCount) {
  CStaticInventory* widget = Load();
  struct Case {
    int count;
    int leaving;
    float percent;
    bool pickable;
  };
  // With 4 needed, 2 collected gives 50 percent and 6 is capped at 100 instead of 150. A place can
  // be picked when its set is full or, as in the second case, when a removal is pending.
  for (const Case& c : {Case{2, 0, 50.0f, false}, Case{2, 1, 50.0f, true}, Case{6, 0, 100.0f, true},
                        Case{4, 0, 100.0f, true}}) {
    Items().clear();
    Give("S1", c.count, 1, c.leaving);
    widget->Rebuild();
    ASSERT_EQ(widget->Slots()[1].name, "S1");
    EXPECT_FLOAT_EQ(widget->GetScalePercent(1), c.percent) << c.count << " of 4";
    EXPECT_EQ(widget->CanPickSlot(1), c.pickable) << c.count << " of 4, leaving " << c.leaving;
  }
  // Places run from 0 to 5, so 6 and -1 are the nearest indices outside on either side.
  EXPECT_FALSE(widget->CanPickSlot(6));
  EXPECT_EQ(widget->GetScalePercent(-1), 0.0f);
  // A place whose item the profile no longer has shows whole.
  Items().clear();
  // There is no Rebuild after the clearing, so place 1 still names S1 while the profile has no
  // entry to count.
  EXPECT_EQ(widget->GetScalePercent(1), 100.0f);
}

TEST_F(StaticInventoryTest, AFullSetBecomesTheCompleteObject) {
  Describe("X", [](THidingObjectDesc& d) { d.inventory_slot = 3; });
  for (const char* name : {"P1", "P2", "P3"})
    Describe(name, [name](THidingObjectDesc& d) {
      d.inventory_slot = 2;
      // Only P1 carries the size of the set and the name of its result; P2 and P3 belong to it by
      // sharing place 2.
      if (std::string(name) == "P1") {
        d.inventory_max_parts = 3;
        d.complete_inv_obj = "X";
      }
    });
  CStaticInventory* widget = Load();
  Give("P1", 1, 1);
  Give("P2", 1, 1, 1);  // one removal pending: it is taken instead
  Give("P3", 1, 1);
  widget->Rebuild();
  // P1 and P3 are used up. P2 pays with its pending removal, which drops from 1 to 0, and so stays
  // in the list.
  EXPECT_EQ(ItemNames(), (std::vector<std::string>{"P2", "X"}));
  EXPECT_EQ(FindInventoryEntry(Items(), "P2")->leaving, 0);
  EXPECT_EQ(FindInventoryEntry(Items(), "X")->count, 1);
}

TEST_F(StaticInventoryTest, APlaceBeyondTheReserveIsSkippedAndLogged) {
  Describe("Q", [](THidingObjectDesc& d) { d.inventory_slot = 9; });
  CStaticInventory* widget = Load();
  Give("Q", 1, 1);
  // Cleared after loading, so a line naming Q can come only from the rebuild.
  kit.Engine().log.clear();
  widget->Rebuild();
  EXPECT_EQ(widget->Slots().size(), 6u);
  EXPECT_EQ(widget->FindSlotIndex("Q"), -1);
  EXPECT_TRUE(
      std::any_of(kit.Engine().log.begin(), kit.Engine().log.end(),
                  [](const std::string& line) { return line.find("Q") != std::string::npos; }));
  EXPECT_EQ(ItemNames(), std::vector<std::string>{"Q"}) << "the item stays";
}

TEST_F(StaticInventoryTest, RemainingUsesAreDrawnWithOrWithoutAShiftEntry) {
  // One entry, so only place 0 has a shift.
  g_GameParams.inventory_xcount_elements_shift = {{5.0f, 7.0f}};
  CStaticInventory* widget = Load();
  // The number drawn is the pending removals, 3 here and 2 for S3, not the count of 4.
  Give("S0", 4, 1, 3);
  Give("S3", 4, 1, 2);
  widget->Rebuild();
  // Finds the first text drawn that starts with the given string; (-1, -1) means none was drawn.
  const auto run = [this](const char* text) {
    for (const TDrawn& d : kit.DrawLog())
      if (d.text && d.what.rfind(text, 0) == 0) return engVector(d.x, d.y);
    return engVector(-1.0f, -1.0f);
  };
  const engVector at(200.0f, 200.0f);
  kit.ClearDrawLog();
  widget->RenderSlotInfo(0, &at);
  const engVector shifted = run("x3");
  kit.ClearDrawLog();
  widget->RenderSlotInfo(3, &at);
  const engVector plain = run("x2");
  ASSERT_NE(shifted, engVector(-1.0f, -1.0f));
  ASSERT_NE(plain, engVector(-1.0f, -1.0f));
  // Both were drawn from the same anchor, so the subtraction cancels it and leaves the shift.
  EXPECT_EQ(shifted - plain, engVector(5.0f, 7.0f)) << "no entry for place 3: no offset";
}

TEST_F(StaticInventoryTest, RunningEffectsCarryOverARefill) {
  g_WorldObjectRegistry.FindObject("S1")->particle_to_inventory = "fx_test";
  CStaticInventory* widget = Load();
  // The profile must hold S1 as well, since Rebuild refills from the profile and would otherwise
  // have no item to carry the effect over to.
  Give("S1", 1, 1);
  widget->AddObject("S1", 1, 1, 0, true);
  const int emitter = widget->Slots()[1].entries[0].emitter.Get();
  ASSERT_NE(emitter, -1);
  widget->Rebuild();
  ASSERT_EQ(widget->Slots()[1].entries.size(), 1u);
  // The same handle shows that the running emitter was handed on, not replaced by a new one.
  EXPECT_EQ(widget->Slots()[1].entries[0].emitter.Get(), emitter);
  EXPECT_FLOAT_EQ(widget->Slots()[1].entries[0].emitterTime, 2.0f);
}

}  // namespace
