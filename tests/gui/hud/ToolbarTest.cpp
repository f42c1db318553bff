// The toolbar panel: the layout a starting game gets, the inventory sliding
// with the mouse, the way back to the find list in a sub-game, the first
// object sent to the inventory, the points over the toolbar, copies,
// release, and a slide from the scene loader's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui/BaseListBox.h"
#include "gui/Button.h"
#include "gui/RichText.h"
#include "gui/hud/InventoryFixture.h"
#include "gui/hud/ToolbarPanel.h"
#include "media/GuiEventRegistry.h"
#include "world/ControllerState.h"
#include "world/GameFlowQueries.h"
#include "world/WorldObject.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"
#include "xml/HintBehavior.h"

namespace {

// The step the toolbar sees as the hint engine's current one.
const TStepHint* g_TestHintStep = nullptr;
// Keeps the caller's pointer, not a copy, so the step must stay alive and set for as long as the
// toolbar may ask for it. A null step stands for no current hint; the query itself stays installed
// and answers null.
void SetHintStep(const TStepHint* step) {
  g_TestHintStep = step;
  g_HintStepQuery = [] { return g_TestHintStep; };
}

// Panels at home: the inventory at (100, 600) and the list at (100, 680),
// both 300 x 60; the description picture (200 x 100) at (500, 600). Each
// has a 64 x 32 "back_inv" 20 above its corner. All three wait 200 lower.
// Buttons (64 x 32): "InventoryBtn2" at (20, 600), the tabs at (20, 650)
// and (20, 700); "LockBtn" rides 320 right of the inventory.
const char* const kInventoryChildren =
    "<ctrls>"
    "<ctrl><type>Button</type><name>left</name><id>1</id><pos x=\"-40\" y=\"0\"/>"
    "<width>4</width><height>4</height><subtype>box</subtype>"
    "<sprites><spt>spt_4x4</spt></sprites></ctrl>"
    "<ctrl><type>Button</type><name>right</name><id>2</id><pos x=\"400\" y=\"0\"/>"
    "<width>4</width><height>4</height><subtype>box</subtype>"
    "<sprites><spt>spt_4x4</spt></sprites></ctrl>"
    "<ctrl><type>Text</type><name>tmpl</name><font_name>fnt_test</font_name></ctrl>"
    "<ctrl><type>BackGround</type><name>back_inv</name><pos x=\"0\" y=\"-20\"/>"
    "<sprites><spt>spt_64x32</spt></sprites></ctrl>"
    "</ctrls>";
// The toolbar's list_game picks these up by id: text_id 1 is "row" and listbox_id 6 is "sub".
// "sub" starts invisible and loads its own children from Gui/sub.xml, so that file has to be
// registered too.
const char* const kListChildren =
    "<ctrls>"
    "<ctrl><type>Text</type><name>row</name><id>1</id><width>80</width><height>16</height>"
    "<font_name>fnt_test</font_name></ctrl>"
    "<ctrl><type>ListBox</type><name>sub</name><id>6</id><width>200</width><height>40</height>"
    "<visible>0</visible><ext_path>Gui/sub.xml</ext_path><text_id>1</text_id></ctrl>"
    "<ctrl><type>BackGround</type><name>back_inv</name><pos x=\"0\" y=\"-20\"/>"
    "<sprites><spt>spt_64x32</spt></sprites></ctrl>"
    "</ctrls>";
// "place_desc" is the text the game start test reads back to see the game's description arrive in
// the panel.
const char* const kDescChildren =
    "<ctrls>"
    "<ctrl><type>RichText</type><name>place_desc</name><pos x=\"0\" y=\"0\"/><width>200</width>"
    "<height>40</height><font_name>fnt_test</font_name></ctrl>"
    "<ctrl><type>BackGround</type><name>back_inv</name><pos x=\"0\" y=\"-20\"/>"
    "<sprites><spt>spt_64x32</spt></sprites></ctrl>"
    "</ctrls>";

// Builds one control for the toolbar file; the type lets the same helper make plain buttons and
// check boxes. Coordinates are cut to whole numbers, and the name goes into the XML unescaped, so
// it must hold no markup characters.
std::string Button(const char* type, const char* name, float x, float y) {
  return std::string("<ctrl><type>") + type + "</type><name>" + name + "</name><pos x=\"" +
         std::to_string(int(x)) + "\" y=\"" + std::to_string(int(y)) +
         "\"/><width>64</width><height>32</height><subtype>box</subtype>"
         "<sprites><spt>spt_64x32</spt></sprites></ctrl>";
}

// The delta_second of 200 down is the distance between a panel's two places: the inventory stands
// at y 600 at home and at y 800 when slid away. The mouse test takes its points from these
// numbers, so a change here moves those points as well.
const std::string kToolbar =
    "<ctrls>"
    "<ctrl><class_name>CInventory</class_name><name>inventory</name><pos x=\"100\" y=\"600\"/>"
    "<width>300</width><height>60</height><delta_second x=\"0\" y=\"200\"/>"
    "<ext_path>Gui/inv_children.xml</ext_path><width_segment>70</width_segment>"
    "<height_segment>40</height_segment><hos_spot_x>10</hos_spot_x><hos_spot_y>5</hos_spot_y>"
    "<horizontal>1</horizontal><max_visible>3</max_visible><drugable>1</drugable>"
    "<left_button_id>1</left_button_id><right_button_id>2</right_button_id>"
    "<template_text_id>tmpl</template_text_id><hint_particle>fx_test</hint_particle></ctrl>"
    "<ctrl><type>ListBox</type><name>list_game</name><pos x=\"100\" y=\"680\"/><width>300</width>"
    "<height>60</height><delta_second x=\"0\" y=\"200\"/><ext_path>Gui/list_children.xml</ext_path>"
    "<text_id>1</text_id><listbox_id>6</listbox_id><height_step>20</height_step></ctrl>"
    "<ctrl><type>BackGround</type><name>desc_panel</name><pos x=\"500\" y=\"600\"/>"
    "<delta_second x=\"0\" y=\"200\"/><sprites><spt>spt_200x100</spt></sprites>"
    "<ext_path>Gui/desc_children.xml</ext_path></ctrl>" +
    Button("Button", "InventoryBtn2", 20, 600) + Button("CheckBox", "InventoryBtn", 20, 650) +
    Button("CheckBox", "SearchListBtn", 20, 700) + Button("Button", "LockBtn", 320, 0) + "</ctrls>";

// "right_menu" stands beside the toolbar because the start of a game with a description fades in
// the counter "remaining_obj" inside it, and the start test looks it up there.
const char* const kLayer =
    "<ctrls>"
    "<ctrl><type>BackGround</type><name>right_menu</name><pos x=\"900\" y=\"0\"/>"
    "<ext_path>Gui/right_menu.xml</ext_path></ctrl>"
    "<ctrl><class_name>CToolbarPanel</class_name><name>toolbar_panel</name>"
    "<pos x=\"0\" y=\"0\"/><ext_path>Gui/toolbar.xml</ext_path></ctrl>"
    "</ctrls>";

// A mouse position off the whole toolbar: the topmost part of it, a back picture, begins at y 580,
// and slid away panels stand lower still.
constexpr float kAwayX = 900.0f, kAwayY = 300.0f;

// Where a panel stands: its slide, else the position it is at.
enum EPlace { kHome, kSecond, kToHome, kToSecond };
// How it shows: its fade, else its visible flag.
enum ELook { kShown, kHidden, kFadingIn, kFadingOut };

// A running slide wins over the position, so a panel still on its way home reads as kToHome and
// not as kSecond or kHome. Slide state 1 runs to the second position, 2 runs home, and other
// values fall through to where the panel stands.
EPlace PlaceOf(const CBaseGui& widget) {
  if (widget.GetSlideState() == 1) return kToSecond;
  if (widget.GetSlideState() == 2) return kToHome;
  return widget.IsAtSecondPosition() ? kSecond : kHome;
}

// A running fade is asked for before the visible flag, so a widget halfway through fading in or
// out is told apart from one that is simply shown or hidden.
ELook LookOf(const CBaseGui& widget) {
  if (widget.GetFadeState() == 1) return kFadingIn;
  if (widget.GetFadeState() == 2) return kFadingOut;
  return widget.IsVisible() ? kShown : kHidden;
}

// The widget pointers are null until Load() and point into the layer it loaded last. They own
// nothing, and a second Load() replaces them, so a test must not keep older copies.
class ToolbarTest : public InventoryFixture {
 protected:
  // The child files are registered here because the layer and the toolbar name them through
  // ext_path, so they must exist before Load() runs.
  void SetUp() override {
    InventoryFixture::SetUp();
    for (const char* sound :
         {"press_inventory", "close_inventory", "press_list_inv", "hidden_play"})
      kit.AddManagerSound(sound);
    kit.AddFile("Gui/inv_children.xml", GuiTestKit::GuiFile(kInventoryChildren));
    kit.AddFile("Gui/list_children.xml", GuiTestKit::GuiFile(kListChildren));
    kit.AddFile("Gui/sub.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>Text</type><name>row</name><id>1</id>"
                                    "<width>80</width><height>16</height></ctrl></ctrls>"));
    kit.AddFile("Gui/desc_children.xml", GuiTestKit::GuiFile(kDescChildren));
    kit.AddFile("Gui/toolbar.xml", GuiTestKit::GuiFile(kToolbar));
    kit.AddFile("Gui/right_menu.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>Text</type><name>remaining_obj</name>"
                                    "<font_name>fnt_test</font_name></ctrl></ctrls>"));
    // The hint events are a global that outlives a test; it is cleared here and again in TearDown
    // so that a flag raised by one test cannot satisfy another.
    g_HintEvents = THintEvents{};
    // The start test's progress query answers for game number 7 alone, so the two sevens must stay
    // equal.
    record.n = 7;
    // The game is given the address of the record. The start test edits the record for each row
    // without setting it again and counts on the game seeing the change.
    game.SetGameDesc(&record);
  }
  // The globals are put back before the base class tears down, so no query or step set by a test
  // is left for the next one. A test that stops early at an ASSERT is covered by this as well.
  void TearDown() override {
    SetHintStep(nullptr);
    g_GameFlowQueries = {};
    g_FlyingObjectCount = 0;
    g_HintEvents = THintEvents{};
    InventoryFixture::TearDown();
  }

  // Uses EXPECT throughout because an ASSERT can stand only in a function that returns void. The
  // null result carries the failure instead, which is why callers wrap the call in ASSERT_NE. A
  // missing child is reported but still returns the panel.
  CToolbarPanel* Load() {
    EXPECT_TRUE(kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile(kLayer)));
    panel = dynamic_cast<CToolbarPanel*>(g_GuiManager.GetDialog(GL_HIDING, "toolbar_panel"));
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    inventory = GetInventoryWidget();
    list = dynamic_cast<CBaseListBox*>(panel->FindChild("list_game"));
    desc = panel->FindChild("desc_panel");
    button2 = dynamic_cast<CButton*>(panel->FindChild("InventoryBtn2"));
    inventoryTab = dynamic_cast<CButton*>(panel->FindChild("InventoryBtn"));
    listTab = dynamic_cast<CButton*>(panel->FindChild("SearchListBtn"));
    lockButton = dynamic_cast<CButton*>(panel->FindChild("LockBtn"));
    EXPECT_TRUE(inventory && list && desc && button2 && inventoryTab && listTab && lockButton);
    // Drops whatever events the loading itself raised, so a test starts with an empty record.
    kit.events.clear();
    return panel;
  }
  void Frame(float x, float y) { kit.RunFrame({.mouseX = x, .mouseY = y}); }
  // Frames at the mouse position until no panel slides or fades.
  void Settle(float x, float y) {
    // Watches the three panels and not the buttons, so a button may still be fading when Settle
    // returns. The casts give the braced list a single element type, without which the loop would
    // not compile.
    const auto moving = [this] {
      for (const CBaseGui* widget :
           {static_cast<CBaseGui*>(inventory), static_cast<CBaseGui*>(list), desc})
        if (widget->GetSlideState() != 0 || widget->GetFadeState() != 0) return true;
      return false;
    };
    // The first frame comes before the check because a slide starts in answer to the mouse: before
    // it nothing moves and the loop would end at once.
    Frame(x, y);
    // The limit keeps a panel that never stops from hanging the test. After at most 52 frames in
    // all Settle returns without a failure, and the caller's own check of the place then shows the
    // running slide.
    for (int frame = 0; frame < 50 && moving(); ++frame) Frame(x, y);
    Frame(x, y);
  }
  // Adds up the comparisons, so the result is a running total for the test and not the number
  // since the last call. The mouse test therefore expects 1 after the first slide in and 2 after
  // the second.
  int Plays(const std::string& name) const {
    int n = 0;
    for (const std::string& play : kit.ManagerPlays()) n += play == name;
    return n;
  }
  // The handlers have run by the time this returns, so tests check their effect on the next line
  // without a frame between. The event carries no data.
  void PostGame(int event) { g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, event, nullptr); }

  // Declared before the game that points to it, so it is destroyed after it.
  TGame record;
  FakeInventoryGame game;
  CToolbarPanel* panel = nullptr;
  CInventory* inventory = nullptr;
  CBaseListBox* list = nullptr;
  CBaseGui* desc = nullptr;
  CButton* button2 = nullptr;
  CButton* inventoryTab = nullptr;
  CButton* listTab = nullptr;
  CButton* lockButton = nullptr;
};

