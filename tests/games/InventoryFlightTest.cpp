// Inventory flights on the games bench with a recording strip: what the
// profile counts at the send and at the arrival, where a flight aims, the
// arrival order of flights of one type, a window game's flights, and the
// flight counter that always equals the flights in the air.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeStrip.h"
#include "GameBench.h"
#include "app/player/Profile.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/FlyingObjects.h"
#include "media/GuiEventRegistry.h"
#include "media/SpriteEffectCurveFly.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"

namespace {

// Every test sends item types through SendObjectToInventory and follows the flights, if any, in a
// game's flying_objects until they land or are cleared. Three records are compared on the way: the
// inventory entry in the profile, the calls noted by the FakeStrip, and the global
// g_FlyingObjectCount. Send starts flights, FlyAll moves them frame by frame, and
// LandFlyingObjects ends them in one call. Flights move only while a strip exists, so tests that
// drop the strip check the other ways a flight can end.
constexpr const char* kEmptyScene =
    "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
    "<top>0</top><right>1024</right><bottom>768</bottom></rect><objects></objects></field>"
    "</fields></Scene>";

class FlightGame : public CBaseGame {};

class InventoryFlight : public testing::Test {
 protected:
  // The counter is a global that outlives a test, so it is zeroed before anything can fly. A
  // failed ASSERT here makes gtest skip the test body.
  void SetUp() override {
    g_FlyingObjectCount = 0;
    ASSERT_TRUE(bench.LoadScene(kEmptyScene, &game));
    // "light" (lamp) and "key" (key2, the last of its type) fly with icons.
    for (const char* type : {"light", "key"})
      g_WorldObjectRegistry.FindObject(type)->sprite_icon = "spt_lamp";
    strip = std::make_unique<FakeStrip>();
  }
  // Flights are cleared while the strip still exists. The game pointers may point at fixture
  // members or test locals, so they must not stay set for the next test, and zeroing the counter
  // keeps a failed test from disturbing the following ones.
  void TearDown() override {
    game.ClearFlyingObjects();
    strip.reset();
    g_CurrentGame = nullptr;
    g_CurrentMiniGame = nullptr;
    g_FlyingObjectCount = 0;
  }
  TInventoryEntryList& Items() { return bench.Profile().progress.GetLocationState(0).items; }
  TInventoryItemState* Entry(const char* type) { return FindInventoryEntry(Items(), type); }
  // The defaults give a plain send: no picture, not pending, counted. The item's start point is a
  // local, valid only during the call.
  void Send(const char* type, CBaseGame* owner, bool picture = false, bool pending = false,
            bool count = true) {
    const engVector start(10.0f, 20.0f);
    SendObjectToInventory(type, owner, &start, 0, false,
                          picture ? bench.Sprite("spt_64x32") : nullptr, pending, count);
  }
  // Frames of the owner's flights until none is left.
  void FlyAll(CBaseGame& owner) {
    for (int i = 0; i < 2000 && !owner.flying_objects.empty(); ++i)
      static_cast<void>(owner.UpdateFlyingObjects(0.05f));
    ASSERT_TRUE(owner.flying_objects.empty());
  }
  // Flights are indexed in the order they were sent. at() throws past the end, and the cast gives
  // null for another kind of effect.
  CSpriteEffectCurveFly* Flight(size_t i) {
    return dynamic_cast<CSpriteEffectCurveFly*>(game.flying_objects.at(i)->effect.get());
  }

