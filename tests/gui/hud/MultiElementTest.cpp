// The item strip: slot geometry, adding objects from the player's items, the
// hold machine, the combination fade, the rebuild after the last arrival
// effect, the window and scrolling, and the drawing of the slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/QuadSprite.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "gui/hud/InventoryFixture.h"
#include "gui/hud/MultiElement.h"
#include "media/GuiEventRegistry.h"
#include "media/InventoryFlight.h"
#include "media/ParticleManager.h"
#include "world/WindowState.h"

namespace {

// Checks the slot formula on a bare strip, without layer or profile: origin plus hot spot plus
// index times the segment size along the strip's direction. The last argument of GetSlotPos()
// picks the origin, the current position when true and the home position when false.
TEST(MultiElement, SlotsAdvanceAlongTheStripFromTheFirstVisible) {
  CMultiElement strip;
  strip.SetPos(300.0f, 700.0f);
  strip.SetHome({300.0f, 800.0f});
  strip.SetHotSpot({10.0f, 5.0f});
  strip.SetSegmentSize(40.0f, 30.0f);
  struct Case {
    bool horizontal;
    int index;
    bool current;
    engVector expected;
  };
  // Across, slot 2 lies at 300 + 10 + 2 * 40 = 390. From the home position slot 1 has y = 800 + 5
  // = 805. Down the strip, slot 2 has y = 700 + 5 + 2 * 30 = 765.
  for (const Case& c :
       {Case{true, 0, true, {310.0f, 705.0f}}, Case{true, 2, true, {390.0f, 705.0f}},
        Case{true, 1, false, {350.0f, 805.0f}}, Case{false, 2, true, {310.0f, 765.0f}}}) {
    strip.SetHorizontal(c.horizontal);
    EXPECT_EQ(strip.GetSlotPos(c.index, c.current), c.expected)
        << "slot " << c.index << (c.horizontal ? " across" : " down");
  }
  const IInventoryCells& cells = strip;
  EXPECT_EQ(cells.GetSegmentWidth(), 40.0f);
  EXPECT_EQ(cells.GetSegmentHeight(), 30.0f);
}

// A strip whose refills and shown percent the test sees.
class CountingInventory : public CInventory {
 public:
  // Sees the calls the strip makes itself as well as those of the test, so a test that counts them
  // sets the counter back to 0 after its own rebuild.
  void Rebuild() override {
    ++rebuilds;
    CInventory::Rebuild();
  }
  // Replaces the computed share of collected parts, so a half-collected picture needs no parts in
  // the profile.
  float GetScalePercent(int) override { return percent; }
  int rebuilds = 0;
  float percent = 100.0f;
};

// The tests drive the strip in two ways. The widget of the layer is run by Frame() and ClickAt();
// a copy from Counting() belongs to no layer, so it moves on only when the test sets Input() and
// calls Update() or Render() itself.
class MultiElementTest : public InventoryFixture {
 protected:
  // A copy of the loaded inventory made into a CountingInventory, with a
  // child container (and so scroll buttons) of its own.
  std::unique_ptr<CountingInventory> Counting(CInventory& source) {
    // Clone() is handed an object that already exists and fills it, which is how the copy gets the
    // derived class. The cast below holds only as long as Clone() leaves that same object in the
    // pointer.
    std::unique_ptr<CBaseGui> out = std::make_unique<CountingInventory>();
    source.Clone("inventory", out);
    return std::unique_ptr<CountingInventory>(static_cast<CountingInventory*>(out.release()));
  }
  // Input for updates called directly.
  void Input(float x, float y, bool held, float dt = 0.01f) {
    // The old input is replaced as a whole, so no button or release is left over from an earlier
    // call.
    kit.Engine().input = {};
    kit.Engine().input.mouseX = x;
    kit.Engine().input.mouseY = y;
    if (held) kit.Engine().input.held = {1};
    // Sets only the engine's frame time; the caller still passes the same value to Update().
    kit.Engine().frameDelta = dt;
  }
  // The inventory holding B, picked up by a click.
  CInventory* HoldB() {
    CInventory* widget = LoadInventory();
    Give("B");
    widget->Rebuild();
    Frame(130, 615);
    ClickAt(130, 615);
    EXPECT_EQ(widget->GetHoldState(), HS_HOLDING);
    // Drops what the pick-up posted, so later counts hold only what happens to the item from here
    // on.
    kit.events.clear();
    return widget;
  }
};

TEST_F(MultiElementTest, TheInstalledFinderAnswersTheInventoryWidget) {
  CInventory* widget = LoadInventory();
  EXPECT_EQ(FindInventoryWidget(), nullptr) << "nothing installed";
  InstallInventoryWidgetFinder();
  // The cast compares against the widget's interface part, which is the pointer the finder
  // returns.
  EXPECT_EQ(FindInventoryWidget(), static_cast<IInventoryCells*>(widget));
  g_InventoryInLayer = true;
  EXPECT_EQ(FindInventoryWidget(), nullptr) << "not in the layer";
  // The finder is global and would otherwise stay installed for later tests, including the check
  // for "nothing installed" above.
  g_InventoryWidgetFinder = nullptr;
}

TEST_F(MultiElementTest, CopiesOwnTheirEffectsAndFindTheirOwnChildren) {
  CInventory* widget = LoadInventory(
      "<return_fx>fx_test</return_fx><hint_particle>fx_test</hint_particle>"
      "<particle_to_inventory>fx_test</particle_to_inventory>");
  THidingObjectDesc* b = g_WorldObjectRegistry.FindObject("B");
  // Set before AddObject(), which starts the effect when its last argument is true.
  b->particle_to_inventory = "fx_test";
  Give("B");
  widget->AddObject("B", 1, -1, 0, true);
  ASSERT_NE(widget->Slots()[0].entries[0].emitter.Get(), -1);
  // The return and hint effects are created anew for the copy, while a running arrival effect is
  // not carried over: the copied entry has the emitter -1. No emitter is shared, so neither strip
  // can stop or move an effect of the other.
  auto copy = Counting(*widget);
  EXPECT_NE(copy->GetReturnEmitter(), -1);
  EXPECT_NE(copy->GetReturnEmitter(), widget->GetReturnEmitter());
  for (int which : {0, 1}) {
    EXPECT_NE(copy->GetHintEmitter(which), -1);
    EXPECT_NE(copy->GetHintEmitter(which), widget->GetHintEmitter(which));
  }
  ASSERT_EQ(copy->Slots().size(), 1u);
  EXPECT_EQ(copy->Slots()[0].entries[0].emitter.Get(), -1);
  ASSERT_NE(copy->GetLeftButton(), nullptr);
  EXPECT_NE(copy->GetLeftButton(), widget->GetLeftButton());
  // The copy looks up its buttons and text template among its own children by id and name; taking
  // over the pointers would leave it tied to the original's controls.
  EXPECT_EQ(copy->GetLeftButton(), copy->FindChildById(1));
  EXPECT_EQ(copy->GetTextTemplate(), copy->FindChild("tmpl"));

  // Without a container of its own a copy has no children.
  const std::unique_ptr<CMultiElement> bare = widget->CloneMultiElement();
  EXPECT_EQ(bare->GetLeftButton(), nullptr);
  EXPECT_EQ(bare->GetTextTemplate(), nullptr);
}

TEST_F(MultiElementTest, TheLastPartBecomesTheCompositeOnce) {
  CInventory* widget = LoadInventory();
  Give("A1");
  Give("A2");
  // The profile already holds both parts at this point. AddObject() reads the collected items from
  // there, so Give() has to come first.
  widget->AddObject("A1", 1, -1, 0, false);
  widget->AddObject("A2", 1, -1, 0, false);
  ASSERT_EQ(widget->Slots().size(), 1u) << "a part goes into its parent's slot";
  EXPECT_EQ(widget->Slots()[0].parentName, "A");
  EXPECT_EQ(widget->Slots()[0].entries.size(), 2u);

  Give("A3");
  // A3 completes the set: the slot takes the name A, loses its parent name, and the composite is
  // entered in the profile with the count 0.
  widget->AddObject("A3", 1, -1, 0, false);
  ASSERT_EQ(widget->Slots().size(), 1u);
  EXPECT_EQ(widget->Slots()[0].name, "A");
  EXPECT_TRUE(widget->Slots()[0].parentName.empty());
  EXPECT_EQ(widget->GetCurrentName(), "A");
  // Points into the item list, so it may be used only until the list changes again.
  const TInventoryItemState* composite = FindInventoryEntry(Items(), "A");
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(composite->count, 0);

  // A part that arrives after the composite exists must not produce it a second time, neither as a
  // slot nor as an item in the profile.
  widget->AddObject("A1", 1, -1, 0, false);
  EXPECT_EQ(widget->Slots().size(), 1u) << "added once";
  const std::vector<std::string> names = ItemNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "A"), 1);
}