// ---- game start

struct TPanelExpect {
  ELook look;
  EPlace place;
};
struct TButtonExpect {
  bool visible;
  int state;  // -1: any
};
// The inputs default to an ordinary game with nothing special. The panel and button expectations
// have no default: one left out of a row would be zero-filled to shown at home, or to an invisible
// button in state 0, so each row spells all six out. The designated names must follow the order of
// the fields.
struct TStartRow {
  const char* name;
  // The game.
  int listItems = 0;
  bool linkedOnly = false;  // the items stand in the linked list
  bool firstKill = false;
  bool opened = false;  // the profile's inventory_opened
  // Zero and above counts as a step, since the test installs one for any value that is not
  // negative.
  int step = -1;        // the current hint step's event kind; -1 none
  int castCount = 0;    // FIND_OBJ: the player's count of the object's cast item
  bool hints = false;   // the profile's hints_enabled
  int gameType = 0;
  bool description = false;
  // State 1 puts the list in front and turns the automatic inventory off; state 2 fades the
  // inventory in, hides the list and fades the description out on its way to the second position.
  // In both rows the tabs keep the states the start gave them.
  int view = -1;  // when set, SetupForGame follows with that stored state
  // What follows.
  TPanelExpect inventory, list, desc;
  TButtonExpect button2, inventoryTab, listTab;
  bool lockVisible = true;
  bool autoInventory = true;
  bool playsHidden = true;
};

