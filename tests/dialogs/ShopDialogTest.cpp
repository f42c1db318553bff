// The garden shop: the stock and owned counts, which articles reach the list
// and under which category, the drag out of the list and its confirmation,
// the placement test inside the garden field, planting and the spade.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <string>
#include <vector>

#include "app/player/ProfileManager.h"
#include "dialogs/ShopDialog.h"
#include "engine/TranslationTable.h"
#include "gui/BaseListBox.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/XDialog.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"

namespace {

// The order of the members matters, because kArticles fills them by position: the numbers in a row
// are price, stock and category. The constructor writes a row out as one object file.
struct TArticle {
  const char* name;
  const char* sprite;
  const char* icon;
  int price, shop_cnt, category;
};

// Pictures 64 x 32, icons 4 x 4; the last two lack a picture or an icon.
const std::vector<TArticle> kArticles = {
    {"marigold", "pic", "icon", 10, 3, 0},      {"lavender", "pic", "icon", 20, 1, 0},
    {"paper_lantern", "pic", "icon", 15, 2, 1}, {"killer", "pic", "icon", 5, 1, 2},
    {"no_icon", "pic", "missing", 1, 9, 0},     {"no_picture", "missing", "icon", 1, 9, 0},
};

// The garden field: x 200..600, y 100..400.
constexpr float kLeft = 200.0f, kTop = 100.0f, kRight = 600.0f, kBottom = 400.0f;
// The size of the sprite "pic", so it has to change together with the rect in the resource text.
// It also sets the last valid corner in the field: 600 - 64 = 536 for x and 400 - 32 = 368 for y.
constexpr float kWidth = 64.0f, kHeight = 32.0f;

// Builds a working shop from in-memory files: the sprites, the article files with their list, the
// garden field and the layout of the dialog. These are in place before the layer is loaded,
// because a test may ask for the articles without making another call first. The destructor body
// runs before the members are destroyed, so the profiles are cleared while the kit still exists.
class ShopDialogTest : public testing::Test {
 protected:
  ShopDialogTest() {
    TProfile profile;
    profile.name = u"tester";
    g_ProfileManager.AddProfile(profile);
    // Only the names "pic" and "icon" are defined here. An article that asks for "missing"
    // therefore finds no sprite, which is what the last two rows of kArticles rely on.
    kit.Engine().files[kShopResourcesPath] =
        "Sprite pic { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
        "Sprite icon { texture = \"Fixtures/spt_4x4.png\" rect = 0,0,4,4 }\n";
    std::string files = "<Objects>";
    // An article needs both steps: its own file and its path in the list file that is added after
    // the loop.
    for (const TArticle& a : kArticles) {
      const std::string path = std::string("Data/Scripts/Shoping/") + a.name + ".xml";
      files += "<Object>" + path + "</Object>";
      kit.AddFile(path, std::string("<Object><name>") + a.name + "</name><name_desc>The " + a.name +
                            "</name_desc><sprite>" + a.sprite + "</sprite><sprite_icon>" + a.icon +
                            "</sprite_icon><price>" + std::to_string(a.price) +
                            "</price><category>" + std::to_string(a.category) +
                            "</category><shop_cnt>" + std::to_string(a.shop_cnt) +
                            "</shop_cnt></Object>");
    }
    kit.AddFile(kShopArticleListPath, files + "</Objects>");
    kit.AddFile(kGardenPath,
                "<garden><fields><field><n>0</n><rect><left>200</left><top>100</top>"
                "<right>600</right><bottom>400</bottom></rect></field></fields></garden>");
    // The names list_shop and category_0 to category_2 are what the tests look up with FindChild.
    // The number in a button's name matches the category number in the article files.
    std::string children =
        "<ctrls><ctrl><type>ListBox</type><name>list_shop</name><pos x=\"700\" y=\"100\"/>"
        "<width>200</width><height>400</height><height_step>40</height_step></ctrl>";
    for (int n = 0; n < 3; ++n)
      children += "<ctrl><type>Button</type><name>category_" + std::to_string(n) + "</name><id>" +
                  std::to_string(10 + n) + "</id><pos x=\"" + std::to_string(700 + 70 * n) +
                  "\" y=\"40\"/><width>64</width><height>32</height><sprites><spt>spt_64x32</spt>"
                  "</sprites></ctrl>";
    kit.AddFile("Gui/shop.xml", GuiTestKit::GuiFile(children + "</ctrls>"));
    // A constructor cannot use the fatal ASSERT macros, since they return from the function. A
    // failed load is therefore only recorded here, and the lookups below still run.
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CShopDialog</class_name><type>Dialog</type>"
                            "<name>garden_shop_dialog</name><visible>0</visible><enable>0</enable>"
                            "<ext_path>Gui/shop.xml</ext_path></ctrl>"
                            "<ctrl><type>Dialog</type><name>cast_shop_dialog</name>"
                            "<visible>0</visible><enable>0</enable></ctrl></ctrls>")));
    // The cast yields null when the dialog is absent or of another class, and the list is searched
    // for only when the shop was found. Only the first test checks the pointer; the others use it
    // directly.
    shop = dynamic_cast<CShopDialog*>(g_GuiManager.GetDialog(GL_HIDING, "garden_shop_dialog"));
    list = shop ? dynamic_cast<CBaseListBox*>(shop->FindChild("list_shop")) : nullptr;
  }
  // The profile manager is global and outlives the fixture, so without this the profile added
  // above would stay for the next test.
  ~ShopDialogTest() override { g_ProfileManager.Clear(); }

  // Returns a reference into the live profile, so a test that assigns to it changes what the
  // dialog works with. It needs the profile added by the constructor, as the pointer is not
  // checked.
  TProgress& Progress() { return g_ProfileManager.GetCurrentProfile()->progress; }
  // Names of the rows from top to bottom. A row carries its article as an untyped data value,
  // which is cast back here, so this works only for rows whose data points to a
  // TShopingObjectDesc.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (int i = 0; i < list->GetCount(); ++i)
      names.push_back(reinterpret_cast<TShopingObjectDesc*>(list->GetItem(i)->data)->name);
    return names;
  }
  // The mouse at (x, y) with the button held.
  void MouseAt(float x, float y) { kit.RunFrame({.mouseX = x, .mouseY = y, .held = {1}}); }
  // The dragged article's top left corner at (x, y); the list tells the
  // dialog of the drag going on, as it does every frame the button is held.
  void DragTo(float x, float y) {
    // The picture hangs centred on the mouse, so half its size is added to get the wanted corner.
    // For the corner (300, 200) the mouse goes to (332, 216).
    MouseAt(x + kWidth / 2, y + kHeight / 2);
    shop->OnItemDragStart(shop->GetDragged(), false);
  }
  // The mouse starts at (100, 600), left of the field and below it, so the start itself is not
  // over a valid place. A failed ASSERT leaves only this helper, and the calling test goes on.
  void StartDrag(const char* name) {
    MouseAt(100.0f, 600.0f);
    shop->OnItemDragStart(shop->FindArticle(name), false);
    ASSERT_NE(shop->GetDragged(), nullptr) << name;
  }
  // Looked up on each call instead of being stored. CastShown uses the result without a null
  // check, so the layer must hold cast_shop_dialog.
  static CXDialog* Cast() {
    return dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "cast_shop_dialog"));
  }
  static bool CastShown() { return Cast()->IsVisible(); }

  GuiTestKit kit;
  // Borrowed pointers into the loaded layer: the fixture does not delete them, and they are valid
  // only as long as that layer is.
  CShopDialog* shop = nullptr;
  CBaseListBox* list = nullptr;
};