  GameBench bench;
  FlightGame game;
  std::unique_ptr<FakeStrip> strip;
};

// A unit is held back only when picture, pending and count are all set. In that row the entry goes
// from count 1, arriving 1 at the send to count 2, arriving 0 on landing; in the other counted
// rows it is 2 from the start.
TEST_F(InventoryFlight, TheProfileCountsAtTheSendOrOnArrival) {
  struct Row {
    const char* what;
    bool picture, pending, count;
    int countAtSend, arrivingAtSend, countAtEnd;
  };
  const Row rows[] = {
      {"a known item counts at once", false, false, true, 2, 0, 2},
      {"pending without a picture counts at once", false, true, true, 2, 0, 2},
      {"a picture with pending counts on arrival", true, true, true, 1, 1, 2},
      {"a picture without pending counts at once", true, false, true, 2, 0, 2},
      {"without count nothing is counted", true, true, false, 1, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Items().clear();
    // One unit is already held, so the expected counts start from 1 and the send takes the path of
    // a known item.
    AddInventoryItem(Items(), "light", -1, -1, 0);
    Send("light", &game, row.picture, row.pending, row.count);
    EXPECT_EQ(Entry("light")->count, row.countAtSend);
    EXPECT_EQ(Entry("light")->arriving, row.arrivingAtSend);
    EXPECT_EQ(g_FlyingObjectCount, 1);
    FlyAll(game);
    EXPECT_EQ(Entry("light")->count, row.countAtEnd);
    EXPECT_EQ(Entry("light")->arriving, 0);
    EXPECT_EQ(g_FlyingObjectCount, 0);
  }
  // A new item is recorded once, tagged by the kind of the sending game.
  TGame record;
  // The game only borrows this local record, so game_desc is set back to null before the record
  // goes out of scope.
  game.game_desc = &record;
  // The list is emptied for each kind, since only a new entry gets its tag from the sending game:
  // type 14 gives 1, type 43 gives 2 and type 0 gives 0.
  for (const auto& [type, kind] : {std::pair{14, 1}, {43, 2}, {0, 0}}) {
    Items().clear();
    record.game_type = type;
    Send("key", &game);
    ASSERT_NE(Entry("key"), nullptr);
    EXPECT_EQ(Entry("key")->count, 1);
    EXPECT_EQ(Entry("key")->tag, kind) << "game type " << type;
    FlyAll(game);
    EXPECT_EQ(Entry("key")->count, 1) << "a new item counts at the send only";
  }
  game.game_desc = nullptr;
  EXPECT_EQ(g_LastNewInventoryItem, "key");
}

// An item not yet shown aims at the first free cell. With slots 0 and 1 taken that is cell 2,
// still inside the three visible ones, so the flight does not fade and the strip reserves the
// place.
TEST_F(InventoryFlight, FlightsAimAtTheirCellOrJustPastTheVisibleStrip) {
  strip->slots = {"a", "b"};
  Send("light", &game);
  ASSERT_EQ(game.flying_objects.size(), 1u);
  EXPECT_EQ(Flight(0)->inventoryCell, 2);
  EXPECT_FALSE(Flight(0)->fade);
  EXPECT_EQ(strip->reserved, std::vector<std::string>{"light"}) << "its place is kept";

  // A fourth item while three slots show and are taken.
  strip->reserved.clear();
  strip->slots = {"a", "b", "c"};
  Send("key", &game);
  ASSERT_EQ(game.flying_objects.size(), 2u);
  EXPECT_EQ(Flight(1)->inventoryCell, 3);
  EXPECT_TRUE(Flight(1)->fade) << "beyond the strip it fades out";
  EXPECT_TRUE(strip->reserved.empty());

  // A known item scrolled out of view flies past the strip too.
  strip->slots = {"key", "a", "b", "c"};
  // With first at 1 the visible slots are 1 to 3 and "key" in slot 0 is hidden. The flight aims at
  // 1 + 3 = 4, not at the item's own slot.
  strip->first = 1;
  Send("key", &game);
  EXPECT_EQ(Flight(2)->inventoryCell, 4);
  EXPECT_TRUE(Flight(2)->fade);
}

TEST_F(InventoryFlight, FlightsOfOneTypeArriveSeeingTheOthersStillInTheAir) {
  Send("key", &game);
  Send("key", &game);
  ASSERT_EQ(game.flying_objects.size(), 2u);
  LandFlyingObjects(&game);
  EXPECT_TRUE(game.flying_objects.empty());
  // Each send opens the strip. The last number of the landing calls is how many flights of the
  // type are still in the air: 1 when the first key is added, 0 when the second updates it. The
  // rebuild comes once, after both.
  EXPECT_EQ(strip->calls,
            (std::vector<std::string>{"open", "open", "add key -1 1", "update key 0", "rebuild"}));
  EXPECT_EQ(g_FlyingObjectCount, 0);
  EXPECT_EQ(bench.GameEvents(GME_OBJECT_TO_INVENTORY).size(), 2u);
}

// A flight sent by the open window game is stored in the main game's list at once, which is why
// destroying the window does not take it along.
TEST_F(InventoryFlight, AWindowGamesFlightLandsAfterItsWindowClosed) {
  auto window = std::make_unique<FlightGame>();
  g_CurrentGame = &game;
  g_CurrentMiniGame = window.get();
  Send("light", window.get());
  EXPECT_TRUE(window->flying_objects.empty());
  ASSERT_EQ(game.flying_objects.size(), 1u);
  // The global is cleared before the window is destroyed so that it never points at a dead game.
  g_CurrentMiniGame = nullptr;
  window.reset();
  EXPECT_EQ(g_FlyingObjectCount, 1) << "the flight outlives the window";
  FlyAll(game);
  EXPECT_EQ(strip->calls.back(), "rebuild");
  EXPECT_NE(std::find(strip->calls.begin(), strip->calls.end(), "add light -1 0"),
            strip->calls.end());
}

TEST_F(InventoryFlight, LandingWithoutAStripEndsAndLowersTheCount) {
  AddInventoryItem(Items(), "light", -1, -1, 0);
  // With picture and pending this unit waits in arriving, so the entry holds 1 counted and 1 on
  // the way until the landing turns it into 2.
  Send("light", &game, true, true);
  Send("key", &game);
  ASSERT_EQ(g_FlyingObjectCount, 2);
  strip.reset();
  EXPECT_FALSE(game.UpdateFlyingObjects(0.05f)) << "nothing moves without a strip";
  LandFlyingObjects(&game);  // returns: no endless loop
  EXPECT_TRUE(game.flying_objects.empty());
  EXPECT_EQ(g_FlyingObjectCount, 0);
  EXPECT_EQ(Entry("light")->count, 2) << "the pending unit counts";
  EXPECT_EQ(Entry("light")->arriving, 0);
}

// With a null owner the item is still recorded in the profile; only the flight is left out. The
// unknown and the empty name leave both the flights and the single entry as they were.
TEST_F(InventoryFlight, ASendWithoutAGameStartsNoFlightButRecordsTheItem) {
  Send("light", nullptr);
  EXPECT_EQ(g_FlyingObjectCount, 0);
  ASSERT_NE(Entry("light"), nullptr);
  EXPECT_EQ(Entry("light")->count, 1);
  // Nothing at all for an unknown item or an empty name.
  Send("nothing", &game);
  Send("", &game);
  EXPECT_TRUE(game.flying_objects.empty());
  EXPECT_EQ(Items().size(), 1u);
}

TEST_F(InventoryFlight, TheCounterAlwaysEqualsTheFlightsInTheAir) {
  auto other = std::make_unique<FlightGame>();
  g_CurrentGame = &game;
  // The real number of flights is summed afresh from both lists. The null check is needed because
  // one step destroys the other game.
  auto inAir = [&] {
    return static_cast<int>(game.flying_objects.size() +
                            (other ? other->flying_objects.size() : 0));
  };
  // Finds, pick-ups and rewards, with and without a strip, a game or a
  // picture, frames in between, a game that goes with its flights.
  const std::vector<std::function<void()>> steps = {
      [&] { Send("light", &game); },
      [&] { Send("key", other.get(), true, true); },
      [&] { Send("key", nullptr); },
      [&] { static_cast<void>(game.UpdateFlyingObjects(0.5f)); },
      [&] { strip.reset(); },
      [&] { Send("light", &game); },
      [&] { Send("key", &game); },
      [&] { static_cast<void>(game.UpdateFlyingObjects(0.5f)); },
      [&] { strip = std::make_unique<FakeStrip>(); },
      [&] { Send("light", &game); },
      [&] { Send("wall", &game); },
      [&] { other.reset(); },
      [&] { FlyAll(game); },
      [&] { Send("light", &game); },
      [&] { game.ClearFlyingObjects(); },
  };
  // Checking after every step pins a mismatch to the step that caused it; the index in the message
  // counts from 0, so 11 is the step that destroys the other game.
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i]();
    EXPECT_EQ(g_FlyingObjectCount, inAir()) << "after step " << i;
  }
}

}  // namespace