TEST_F(MultiElementTest, CountsOwnersReservationsAndPlaces) {
  CInventory* widget = LoadInventory();
  Give("B", 3);
  Give("M", 2);
  widget->AddObject("B", 3, -1, 0, false);
  widget->AddObject("M", 2, -1, 0, false);
  ASSERT_EQ(widget->Slots().size(), 2u);
  // A plain item shows its count as "x3". A type that needs several parts shows "2/5" and stays
  // unpickable until it has them all.
  EXPECT_EQ(widget->Slots()[0].entries[0].text, u"x3");
  EXPECT_TRUE(widget->Slots()[0].pickable);
  EXPECT_EQ(widget->Slots()[1].entries[0].text, u"2/5");
  EXPECT_FALSE(widget->Slots()[1].pickable);

  // Another owner kind is dropped.
  FakeInventoryGame game;
  game.ownerKind = 1;
  g_CurrentGame = &game;
  Give("C", 1, 0);
  // The item has the tag 0 and the game is of kind 1, so it gets no slot and the call leaves the
  // strip as it was.
  widget->AddObject("C", 1, -1, 0, false);
  EXPECT_EQ(widget->FindSlotIndex("C"), -1);
  // C was given last, so it is the item at the back; with the matching tag it takes place 2,
  // behind B and M.
  Items().back().tag = 1;
  widget->AddObject("C", 1, -1, 0, false);
  EXPECT_EQ(widget->FindSlotIndex("C"), 2);
  g_CurrentGame = nullptr;

  // Two objects on their way aim at the next free places, 3 and 4.
  widget->ReservePlace("R", widget->GetTotalCount());
  // R holds the reservation for place 3. A has neither a slot nor a reservation, so it is sent to
  // the place after the reserved ones, which is 4.
  EXPECT_EQ(widget->GetSlotPosByName("R", true), widget->GetSlotPos(3, true));
  EXPECT_EQ(widget->GetSlotPosByName("A", true), widget->GetSlotPos(4, true));
  Give("R");
  widget->AddObject("R", 1, -1, 0, false);
  EXPECT_TRUE(widget->ReservedPlaces().empty()) << "the reservation ends on arrival";
  EXPECT_EQ(widget->FindSlotIndex("R"), 3);

  // inventory_type 2 counts the items of the place.
  g_GameParams.inventory_type = 2;
  // Both types belong to place 1 and need three parts there.
  for (const char* name : {"P1", "P2"})
    Describe(name, [](THidingObjectDesc& d) {
      d.inventory_slot = 1;
      d.inventory_max_parts = 3;
    });
  Give("P1");
  Give("P2");
  // Only P1 is added, yet the text reads "2/3", because P2 is already in the profile and counts
  // for the same place. The entry joins the slot of M at index 1, so there are still four slots.
  widget->AddObject("P1", 1, 1, 0, false);
  ASSERT_EQ(widget->Slots()[1].entries.size(), 2u);
  EXPECT_EQ(widget->Slots()[1].entries[1].text, u"2/3");

  // An index past the end is refused and logged.
  kit.Engine().log.clear();
  widget->AddObject("B", 1, 9, 0, false);
  EXPECT_EQ(widget->Slots().size(), 4u);
  EXPECT_TRUE(
      std::any_of(kit.Engine().log.begin(), kit.Engine().log.end(), [](const std::string& line) {
        return line.find("B refused at place 9") != std::string::npos;
      }));
}

