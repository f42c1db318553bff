// What the inventory tests share: the location's descriptions by type, a
// current profile with items, a stand-in current game, and the layer-2 file
// with "toolbar_panel" → "inventory" (a CInventory with two scroll buttons, a
// text template, "desc_name", "template_desc_text" and "back_inv").
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/ProfileManager.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/hud/InventoryWidget.h"
#include "support/GuiTestKit.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/InventoryEntryList.h"

// Puts a working inventory widget in front of a test: a profile whose items live in location 0,
// descriptions for the types A, B, C, R and M, and a layer built from XML text held in memory. A
// test usually loads the widget, gives items, calls Rebuild() or AddObject() so that the widget
// takes them in, then runs frames and reads the state, the draw log or the posted events. Giving
// an item changes the profile alone, so a test that skips the rebuild still sees the old slots.
// Most of the state is global, which is why SetUp and TearDown both reset it.
class FakeInventoryGame : public CBaseGame {
 public:
  int GetOwnerGameKind() const override { return ownerKind; }
  bool IsMatch3Game() const override { return match3; }
  bool HandleMouseButtons() override { return consumesMouse; }
  // A negative useLimit means "no limit": the answer is false and need stays as the caller left
  // it. Zero already counts as a limit and is reported as true.
  bool GetItemUseLimit(const THidingObjectDesc*, int& need) override {
    if (useLimit < 0) return false;
    need = useLimit;
    return true;
  }
  // Matched against an item's tag: the default 0 goes with the tag 0 that Give() sets, while an
  // item tagged 2 needs a game of kind 2.
  int ownerKind = 0;
  bool match3 = false;
  bool consumesMouse = false;
  int useLimit = -1;
};

// Objects of FakeInventoryGame are locals of the tests, so a test that sets g_CurrentMiniGame must
// null it before the local goes; TearDown resets g_CurrentGame alone.
class InventoryFixture : public testing::Test {
 protected:
  // Slot pictures are 64 x 32 ("spt_64x32"), 70 apart, at (100, 600) + (10, 5).
  static constexpr float kSlotX = 110.0f, kSlotY = 605.0f, kSegment = 70.0f;

  void SetUp() override {
    // Tests change inventory_type and the shift lists, so each one starts from default parameters.
    g_GameParams = TGameParams();
    g_CurrentPlayer = 0;
    g_InventoryInLayer = false;
    TProfile profile;
    profile.name = u"tester";
    profile.options.sound_volume = 70;
    // Items() reaches the item list through the current profile, so the profile has to exist
    // before the first Give().
    g_ProfileManager.AddProfile(profile);
    kit.AddManagerSound("open_inventory");
    kit.AddManagerSound("snd_take");
    // Comes before the resources and descriptions are put in, so a test knows just the types
    // described below and its own.
    g_WorldObjectRegistry.Clear();
    // The location's object pictures, of the fixture textures' sizes.
    kit.Engine().files["Fixtures/location.res"] =
        "Sprite spt_64x32 { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
        "Sprite spt_100x50 { texture = \"Fixtures/spt_100x50.png\" rect = 0,0,100,50 }\n"
        "Sprite spt_4x4 { texture = \"Fixtures/spt_4x4.png\" rect = 0,0,4,4 }\n";
    // The set is loaded from the text stored just above, so the text has to be there first.
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/location.res");
    // Composite A of three parts; B and C plain, C combines with B into R.
    Describe("A", [](THidingObjectDesc& d) { d.parts_names = {"A1", "A2", "A3"}; });
    // Each part names A as its parent, which lets A1 and A2 share one slot until A3 completes the
    // composite.
    for (const char* part : {"A1", "A2", "A3"})
      Describe(part, [](THidingObjectDesc& d) { d.general_object_name = "A"; });
    // The combination is entered on both sides, so holding B gives the partner C and holding C
    // gives B.
    Describe("B", [](THidingObjectDesc& d) { d.inventory_combi = "C"; });
    Describe("C", [](THidingObjectDesc& d) { d.inventory_combi = "B"; });
    // R gets a picture of its own size, so its draws can be told from the 64 x 32 ones in the log.
    Describe("R", [](THidingObjectDesc& d) { d.sprite_icon = "spt_100x50"; });
    // With five parts needed, a count of 2 reads "2/5" and the slot cannot be picked up yet.
    Describe("M", [](THidingObjectDesc& d) { d.inventory_max_parts = 5; });
    kit.ListenToAllEvents();
  }
  void TearDown() override {
    g_CurrentGame = nullptr;
    g_InventoryInLayer = false;
    g_ProfileManager.Clear();
    g_WorldObjectRegistry.Clear();
    g_GameParams = TGameParams();
    // A pick-up writes the hint events and turns scene clicks off, and a test may end while the
    // item is still held; both are put back for the next test.
    g_HintEvents = THintEvents{};
    g_SceneClickEnabled = true;
  }

