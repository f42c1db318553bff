/*
 * Carries one drag from a list row to a purchase or a planted article, over data kept in the
 * current profile. Init ties the list, category, mode and confirmation events to static callbacks,
 * which get the dialog back through their context pointer. m_Dragged and m_DragFlag hold the drag
 * between OnItemDragStart, Render, which draws it and notices the button's release, and
 * OnItemDrop. Counts are worked out when asked for, so code that changes plants or owned numbers
 * calls RebuildList to renew the rows. The rows, like m_Dragged, hold addresses inside m_Articles.
 */
#include "dialogs/ShopDialog.h"

#include <algorithm>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TextConvert.h"
#include "engine/TranslationTable.h"
#include "engine/VMPolygon.h"
#include "engine/ViewDrawing.h"
#include "engine/WideFormat.h"
#include "gui/BaseListBox.h"
#include "gui/GuiContainer.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "gui/ToolTip.h"
#include "media/GuiEventRegistry.h"
#include "xml/DataPath.h"

namespace {

const engVector kCountTextOffset(60.0f, 25.0f);
const engVector kTipOffset(-320.0f, 10.0f);  // left of the stall, under the mouse
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kTargetGreen = 0xFF00FF00;
constexpr uint32_t kDragShop = 0x80FFFFFF;
constexpr uint32_t kDragValid = 0x8000FF00;
constexpr uint32_t kDragRefused = 0x80FF0000;
constexpr int kLeftButton = 1;

TProfile* Player() { return g_ProfileManager.GetCurrentProfile(); }

void SetTextOf(CBaseGui* control, const std::u16string& text) {
  if (auto* label = dynamic_cast<CText*>(control)) label->SetText(text);
}

}  // namespace

CShopDialog::CShopDialog() = default;
CShopDialog::~CShopDialog() = default;

bool CShopDialog::Init() {
  if (!CXDialog::Init()) return false;
  for (const char* name : {"button_in_shop", "button_in_garden"})
    if (CBaseGui* button = FindChild(name))
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, button, this, &OnModeButton);
  if (CGuiContainer* children = GetChildContainer()) {
    for (CBaseGui* child : children->Controls()) {
      // rfind with start 0 can match only at the front, so this is a prefix test. The order of the
      // matches matters: a control's position here is the category number that articles refer to.
      if (child->GetName().rfind("category", 0) != 0) continue;
      m_CategoryControls.push_back(child);
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, child, this, &OnCategory);
    }
  }
  // Must come before LoadPurchases, whose RebuildList skips each article with a category number
  // outside m_Categories; with no categories yet the list would stay empty.
  m_Categories.resize(m_CategoryControls.size());
  if (CBaseListBox* list = List()) {
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ITEM_HOVERED, list, this,
                                 &OnListHovered);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ITEM_DROPPED, list, this,
                                 &OnListDropped);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ITEM_DRAGGED, list, this,
                                 &OnListDragged);
  }
  LoadPurchases();
  LoadGarden();
  // The confirmation is a separate dialog, so its OK and Cancel arrive as events; a purchase is
  // finished by BuyDragged and given up by ClearDrag.
  if (auto* cast = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "cast_shop_dialog"))) {
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, cast, this, &OnConfirm);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_DIALOG_CANCEL, cast, this, &OnCancel);
  }
  return true;
}

void CShopDialog::LoadPurchases(const char* listPath, const char* resourcesPath) {
  // m_Dragged points into m_Articles, which is about to be loaded anew, so a running drag is
  // dropped first.
  m_Dragged = nullptr;
  std::string resolved;
  // The set stays a member because the articles keep sprite pointers obtained from it. Without a
  // resolved path there is no set and the lookup stays an empty function.
  m_Resources = ResolveDataPath(resourcesPath, resolved)
                    ? std::make_unique<engResourceSet>(resourcesPath)
                    : nullptr;
  engResourceSet* resources = m_Resources.get();
  ShopSpriteLookup lookup;
  if (resources)
    lookup = [resources](const std::string& name) {
      return name.empty() ? nullptr : resources->GetSprite(name);
    };
  LoadShopArticles(&m_Articles, lookup, listPath);
  RebuildList();
}