TEST_F(MultiElementTest, AClickEndingOnASlotPicksTheItemUp) {
  CInventory* widget = LoadInventory();
  Give("B");
  widget->Rebuild();
  // The button is down over the slot, but picking up waits for the release, so a press alone
  // changes nothing.
  Frame(130, 615, true);
  EXPECT_EQ(widget->GetHoldState(), HS_IDLE) << "the click has not ended";
  Frame(130, 615, false, true);
  EXPECT_EQ(widget->GetHoldState(), HS_HOLDING);
  EXPECT_EQ(widget->GetHeldIndex(), 0);
  EXPECT_EQ(g_HintEvents.given_inventory_object, "B");
  // Scene clicks are off while an item is held, so anything that ends a hold has to turn them on
  // again.
  EXPECT_FALSE(g_SceneClickEnabled);
  EXPECT_EQ(widget->GetCombinePartner(), "C");
  ASSERT_FALSE(kit.ManagerPlays().empty());
  EXPECT_EQ(kit.ManagerPlays().back(), "snd_take");
}

// Icons cut from one sheet: a slot is hit only over its own icon, not over
// the rest of the sheet beyond it.
TEST_F(MultiElementTest, ASlotIsHitWithinItsOwnIconOnly) {
  // The icon is the right 32 x 32 of a 64 x 32 picture, so the width of the icon and of its sheet
  // differ.
  kit.Engine().files["Fixtures/sheet.res"] =
      "Sprite spt_right_half { texture = \"Fixtures/spt_64x32.png\" rect = 32,0,32,32 }\n";
  // Takes the place of the fixture's set, and has to do so before the rebuild that looks up the
  // icon.
  g_WorldObjectRegistry.location_resources = std::make_unique<engResourceSet>("Fixtures/sheet.res");
  Describe("H", [](THidingObjectDesc& d) { d.sprite_icon = "spt_right_half"; });
  CInventory* widget = LoadInventory();
  Give("H");
  widget->Rebuild();
  struct Case {
    // Offsets from the slot's left edge: 31 is still on the 32 px icon and 33 is beyond it, though
    // the sheet would reach to 64.
    float dx;
    int slot;
  } const cases[] = {{4.0f, 0}, {31.0f, 0}, {33.0f, -1}, {60.0f, -1}};
  for (const Case& c : cases) {
    Input(kSlotX + c.dx, kSlotY + 10.0f, false);
    EXPECT_EQ(widget->HitTestSlots(), c.slot) << c.dx;
  }
}

