// The laboratory: what the strip offers for what the player has bought, the
// price and "button_buy" at the player's money, a purchase's bookkeeping,
// the artefact going into the inventory, the bought object standing on the
// bench after its effect, and its glow kept burning.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/ProfileManager.h"
#include "dialogs/LaboratoryDialog.h"
#include "games/FakeStrip.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "gui/hud/MultiElement.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"

namespace {

// All objects share one position, (300, 200), and one element sprite, which the placement test
// looks for in the draw log. The optional parts are told by the first character of their argument,
// so depends and glow must not be null; depends is raw XML made of item tags.
std::string Object(const char* name, int money, const char* depends = "", bool artefact = false,
                   const char* glow = "") {
  std::string xml = std::string("<object><name>") + name +
                    "</name><icon_spt>spt_64x32</icon_spt><element_spt>spt_100x50</element_spt>"
                    "<position><x>300</x><y>200</y></position><particle>fx_test</particle>"
                    "<particle_delta><x>0</x><y>0</y></particle_delta><money>" +
                    std::to_string(money) + "</money>";
  if (*depends) xml += std::string("<dependes_objects>") + depends + "</dependes_objects>";
  if (artefact) xml += "<artefact>1</artefact>";
  if (*glow)
    xml += std::string("<const_particles><particle><particle_constantly>") + glow +
           "</particle_constantly><particle_constantly_pos><x>320</x><y>210</y>"
           "</particle_constantly_pos></particle></const_particles>";
  return xml + "</object>";
}

// Both parts must be bought before the lamp is offered: with the frame alone it stays away, with
// frame and lens it appears.
constexpr const char* kLampParts = "<item>frame</item><item>lens</item>";

class LaboratoryDialogTest : public testing::Test {
 protected:
  LaboratoryDialogTest() {
    g_CurrentPlayer = 0;
    // The tests reach this profile through GetCurrentProfile without a call to SetCurrentName, so
    // they count on the added profile being the current one.
    TProfile profile;
    profile.name = u"tester";
    profile.options.sound_volume = 70;
    g_ProfileManager.AddProfile(profile);
    // The names are those that ManagerPlays is compared with later: one sound for an ordinary
    // object and another for an artefact.
    kit.AddManagerSound("buy_shop");
    kit.AddManagerSound("buy_shop_artefact");
    // The bench's pictures with their rectangles, as the game's resources give
    // them: an offer is hit over its own icon.
    kit.Engine().files["Fixtures/lab.res"] =
        "Sprite spt_64x32 { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
        "Sprite spt_100x50 { texture = \"Fixtures/spt_100x50.png\" rect = 0,0,100,50 }\n";
    // The order here is the order in which offers and placed objects are expected later. The
    // prices are 30 for the frame, 20 for the lens, 50 for the lamp and 10 for the oil; the oil is
    // the one artefact, and the frame is the one object given a glow.
    kit.AddFile(kLaboratoryPath, std::string("<Laboratory><Resources>Fixtures/lab.res") +
                                     "</Resources><Objects_Descs>" +
                                     Object("frame", 30, "", false, "fx_test") +
                                     Object("lens", 20) + Object("lamp", 50, kLampParts) +
                                     Object("oil", 10, "", true) + "</Objects_Descs></Laboratory>");
    // Six visible segments of 70 make a strip 420 wide, enough for all four objects without
    // scrolling, and the buy button at x 900 lies clear of it. The second font of money_need_text
    // is what marks a price the player can't pay.
    kit.AddFile("Gui/lab.xml",
                GuiTestKit::GuiFile(
                    "<ctrls><ctrl><class_name>CMultiElement</class_name><name>shoping</name>"
                    "<pos x=\"100\" y=\"600\"/><width_segment>70</width_segment>"
                    "<height_segment>40</height_segment><horizontal>1</horizontal>"
                    "<max_visible>6</max_visible></ctrl>"
                    "<ctrl><type>Text</type><name>money_text</name><font_name>fnt_test</font_name>"
                    "</ctrl><ctrl><type>Text</type><name>money_need_text</name>"
                    "<font_name>fnt_test</font_name><second_font_name>fnt_test_2"
                    "</second_font_name></ctrl>"
                    "<ctrl><type>Button</type><name>button_buy</name><id>1</id><pos x=\"900\" "
                    "y=\"700\"/><width>64</width><height>32</height><sprites><spt>spt_64x32</spt>"
                    "</sprites></ctrl></ctrls>"));
    // A constructor can't use the ASSERT macros, so a failed load is recorded but does not stop
    // the set-up; the lookups after it therefore have to allow for null.
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING, GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CLaboratoryDialog</class_name>"
                                       "<type>Dialog</type><name>laboratory_dialog</name>"
                                       "<visible>0</visible><enable>0</enable>"
                                       "<ext_path>Gui/lab.xml</ext_path></ctrl></ctrls>")));
    lab = dynamic_cast<CLaboratoryDialog*>(g_GuiManager.GetDialog(GL_HIDING, "laboratory_dialog"));
    // The strip stays null if the dialog is missing or the child is of another class.
    strip = lab ? dynamic_cast<CMultiElement*>(lab->FindChild("shoping")) : nullptr;
  }
  ~LaboratoryDialogTest() override { g_ProfileManager.Clear(); }

  TProgress& Progress() { return g_ProfileManager.GetCurrentProfile()->progress; }
  // The names come in slot order, so comparing the vectors checks the order of the offers as well
  // as which ones are there.
  std::vector<std::string> Offered() const {
    std::vector<std::string> names;
    for (int i = 0; i < strip->OfferCount(); ++i) names.push_back(strip->OfferName(i));
    return names;
  }
  // A frame with the mouse over the offer of that name.
  void Hover(const std::string& name) {
    // The offset of 5 moves the point off the slot's edge and onto the icon, whose rectangle is 64
    // by 32. The position is asked for on each call because a purchase can move the offers to
    // other slots.
    const engVector at = strip->GetSlotPos(strip->FindSlotIndex(name), true);
    kit.RunFrame({.mouseX = at.x + 5.0f, .mouseY = at.y + 5.0f});
  }
  // A click on the offer selects it; the mouse goes on to the buy button,
  // whose press buys.
  void BuyWithMouse(const std::string& name) {
    const engVector at = strip->GetSlotPos(strip->FindSlotIndex(name), true);
    // Press and release are given in separate frames over the same point, so that together they
    // make a click on the offer.
    kit.RunFrame({.mouseX = at.x + 5.0f, .mouseY = at.y + 5.0f, .wentDown = {1}, .held = {1}});
    kit.RunFrame({.mouseX = at.x + 5.0f, .mouseY = at.y + 5.0f, .wentUp = {1}});
    CBaseGui* buy = lab->FindChild("button_buy");
    // The mouse leaves the strip here. A selection made by hovering is gone once the mouse is
    // elsewhere, as the price test shows, so the asserts below make sure that the clicked one has
    // lasted and has enabled the button.
    kit.RunFrame({.mouseX = buy->GetCenter().x, .mouseY = buy->GetCenter().y});
    ASSERT_NE(lab->GetSelected(), nullptr) << name;
    ASSERT_TRUE(buy->IsEnabled()) << name;
    PostGuiEvent(buy, GE_ACTIVATE);
  }
  CText* Text(const char* name) const { return dynamic_cast<CText*>(lab->FindChild(name)); }

  GuiTestKit kit;
  CLaboratoryDialog* lab = nullptr;
  CMultiElement* strip = nullptr;
};