void CShopDialog::LoadGarden(const char* path) {
  m_Garden = {};
  if (!LoadGardenDesc(&m_Garden, path)) g_Engine->System_Log("Garden '%s' not read in full", path);
}

// Gives the profile's own vector, not a copy: changes through it are changes to the player's
// progress. Null without a current profile, which callers test for.
std::vector<TGardenPlant>* CShopDialog::Plants() const {
  TProfile* profile = Player();
  return profile ? &profile->progress.garden_plants : nullptr;
}

// Looked up afresh on each call; null when the child is absent or is no list box. The const_cast
// reaches the FindChild that returns a control that can be changed.
CBaseListBox* CShopDialog::List() const {
  return dynamic_cast<CBaseListBox*>(const_cast<CShopDialog*>(this)->FindChild("list_shop"));
}

const TGardenField* CShopDialog::Field() const { return FindGardenField(m_Garden, m_GardenField); }

TShopingObjectDesc* CShopDialog::FindArticle(const std::string& name) {
  const auto found = m_Articles.find(name);
  return found == m_Articles.end() ? nullptr : &found->second;
}

// Null for an unknown article as well as for one without a sprite; placement and drawing skip such
// plants.
engQuadSprite* CShopDialog::PlantSprite(const TGardenPlant& plant) const {
  const auto found = m_Articles.find(plant.name);
  return found == m_Articles.end() ? nullptr : found->second.sprite_handle;
}

const TGardenPlant* CShopDialog::GetTargetPlant() const {
  const std::vector<TGardenPlant>* plants = Plants();
  // The plants belong to the profile, not to this dialog, so the index is checked against their
  // present number and not only against -1.
  if (!plants || m_TargetPlant < 0 || size_t(m_TargetPlant) >= plants->size()) return nullptr;
  return &(*plants)[size_t(m_TargetPlant)];
}

bool CShopDialog::IsKillerDragged() const { return m_Dragged && m_Dragged->name == kKillerName; }

// An article missing from item_counts counts as none owned, which agrees with PlantDragged erasing
// an entry that reaches zero.
int CShopDialog::GetOwnedCount(const std::string& name) const {
  const TProfile* profile = Player();
  if (!profile) return 0;
  const auto found = profile->progress.item_counts.find(name);
  return found == profile->progress.item_counts.end() ? 0 : found->second;
}

int CShopDialog::GetShopStock(const std::string& name) const {
  const auto article = m_Articles.find(name);
  if (article == m_Articles.end()) return 0;
  int planted = 0;
  // Plants of every bed count, not only those of m_GardenField. With shop_cnt 5, two planted and
  // one owned, 2 remain for sale. The result can fall below zero when shop_cnt is smaller than
  // what the player has, so callers test for more than zero.
  if (const std::vector<TGardenPlant>* plants = Plants())
    planted = int(std::count_if(plants->begin(), plants->end(),
                                [&name](const TGardenPlant& plant) { return plant.name == name; }));
  return article->second.shop_cnt - planted - GetOwnedCount(name);
}

int CShopDialog::GetAvailableCount(const std::string& name) const {
  return m_Mode == SM_SHOP ? GetShopStock(name) : GetOwnedCount(name);
}

// The mode decides which count GetAvailableCount gives, so it is set before the rebuild. A drag
// does not survive the switch.
void CShopDialog::SetMode(EShopMode mode) {
  m_Mode = mode;
  m_Dragged = nullptr;
  m_TargetPlant = -1;
  RebuildList();
}

