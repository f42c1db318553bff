// The workbench through the real program on the bundled data. A player who
// earned coins in the workshop opens it from the HUD: a price the money
// cannot pay shows red and "button_buy" stays off; the bought frame stands
// on the bench once its effect is over; the lantern is offered only after
// its three parts; oil bought twice is one strip item of count 2. A restart
// finds the money and the bench as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "WorkshopScenario.h"
#include "dialogs/LaboratoryDialog.h"
#include "dialogs/ShopDialog.h"
#include "engine/QuadSprite.h"
#include "engine/TexturePixels.h"
#include "engine/WideFormat.h"
#include "gui/BaseListBox.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "gui/hud/InventoryWidget.h"
#include "gui/hud/MultiElement.h"

namespace {

// The garden bed: field 0 of the garden file, and the articles' pictures.
constexpr float kBedLeft = 80.0f;
constexpr float kPlantSize = 64.0f;
constexpr float kRowY = 400.0f;  // the mouse's height over the bed

TProgress& Progress() { return g_ProfileManager.GetCurrentProfile()->progress; }

int Owned(const std::string& name) {
  const auto found = Progress().item_counts.find(name);
  return found == Progress().item_counts.end() ? 0 : found->second;
}

CLaboratoryDialog* Lab() {
  return dynamic_cast<CLaboratoryDialog*>(Control(GL_HIDING, "laboratory_dialog"));
}

CMultiElement* Offers() {
  return Lab() ? dynamic_cast<CMultiElement*>(Lab()->FindChild("shoping")) : nullptr;
}

CShopDialog* Shop() { return dynamic_cast<CShopDialog*>(Control(GL_HIDING, "garden_shop_dialog")); }

CBaseListBox* ShopList() {
  return Shop() ? dynamic_cast<CBaseListBox*>(Shop()->FindChild("list_shop")) : nullptr;
}

// The dialog has come up and takes the input.
bool Open(const CBaseGui* dialog) {
  const auto* shown = dynamic_cast<const CXDialog*>(dialog);
  return shown && shown->IsVisible() && shown->GetDialogState() == DS_IDLE;
}

std::vector<std::string> Offered() {
  std::vector<std::string> names;
  if (const CMultiElement* strip = Offers())
    for (int i = 0; i < strip->OfferCount(); ++i) names.push_back(strip->OfferName(i));
  return names;
}

bool IsOffered(const std::string& name) {
  const std::vector<std::string> names = Offered();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Where a player clicks the offer: the opaque point of its icon nearest
// the middle (a glass chimney is clear in the middle); (-1, -1) without it.
engVector OfferPoint(const std::string& name) {
  CMultiElement* strip = Offers();
  const TLabDesc* object = Lab() ? Lab()->FindObject(name) : nullptr;
  const int index = strip ? strip->FindSlotIndex(name) : -1;
  if (index < 0 || !object || !object->icon_sprite) return {-1.0f, -1.0f};
  const engQuadSprite* icon = object->icon_sprite;
  const engVector middle(icon->width / 2.0f, icon->height / 2.0f);
  engVector best(-1.0f, -1.0f);
  float bestDistance = 1e9f;
  for (float y = 1.0f; y < icon->height; y += 2.0f)
    for (float x = 1.0f; x < icon->width; x += 2.0f) {
      const float distance = std::hypot(x - middle.x, y - middle.y);
      if (distance >= bestDistance ||
          !SpriteAlphaHitTest(icon, engVector(x, y), 0.0f, 0.5f, false, true, true))
        continue;
      bestDistance = distance;
      best = engVector(x, y);
    }
  if (best.x < 0.0f) return best;
  return strip->GetSlotPos(index, true) + best - engVector(icon->hotX, icon->hotY);
}

// The price under the selection: its text, and whether the second (red)
// font draws it.
std::u16string PriceShown() {
  const auto* text =
      Lab() ? dynamic_cast<const CText*>(Lab()->FindChild("money_need_text")) : nullptr;
  return text ? text->GetText() : u"?";
}
bool PriceRed() {
  const auto* text =
      Lab() ? dynamic_cast<const CText*>(Lab()->FindChild("money_need_text")) : nullptr;
  return text && text->GetSecondFont() && text->GetFont() == text->GetSecondFont();
}
bool BuyEnabled() {
  const CBaseGui* buy = Lab() ? Lab()->FindChild("button_buy") : nullptr;
  return buy && buy->IsEnabled();
}

// The middle of the list's row that shows the article; (-1, -1) when the
// list does not show it.
engVector RowPoint(const std::string& article) {
  const CBaseListBox* list = ShopList();
  if (!list) return {-1.0f, -1.0f};
  const engVector at = Shop()->GetPos() + list->GetPos();
  float sumX = 0.0f, sumY = 0.0f;
  int hits = 0;
  for (float y = at.y; y < at.y + float(list->GetRect().height); y += 4.0f)
    for (float x = at.x; x < at.x + float(list->GetRect().width); x += 4.0f) {
      const CListBoxBaseElement* item = list->GetItem(list->ItemIndexAt(x, y));
      const auto* shown = item ? reinterpret_cast<const TShopingObjectDesc*>(item->data) : nullptr;
      if (!shown || shown->name != article) continue;
      sumX += x;
      sumY += y;
      ++hits;
    }
  return hits == 0 ? engVector(-1.0f, -1.0f) : engVector(sumX / float(hits), sumY / float(hits));
}

class StoreScenario : public RestartScenario {
 protected:
  void Click(const engVector& at) { self->Click(at.x, at.y, frame); }
  static void MoveTo(const engVector& at) {
    PostWindowEvent(platEventType::MouseMove, 0, at.x, at.y);
  }
  static void Press(const engVector& at) {
    PostWindowEvent(platEventType::ButtonDown, PLAT_BUTTON_LEFT, at.x, at.y);
  }
  static void Release(const engVector& at) {
    PostWindowEvent(platEventType::ButtonUp, PLAT_BUTTON_LEFT, at.x, at.y);
  }

  // A find in the workshop pays its coins into the profile.
  void Find(std::vector<TStep>& steps, const char* name) {
    steps.push_back({std::string("find the ") + name,
                     [this, name] {
                       if (!SceneFree() || !SceneObject(name)) return false;
                       moneyBefore = Progress().money;
                       return true;
                     },
                     [this, name] { Click(ClickPoint(*SceneObject(name))); }});
    steps.push_back({std::string("the ") + name + " paid",
                     [this] { return SceneFree() && Progress().money > moneyBefore; },
                     {}});
  }

  // The offer pressed; its price shows in the plain font and Buy is on;
  // Buy pressed; `bought` then comes true.
  void Buy(std::vector<TStep>& steps, const std::string& name, int price,
           std::function<bool()> bought) {
    steps.push_back({"the " + name + "'s offer", [name] { return IsOffered(name); },
                     [this, name] { Click(OfferPoint(name)); }});
    steps.push_back({"the " + name + "'s price",
                     [name, price] {
                       return Lab()->GetSelected() && Lab()->GetSelected()->name == name &&
                              PriceShown() == FormatWideText(u"%d", price) && !PriceRed() &&
                              BuyEnabled();
                     },
                     [this] { Click(ChildCenter(GL_HIDING, "laboratory_dialog", "button_buy")); }});
    steps.push_back({"the " + name + " bought", std::move(bought), {}});
  }

  // The article's row dragged onto the bed and the purchase confirmed: one
  // more owned, the money down by its price.
  void BuyArticle(std::vector<TStep>& steps, const std::string& name) {
    steps.push_back({"the " + name + "'s row",
                     [name] { return Open(Shop()) && RowPoint(name).x >= 0.0f; },
                     [this, name] {
                       moneyBefore = Progress().money;
                       ownedBefore = Owned(name);
                       self->Drag(RowPoint(name), engVector(340.0f, kRowY), frame, 10);
                     }});
    steps.push_back({"the " + name + "'s confirmation",
                     [] { return ChildShown(GL_HIDING, "cast_shop_dialog", "button_yes"); },
                     [this] { Click(ChildCenter(GL_HIDING, "cast_shop_dialog", "button_yes")); }});
    steps.push_back({"the " + name + " owned",
                     [this, name] {
                       return Owned(name) == ownedBefore + 1 &&
                              !Shown(GL_HIDING, "cast_shop_dialog") && !Shop()->GetDragged();
                     },
                     [this, name] {
                       EXPECT_EQ(Progress().money, moneyBefore - Shop()->FindArticle(name)->price);
                     }});
  }

  // The mouse on the garden row, the button pressed there and held, the
  // row dragged out to `first`.
  void PickUp(std::vector<TStep>& steps, const std::string& name, const engVector& first) {
    steps.push_back({"over the " + name + "'s row", [name] { return RowPoint(name).x >= 0.0f; },
                     [this, name] {
                       held = RowPoint(name);
                       MoveTo(held);
                     }});
    steps.push_back({"the " + name + " pressed", [] { return true; }, [this] { Press(held); }});
    steps.push_back({"the " + name + " taken", [] { return ShopList()->GetState() == LS_PRESSED; },
                     [first] { MoveTo(first); }});
  }

  int moneyBefore = 0;
  int ownedBefore = 0;
  engVector held;
};

TEST_F(StoreScenario, TheWorkbenchSpendsTheEarnedMoneyAndARestartKeepsTheBench) {
  int mapFrames = 0, sceneFrames = 0;
  int buySounds = 0;
  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  for (const char* name : {"candle", "teapot", "bell"}) Find(steps, name);

  // The workbench: 30 coins buy the frame and then nothing more.
  steps.push_back({"the HUD's workbench",
                   [] { return SceneFree() && ChildShown(GL_HIDING, "right_menu", "ButtonMap"); },
                   [this] {
                     EXPECT_EQ(Progress().money, 30);
                     ClickOn(Child(GL_HIDING, "right_menu", "ButtonMap"));
                   }});
  steps.push_back({"the workbench", [] { return Open(Lab()) && !Offered().empty(); },
                   [&buySounds] {
                     EXPECT_EQ(Offered(),
                               (std::vector<std::string>{"brass_frame", "lens", "wick_spool",
                                                         "glass_chimney", "lamp_oil"}));
                     const auto* money = dynamic_cast<const CText*>(Lab()->FindChild("money_text"));
                     ASSERT_NE(money, nullptr);
                     EXPECT_EQ(money->GetText(), u"30");
                     buySounds = Plays("buy_shop");
                   }});
  Buy(steps, "brass_frame", 30, [] { return Owned("brass_frame") == 1; });
  steps.push_back({"the frame on the bench",
                   [] {
                     const TLabDesc* frame = Lab()->FindObject("brass_frame");
                     const CScaleFadeEffect* effect = Lab()->GetEffect("brass_frame");
                     return frame->placed && !frame->flying && effect && effect->IsFinished();
                   },
                   [&buySounds] {
                     EXPECT_EQ(Progress().money, 0);
                     EXPECT_FALSE(IsOffered("brass_frame"));
                     EXPECT_EQ(Plays("buy_shop"), buySounds + 1);
                   }});
  // Too dear: the lens's price is red and Buy does nothing.
  steps.push_back({"the lens's offer", [] { return IsOffered("lens"); },
                   [this] { Click(OfferPoint("lens")); }});
  steps.push_back({"the lens too dear",
                   [] { return PriceShown() == u"20" && PriceRed() && !BuyEnabled(); },
                   [this] {
                     EXPECT_EQ(Lab()->GetSelected(), nullptr);
                     Click(ChildCenter(GL_HIDING, "laboratory_dialog", "button_buy"));
                   }});
  steps.push_back({"Buy pressed in vain", [] { return true; },
                   [] {
                     EXPECT_EQ(Owned("lens"), 0);
                     EXPECT_EQ(Progress().money, 0);
                     EXPECT_TRUE(IsOffered("lens"));
                     // The rest of what the village pays, at once.
                     Progress().money = 100;
                   }});
  Buy(steps, "lens", 20, [] { return Owned("lens") == 1; });
  steps.push_back({"no lantern before its chimney", [] { return true; },
                   [] { EXPECT_FALSE(IsOffered("signal_lantern")); }});
  Buy(steps, "glass_chimney", 25,
      [] { return Owned("glass_chimney") == 1 && IsOffered("signal_lantern"); });
  Buy(steps, "lamp_oil", 5, [] { return Owned("lamp_oil") == 1; });
  Buy(steps, "lamp_oil", 5, [] { return Owned("lamp_oil") == 2; });
  steps.push_back(
      {"the oil in the strip",
       [] {
         const CInventory* strip = GetInventoryWidget();
         return strip && strip->FindSlotIndex("lamp_oil") >= 0;
       },
       [this] {
         std::vector<TInventoryItemState>& items =
             Progress().GetLocationState(g_CurrentPlayer).items;
         EXPECT_EQ(
             std::count_if(items.begin(), items.end(),
                           [](const TInventoryItemState& item) { return item.name == "lamp_oil"; }),
             1);
         const TInventoryItemState* oil = FindInventoryEntry(items, "lamp_oil");
         ASSERT_NE(oil, nullptr);
         EXPECT_EQ(oil->count, 2);
         const auto& slots = GetInventoryWidget()->Slots();
         EXPECT_EQ(
             std::count_if(slots.begin(), slots.end(),
                           [](const TMultiElementSlot& slot) { return slot.name == "lamp_oil"; }),
             1);
         const TMultiElementSlot& slot =
             slots[size_t(GetInventoryWidget()->FindSlotIndex("lamp_oil"))];
         EXPECT_TRUE(
             std::any_of(slot.entries.begin(), slot.entries.end(),
                         [](const TMultiElementText& entry) { return entry.text == u"x2"; }));
         EXPECT_EQ(Progress().money, 45);
         ClickOn(Lab()->FindChild("button_close"));
       }});

  steps.push_back({"the workbench closed", [] { return !Lab()->IsVisible() && SceneFree(); }, {}});
  LeaveAndQuit(steps);
  ASSERT_TRUE(Run(std::move(steps)));

  // Played again: the money and the bench as they were left.
  g_ProfileManager.Clear();
  int entered = 0;
  std::vector<TStep> again = {
      SceneAgain(entered),
      {"the workbench again",
       [] { return SceneFree() && ChildShown(GL_HIDING, "right_menu", "ButtonMap"); },
       [this] {
         EXPECT_EQ(Progress().money, 45);
         EXPECT_EQ(Owned("lamp_oil"), 2);
         ClickOn(Child(GL_HIDING, "right_menu", "ButtonMap"));
       }},
      {"the bench as it was", [] { return Open(Lab()) && !Offered().empty(); },
       [this] {
         for (const char* name : {"brass_frame", "lens", "glass_chimney"})
           EXPECT_TRUE(Lab()->FindObject(name)->placed) << name;
         EXPECT_EQ(Offered(),
                   (std::vector<std::string>{"wick_spool", "signal_lantern", "lamp_oil"}));
         EXPECT_GE(GetInventoryWidget()->FindSlotIndex("lamp_oil"), 0);
         ClickOn(Lab()->FindChild("button_close"));
         RequestQuit();
       }},
  };
  ASSERT_TRUE(Run(std::move(again)));
}

// The garden shop: an article dragged out of the list and confirmed is owned
// for its price; in the garden it is refused one pixel outside the bed
// (red), planted touching its edge from inside (green), and the spade over
// it gives it back. A restart finds the money, the owned counts and the
// plants.
TEST_F(StoreScenario, TheGardenShopSellsAndTheSpadeTakesAPlantBack) {
  int mapFrames = 0, sceneFrames = 0;
  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  steps.push_back({"coins to spend", [] { return SceneFree(); }, [] { Progress().money = 45; }});
  // The garden shop: two marigolds and the spade bought.
  steps.push_back(
      {"the HUD's garden shop",
       [] { return SceneFree() && ChildShown(GL_HIDING, "right_menu", "garden_shop_btn"); },
       [this] { ClickOn(Child(GL_HIDING, "right_menu", "garden_shop_btn")); }});
  BuyArticle(steps, "marigold");
  BuyArticle(steps, "marigold");
  steps.push_back({"the tools", [] { return Open(Shop()); },
                   [this] { ClickOn(Shop()->FindChild("category_tools")); }});
  BuyArticle(steps, "killer");

  // The garden: one pixel outside the bed is red, touching its edge from
  // inside is green, and the marigold is planted there.
  const engVector outside(kBedLeft + kPlantSize / 2.0f - 1.0f, kRowY);
  const engVector inside(kBedLeft + kPlantSize / 2.0f, kRowY);
  steps.push_back({"to the garden", [] { return Open(Shop()); },
                   [this] { ClickOn(Shop()->FindChild("button_in_garden")); }});
  steps.push_back({"the garden", [] { return Shop()->GetMode() == SM_GARDEN; }, {}});
  PickUp(steps, "marigold", outside);
  steps.push_back({"one pixel outside: red",
                   [] {
                     const TShopingObjectDesc* dragged = Shop()->GetDragged();
                     return dragged && dragged->name == "marigold" && !Shop()->GetDragFlag();
                   },
                   [inside] { MoveTo(inside); }});
  steps.push_back({"touching the edge: green", [] { return Shop()->GetDragFlag(); },
                   [inside] { Release(inside); }});
  steps.push_back({"the marigold planted",
                   [] { return Progress().garden_plants.size() == 1 && !Shop()->GetDragged(); },
                   [] {
                     const TGardenPlant& plant = Progress().garden_plants.front();
                     EXPECT_EQ(plant.name, "marigold");
                     EXPECT_FLOAT_EQ(plant.x, kBedLeft);
                     EXPECT_FLOAT_EQ(plant.y, kRowY - kPlantSize / 2.0f);
                     EXPECT_EQ(Owned("marigold"), 1);
                   }});
  // The spade, from the tools, over the plant takes it back.
  const engVector overPlant(kBedLeft + 50.0f, kRowY + 10.0f);
  steps.push_back({"the garden's tools", [] { return RowPoint("marigold").x >= 0.0f; },
                   [this] { ClickOn(Shop()->FindChild("category_tools")); }});
  PickUp(steps, "killer", overPlant);
  steps.push_back({"the spade over the plant",
                   [] { return Shop()->GetDragFlag() && Shop()->GetTargetPlant(); },
                   [overPlant] { Release(overPlant); }});
  steps.push_back({"the plant given back",
                   [] { return Progress().garden_plants.empty() && Owned("marigold") == 2; },
                   [this] {
                     EXPECT_EQ(Owned("killer"), 0);
                     // Planted again in the middle of the bed, for the restart.
                     self->Drag(RowPoint("marigold"), engVector(340.0f, kRowY), frame, 10);
                   }});
  steps.push_back({"planted again",
                   [] { return Progress().garden_plants.size() == 1 && !Shop()->GetDragged(); },
                   [this] {
                     EXPECT_EQ(Progress().money, 45 - 5 - 5 - 3);
                     EXPECT_EQ(Owned("marigold"), 1);
                     ClickOn(Shop()->FindChild("button_close"));
                   }});
  steps.push_back({"the shop closed", [] { return !Shop()->IsVisible() && SceneFree(); }, {}});
  LeaveAndQuit(steps);
  ASSERT_TRUE(Run(std::move(steps)));

  g_ProfileManager.Clear();
  int entered = 0;
  std::vector<TStep> again = {
      SceneAgain(entered),
      {"the garden kept", [] { return SceneFree(); },
       [] {
         EXPECT_EQ(Progress().money, 45 - 5 - 5 - 3);
         EXPECT_EQ(Owned("marigold"), 1);
         EXPECT_EQ(Owned("killer"), 0);
         const std::vector<TGardenPlant> planted = {{"marigold", 308.0f, kRowY - 32.0f, 0, 0}};
         EXPECT_EQ(Progress().garden_plants, planted);
         RequestQuit();
       }},
  };
  ASSERT_TRUE(Run(std::move(again)));
}

}  // namespace