// In the shop the count is the stock less the planted and the owned copies: for marigold 3 - 1 - 1
// = 1, for paper_lantern 2 - 0 - 2 = 0. In the garden it is the owned copies alone, so the planted
// marigold does not count and lavender gives 0. An unknown name gives 0 in both modes.
TEST_F(ShopDialogTest, TheShopCountsStockAgainstPlantedAndOwnedCopies) {
  ASSERT_NE(shop, nullptr);
  Progress().item_counts = {{"marigold", 1}, {"paper_lantern", 2}};
  Progress().garden_plants = {{"marigold", 0, 0, 0, 0}};
  struct TCase {
    EShopMode mode;
    const char* name;
    int count;
  };
  for (const TCase& c : std::vector<TCase>{{SM_SHOP, "marigold", 1},
                                           {SM_SHOP, "lavender", 1},
                                           {SM_SHOP, "paper_lantern", 0},
                                           {SM_SHOP, "no_such_article", 0},
                                           {SM_GARDEN, "marigold", 1},
                                           {SM_GARDEN, "paper_lantern", 2},
                                           {SM_GARDEN, "lavender", 0},
                                           {SM_GARDEN, "no_such_article", 0}}) {
    // The same name gives different counts in the two modes, so the mode has to be set before the
    // question.
    shop->SetMode(c.mode);
    EXPECT_EQ(shop->GetAvailableCount(c.name), c.count) << c.mode << " " << c.name;
  }
}

// Both dropped articles have a stock of 9, so it is the unresolved sprite name that keeps them out
// and not an empty stock. The expected names are in alphabetical order, not in the order of the
// list file.
TEST_F(ShopDialogTest, ArticlesWithoutPictureOrIconAreNeverListed) {
  std::vector<std::string> names;
  for (const auto& [name, article] : shop->GetArticles()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"killer", "lavender", "marigold", "paper_lantern"}));
}