void CShopDialog::RebuildList() {
  CBaseListBox* list = List();
  if (!list) return;
  list->Clear();
  for (CListBoxBaseElement& category : m_Categories) category.sub_items.clear();
  for (auto& [name, article] : m_Articles) {
    const int count = GetAvailableCount(name);
    // An article that is sold out in the shop, or not owned in the garden, gets no row at all.
    if (!article.icon_handle || count <= 0) continue;
    if (article.category < 0 || size_t(article.category) >= m_Categories.size()) continue;
    // The row carries the article's address as its data; Update, OnListHovered and OnListDragged
    // cast it back. The articles must therefore stay in place while rows refer to them.
    CListBoxBaseElement* item = m_Categories[size_t(article.category)].AddSubItem(
        article.icon_handle, reinterpret_cast<intptr_t>(&article));
    item->text = FormatWideText(u"x%d", count);
    item->text_offset = kCountTextOffset;
    // Only a starting value: in shop mode Update sets it again from the player's money, while
    // garden rows keep it.
    item->available = true;
  }
  const auto hasItems = [this](int n) {
    return n >= 0 && size_t(n) < m_Categories.size() && !m_Categories[size_t(n)].sub_items.empty();
  };
  // The wanted category is taken only if it still has rows. If category 2 was asked for but its
  // last article has just been sold, the loop opens the first category with rows; if none has any,
  // chosen stays -1 and the list stays empty.
  int chosen = hasItems(m_CategoryToSelect) ? m_CategoryToSelect : -1;
  for (int n = 0; chosen == -1 && size_t(n) < m_Categories.size(); ++n)
    if (hasItems(n)) chosen = n;
  // The chosen category stays open whatever it showed before: a rebuild
  // after a purchase must not fold the list the player is using.
  for (size_t n = 0; n < m_Categories.size(); ++n) m_Categories[n].expanded = int(n) == chosen;
  if (chosen != -1) m_Categories[size_t(chosen)].FillListBox(list);
  // The wish holds for one rebuild; the next one opens the first filled category unless a click or
  // a drag asks again.
  m_CategoryToSelect = -1;
}

std::u16string CShopDialog::PriceText(int price) {
  const std::u16string title = g_Translations.Translate("Price");
  // A price of 50 with the title "Price" reads "Price: 50"; the fallback text already contains its
  // own title.
  if (title.empty()) return FormatWideText(u"Цена: %d", price);
  return title + FormatWideText(u": %d", price);
}

void CShopDialog::ShowArticleTip(const TShopingObjectDesc& article) {
  auto* tip = dynamic_cast<CToolTip*>(FindChild("shop_tip"));
  if (!tip) return;
  std::u16string title;
  // A failed conversion may leave part of the text behind, so the title is emptied and the tip
  // shows the price alone.
  if (!Utf8ToWide(article.name_desc, title)) title.clear();
  tip->SetTitle(title);
  tip->SetDescription(PriceText(article.price));
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  tip->SetPos(x + kTipOffset.x, y + kTipOffset.y);
  tip->Show();
}

// The article hangs by its middle: with the mouse at (400, 300) and a 64 x 48 sprite the corner is
// (368, 276). Without a sprite the mouse position itself is returned. Checking, planting and
// drawing share this value, so a plant lands where it was seen.
engVector CShopDialog::GetDraggedTopLeft() const {
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  const engQuadSprite* sprite = m_Dragged ? m_Dragged->sprite_handle : nullptr;
  if (!sprite) return {x, y};
  return {x - sprite->width / 2.0f, y - sprite->height / 2.0f};
}