// The state the test puts each panel in before the game starts: slid away at once but still
// visible. Expecting it means the start left that panel alone.
constexpr TPanelExpect kUntouched{kShown, kSecond};
// The state is not compared, since the look of a hidden button does not matter.
constexpr TButtonExpect kGone{false, -1};

// Neighbouring rows differ in one or two inputs to show which one decides. With two items the list
// slides home and the inventory stands there hidden; a give step swaps which of them is visible,
// and hints on top disable the list tab. Type 3 gets the description layout only when a
// description is set, and types 4 and 8 get it with an empty list, so the description is weighed
// before the list's content.
const TStartRow kStartRows[] = {
    {.name = "empty list, first kill, never opened",
     .firstKill = true,
     .inventory = {kHidden, kSecond},
     .list = kUntouched,
     .desc = kUntouched,
     .button2 = kGone,
     .inventoryTab = {true, BS_NORMAL},
     .listTab = {true, BS_NORMAL},
     .lockVisible = false},
    {.name = "empty list, first kill, opened before",
     .firstKill = true,
     .opened = true,
     .inventory = {kShown, kSecond},
     .list = {kHidden, kSecond},
     .desc = {kHidden, kSecond},
     .button2 = {true, -1},
     .inventoryTab = kGone,
     .listTab = kGone},
    {.name = "empty list",
     .inventory = {kShown, kSecond},
     .list = {kHidden, kSecond},
     .desc = {kHidden, kSecond},
     .button2 = {true, -1},
     .inventoryTab = kGone,
     .listTab = kGone},
    {.name = "a list",
     .listItems = 2,
     .inventory = {kHidden, kHome},
     .list = {kShown, kToHome},
     .desc = kUntouched,
     .button2 = kGone,
     .inventoryTab = {true, BS_NORMAL},
     .listTab = {true, BS_PRESSED}},
    {.name = "items in the linked list only",
     .listItems = 1,
     .linkedOnly = true,
     .inventory = {kHidden, kHome},
     .list = {kShown, kToHome},
     .desc = kUntouched,
     .button2 = kGone,
     .inventoryTab = {true, BS_NORMAL},
     .listTab = {true, BS_PRESSED}},
    {.name = "a list and a give step",
     .listItems = 2,
     .step = ET_GIVE_INVENTORY_OBJECT,
     .inventory = {kShown, kHome},
     .list = {kHidden, kToHome},
     .desc = kUntouched,
     .button2 = kGone,
     .inventoryTab = {true, BS_PRESSED},
     .listTab = {true, BS_NORMAL}},
    {.name = "a give step with hints on disables the tabs",
     .listItems = 2,
     .step = ET_GIVE_INVENTORY_OBJECT,
     .hints = true,
     .inventory = {kShown, kHome},
     .list = {kHidden, kToHome},
     .desc = kUntouched,
     .button2 = kGone,
     .inventoryTab = {true, BS_PRESSED},
     .listTab = {true, BS_DISABLED}},
    {.name = "a find step whose cast item is owned",
     .listItems = 2,
     .step = FIND_OBJ,
     .castCount = 1,
     .inventory = {kShown, kHome},
     .list = {kHidden, kToHome},
     .desc = kUntouched,
     .button2 = kGone,
     .inventoryTab = {true, BS_PRESSED},
     .listTab = {true, BS_NORMAL}},
    {.name = "a find step whose cast item is used up",
     .listItems = 2,
     .step = FIND_OBJ,
     .castCount = 0,
     .inventory = {kHidden, kHome},
     .list = {kShown, kToHome},
     .desc = kUntouched,
     .button2 = kGone,
     .inventoryTab = {true, BS_NORMAL},
     .listTab = {true, BS_PRESSED}},
    {.name = "type 3 with a description",
     .listItems = 2,
     .gameType = 3,
     .description = true,
     .inventory = {kHidden, kToHome},
     .list = kUntouched,
     .desc = {kShown, kHome},
     .button2 = kGone,
     .inventoryTab = {true, BS_NORMAL},
     .listTab = {true, BS_PRESSED},
     .playsHidden = false},
    {.name = "type 4 with a description",
     .gameType = 4,
     .description = true,
     .inventory = {kHidden, kToHome},
     .list = kUntouched,
     .desc = {kShown, kHome},
     .button2 = kGone,
     .inventoryTab = {true, BS_NORMAL},
     .listTab = {true, BS_PRESSED},
     .playsHidden = false},
    {.name = "type 8 with a description",
     .gameType = 8,
     .description = true,
     .inventory = {kHidden, kToHome},
     .list = kUntouched,
     .desc = {kShown, kHome},
     .button2 = kGone,
     .inventoryTab = {true, BS_NORMAL},
     .listTab = {true, BS_PRESSED},
     .playsHidden = false},
    {.name = "type 3 without a description",
     .listItems = 2,
     .gameType = 3,
     .inventory = {kHidden, kHome},
     .list = {kShown, kToHome},
     .desc = kUntouched,
     .button2 = kGone,
     .inventoryTab = {true, BS_NORMAL},
     .listTab = {true, BS_PRESSED}},
    {.name = "type 11, view 1",
     .listItems = 2,
     .step = ET_GIVE_INVENTORY_OBJECT,
     .gameType = 11,
     .view = 1,
     .inventory = {kHidden, kHome},
     .list = {kShown, kToHome},
     .desc = kUntouched,
     .button2 = kGone,
     .inventoryTab = {true, BS_PRESSED},
     .listTab = {true, BS_NORMAL},
     .autoInventory = false},
    {.name = "type 11, view 2",
     .listItems = 2,
     .gameType = 11,
     .view = 2,
     .inventory = {kFadingIn, kHome},
     .list = {kHidden, kToHome},
     .desc = {kFadingOut, kToSecond},
     .button2 = kGone,
     .inventoryTab = {true, BS_NORMAL},
     .listTab = {true, BS_PRESSED}},
};