TEST_F(MultiElementTest, AReleaseOverTheSceneTellsTheGameOnceAndKeepsHolding) {
  CInventory* widget = HoldB();
  Frame(500, 300, true);
  // The release posts the cancel event once and leaves the item in the hand; whether it goes back
  // is up to the game, which asks for it with SetReturnRequested(). The frame after it shows that
  // the event is not repeated.
  Frame(500, 300, false, true);
  Frame(500, 300);
  EXPECT_EQ(Count(GUI_CHANNEL_INTERFACE, GE_DRAG_CANCELLED, widget), 1);
  EXPECT_EQ(widget->GetHoldState(), HS_HOLDING);
  EXPECT_EQ(Count(GUI_CHANNEL_GAME, GME_DRAG_ENDED, widget), 0);
  // The held slot is drawn at half opacity.
  const std::vector<TDrawn> log = kit.DrawLog();
  // The x position tells the slot's picture from the one at the mouse, which has the same sprite.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const TDrawn& d) {
    return d.what == "spt_64x32" && d.x == kSlotX && d.argb == 0x80FFFFFFu;
  }));
}

TEST_F(MultiElementTest, ARequestedReturnFliesBackAndEndsOnce) {
  CInventory* widget = HoldB();
  Frame(500, 300);
  const engVector start = widget->GetDragPosition();
  EXPECT_EQ(start, engVector(468.0f, 284.0f)) << "centred on the mouse";
  widget->CancelDrag(false);
  widget->SetReturnRequested(true);
  // This frame only switches the state to HS_RETURNING; the item moves from the next one on, which
  // is why the step is measured after a second frame.
  Frame(500, 300);
  EXPECT_EQ(widget->GetHoldState(), HS_RETURNING);
  Frame(500, 300);
  const float step =
      std::hypot(widget->GetDragPosition().x - start.x, widget->GetDragPosition().y - start.y);
  // The speed is 4.1 * 333 px a second, so a frame of 0.01 s covers about 13.65 px.
  EXPECT_NEAR(step, 4.1f * 333.0f * 0.01f, 0.1f);
  // The frame limit ends the loop if the item never arrives.
  for (int frame = 0; frame < 200 && widget->GetHoldState() != HS_IDLE; ++frame) Frame(500, 300);
  EXPECT_EQ(widget->GetHoldState(), HS_IDLE);
  EXPECT_EQ(widget->GetHeldIndex(), -1);
  // More frames after the arrival, to show that neither event is posted again once the strip is
  // idle.
  for (int frame = 0; frame < 5; ++frame) Frame(500, 300);
  EXPECT_EQ(Count(GUI_CHANNEL_GAME, GME_DRAG_ENDED, widget), 1);
  EXPECT_EQ(Count(GUI_CHANNEL_INTERFACE, GE_DRAG_CANCELLED, widget), 1);
}

// A match-3 board, the level's own or one in a window over a scene, takes
// the released item itself: the strip lets go at once.
TEST_F(MultiElementTest, AMatch3GameCancelsTheHoldByItself) {
  CInventory* widget = HoldB();
  // The second pass picks the item up again, as the first one has ended the hold.
  for (const bool inWindow : {false, true}) {
    SCOPED_TRACE(inWindow ? "window" : "level");
    if (inWindow) {
      Frame(130, 615);
      ClickAt(130, 615);
      EXPECT_EQ(widget->GetHoldState(), HS_HOLDING);
      kit.events.clear();
    }
    FakeInventoryGame scene, board;
    board.match3 = true;
    // In a window the board is the mini game over an ordinary scene, otherwise it is the current
    // game itself. Both pointers are nulled at the end of the pass, before the two games go out of
    // scope.
    g_CurrentGame = inWindow ? &scene : &board;
    g_CurrentMiniGame = inWindow ? &board : nullptr;
    Frame(500, 300, true);
    Frame(500, 300, false, true);
    // The strip asks for the return by itself, without a call from the test. The next frame goes
    // straight to idle, with no flight in between.
    EXPECT_EQ(widget->GetHoldState(), HS_RETURN_REQUESTED);
    Frame(500, 300);
    EXPECT_EQ(widget->GetHoldState(), HS_IDLE);
    EXPECT_EQ(Count(GUI_CHANNEL_GAME, GME_DRAG_ENDED, widget), 1);
    g_CurrentGame = nullptr;
    g_CurrentMiniGame = nullptr;
  }
}