  template <class Fn>
  static THidingObjectDesc* Describe(const std::string& type, Fn fill) {
    // The defaults go in first and fill() runs last, so a test overrides just what it needs.
    // Items, combinations and FindObject() use the type, such as "B", and not the name "B_object".
    THidingObjectDesc desc;
    desc.name = type + "_object";
    desc.type = type;
    desc.sprite_icon = "spt_64x32";
    desc.name_desc = "token_" + type;
    fill(desc);
    return g_WorldObjectRegistry.AddDescription(desc);
  }
  // Returns the live list of the profile, not a copy, so edits count at once. Adding an item can
  // move the list, which leaves earlier pointers and references to its items dangling.
  static std::vector<TInventoryItemState>& Items() {
    return g_ProfileManager.GetCurrentProfile()->progress.GetLocationState(0).items;
  }
  // Appends without looking for an item of the same name, so two calls make two entries. The tag
  // is the owner kind the item belongs to.
  static void Give(const std::string& name, int count = 1, int tag = 0, int leaving = 0) {
    TInventoryItemState item;
    item.name = name;
    item.count = count;
    item.tag = tag;
    item.leaving = leaving;
    Items().push_back(item);
  }
  // Items "I0", "I1", ... of the count, each described and given once.
  static void GiveNumbered(int count) {
    for (int i = 0; i < count; ++i) {
      std::string name = "I";
      name += std::to_string(i);
      Describe(name, [](THidingObjectDesc&) {});
      Give(name);
    }
  }
  // Keeps the stored order and includes items with a count of 0, such as a composite just made
  // from its parts.
  static std::vector<std::string> ItemNames() {
    std::vector<std::string> names;
    for (const TInventoryItemState& item : Items()) names.push_back(item.name);
    return names;
  }

