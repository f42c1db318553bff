// What a finished level hands out: the reward dialog, the items given and
// taken through the inventory strip, and the final picture.
#include <gtest/gtest.h>

#include "app/player/Progress.h"
#include "engine/ResourceSet.h"
#include "world/ControllerState.h"
#include "world/controller/ControllerHarness.h"
#include "world/controller/ControllerInventory.h"
#include "xml/Game.h"
#include "xml/InventoryEntryList.h"

namespace {

// Checks what ShowLevelReward shows and how it changes the profile's items, using the full
// controller bench and a fake strip that counts its rebuilds. The controller finds the strip
// through a global finder, so a test chooses between strip and no strip by setting g_Strip before
// the call. The tests share one starting point: rope and lamp are held, and the record takes rope
// and gives lamp and key.
class FakeStrip : public IControllerInventory {
 public:
  bool IsDragging() const override { return false; }
  void CancelDrag() override {}
  void SelectChildState(int) override {}
  void Rebuild() override { ++rebuilds; }
  int rebuilds = 0;
};

// Null until a test points it at the fixture's strip; while it is null the finder reports no
// strip.
FakeStrip* g_Strip = nullptr;
IControllerInventory* FindFakeStrip() { return g_Strip; }

class ControllerReward : public testing::Test {
 protected:
  // Lamp is both held and given, so its count must grow, while key is new and must gain an entry.
  void SetUp() override {
    g_ControllerInventoryFinder = &FindFakeStrip;
    g_LocationResources = std::make_unique<engResourceSet>(GuiTestKit::kResources);
    record.inventory_finish.list = {"lamp", "key"};
    record.kill_inventory.list = {"rope"};
    AddInventoryItem(Items(), "rope", -1, -1, 0);
    AddInventoryItem(Items(), "lamp", -1, -1, 0);
  }
  // These globals outlive the fixture, and g_Strip points at one of its members, so it must not
  // survive the test.
  void TearDown() override {
    g_ControllerInventoryFinder = nullptr;
    g_Strip = nullptr;
    g_LocationResources.reset();
  }
  std::vector<TInventoryItemState>& Items() {
    return bench.Profile().progress.GetLocationState(0).items;
  }
  bool Shown(const char* name) const {
    CBaseGui* dialog = bench.Layer2(name);
    return dialog && dialog->IsVisible();
  }
  // Zero also covers a missing entry, so presence is tested with FindInventoryEntry instead.
  int Count(const char* name) {
    const TInventoryItemState* item = FindInventoryEntry(Items(), name);
    return item ? item->count : 0;
  }

  ControllerHarness bench;
  FakeStrip strip;
  TGame record;
};

TEST_F(ControllerReward, ItemsWithAFinalImageShowOnlyTheRewardDialog) {
  g_Strip = &strip;
  record.final_image = "spt_64x32";
  const int lamps = Count("lamp");
  EXPECT_TRUE(bench.controller.ShowLevelReward(&record, true));
  EXPECT_TRUE(Shown("Get_Object_After_Level"));
  EXPECT_FALSE(Shown("FinalDialog"));
  // Taken, given, and one more of an item already held.
  EXPECT_EQ(FindInventoryEntry(Items(), "rope"), nullptr);
  EXPECT_EQ(Count("lamp"), lamps + 1);
  EXPECT_NE(FindInventoryEntry(Items(), "key"), nullptr);
  EXPECT_GE(strip.rebuilds, 1);
}

TEST_F(ControllerReward, AFinalImageAloneShowsTheFinalDialog) {
  g_Strip = &strip;
  // With nothing left to give, the final image gets its own dialog.
  record.inventory_finish.list.clear();
  record.final_image = "spt_64x32";
  EXPECT_TRUE(bench.controller.ShowLevelReward(&record, true));
  EXPECT_TRUE(Shown("FinalDialog"));
  EXPECT_FALSE(Shown("Get_Object_After_Level"));
}

TEST_F(ControllerReward, FreePlayShowsNothingAndWithoutAStripOnlyTheDialogShows) {
  // The strip is present here, so free play alone must be what keeps the rope.
  g_Strip = &strip;
  g_FreePlayMode = true;
  EXPECT_TRUE(bench.controller.ShowLevelReward(&record, true));
  EXPECT_FALSE(Shown("Get_Object_After_Level"));
  EXPECT_NE(FindInventoryEntry(Items(), "rope"), nullptr);
  g_FreePlayMode = false;

  g_Strip = nullptr;
  const int lamps = Count("lamp");
  EXPECT_TRUE(bench.controller.ShowLevelReward(&record, true));
  EXPECT_TRUE(Shown("Get_Object_After_Level"));
  EXPECT_NE(FindInventoryEntry(Items(), "rope"), nullptr);
  EXPECT_EQ(Count("lamp"), lamps);
  EXPECT_EQ(FindInventoryEntry(Items(), "key"), nullptr);
}

}  // namespace