TEST_F(LaboratoryDialogTest, OffersWhatIsNotBoughtOnceItsPartsAreAndPlacesWhatIs) {
  ASSERT_NE(strip, nullptr);
  struct TCase {
    std::map<std::string, int32_t> bought;
    std::vector<std::string> offered;
    std::vector<std::string> placed;
  };
  // The last case shows the artefact's rule: oil bought three times is still offered and is not
  // placed, while the lens leaves the strip and goes to the bench. The frame is not bought there,
  // so the lamp is not offered either.
  const std::vector<TCase> cases = {
      {{}, {"frame", "lens", "oil"}, {}},
      {{{"frame", 1}}, {"lens", "oil"}, {"frame"}},
      {{{"frame", 1}, {"lens", 1}}, {"lamp", "oil"}, {"frame", "lens"}},
      {{{"oil", 3}, {"lens", 1}}, {"frame", "oil"}, {"lens"}},
  };
  for (const TCase& c : cases) {
    // The descriptions are loaded anew for each case, and the counts are set before Show, so that
    // the offers and placed flags read afterwards belong to this case.
    ASSERT_TRUE(lab->LoadLaboratory());
    Progress().item_counts = c.bought;
    lab->Show();
    EXPECT_EQ(Offered(), c.offered);
    std::vector<std::string> placed;
    for (const TLabDesc& object : lab->GetDesc().Objects_Descs)
      if (object.placed) placed.push_back(object.name);
    EXPECT_EQ(placed, c.placed);
    lab->Close(true);
  }
}