// A global because the query that reads it captures nothing; the test stores each row's view here
// before the panel can ask.
int g_StoredView = -1;

// The smallest object that can be created: it draws nothing and is never hit, so only its
// description and current state matter to the lookup.
class FoundObject : public CWorldObject {
 public:
  void Render() override {}
  bool HitTest(float, float) override { return false; }
};
// Points to a local object of the start test, which must clear it again before that object ends.
CWorldObject* g_FoundObject = nullptr;

TEST_F(ToolbarTest, GameStartLaysThePanelsAndButtonsOut) {
  // A find step names object type "X", whose state casts item "B".
  THidingObjectDesc found;
  // The chain a find step takes: the step's param2 "X" finds the object, its state 0 names the
  // item "B", and the player's count of "B" decides. A count of 1 brings the inventory forward, a
  // count of 0 leaves the list in front.
  found.type = "X";
  found.states.resize(1);
  found.states[0].inventory_cast_obj = "B";
  FoundObject object;
  object.description = &found;
  object.current_state = 0;
  g_FoundObject = &object;
  // Each row loads the layer afresh, so no panel state carries over. The mismatches are EXPECTs
  // under a trace with the row's name, so one wrong row does not hide the others.
  for (const TStartRow& row : kStartRows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(Load(), nullptr);
    // Every panel waits slid away; the buttons show, enabled and normal.
    for (CBaseGui* widget : {static_cast<CBaseGui*>(inventory), static_cast<CBaseGui*>(list), desc})
      widget->StartSlide(true, true);
    // Forgets the sounds of earlier rows and of the loading, so the count of "hidden_play" below
    // belongs to this row alone.
    kit.Engine().effectPlays.clear();

    TProfile& profile = *g_ProfileManager.GetCurrentProfile();
    profile.options.inventory_opened = row.opened;
    profile.progress.hints_enabled = row.hints;
    g_GameParams.first_inventory_kill = row.firstKill;
    // For the linked case the items go into the inner list and the outer one stays empty. The
    // expected layout is the same as for a full list, so the start must look at both.
    CBaseListBox* holder = row.linkedOnly ? list->GetLinkedList() : list;
    ASSERT_NE(holder, nullptr);
    for (int i = 0; i < row.listItems; ++i) holder->AddText(u"item", i + 1, nullptr);

    TStepHint step;
    step.show_event = row.step;
    step.param2 = "X";
    // The step lives for one pass of the loop, which is why it is unset again at the end of the
    // row.
    SetHintStep(row.step >= 0 ? &step : nullptr);
    // Answers for "X" alone, so a find row passes only if the panel asks with the type named in
    // the step.
    g_GameFlowQueries.findGameObjectByType = [](const std::string& type,
                                                CWorldGame*) -> CWorldObject* {
      return type == "X" ? g_FoundObject : nullptr;
    };
    // An item given by an earlier row would otherwise still count in this one: the row with one
    // "B" comes right before the row with none.
    Items().clear();
    if (row.step == FIND_OBJ) Give("B", row.castCount);

    record.game_type = row.gameType;
    record.game_desc_local = row.description ? "desc_token" : "";
    g_StoredView = row.view;
    g_GameFlowQueries.gameProgressState = [](int n) { return n == 7 ? g_StoredView : -1; };

    // No frame runs between the start and the checks, so slides and fades are caught at their
    // beginning. That is why the table expects kToHome for the list where it will later stand at
    // kHome.
    panel->OnGameStarted(&game);
    if (row.view >= 0) panel->SetupForGame(&game);

    EXPECT_EQ(LookOf(*inventory), row.inventory.look) << "inventory";
    EXPECT_EQ(PlaceOf(*inventory), row.inventory.place) << "inventory";
    EXPECT_EQ(LookOf(*list), row.list.look) << "list";
    EXPECT_EQ(PlaceOf(*list), row.list.place) << "list";
    EXPECT_EQ(LookOf(*desc), row.desc.look) << "description";
    EXPECT_EQ(PlaceOf(*desc), row.desc.place) << "description";
    const auto check = [](const CButton& button, const TButtonExpect& expect) {
      EXPECT_EQ(button.IsVisible(), expect.visible) << button.GetName();
      if (expect.state >= 0) {
        EXPECT_EQ(button.GetButtonState(), expect.state) << button.GetName();
      }
    };
    check(*button2, row.button2);
    check(*inventoryTab, row.inventoryTab);
    check(*listTab, row.listTab);
    EXPECT_EQ(lockButton->IsVisible(), row.lockVisible);
    EXPECT_EQ(panel->IsAutoInventory(), row.autoInventory);
    EXPECT_EQ(Plays("hidden_play"), row.playsHidden ? 1 : 0);
    EXPECT_EQ(panel->GetGame(), &game);

    // The description alone is enough here because the table sets one only for types 3, 4 and 8. A
    // row with a description and another type would need the type in this test too.
    const bool descriptionGame = row.description;
    EXPECT_EQ(panel->HasDescriptionTabs(), descriptionGame);
    CBaseGui* counter = g_GuiManager.GetDialog(GL_HIDING, "right_menu")->FindChild("remaining_obj");
    // Fade state 1 is a fade in, the same value LookOf reads.
    EXPECT_EQ(counter->GetFadeState(), descriptionGame ? 1 : 0);
    if (descriptionGame) {
      auto* place = dynamic_cast<CRichText*>(desc->FindChild("place_desc"));
      ASSERT_NE(place, nullptr);
      EXPECT_EQ(place->GetText(), u"desc_token");
    }
    // The global holds the address of this pass's step, so it is cleared before the step ends.
    // Queries and game parameters go back to their defaults for the next row.
    SetHintStep(nullptr);
    g_GameFlowQueries = {};
    g_GameParams = TGameParams();
  }
  // The object and its description are locals, so both pointers to them are dropped before they go
  // out of scope.
  g_FoundObject = nullptr;
  object.description = nullptr;
}