TEST_F(MultiElementTest, NothingUpdatesWhileAModalDialogIsOpen) {
  CInventory* widget = LoadInventory();
  Give("B");
  Give("C");
  widget->Rebuild();
  CXDialog dialog;
  // The list keeps a plain pointer to a local, so it has to be emptied before the dialog goes.
  g_ModalDialogs.push_back(&dialog);
  // Scrolling leaves an offset that updates would bring down to zero. If it is unchanged after two
  // updates, the glide stood still too, not just the mouse handling.
  widget->Scroll(1);
  const engVector glide = widget->GetScrollOffset();
  // A press and a release over the strip, the same sequence that otherwise picks an item up.
  Input(130, 615, true);
  widget->Update(0.01f);
  Input(130, 615, false);
  widget->Update(0.01f);
  EXPECT_EQ(widget->GetHoldState(), HS_IDLE);
  EXPECT_EQ(widget->GetScrollOffset(), glide);
  g_ModalDialogs.clear();
}

TEST_F(MultiElementTest, AFinishedCombinationPutsTheResultInTheTargetsPlace) {
  CInventory* widget = LoadInventory();
  Describe("D", [](THidingObjectDesc&) {});
  for (const char* name : {"B", "C", "D"}) Give(name);
  auto strip = Counting(*widget);
  strip->Rebuild();
  // The rebuild just above has been counted and would spoil the check for exactly one.
  strip->rebuilds = 0;
  // The result and its place are set before the fade runs, because the end of the fade acts on
  // them: B at 0 and C at 1 leave the profile, and R goes in at 0 ahead of D.
  strip->SetCombineTarget("R", 0);
  // Storing the opacity of both slots is what starts the fade. The loop below ends when none is
  // left, or after 20 frames of 0.1 s.
  strip->StoreSlotAlpha(0);
  strip->StoreSlotAlpha(1);
  for (int frame = 0; frame < 20 && !strip->FadeAlphas().empty(); ++frame) {
    Input(500, 300, false, 0.1f);
    strip->Update(0.1f);
  }
  EXPECT_TRUE(strip->FadeAlphas().empty());
  EXPECT_EQ(ItemNames(), (std::vector<std::string>{"R", "D"}));
  EXPECT_EQ(strip->rebuilds, 1);
  EXPECT_EQ(g_HintEvents.combined_inventory_object, "R");
  ASSERT_EQ(strip->Slots().size(), 2u);
  EXPECT_EQ(strip->Slots()[0].name, "R");
}

TEST_F(MultiElementTest, TheLastDyingArrivalEffectRebuildsOnceAfterTheWalk) {
  CInventory* widget = LoadInventory();
  for (const char* name : {"B", "C"}) {
    // Both items get an arrival effect, so the strip has two of them running when the updates
    // start.
    g_WorldObjectRegistry.FindObject(name)->particle_to_inventory = "fx_test";
    Give(name);
  }
  FakeInventoryGame game;
  g_CurrentGame = &game;
  auto strip = Counting(*widget);
  strip->AddObject("B", 1, -1, 0, true);
  strip->AddObject("C", 1, -1, 0, true);
  ASSERT_NE(strip->Slots()[1].entries[0].emitter.Get(), -1);
  // Four seconds in all, enough for both effects to die out. Two endings and a single rebuild mean
  // that it waits for the last one.
  for (int frame = 0; frame < 40; ++frame) {
    Input(500, 300, false, 0.1f);
    strip->Update(0.1f);
  }
  EXPECT_EQ(strip->rebuilds, 1);
  EXPECT_EQ(strip->Slots().size(), 2u);
}