  // The inventory control with the given class and extra parameters, inside
  // "toolbar_panel" of layer 2 (or directly in the layer when inLayer); the
  // layer holds the controls of alsoInLayer too.
  CInventory* LoadInventory(const std::string& more = "", const char* className = "CInventory",
                            bool inLayer = false, const std::string& alsoInLayer = "") {
    // Both XML files have to be registered before LoadLayer() runs, because the layer refers to
    // them through ext_path. The button ids 1 and 2 must agree with left_button_id and
    // right_button_id below.
    kit.AddFile(
        "Gui/inv_children.xml",
        GuiTestKit::GuiFile(
            "<ctrls>"
            "<ctrl><type>Button</type><name>left</name><id>1</id><pos x=\"-40\" y=\"0\"/>"
            "<width>4</width><height>4</height><subtype>box</subtype>"
            "<sprites><spt>spt_4x4</spt></sprites></ctrl>"
            "<ctrl><type>Button</type><name>right</name><id>2</id><pos x=\"400\" y=\"0\"/>"
            "<width>4</width><height>4</height><subtype>box</subtype>"
            "<sprites><spt>spt_4x4</spt></sprites></ctrl>"
            "<ctrl><type>Text</type><name>tmpl</name><pos x=\"0\" y=\"0\"/>"
            "<font_name>fnt_test</font_name></ctrl>"
            "<ctrl><type>Text</type><name>desc_name</name><pos x=\"0\" y=\"-30\"/>"
            "<font_name>fnt_test</font_name></ctrl>"
            "<ctrl><type>RichText</type><name>template_desc_text</name><pos x=\"0\" y=\"-60\"/>"
            "<width>200</width><height>40</height><font_name>fnt_test</font_name></ctrl>"
            "<ctrl><type>BackGround</type><name>back_inv</name><pos x=\"0\" y=\"0\"/></ctrl>"
            "</ctrls>"));
    // The position (100, 600) plus the hot spot (10, 5) gives kSlotX 110 and kSlotY 605, and
    // width_segment is kSegment, so these numbers change together. The extra parameters stand
    // last: a test that passes its own max_visible relies on the later tag replacing the 3 given
    // here.
    const std::string inventory =
        std::string("<ctrl><class_name>") + className +
        "</class_name><name>inventory</name><pos x=\"100\" y=\"600\"/>"
        "<ext_path>Gui/inv_children.xml</ext_path>"
        "<width_segment>70</width_segment><height_segment>40</height_segment>"
        "<hos_spot_x>10</hos_spot_x><hos_spot_y>5</hos_spot_y>"
        "<horizontal>1</horizontal><max_visible>3</max_visible><drugable>1</drugable>"
        "<left_button_id>1</left_button_id><right_button_id>2</right_button_id>"
        "<template_text_id>tmpl</template_text_id><take_sound>snd_take</take_sound>" +
        more + "</ctrl>";
    std::string layer;
    if (inLayer) {
      layer = inventory;
    } else {
      kit.AddFile("Gui/toolbar.xml", GuiTestKit::GuiFile("<ctrls>" + inventory + "</ctrls>"));
      layer =
          "<ctrl><type>BackGround</type><name>toolbar_panel</name><pos x=\"0\" y=\"0\"/>"
          "<ext_path>Gui/toolbar.xml</ext_path></ctrl>";
    }
    // EXPECT is used because an ASSERT can only return from a void function, and this one returns
    // the widget.
    EXPECT_TRUE(kit.LoadLayer(GL_HIDING,
                              GuiTestKit::GuiFile("<ctrls>" + layer + alsoInLayer + "</ctrls>")));
    // Has to agree with where the control was put before the widget is looked up: with the flag
    // set, a widget inside "toolbar_panel" is not found.
    g_InventoryInLayer = inLayer;
    CInventory* widget = GetInventoryWidget();
    EXPECT_NE(widget, nullptr);
    // Events posted while loading are dropped, so that Count() starts from zero for the test's own
    // actions.
    kit.events.clear();
    return widget;
  }

  // Mouse at (x, y); the left button goes down, is held, goes up.
  void Frame(float x, float y, bool held = false, bool up = false, float dt = 0.01f) {
    // The input is built anew for each frame, so a button counts as held only in the frames that
    // say so.
    TFrameInput input{.mouseX = x, .mouseY = y};
    if (held) input.held = {1};
    if (up) input.wentUp = {1};
    kit.RunFrame(input, dt);
  }
  // Takes two frames, since a pick-up happens on the release and not on the press.
  void ClickAt(float x, float y) {
    Frame(x, y, true);
    Frame(x, y, false, true);
  }
  // Counts from the last time the events were cleared, and only those sent by this very sender.
  int Count(int channel, int event, const void* sender) const {
    int n = 0;
    for (const TPostedEvent& posted : kit.events)
      if (posted.channel == channel && posted.event == event && posted.sender == sender) ++n;
    return n;
  }

  GuiTestKit kit;
};