// With hints on, the hint engine's end of steps gives the tabs back once.
TEST_F(ToolbarTest, TheEndOfHintStepsEnablesTheTabsAndUnsubscribesItself) {
  ASSERT_NE(Load(), nullptr);
  // Items are needed to get the layout with tabs; an empty list would hide both tabs and leave
  // nothing to disable.
  for (int i = 0; i < 2; ++i) list->AddText(u"item", i + 1, nullptr);
  TStepHint step;
  // A step of this kind leaves the list in front, so the list tab is the one expected to come back
  // pressed.
  step.show_event = ET_CLICK_ACTIVE_OBJ;
  SetHintStep(&step);
  panel->OnGameStarted(&game);
  panel->OnGameStarted(&game);  // subscribes once however often a game starts
  ASSERT_FALSE(inventoryTab->IsEnabled());
  ASSERT_FALSE(listTab->IsEnabled());

  PostGame(GME_HINT_STEPS_DONE);
  EXPECT_TRUE(inventoryTab->IsEnabled());
  EXPECT_TRUE(listTab->IsEnabled());
  EXPECT_EQ(listTab->GetButtonState(), BS_PRESSED);  // the list shows

  // Disabling the tab by hand makes a second call visible: a handler still subscribed would enable
  // it again.
  inventoryTab->SetEnabled(false);
  PostGame(GME_HINT_STEPS_DONE);
  EXPECT_FALSE(inventoryTab->IsEnabled()) << "the handler went after its first call";

  // The closed hint's handler gives a disabled tab back, also once.
  PostGame(GME_HINT_CLOSED);
  EXPECT_TRUE(inventoryTab->IsEnabled());
  EXPECT_EQ(inventoryTab->GetButtonState(), BS_NORMAL);  // the inventory is hidden
  inventoryTab->SetEnabled(false);
  PostGame(GME_HINT_CLOSED);
  EXPECT_FALSE(inventoryTab->IsEnabled());
}