// Runs on drag events for the colour of the dragged picture and once more at the drop. Besides its
// answer it leaves m_TargetPlant set for Render and PlantDragged, but only when the spade is over
// a plant.
bool CShopDialog::CheckGardenPlacement() {
  const TGardenField* field = Field();
  if (!m_Dragged || !m_Dragged->sprite_handle || !field) return false;
  // Forgets the target of the previous call, so a spade moved off a plant or out of the field no
  // longer marks it.
  m_TargetPlant = -1;
  const engQuadSprite& sprite = *m_Dragged->sprite_handle;
  const engVector at = GetDraggedTopLeft();
  // The whole box must fit the field; this holds for the spade too.
  if (!GardenFieldHolds(*field, at.x, at.y, sprite.width, sprite.height)) return false;
  const VMPolygon box = BuildBoxPolygon(at.x, at.y, sprite.width, sprite.height);
  if (const std::vector<TGardenPlant>* plants = Plants()) {
    for (size_t i = 0; i < plants->size(); ++i) {
      const TGardenPlant& plant = (*plants)[i];
      const engQuadSprite* planted = PlantSprite(plant);
      // Plants of another bed are not in view, and one without a sprite has no size to test.
      if (plant.bed != m_GardenField || !planted) continue;
      engVector meeting;
      if (box.Intersects(BuildBoxPolygon(plant.x, plant.y, planted->width, planted->height),
                         &meeting, true, nullptr)) {
        // The first plant met in the profile's order wins, even if the box touches several.
        m_TargetPlant = int(i);
        break;
      }
    }
  }
  // Over bare ground an ordinary article may be planted, but the spade has nothing to take.
  if (m_TargetPlant == -1) return !IsKillerDragged();
  if (IsKillerDragged()) return true;
  // An ordinary article was stopped by a plant; the index is cleared so that Render does not paint
  // that plant as the spade's target.
  m_TargetPlant = -1;
  return false;
}

// Relies on CheckGardenPlacement having just returned true, since it tests neither field nor
// overlap itself. OnItemDrop calls the two back to back.
void CShopDialog::PlantDragged() {
  TProfile* profile = Player();
  if (!m_Dragged || !profile) return;
  TProgress& progress = profile->progress;
  if (!IsKillerDragged()) {
    const engVector at = GetDraggedTopLeft();
    // The corner is stored in the same coordinates that Render draws at and CheckGardenPlacement
    // tests against.
    progress.garden_plants.push_back({m_Dragged->name, at.x, at.y, m_GardenField, 0});
  } else if (GetTargetPlant()) {
    // The count goes up before the erase, because the name is read from the plant being removed.
    ++progress.item_counts[progress.garden_plants[size_t(m_TargetPlant)].name];
    progress.garden_plants.erase(progress.garden_plants.begin() + m_TargetPlant);
    m_TargetPlant = -1;
  }
  // Planting and digging both use up one piece of the dragged article, the spade included. From 3
  // owned, 2 remain; from 1 the entry is erased and its row leaves the garden list.
  const auto owned = progress.item_counts.find(m_Dragged->name);
  if (owned != progress.item_counts.end() && --owned->second <= 0)
    progress.item_counts.erase(owned);
  // An erase moves later plants down by one, so the pictures, matched by index, must be taken
  // again.
  RefreshGardenSprites();
  RebuildList();
}

// A plant without a picture still adds a null entry, which keeps index i the same plant in both
// vectors.
void CShopDialog::RefreshGardenSprites() {
  m_PlantSprites.clear();
  if (const std::vector<TGardenPlant>* plants = Plants())
    for (const TGardenPlant& plant : *plants) m_PlantSprites.push_back(PlantSprite(plant));
}

void CShopDialog::OnItemDragStart(TShopingObjectDesc* article, bool overList) {
  // Later events of the same drag end here; the article passed in is ignored, and in the garden
  // only the verdict on the place is renewed.
  if (m_Dragged) {
    if (m_Mode == SM_GARDEN) m_DragFlag = CheckGardenPlacement();
    return;
  }
  // The drag begins once the mouse has left the list, so pressing and moving within it picks
  // nothing up.
  if (!article || overList) return;
  if (CBaseListBox* list = List()) {
    list->SetEnabledChain(false);
    if (CListBoxBaseElement* item = list->GetEventItem())
      item->text = FormatWideText(u"%d", GetAvailableCount(article->name));
  }
  // In the shop the flag means the article still follows the mouse. In the garden the check below
  // replaces it with whether the place is allowed.
  m_DragFlag = true;
  // Remembered so that the rebuild after a purchase or a planting reopens the category the article
  // came from.
  m_CategoryToSelect = article->category;
  m_Dragged = article;
  if (m_Mode == SM_GARDEN) m_DragFlag = CheckGardenPlacement();
}