// Show starts with category 0, whose rows come in name order, so row 0 is lavender and row 1 is
// marigold. The row text is the count still to be had, "x3" for a marigold nobody owns yet.
TEST_F(ShopDialogTest, TheListShowsACategoryAndFollowsItsSelection) {
  shop->Show();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"lavender", "marigold"}));
  EXPECT_EQ(list->GetItem(1)->text, u"x3");
  EXPECT_EQ(shop->GetCategories()[1].sub_items.size(), 1u);
  PostGuiEvent(shop->FindChild("category_1"), GE_ACTIVATE);
  EXPECT_EQ(Listed(), std::vector<std::string>{"paper_lantern"});
  // A category sold out gives way to the first that has articles.
  Progress().item_counts = {{"paper_lantern", 2}};
  // Owning both lanterns leaves 2 - 2 = 0, so category 1 has nothing to show although its button
  // was activated.
  PostGuiEvent(shop->FindChild("category_1"), GE_ACTIVATE);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"lavender", "marigold"}));
  // In the shop a row the money cannot pay fades.
  Progress().money = 15;
  // The rows are checked after a frame, so that the dialog has had an update since the money
  // changed. With 15, marigold at 10 can be paid and lavender at 20 cannot.
  kit.RunFrame({});
  EXPECT_TRUE(list->GetItem(1)->available);
  EXPECT_FALSE(list->GetItem(0)->available);
}

// The money would cover the marigold, so an unchanged balance proves that the drop over the list,
// the true argument, ended the drag without a purchase.
TEST_F(ShopDialogTest, ADropBackOverTheListChangesNothing) {
  Progress().money = 100;
  shop->Show();
  StartDrag("marigold");
  shop->OnItemDrop(true);
  EXPECT_EQ(shop->GetDragged(), nullptr);
  EXPECT_FALSE(CastShown());
  EXPECT_EQ(Progress().money, 100);
  EXPECT_TRUE(Progress().item_counts.empty());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"lavender", "marigold"}));
}

// The first two cases sit on either side of the price of 20: exactly 20 buys and leaves 0, while
// 19 buys nothing. The other two do the same for the stock: one lavender owned of one leaves none
// to buy, and two marigolds owned of three still leave the last one for 10.
TEST_F(ShopDialogTest, TheConfirmationBuysOnlyWhatTheMoneyAndTheStockCover) {
  struct TCase {
    int money;
    std::map<std::string, int32_t> owned;
    const char* name;
    int moneyAfter;
    std::map<std::string, int32_t> ownedAfter;
  };
  for (const TCase& c : std::vector<TCase>{
           {20, {}, "lavender", 0, {{"lavender", 1}}},
           {19, {}, "lavender", 19, {}},
           {100, {{"lavender", 1}}, "lavender", 100, {{"lavender", 1}}},
           {100, {{"marigold", 2}}, "marigold", 90, {{"marigold", 3}}},
       }) {
    Progress().money = c.money;
    Progress().item_counts = c.owned;
    shop->Show();
    StartDrag(c.name);
    shop->OnItemDrop(false);
    // The confirmation appears even in the cases where the purchase is then refused. Money and
    // stock decide only when the OK arrives.
    EXPECT_TRUE(CastShown()) << c.name;
    PostGuiEvent(Cast(), GE_DIALOG_OK);
    EXPECT_EQ(Progress().money, c.moneyAfter) << c.money << " " << c.name;
    EXPECT_GE(Progress().money, 0);
    EXPECT_EQ(Progress().item_counts, c.ownedAfter) << c.money << " " << c.name;
    EXPECT_EQ(shop->GetDragged(), nullptr);
    // Closed by hand, so that CastShown in the next round reports the new drop and not this dialog
    // left open.
    Cast()->Close(false);
  }
  // A cancel only ends the drag.
  StartDrag("marigold");
  // The last case left 90 in money and three marigolds owned, so the 90 expected below means that
  // the cancel took nothing.
  shop->OnItemDrop(false);
  PostGuiEvent(Cast(), GE_DIALOG_CANCEL);
  EXPECT_EQ(shop->GetDragged(), nullptr);
  EXPECT_EQ(Progress().money, 90);
}