// ---- the inventory and the mouse

TEST_F(ToolbarTest, TheAutomaticInventoryFollowsTheMouse) {
  ASSERT_NE(Load(), nullptr);
  panel->OnGameStarted(&game);  // an empty list: the inventory waits slid away
  // Puts the mouse off the toolbar first, so the slide in that follows has the move onto the
  // button as its cause.
  Settle(kAwayX, kAwayY);
  ASSERT_TRUE(inventory->IsAtSecondPosition());
  ASSERT_TRUE(button2->IsVisible());
  ASSERT_FALSE(inventoryTab->IsVisible());

  // Onto "InventoryBtn2": it comes in.
  Settle(30, 610);
  EXPECT_EQ(PlaceOf(*inventory), kHome);
  EXPECT_EQ(Plays("press_inventory"), 1);
  EXPECT_TRUE(g_HintEvents.inventory_opened) << "over the inventory at home";
  // Off the area: it goes.
  Settle(kAwayX, kAwayY);
  EXPECT_EQ(PlaceOf(*inventory), kSecond);
  EXPECT_EQ(Plays("close_inventory"), 1);
  // Onto its back picture, 20 above its corner (now 200 lower): it comes
  // in, and the mouse follows it.
  Frame(110, 785);
  EXPECT_EQ(PlaceOf(*inventory), kToHome);
  // The picture slides away from under the old point, so the mouse moves into the inventory's home
  // area, x 100 to 400 and y 600 to 660, to keep it open.
  Settle(300, 630);
  EXPECT_EQ(PlaceOf(*inventory), kHome);
  EXPECT_EQ(Plays("press_inventory"), 2);

  // A running combine hint keeps it in.
  inventory->SetHintTime(10.0f);
  inventory->StartHint();
  ASSERT_TRUE(inventory->IsHintActive());
  Settle(kAwayX, kAwayY);
  EXPECT_EQ(PlaceOf(*inventory), kHome);
  EXPECT_EQ(Plays("close_inventory"), 1);
  // Ends the hint by taking its time away; the same mouse position that left the inventory in
  // place now sends it off.
  inventory->SetHintTime(0.0f);
  Settle(kAwayX, kAwayY);
  EXPECT_EQ(PlaceOf(*inventory), kSecond);

  // Nothing slides in while an object flies there, nor with the
  // automatic mode off.
  g_FlyingObjectCount = 1;
  Settle(30, 610);
  EXPECT_EQ(PlaceOf(*inventory), kSecond);
  // Cleared before the next case, so the inventory staying away there is due to the switched off
  // automatic mode and not to a flying object.
  g_FlyingObjectCount = 0;
  panel->SetAutoInventory(false);
  Settle(30, 610);
  EXPECT_EQ(PlaceOf(*inventory), kSecond);
}

TEST_F(ToolbarTest, AlwaysOnTopBlocksEverySlideAwayButTheButtonStillBringsItBack) {
  ASSERT_NE(Load(), nullptr);
  panel->OnGameStarted(&game);
  Settle(30, 610);
  ASSERT_EQ(PlaceOf(*inventory), kHome);
  g_GameParams.inventory_always_on_top = true;
  Settle(kAwayX, kAwayY);
  EXPECT_EQ(PlaceOf(*inventory), kHome);
  // The list is brought home first, since a blocked slide away proves nothing on a panel that is
  // already away. The two calls after it try the instant and the animated slide.
  SlideBackToolbarWidget(TW_LIST, true);  // the empty list waited away
  ASSERT_EQ(PlaceOf(*list), kHome);
  SlideOutToolbarWidget(TW_INVENTORY, true);
  SlideOutToolbarWidget(TW_LIST, false);
  EXPECT_EQ(PlaceOf(*inventory), kHome);
  EXPECT_EQ(PlaceOf(*list), kHome);
  panel->ToggleInventory();
  Settle(kAwayX, kAwayY);
  EXPECT_EQ(PlaceOf(*inventory), kHome);

  // Slides the widget directly and so passes by the toolbar's block, which is the way this test
  // gets the inventory away with the option on.
  inventory->StartSlide(true, true);
  Settle(30, 610);
  EXPECT_EQ(PlaceOf(*inventory), kHome);
  // One sound from the slide in before the option was set and one from this return; the blocked
  // calls in between added none.
  EXPECT_EQ(Plays("press_inventory"), 2);
}

// ---- back to the list in a sub-game