// Reached from the list's event and from Render. Where the first call has cleared m_Dragged, a
// second one does nothing.
void CShopDialog::OnItemDrop(bool overList) {
  if (!m_Dragged) return;
  // Undoes the switching off in OnItemDragStart, ahead of the branches, so each of them leaves the
  // list usable.
  if (CBaseListBox* list = List()) list->SetEnabledChain(true);
  if (overList) {
    // Back over the list: nothing happens.
    m_Dragged = nullptr;
    m_TargetPlant = -1;
    RebuildList();
    return;
  }
  if (m_Mode == SM_GARDEN) {
    // Checked again because the mouse may have moved since the last drag event. PlantDragged needs
    // m_Dragged, so it is cleared afterwards.
    if (CheckGardenPlacement()) PlantDragged();
    m_Dragged = nullptr;
    m_TargetPlant = -1;
    return;
  }
  m_TargetPlant = -1;
  // m_Dragged is kept on purpose while the question is open: BuyDragged reads from it what to buy.
  if (auto* cast = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "cast_shop_dialog")))
    cast->Show();
}

void CShopDialog::BuyDragged() {
  TProfile* profile = Player();
  if (!m_Dragged) return;
  // Money equal to the price is enough. With 100 in hand and a price of 30, 70 remain, and the
  // stock drops by one without being stored because GetShopStock subtracts owned copies.
  if (profile && profile->progress.money >= m_Dragged->price && GetShopStock(m_Dragged->name) > 0) {
    ++profile->progress.item_counts[m_Dragged->name];
    profile->progress.money -= m_Dragged->price;
  }
  m_Dragged = nullptr;
  RebuildList();
}

void CShopDialog::ClearDrag() { m_Dragged = nullptr; }

void CShopDialog::Show() {
  CXDialog::Show();
  // The dialog opens in the shop whatever mode it was left in; the mode is set before RebuildList,
  // which reads it.
  m_Mode = SM_SHOP;
  m_Dragged = nullptr;
  m_TargetPlant = -1;
  RebuildList();
  RefreshGardenSprites();
}

void CShopDialog::Update(float dt) {
  // The tip shows again this frame while the list reports a hovered row.
  if (auto* tip = dynamic_cast<CToolTip*>(FindChild("shop_tip")); tip && tip->IsVisible())
    tip->Close(false);
  CXDialog::Update(dt);
  CBaseGui* inShop = FindChild("button_in_shop");
  CBaseGui* inGarden = FindChild("button_in_garden");
  if (inShop && inGarden) {
    // Only the button leading to the other mode is shown. OnModeButton merely toggles, so it
    // depends on this.
    inShop->SetVisible(m_Mode == SM_GARDEN);
    inShop->SetEnabled(m_Mode == SM_GARDEN);
    inGarden->SetVisible(m_Mode == SM_SHOP);
    inGarden->SetEnabled(m_Mode == SM_SHOP);
  }
  CBaseListBox* list = List();
  const TProfile* profile = Player();
  if (m_Mode != SM_SHOP || !list) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    CListBoxBaseElement* item = list->GetItem(i);
    const auto* article = reinterpret_cast<const TShopingObjectDesc*>(item->data);
    // Renewed each update, so a purchase fades the rows that the remaining money no longer covers.
    // Without a profile every row with an article fades.
    if (article) item->available = profile && profile->progress.money >= article->price;
  }
}

