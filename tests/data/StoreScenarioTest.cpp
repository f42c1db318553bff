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
#include "engine/QuadSprite.h"
#include "engine/TexturePixels.h"
#include "engine/WideFormat.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "gui/hud/InventoryWidget.h"
#include "gui/hud/MultiElement.h"

namespace {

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

class StoreScenario : public RestartScenario {
 protected:
  void Click(const engVector& at) { self->Click(at.x, at.y, frame); }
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

  int moneyBefore = 0;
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

}  // namespace