TEST_F(MultiElementTest, TheWindowAndScrolling) {
  CInventory* widget = LoadInventory();
  GiveNumbered(5);
  widget->Rebuild();
  // The setter accepts 3, since slot 3 exists. The update then limits it to 5 - 3 = 2, so that the
  // window of three is filled.
  widget->SetFirstVisible(3);
  Frame(0, 0);
  EXPECT_EQ(widget->GetFirstVisible(), 2) << "5 slots, 3 visible";

  // Scroll() may go past that limit: it moves to slot 3 at once and sets the offset to one
  // segment, 70 px, which glides back to zero. Until then another scroll is refused.
  widget->Scroll(1);
  EXPECT_EQ(widget->GetFirstVisible(), 3);
  EXPECT_EQ(widget->GetCurrentName(), "I3");
  EXPECT_EQ(widget->GetScrollOffset(), engVector(70.0f, 0.0f));
  widget->Scroll(-1);
  EXPECT_EQ(widget->GetFirstVisible(), 3) << "refused while gliding";
  for (int frame = 0; frame < 100 && widget->GetScrollOffset() != engVector(); ++frame) {
    Input(0, 0, false);
    // The qualified call runs the base class's update alone and leaves out what CInventory adds.
    widget->CMultiElement::Update(0.01f);
  }
  EXPECT_EQ(widget->GetScrollOffset(), engVector());
  // The offset is zero by now, so the refusals that follow come from the ends of the list and not
  // from a running glide.
  widget->SetFirstVisible(4);
  widget->Scroll(1);
  EXPECT_EQ(widget->GetFirstVisible(), 4) << "past the end";
  widget->SetFirstVisible(0);
  widget->Scroll(-1);
  EXPECT_EQ(widget->GetFirstVisible(), 0) << "before the start";
  widget->CancelDrag(true);
  widget->Scroll(1);
  EXPECT_EQ(widget->GetFirstVisible(), 0) << "refused while holding";
  // The setter keeps the index between 0 and the last slot: 99 becomes 4 and -3 becomes 0.
  widget->SetFirstVisible(99);
  EXPECT_EQ(widget->GetFirstVisible(), 4);
  widget->SetFirstVisible(-3);
  EXPECT_EQ(widget->GetFirstVisible(), 0);
}