void CShopDialog::Render() {
  CXDialog::Render();
  if (!IsVisible()) return;
  const bool held = g_Engine->Input_IsKeyHeld(kLeftButton);
  if (m_Mode == SM_GARDEN) {
    if (const std::vector<TGardenPlant>* plants = Plants()) {
      // Only the numbers are compared. Code that swaps plants but keeps their number has to call
      // RefreshGardenSprites itself.
      if (m_PlantSprites.size() != plants->size()) RefreshGardenSprites();
      for (size_t i = 0; i < plants->size(); ++i) {
        const TGardenPlant& plant = (*plants)[i];
        if (plant.bed != m_GardenField || !m_PlantSprites[i]) continue;
        const uint32_t colour = int(i) == m_TargetPlant ? kTargetGreen : kOpaqueWhite;
        DrawSpriteEx(m_PlantSprites[i], plant.x, plant.y, 0.0f, 1.0f, 1.0f, &colour, nullptr);
      }
    }
  }
  if (m_Dragged && m_Dragged->sprite_handle) {
    // In the shop the picture follows the mouse until release; after that it rests at the last
    // position while the confirmation is open.
    const engVector at = m_DragFlag || m_Mode == SM_GARDEN ? GetDraggedTopLeft() : m_LastDragPos;
    const uint32_t colour = m_Mode == SM_SHOP ? kDragShop : m_DragFlag ? kDragValid : kDragRefused;
    DrawSpriteEx(m_Dragged->sprite_handle, at.x, at.y, 0.0f, 1.0f, 1.0f, &colour, nullptr);
    m_LastDragPos = at;
    if (!held && m_DragFlag) {
      // Cleared before the drop is handled, since in the shop m_Dragged lives on and the
      // confirmation would otherwise be shown again on each frame.
      m_DragFlag = false;
      float x = 0.0f, y = 0.0f;
      GetMousePos(&x, &y);
      const CBaseListBox* list = List();
      OnItemDrop(list && list->Contains(x, y));
    }
  }
  const TProfile* profile = Player();
  // The score is the number of parts found over all objects: finds of 2, 0 and 4 parts make 6.
  int score = 0;
  if (profile)
    for (const auto& [object, parts] : profile->progress.global_object_finds)
      score += int(parts.size());
  SetTextOf(FindChild("money_text"), FormatWideText(u"%d", profile ? profile->progress.money : 0));
  SetTextOf(FindChild("scores_text"), FormatWideText(u"%d", score));
}

void CShopDialog::OnModeButton(void* /*sender*/, void* context) {
  auto* self = static_cast<CShopDialog*>(context);
  self->SetMode(self->m_Mode == SM_SHOP ? SM_GARDEN : SM_SHOP);
}

// The sender's position among the category controls is the category number, as set up in Init.
void CShopDialog::OnCategory(void* sender, void* context) {
  auto* self = static_cast<CShopDialog*>(context);
  const auto found =
      std::find(self->m_CategoryControls.begin(), self->m_CategoryControls.end(), sender);
  if (found == self->m_CategoryControls.end()) return;
  self->m_CategoryToSelect = int(found - self->m_CategoryControls.begin());
  self->RebuildList();
}

// The event data is the article address that RebuildList put into the row; a row without one shows
// no tip.
void CShopDialog::OnListHovered(void* sender, void* context) {
  const auto* list = static_cast<CBaseListBox*>(sender);
  if (const auto* article = reinterpret_cast<const TShopingObjectDesc*>(list->GetEventData()))
    static_cast<CShopDialog*>(context)->ShowArticleTip(*article);
}

void CShopDialog::OnListDropped(void* sender, void* context) {
  const auto* list = static_cast<CBaseListBox*>(sender);
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  static_cast<CShopDialog*>(context)->OnItemDrop(list->Contains(x, y));
}

// Sent through the drag as well as at its start; OnItemDragStart tells the two apart by m_Dragged.
void CShopDialog::OnListDragged(void* sender, void* context) {
  auto* list = static_cast<CBaseListBox*>(sender);
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  static_cast<CShopDialog*>(context)->OnItemDragStart(
      reinterpret_cast<TShopingObjectDesc*>(list->GetEventData()), list->Contains(x, y));
}

// Harmless without a drag, because BuyDragged returns when m_Dragged is null.
void CShopDialog::OnConfirm(void* /*sender*/, void* context) {
  static_cast<CShopDialog*>(context)->BuyDragged();
}

void CShopDialog::OnCancel(void* /*sender*/, void* context) {
  static_cast<CShopDialog*>(context)->ClearDrag();
}
