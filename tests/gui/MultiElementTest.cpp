// The strip's slot geometry and the inventory finder installed for the
// flights of found objects.
#include <gtest/gtest.h>

#include "gui/InventoryWidget.h"
#include "gui/MultiElement.h"
#include "media/InventoryFlight.h"

namespace {

// Checks two things the inventory strip provides: the arithmetic that turns a slot index into a
// position, and the global hook through which other code finds the inventory widget.
TEST(MultiElement, SlotsAdvanceAlongTheStripFromTheFirstVisible) {
  CMultiElement strip;
  strip.position = {300.0f, 700.0f};
  strip.homePosition = {300.0f, 800.0f};
  strip.hotSpot = {10.0f, 5.0f};
  strip.segmentWidth = 40.0f;
  strip.segmentHeight = 30.0f;
  strip.firstVisible = 1;
  strip.scrollOffset = {4.0f, 2.0f};
  struct Case {
    bool horizontal;
    int index;
    bool current;
    engVector expected;
  };
  // Along the strip a slot lies at base + hotSpot + scrollOffset + (index - firstVisible) *
  // segment size: index 3 across gives 300 + 10 + 4 + 2 * 40 = 394. The other axis takes no
  // scroll, and the base is homePosition when current is false.
  for (const Case& c :
       {Case{true, 1, true, {314.0f, 705.0f}}, Case{true, 3, true, {394.0f, 705.0f}},
        Case{true, 0, false, {274.0f, 805.0f}}, Case{false, 3, true, {310.0f, 767.0f}}}) {
    strip.horizontal = c.horizontal;
    EXPECT_EQ(strip.GetSlotPos(c.index, c.current), c.expected)
        << "slot " << c.index << (c.horizontal ? " across" : " down");
  }
  const IInventoryCells& cells = strip;
  EXPECT_EQ(cells.GetSegmentWidth(), 40.0f);
  EXPECT_EQ(cells.GetSegmentHeight(), 30.0f);
}

TEST(MultiElement, TheInstalledFinderAnswersTheInventoryWidget) {
  EXPECT_EQ(FindInventoryWidget(), nullptr) << "nothing installed";
  InstallInventoryWidgetFinder();
  for (const bool inLayer : {false, true}) {
    g_InventoryInLayer = inLayer;
    EXPECT_EQ(FindInventoryWidget(), GetInventoryWidget());
  }
  // Both are globals; the first expectation above needs the finder null when the test starts.
  g_InventoryInLayer = false;
  g_InventoryWidgetFinder = nullptr;
}

}  // namespace