// Over the inventory buttons of layer 2 (when inventory_type is not 0) a
// click on a slot picks nothing up.
TEST_F(MultiElementTest, TheInventoryButtonsKeepTheirClicks) {
  struct Case {
    const char* what;
    int inventoryType;
    const char* button;
    bool visible;
    bool picks;
  };
  const Case cases[] = {
      {"InventoryBtn over the slot", 1, "InventoryBtn", true, false},
      {"InventoryBtn2 over the slot", 2, "InventoryBtn2", true, false},
      {"SearchListBtn over the slot", 1, "SearchListBtn", true, false},
      {"a hidden button", 1, "InventoryBtn", false, true},
      {"inventory_type 0", 0, "InventoryBtn", true, true},
      {"another name", 1, "OtherBtn", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_GameParams.inventory_type = c.inventoryType;
    // The profile outlives the pass of the loop, so the B of the case before has to go.
    Items().clear();
    // A 80 x 40 box over the first slot (110, 605).
    std::string button = "<ctrl><type>Button</type><name>";
    button += c.button;
    button +=
        "</name><pos x=\"100\" y=\"600\"/><width>80</width><height>40</height>"
        "<subtype>box</subtype><sprites><spt>spt_4x4</spt></sprites><visible>";
    button += c.visible ? "1" : "0";
    button += "</visible></ctrl>";
    // Loads the layer anew with the button beside the toolbar, so each case has a widget of its
    // own and must not use an earlier one.
    CInventory* widget = LoadInventory("", "CInventory", false, button);
    Give("B");
    widget->Rebuild();
    Input(130, 615, false);
    // A hidden button, a button of another name and inventory_type 0 all have to answer false, and
    // in those cases the click reaches the slot.
    EXPECT_EQ(widget->IsMouseOverInventoryButtons(), !c.picks && c.inventoryType != 0);
    Frame(130, 615);
    ClickAt(130, 615);
    EXPECT_EQ(widget->GetHoldState() == HS_HOLDING, c.picks);
  }
}

// The hint: two emitters of "hint_particle" stand at the two hinted slots
// (plus the hint offset) while the hint time lasts, then stop and die out.
TEST_F(MultiElementTest, AHintShowsItsEffectAtTheTwoSlotsForItsTime) {
  CInventory* widget = LoadInventory(
      "<hint_particle>fx_test</hint_particle><hint_delta_x>5</hint_delta_x>"
      "<hint_delta_y>-4</hint_delta_y>");
  for (const char* name : {"B", "C"}) Give(name);
  widget->Rebuild();
  ASSERT_NE(widget->GetHintEmitter(0), -1);
  // The emitters are made when the widget is loaded but stand still until StartHint().
  EXPECT_FALSE(widget->IsHintActive()) << "made stopped";
  widget->SetHintTime(0.5f);
  widget->SetHintSlots(0, 1);
  widget->StartHint();
  EXPECT_TRUE(widget->IsHintActive());
  // The emitters are put in their places by a frame, so positions are read after it. Slot 0 gives
  // (110 + 5, 605 - 4) = (115, 601), and slot 1, one segment further, gives (185, 601).
  Frame(500, 300);
  engVector a, b;
  g_ParticleManager.GetPosition(widget->GetHintEmitter(0), a);
  g_ParticleManager.GetPosition(widget->GetHintEmitter(1), b);
  EXPECT_EQ(a, engVector(kSlotX + 5.0f, kSlotY - 4.0f));
  EXPECT_EQ(b, engVector(kSlotX + kSegment + 5.0f, kSlotY - 4.0f));
  // The hint stays active past its 0.5 s until the last particle is gone; the limit of 600 frames
  // is 30 s.
  for (int frame = 0; frame < 600 && widget->IsHintActive(); ++frame)
    Frame(500, 300, false, false, 0.05f);
  EXPECT_FALSE(widget->IsHintActive()) << "stopped after its time, its particles gone";
  EXPECT_NE(widget->GetHintEmitter(0), -1) << "kept for the next hint";
  widget->SetHintTime(0.5f);
  // The same two emitters are started again rather than made anew, which is why they must survive
  // the end of the first hint.
  widget->StartHint();
  EXPECT_TRUE(widget->IsHintActive()) << "a second hint starts again";
}

// A finished combination lights the result's slot with its combine effect.
TEST_F(MultiElementTest, TheCombinedSlotShowsItsCombineEffect) {
  CInventory* widget = LoadInventory();
  g_WorldObjectRegistry.FindObject("R")->particle_combine_objects = "fx_test";
  // B names an effect that does not exist, so starting it must leave the slot without an emitter
  // instead of failing.
  g_WorldObjectRegistry.FindObject("B")->particle_combine_objects = "fx_none";
  for (const char* name : {"R", "B"}) Give(name);
  widget->Rebuild();
  widget->StartSlotParticle("B");
  EXPECT_EQ(widget->Slots()[1].slotEmitter.Get(), -1) << "an effect the list does not know";
  widget->StartSlotParticle("X");  // no such slot: nothing
  widget->StartSlotParticle("R");
  const int emitter = widget->Slots()[0].slotEmitter.Get();
  ASSERT_NE(emitter, -1);
  EXPECT_TRUE(g_ParticleManager.IsAlive(emitter));
  // StartSlotParticle() makes the emitter; the frame is what moves it to its slot.
  Frame(500, 300);
  engVector at;
  g_ParticleManager.GetPosition(emitter, at);
  EXPECT_EQ(at, engVector(kSlotX, kSlotY)) << "drawn at its slot";
  // The fixture's effect loops: ended here as a one-shot effect ends.
  g_ParticleManager.Stop(emitter, false);
  // The update notices that the effect is dead and clears the slot's emitter, so the id read
  // earlier must not be used after this.
  Frame(500, 300);
  EXPECT_EQ(widget->Slots()[0].slotEmitter.Get(), -1) << "deleted once it has died out";
}

// ---- drawing

class MultiElementDrawTest : public MultiElementTest {
 protected:
  // Clears the log and renders once without an update, so the result holds just this drawing, in
  // the order drawn. What lies behind comes first.
  std::vector<TDrawn> Draws(CMultiElement& strip, const char* what) {
    kit.ClearDrawLog();
    strip.Render();
    std::vector<TDrawn> found;
    for (const TDrawn& drawn : kit.DrawLog())
      if (drawn.what == what) found.push_back(drawn);
    return found;
  }
};

TEST_F(MultiElementDrawTest, AHalfCollectedPictureShowsItsLowerHalf) {
  CInventory* widget = LoadInventory();
  Give("B");
  auto strip = Counting(*widget);
  strip->Rebuild();
  strip->percent = 50.0f;
  Input(0, 0, false);
  kit.ClearDrawLog();
  strip->Render();
  const auto& quads = kit.Engine().quads;
  // The slot's picture is found by its left edge and blend mode, since a cut picture is drawn as a
  // plain quad.
  const auto picture = std::find_if(quads.begin(), quads.end(), [](const engQuadPrim& q) {
    return std::abs(q.v[0].x - kSlotX) < 0.01f && q.blend == 6;
  });
  ASSERT_NE(picture, quads.end());
  // At 50 percent the upper 16 of 32 px are left out, so the quad spans y from 621 to 637 and the
  // texture from 0.5 to 1.
  EXPECT_FLOAT_EQ(picture->v[0].y, kSlotY + 16.0f);
  EXPECT_FLOAT_EQ(picture->v[2].y, kSlotY + 32.0f);
  EXPECT_NEAR(picture->v[0].ty, 0.5f, 1e-4f) << "texture from half the height";
  EXPECT_NEAR(picture->v[2].ty, 1.0f, 1e-4f);
  // Drawing changes the sprite's rectangle and blend mode for the moment. If they were not put
  // back, the next drawing would start from a picture already cut.
  const engQuadSprite* sprite = strip->Slots()[0].entries[0].sprite;
  EXPECT_EQ(sprite->height, 32.0f) << "the texture rectangle is restored";
  EXPECT_EQ(sprite->quad.blend, BLEND_DEFAULT) << "the blend mode is restored";
}

TEST_F(MultiElementDrawTest, HighlightHeldResultAndTheExtraSlots) {
  CInventory* widget = LoadInventory();
  GiveNumbered(6);
  auto strip = Counting(*widget);
  strip->Rebuild();
  // The window shows slots 2, 3 and 4, and one more is drawn on each side for the glide, so slots
  // 1 to 5 come out and slot 1 lies at 110 - 70 = 40.
  strip->SetFirstVisible(2);
  // The mouse over slot 3 (the window's second).
  Input(kSlotX + kSegment + 20.0f, kSlotY + 10.0f, false);
  std::vector<TDrawn> slots = Draws(*strip, "spt_64x32");
  ASSERT_EQ(slots.size(), 5u) << "slots 1 to 5: one extra each side";
  EXPECT_FLOAT_EQ(slots[0].x, kSlotX - kSegment);
  // Slot 3 is the third one drawn and starts at x = 180; the mouse at x = 200 is over it.
  EXPECT_EQ(slots[2].argb, 0x80FFFFFFu) << "under the mouse";
  EXPECT_EQ(slots[1].argb, 0xFFFFFFFFu);
  for (const TDrawn& drawn : slots) EXPECT_EQ(drawn.blend, 6);

  strip->SetCombineTarget("R", 3);
  // The mouse leaves the strip, so that the highlight does not change the opacities compared
  // below.
  Input(0, 0, false);
  kit.ClearDrawLog();
  strip->Render();
  // One copy of the log serves both searches, because the two positions can be compared only
  // within the same list.
  const std::vector<TDrawn> log = kit.DrawLog();
  const auto result =
      std::find_if(log.begin(), log.end(), [](const TDrawn& d) { return d.what == "spt_100x50"; });
  ASSERT_NE(result, log.end());
  EXPECT_FLOAT_EQ(result->x, kSlotX + kSegment);
  EXPECT_EQ(result->argb, 0xFFFFFFFFu);
  const auto target = std::find_if(log.begin(), log.end(), [](const TDrawn& d) {
    return d.what == "spt_64x32" && std::abs(d.x - (kSlotX + kSegment)) < 0.01f;
  });
  ASSERT_NE(target, log.end());
  EXPECT_LT(result - log.begin(), target - log.begin()) << "the result lies behind the target";
}

// With one slot visible the window has no extra slot either side.
TEST_F(MultiElementDrawTest, OneVisibleSlotDrawsNoNeighbours) {
  // A limit of 0 has to behave like 1 and still show a slot.
  for (const char* maxVisible : {"1", "0"}) {
    SCOPED_TRACE(maxVisible);
    Items().clear();
    std::string limit = "<max_visible>";
    limit += maxVisible;
    limit += "</max_visible>";
    CInventory* widget = LoadInventory(limit);
    GiveNumbered(4);
    widget->Rebuild();
    // Slot 2 of four has a neighbour on both sides, so an extra slot would show up if it were
    // drawn.
    widget->SetFirstVisible(2);
    const std::vector<TDrawn> slots = Draws(*widget, "spt_64x32");
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_FLOAT_EQ(slots[0].x, kSlotX);
  }
}

TEST_F(MultiElementDrawTest, TheClipFollowsTheRenderTargetAndTheScreen) {
  CInventory* widget = LoadInventory("<render_target>rt_missing</render_target>");
  EXPECT_EQ(widget->GetClipWidth(), 0.0f) << "no such target: no clip size";
  Give("B");
  widget->Rebuild();
  // The missing target gave no clip size, so one is set by hand to make the drawing clip.
  widget->SetClipSize(300.0f, 100.0f);
  using Clip = GuiTestEngine::TClip;
  kit.Engine().clips.clear();
  widget->Render();
  // One drawing sets the clip twice: first at the first slot's corner (110, 605) with the size
  // given, then to all zeros at the end.
  EXPECT_EQ(kit.Engine().clips, (std::vector<Clip>{{110, 605, 300, 100}, {0, 0, 0, 0}}));
  // Full screen: tests/app/FullScreenMatrixTest, on the sizes the screen
  // scaling sets.
}

}  // namespace