// The first four cases touch one edge of the field each and are valid; the next four lie one unit
// beyond the same edges and are not. The spade, "killer", follows the opposite rule for plants: it
// needs one beneath it and is refused on bare ground.
TEST_F(ShopDialogTest, APlacementMustLieInTheFieldAndMeetAPlantOnlyWithTheSpade) {
  Progress().item_counts = {{"marigold", 1}, {"lavender", 1}, {"killer", 1}};
  // With the picture's size this plant covers x 300..364 and y 200..232. The edge cases stay clear
  // of it, while a picture at (310, 210) overlaps it.
  Progress().garden_plants = {{"lavender", 300.0f, 200.0f, 0, 0}};
  shop->Show();
  shop->SetMode(SM_GARDEN);
  struct TCase {
    const char* name;
    float x, y;
    bool valid;
    bool target;
  };
  for (const TCase& c : std::vector<TCase>{
           {"marigold", kLeft, kTop + 150.0f, true, false},
           {"marigold", kRight - kWidth, kTop + 150.0f, true, false},
           {"marigold", kLeft + 20.0f, kTop, true, false},
           {"marigold", kLeft + 20.0f, kBottom - kHeight, true, false},
           {"marigold", kLeft - 1.0f, kTop + 150.0f, false, false},
           {"marigold", kRight - kWidth + 1.0f, kTop + 150.0f, false, false},
           {"marigold", kLeft + 20.0f, kTop - 1.0f, false, false},
           {"marigold", kLeft + 20.0f, kBottom - kHeight + 1.0f, false, false},
           {"killer", kLeft + 20.0f, kTop + 150.0f, false, false},
           {"killer", 310.0f, 210.0f, true, true},
           {"marigold", 310.0f, 210.0f, false, false},
       }) {
    StartDrag(c.name);
    DragTo(c.x, c.y);
    EXPECT_EQ(shop->CheckGardenPlacement(), c.valid) << c.name << " " << c.x << "," << c.y;
    EXPECT_EQ(shop->GetTargetPlant() != nullptr, c.target) << c.name << " " << c.x << "," << c.y;
    // Ends the drag without a drop, so nothing is planted or dug up and the next case meets the
    // same garden.
    shop->ClearDrag();
  }
}

// Follows one marigold through the garden: owned copies go from 2 to 1 on planting and back to 2
// with the spade, while the list of plants goes from empty to one and back.
TEST_F(ShopDialogTest, PlantingTakesAnOwnedCopyAndTheSpadeGivesItBack) {
  Progress().item_counts = {{"marigold", 2}, {"killer", 1}};
  shop->Show();
  shop->SetMode(SM_GARDEN);
  StartDrag("marigold");
  DragTo(300.0f, 200.0f);
  // A frame without the held button is the release, and here the frame itself has to bring about
  // the drop. The mouse stays where DragTo left it, so the plant gets the corner (300, 200).
  kit.RunFrame({.mouseX = 300.0f + kWidth / 2, .mouseY = 200.0f + kHeight / 2});
  ASSERT_EQ(Progress().garden_plants.size(), 1u);
  EXPECT_EQ(Progress().garden_plants[0].name, "marigold");
  EXPECT_FLOAT_EQ(Progress().garden_plants[0].x, 300.0f);
  EXPECT_FLOAT_EQ(Progress().garden_plants[0].y, 200.0f);
  EXPECT_EQ(Progress().item_counts,
            (std::map<std::string, int32_t>{{"marigold", 1}, {"killer", 1}}));
  // A refused place plants nothing.
  StartDrag("marigold");
  // One unit left of the field. The drop is reported directly this time, with false for a place
  // outside the list.
  DragTo(kLeft - 1.0f, 200.0f);
  shop->OnItemDrop(false);
  EXPECT_EQ(Progress().garden_plants.size(), 1u);
  // The spade over the plant takes it back and is used up.
  StartDrag("killer");
  // The corner need not match the plant's: the spade covers x 310..374 and y 205..237, which
  // overlaps the marigold at (300, 200).
  DragTo(310.0f, 205.0f);
  kit.RunFrame({.mouseX = 310.0f + kWidth / 2, .mouseY = 205.0f + kHeight / 2});
  EXPECT_TRUE(Progress().garden_plants.empty());
  // The spade's entry is gone from the map altogether, so a count that reaches zero is removed and
  // not kept as 0.
  EXPECT_EQ(Progress().item_counts, (std::map<std::string, int32_t>{{"marigold", 2}}));
}

// PriceText needs no dialog object. Without a loaded translation the Russian title is used; once
// the table holds the word "Price", its value takes that place and the number follows after the
// colon as before.
TEST_F(ShopDialogTest, ThePriceTipIsTheTranslatedTitleAndTheNumber) {
  EXPECT_EQ(CShopDialog::PriceText(7), u"Цена: 7");
  TiXmlDocument document;
  document.Parse("<Translates><Word><title>Price</title><value>Price</value></Word></Translates>");
  ASSERT_TRUE(g_Translations.Load(document));
  EXPECT_EQ(CShopDialog::PriceText(7), u"Price: 7");
}

}  // namespace