TEST_F(ToolbarTest, ASubGameReturnsToTheListUnlessAnItemIsHeld) {
  ASSERT_NE(Load(), nullptr);
  for (int i = 0; i < 2; ++i) list->AddText(u"item", i + 1, nullptr);
  game.sub_game_flag = 1;
  panel->OnGameStarted(&game);
  // A failed ASSERT inside the lambda leaves the lambda, not the test, so the lines after a call
  // still run. The mouse is left off the inventory, because hovering over it would stop the return
  // to the list.
  const auto showInventory = [&] {
    panel->ShowInventoryTab();
    Settle(kAwayX, kAwayY);
    ASSERT_FALSE(list->IsVisible());
    ASSERT_TRUE(inventory->IsVisible());
  };

  for (int event : {GME_OBJECT_TO_INVENTORY, GME_DRAG_ENDED_IN_GAME}) {
    SCOPED_TRACE(event);
    showInventory();
    // Both tabs are set to the opposite of what is expected, so the checks pass only if the event
    // changes each of them.
    inventoryTab->SetButtonState(BS_PRESSED);
    listTab->SetButtonState(BS_NORMAL);
    PostGame(event);
    EXPECT_EQ(LookOf(*list), kFadingIn);
    EXPECT_EQ(LookOf(*inventory), kFadingOut);
    EXPECT_EQ(inventoryTab->GetButtonState(), BS_NORMAL);
    EXPECT_EQ(listTab->GetButtonState(), BS_PRESSED);
    // Lets the fades finish before the next event puts the inventory back in front.
    Settle(kAwayX, kAwayY);
  }

  // An arrival while an item is held, or with the mouse over the
  // inventory, leaves the inventory in place.
  showInventory();
  // The click needs the item in its slot, so the inventory is rebuilt after the item is given and
  // the mouse moves there in a frame of its own before the click.
  Give("B");
  inventory->Rebuild();
  Frame(kSlotX + 20, kSlotY + 10);
  ClickAt(kSlotX + 20, kSlotY + 10);
  ASSERT_EQ(inventory->GetHoldState(), HS_HOLDING);
  // Takes the mouse off the inventory, leaving the held item as the one reason for it to stay.
  Frame(kAwayX, kAwayY);
  PostGame(GME_OBJECT_TO_INVENTORY);
  EXPECT_EQ(LookOf(*inventory), kShown);
  EXPECT_EQ(LookOf(*list), kHidden);
  inventory->CancelDrag(true);
  Frame(kAwayX, kAwayY);
  ASSERT_NE(inventory->GetHoldState(), HS_HOLDING);
  // Now nothing is held and the mouse is over the inventory, so this case tests the hovering
  // alone.
  Frame(300, 630);
  PostGame(GME_OBJECT_TO_INVENTORY);
  EXPECT_EQ(LookOf(*list), kHidden);

  // Outside a sub-game nothing returns.
  game.sub_game_flag = 0;
  Frame(kAwayX, kAwayY);
  PostGame(GME_OBJECT_TO_INVENTORY);
  PostGame(GME_DRAG_ENDED_IN_GAME);
  EXPECT_EQ(LookOf(*list), kHidden);
}

// Without a list tab to bring it back the find list stays when an object
// is sent to the inventory; with the tab it gives way.
TEST_F(ToolbarTest, TheListGivesWayToTheInventoryOnlyWithItsTab) {
  ASSERT_NE(Load(), nullptr);
  // The list is made visible again in each pass, because the second one hides it. The inventory
  // must open either way; only the list depends on the tab.
  for (const bool tab : {false, true}) {
    listTab->SetVisible(tab);
    list->SetVisible(true);
    panel->OpenInventory("B");
    EXPECT_TRUE(inventory->IsVisible()) << tab;
    EXPECT_EQ(list->IsVisible(), !tab) << tab;
  }
}

// ---- the first object sent to the inventory

TEST_F(ToolbarTest, TheFirstSentObjectIsTheOneRemovedAndTheButtonFadesInAtTheNext) {
  ASSERT_NE(Load(), nullptr);
  g_GameParams.first_inventory_kill = true;
  // The order matters: with "C" first, removing by position would leave "B", while removing the
  // sent object by its name leaves "C".
  Give("C");  // older
  Give("B");  // sent
  panel->OpenInventory("B");
  EXPECT_EQ(ItemNames(), std::vector<std::string>{"C"});
  EXPECT_TRUE(g_ProfileManager.GetCurrentProfile()->options.inventory_opened);
  EXPECT_TRUE(panel->IsShowButton2Pending());
  EXPECT_TRUE(lockButton->IsVisible());
  EXPECT_TRUE(inventory->IsVisible());
  EXPECT_FALSE(list->IsVisible());
  EXPECT_FALSE(desc->IsVisible());

  // Hidden by hand so that the delayed fade in can be seen; the event must both start it and clear
  // the pending mark.
  button2->SetVisible(false);
  PostGame(GME_OBJECT_TO_INVENTORY);
  EXPECT_FALSE(panel->IsShowButton2Pending());
  EXPECT_EQ(LookOf(*button2), kFadingIn);

  // Once opened, a later object removes nothing; without a name the first
  // entry goes.
  Give("B");
  panel->OpenInventory("B");
  EXPECT_EQ(ItemNames(), (std::vector<std::string>{"C", "B"}));
  // Makes the profile look as if the inventory had never been opened, since the removal happens
  // only then. With no name given the first entry, "C", goes and "B" stays.
  g_ProfileManager.GetCurrentProfile()->options.inventory_opened = 0;
  panel->OpenInventory();
  EXPECT_EQ(ItemNames(), std::vector<std::string>{"B"});
}

// ---- points over the toolbar

TEST_F(ToolbarTest, PointsOverAVisiblePartOfTheToolbar) {
  ASSERT_NE(Load(), nullptr);
  Frame(kAwayX, kAwayY);  // "LockBtn" moves onto the inventory, at (420, 600)
  // Each point lies on one part alone, so hiding that part must turn the answer to false. The
  // list's back picture, for example, covers y 660 to 692 while the inventory ends at 660 and the
  // list begins at 680, which leaves y 665 to the picture.
  struct Row {
    const char* part;
    float x, y;
    CBaseGui* control;
  } rows[] = {
      {"inventory", 300, 630, inventory},
      {"inventory back", 110, 585, GetInventoryBackWidget()},
      {"list", 300, 710, list},
      {"list back", 110, 665, GetListBackWidget()},
      {"description", 600, 650, desc},
      {"description back", 510, 585, GetDescPanelBackWidget()},
      {"InventoryBtn2", 30, 610, button2},
      {"InventoryBtn", 30, 660, inventoryTab},
      {"SearchListBtn", 30, 710, listTab},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.part);
    ASSERT_NE(row.control, nullptr);
    EXPECT_TRUE(IsPointOverToolbar({row.x, row.y}));
    row.control->SetVisible(false);
    EXPECT_FALSE(IsPointOverToolbar({row.x, row.y}));
    // Shown again so that the next row starts with the whole toolbar visible.
    row.control->SetVisible(true);
  }
  EXPECT_FALSE(IsPointOverToolbar({kAwayX, kAwayY}));
  // The lock button covers x 420 to 484, in the gap between the inventory, which ends at 400, and
  // the description, which begins at 500.
  EXPECT_FALSE(IsPointOverToolbar({450, 610})) << "the lock button is not part of it";
}