TEST_F(LaboratoryDialogTest, ThePriceDecidesTheFontAndTheBuyButton) {
  lab->Show();
  // The frame costs 30, so 30 is the least that is enough and 29 is one short. The dialog stays
  // open between the two, so the change must be picked up by the next hovered frame.
  for (const int money : {30, 29}) {
    Progress().money = money;
    Hover("frame");
    const bool affordable = money >= 30;
    EXPECT_EQ(lab->CanBuy("frame"), affordable);
    EXPECT_EQ(lab->GetSelected() != nullptr, affordable);
    EXPECT_EQ(lab->FindChild("button_buy")->IsEnabled(), affordable);
    // The price is shown whether or not it can be paid; just the font tells the two apart.
    EXPECT_EQ(Text("money_need_text")->GetText(), u"30");
    EXPECT_EQ(Text("money_need_text")->GetFont(), affordable
                                                      ? Text("money_need_text")->GetFirstFont()
                                                      : Text("money_need_text")->GetSecondFont());
    EXPECT_EQ(Text("money_text")->GetText(), money == 30 ? u"30" : u"29");
  }
  EXPECT_FALSE(lab->CanBuy("no_such_object"));
  // Away from the strip nothing is selected or priced.
  kit.RunFrame({.mouseX = 600.0f, .mouseY = 100.0f});
  EXPECT_EQ(lab->GetSelected(), nullptr);
  EXPECT_EQ(Text("money_need_text")->GetText(), u"");
  // With nothing selected a purchase must do nothing, so the money stays at the 29 left by the
  // loop.
  lab->Buy();
  EXPECT_EQ(Progress().money, 29);
}

TEST_F(LaboratoryDialogTest, APurchaseTakesTheMoneyRemovesTheOfferAndRebuilds) {
  Progress().money = 100;
  lab->Show();
  BuyWithMouse("frame");
  EXPECT_EQ(Progress().money, 70);
  EXPECT_EQ(Progress().item_counts, (std::map<std::string, int32_t>{{"frame", 1}}));
  EXPECT_EQ(Offered(), (std::vector<std::string>{"lens", "oil"}));
  EXPECT_EQ(kit.ManagerPlays(), std::vector<std::string>{"buy_shop"});
  // The lens completes the lamp's parts, so this purchase takes one offer away and brings another
  // in, and it must leave nothing selected.
  BuyWithMouse("lens");
  EXPECT_EQ(Offered(), (std::vector<std::string>{"lamp", "oil"}));
  EXPECT_EQ(lab->GetSelected(), nullptr);
}

TEST_F(LaboratoryDialogTest, AnArtefactBoughtTwiceIsOneItemOfCountTwo) {
  // The fake strip has to exist before the first purchase to record the calls made to the
  // inventory.
  FakeStrip inventory;
  Progress().money = 100;
  lab->Show();
  BuyWithMouse("oil");
  BuyWithMouse("oil");
  const std::vector<TInventoryItemState>& items = Progress().GetLocationState(0).items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, "oil");
  EXPECT_EQ(items[0].count, 2);
  // The first purchase adds the item and the second only updates it, which matches the single
  // entry with count 2. The money falls by 10 each time, from 100 to 80.
  EXPECT_EQ(inventory.calls, (std::vector<std::string>{"add oil -1 0", "update oil 0"}));
  EXPECT_EQ(Progress().item_counts.at("oil"), 2);
  EXPECT_EQ(Progress().money, 80);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"frame", "lens", "oil"}));
  EXPECT_EQ(kit.ManagerPlays(),
            (std::vector<std::string>{"buy_shop_artefact", "buy_shop_artefact"}));
}

TEST_F(LaboratoryDialogTest, TheBoughtObjectStandsInPlaceOnceItsEffectEnds) {
  Progress().money = 100;
  lab->Show();
  BuyWithMouse("frame");
  const CScaleFadeEffect* effect = lab->GetEffect("frame");
  ASSERT_NE(effect, nullptr);
  // The limit of 2000 frames at 0.02 seconds is 40 seconds of game time; it keeps an effect that
  // never ends from hanging the test, and the assert after the loop then reports it.
  for (int frame = 0; frame < 2000 && !effect->IsFinished(); ++frame) kit.RunFrame({}, 0.02f);
  ASSERT_TRUE(effect->IsFinished());
  kit.RunFrame({}, 0.02f);
  kit.RunFrame({}, 0.02f);
  EXPECT_FALSE(lab->FindObject("frame")->flying);
  bool drawnInPlace = false;
  // The element sprite must be drawn at the object's own position with full opacity and no tint,
  // which tells the standing object from a faded or displaced picture of the effect.
  for (const TDrawn& drawn : kit.DrawLog())
    if (drawn.what == "spt_100x50" && drawn.x == 300.0f && drawn.y == 200.0f &&
        drawn.argb == 0xFFFFFFFF)
      drawnInPlace = true;
  EXPECT_TRUE(drawnInPlace);
}

TEST_F(LaboratoryDialogTest, AStoppedGlowOfAPlacedObjectFiresAgain) {
  const std::vector<int> glows = lab->GetGlowEmitters("frame");
  ASSERT_EQ(glows.size(), 1u);
  // An id of -1 would mean there is no emitter to ask about, so it is ruled out before the alive
  // checks.
  ASSERT_NE(glows[0], -1);
  lab->Show();
  kit.RunFrame({});
  EXPECT_FALSE(g_ParticleManager.IsAlive(glows[0]));  // not bought: no glow
  // The count is set directly, without a purchase, so BuildList has to be called for the dialog to
  // take it in before the next frame.
  Progress().item_counts["frame"] = 1;
  lab->BuildList();
  kit.RunFrame({});
  EXPECT_TRUE(g_ParticleManager.IsAlive(glows[0]));
  g_ParticleManager.Stop(glows[0], true);
  // The glow must be seen dead first, or the last check would pass on the old one still burning.
  ASSERT_FALSE(g_ParticleManager.IsAlive(glows[0]));
  kit.RunFrame({});
  EXPECT_TRUE(g_ParticleManager.IsAlive(glows[0]));
}

TEST_F(LaboratoryDialogTest, AnOfferTooDearThenAnAffordableOneIsBought) {
  // With 25 the frame at 30 is out of reach and the lens at 20 is not. The refused click must
  // leave nothing behind that blocks the next one, and the purchase then leaves 5.
  Progress().money = 25;
  lab->Show();
  const engVector dear = strip->GetSlotPos(strip->FindSlotIndex("frame"), true);
  kit.RunFrame({.mouseX = dear.x + 5.0f, .mouseY = dear.y + 5.0f, .wentDown = {1}, .held = {1}});
  kit.RunFrame({.mouseX = dear.x + 5.0f, .mouseY = dear.y + 5.0f, .wentUp = {1}});
  EXPECT_EQ(lab->GetSelected(), nullptr);
  EXPECT_EQ(Text("money_need_text")->GetFont(), Text("money_need_text")->GetSecondFont());
  BuyWithMouse("lens");
  EXPECT_EQ(Progress().money, 5);
}

}  // namespace