// ---- copies and release

TEST_F(ToolbarTest, ACloneDrivesItsOwnChildren) {
  ASSERT_NE(Load(), nullptr);
  // The first game of a profile: "InventoryBtn2" and "LockBtn" go.
  g_GameParams.first_inventory_kill = true;
  panel->OnGameStarted(&game);
  ASSERT_FALSE(button2->IsVisible());
  // Owns the copy, while the pointer below only looks at it; the copy ends with the test.
  std::unique_ptr<CBaseGui> out;
  panel->Clone("copy", out);
  auto* copy = dynamic_cast<CToolbarPanel*>(out.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "copy");
  EXPECT_EQ(copy->GetGame(), &game);
  ASSERT_NE(copy->GetInventoryTab(), nullptr);
  // The copy has to find its buttons among its own children. Pointers carried over from the source
  // would pass the null check but make the copy drive the original's tabs.
  EXPECT_EQ(copy->GetInventoryTab(), copy->FindChild("InventoryBtn"));
  EXPECT_NE(copy->GetInventoryTab(), inventoryTab);
  EXPECT_NE(copy->GetListTab(), listTab);

  // Any later game with an empty list: the copy shows its own
  // "InventoryBtn2" and hides its own tabs, list and description.
  g_GameParams.first_inventory_kill = false;
  // Now the copy takes the empty list layout, the opposite of what the original got for these
  // widgets, so a copy that reached the original's children would show up in the checks on both
  // sides.
  copy->OnGameStarted(&game);
  EXPECT_TRUE(copy->FindChild("InventoryBtn2")->IsVisible());
  EXPECT_FALSE(copy->GetInventoryTab()->IsVisible());
  EXPECT_FALSE(copy->GetListTab()->IsVisible());
  EXPECT_FALSE(copy->FindChild("list_game")->IsVisible());
  EXPECT_FALSE(copy->FindChild("desc_panel")->IsVisible());
  EXPECT_FALSE(button2->IsVisible());
  EXPECT_TRUE(inventoryTab->IsVisible());
  EXPECT_TRUE(listTab->IsVisible());
  EXPECT_TRUE(list->IsVisible());
  EXPECT_TRUE(desc->IsVisible());
}

TEST_F(ToolbarTest, ReleaseLeavesNoSubscription) {
  ASSERT_NE(Load(), nullptr);
  g_GameParams.first_inventory_kill = true;
  Give("B");
  panel->OpenInventory("B");
  ASSERT_TRUE(panel->IsShowButton2Pending());
  TStepHint step;
  step.show_event = ET_CLICK_ACTIVE_OBJ;
  SetHintStep(&step);
  panel->OnGameStarted(&game);  // subscribes the end of hint steps too
  // Checked before the release, so that finding no subscriber afterwards means it was removed and
  // not that there had never been one.
  ASSERT_TRUE(g_GuiEventRegistry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, button2));

  // The addresses are taken before Release() and serve afterwards only as keys for the registry;
  // the buttons behind them must not be touched any more.
  const std::vector<CBaseGui*> buttons = {button2, inventoryTab, listTab, lockButton};
  panel->Release();
  for (CBaseGui* button : buttons)
    EXPECT_FALSE(g_GuiEventRegistry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, button));
  // The game events reach no handler: the pending fade-in stays pending,
  // and nothing touches the released children (ASan).
  for (int event :
       {GME_OBJECT_TO_INVENTORY, GME_DRAG_ENDED_IN_GAME, GME_HINT_STEPS_DONE, GME_HINT_CLOSED})
    PostGame(event);
  // Release() lets the children go but the panel object remains, so its pending mark can still be
  // read. A handler left behind would have cleared it on the first event.
  EXPECT_TRUE(panel->IsShowButton2Pending());
}

// ---- the scene loader's thread

// The loader slides the panels away instantly under the GUI lock while the
// main thread runs frames of the interface.
TEST_F(ToolbarTest, SlidesOutFromTheLoaderThreadUnderTheLock) {
  ASSERT_NE(Load(), nullptr);
  // Written by the loader and read by the main thread, so it has to be atomic.
  std::atomic<bool> done{false};
  // The lambda takes no lock itself; the slide calls have to do that on their own. i % 3 runs
  // through the kinds 0, 1 and 2.
  std::thread loader([&] {
    for (int i = 0; i < 200; ++i) {
      SlideOutToolbarWidget(i % 3, true);
      SlideBackToolbarWidget(i % 3, true);
    }
    // The loop ends with a mix of calls, so all three panels are slid away once more to give the
    // final check a known state.
    for (int kind : {TW_INVENTORY, TW_LIST, TW_DESC_PANEL}) SlideOutToolbarWidget(kind, true);
    done = true;
  });
  int frames = 0;
  // Runs at least three frames even if the loader finishes before the first, so the interface is
  // also drawn with the panels at rest. The mouse stays off the toolbar and gives the inventory no
  // reason to come back.
  while (!done || frames < 3) {
    Frame(kAwayX, kAwayY);
    ++frames;
  }
  // Must come before the checks and before the thread object ends, since destroying a thread that
  // was not joined terminates the program.
  loader.join();
  for (int kind : {TW_INVENTORY, TW_LIST, TW_DESC_PANEL})
    EXPECT_TRUE(GetToolbarWidget(kind)->IsAtSecondPosition()) << kind;
}

}  // namespace
