/*
 * Animates and draws the HUD's item strip and offers it to the games. Rebuild fills the slots from
 * the current item list; Update opens the strip when slots appear and closes it when the last one
 * goes; Render draws the clip or sprite of that state. The dragged item, the slot description and
 * the held effect have drawing calls of their own. The widget is looked up by name at each
 * request, and InstallInventoryWidgetFinder hands these lookups to the games as hooks.
 */
#include "gui/hud/InventoryWidget.h"

#include <algorithm>

#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/LeadingNumber.h"
#include "engine/Localization.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TranslationTable.h"
#include "engine/ViewDrawing.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/InventoryStrip.h"
#include "gui/GuiManager.h"
#include "gui/InterfaceSound.h"
#include "gui/ModalDialogs.h"
#include "gui/RichText.h"
#include "gui/Text.h"
#include "gui/hud/ToolbarPanel.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "platform/modules/VfsModule.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"

// Decides where GetInventoryWidget looks: when true, the inventory is a dialog of its own; when
// false, it is a child of the toolbar panel.
bool g_InventoryInLayer = false;

namespace {

constexpr int kSnapshotKey = 0x50;  // 'P'
constexpr int kRevertXoKind = 2;

// The 'P' key at the previous update of any inventory.
bool s_SnapshotKeyWasHeld = false;

// Draws the control placed at pos for this draw only: children keep their
// place relative to their container.
void RenderPlacedAt(CBaseGui& control, const engVector& pos) {
  const engVector home = control.GetPos();
  control.PlaceAt(pos);
  control.Render();
  control.PlaceAt(home);
}

}  // namespace

CInventory::~CInventory() = default;

bool CInventory::Init() {
  (void)CMultiElement::Init();
  m_DescriptionText = FindChild("desc_name");
  m_CloseAnim.Reset(g_AnimationLibrary.Create(GetParam("close_anim").c_str()));
  m_OpenAnim.Reset(g_AnimationLibrary.Create(GetParam("open_anim").c_str()));
  // Without a name or without main resources the sprite stays null, and Render draws nothing extra
  // for the closed state.
  const std::string closed = GetParam("close_spt");
  m_ClosedSprite =
      closed.empty() || !g_MainResources ? nullptr : g_MainResources->GetSprite(closed);
  const auto real = [this](const char* key) { return LeadingFloat(GetParam(key).c_str()); };
  m_AnimOffset = {real("delta_x_anim"), real("delta_y_anim")};
  m_DescriptionOffset = {real("delta_x_desc"), real("delta_y_desc")};
  m_EffectOffset = {real("delta_x_fx"), real("delta_y_fx")};
  m_HeldEffect.Reset(g_ParticleManager.Create(GetParam("particle_obj").c_str()));
  g_ParticleManager.Start(m_HeldEffect.Get());
  // A missing animation only draws nothing.
  (void)g_AnimationLibrary.Play(m_OpenAnim.Get(), true, false, false);
  (void)g_AnimationLibrary.Play(m_CloseAnim.Get(), true, false, false);
  return true;
}

bool CInventory::AdvanceAnimation(int id, float dt) {
  // A missing animation counts as finished at once; otherwise the strip would stay in its opening
  // or closing state for ever.
  if (id == -1) return true;
  g_AnimationLibrary.Update(id, dt);
  // The flag belongs to the whole library and not to one animation, so it must be read right after
  // this update, before another animation is advanced.
  return g_AnimationLibrary.LastUpdateFinished != 0;
}

void CInventory::Update(float dt) {
  CMultiElement::Update(dt);

  // The snapshot writes into the working folder: developer mode with plain
  // data files only.
  const bool snapshotKey = g_Engine->Input_IsKeyHeld(kSnapshotKey);
  if (g_CheatsOn && g_VfsModule && !g_VfsModule->HasPack() && snapshotKey && !s_SnapshotKeyWasHeld)
    g_Engine->System_SaveScreenshot("fast_snap.jpg");
  // Stored after the test, so holding the key for 30 updates takes one picture. The flag is
  // shared, so a second inventory updated in the same frame does not take another.
  s_SnapshotKeyWasHeld = snapshotKey;

  g_ParticleManager.UpdateEmitter(dt, m_HeldEffect.Get());
  if (CInventory* widget = GetInventoryWidget())
    if (CBaseGui* description = widget->FindChild("template_desc_text")) description->Update(dt);

  auto* text = dynamic_cast<CText*>(m_DescriptionText);
  // The test for empty slots also protects the clamp, whose upper bound would otherwise be -1,
  // below its lower one. With 5 slots, a first visible index of 7 becomes 4.
  if (!m_Slots.empty()) {
    // Only the window is clamped: the current name stays the item added last,
    // which the match-3 tutorial hint reads.
    m_FirstVisible = std::clamp(m_FirstVisible, 0, int(m_Slots.size()) - 1);
    if (text)
      text->SetText(g_Localization.GetText(m_Slots[size_t(m_FirstVisible)].descToken.c_str()));
  } else if (text) {
    text->SetText(g_Translations.Translate("inventory_text_empty"));
  }

  // At most one transition happens per update. An item that arrives during closing does not
  // reverse it: the animation ends in the closed state, and the following update finds the slot
  // and opens the strip again.
  switch (m_AppearState) {
    case IA_CLOSED:
      if (m_Slots.empty()) break;
      PlayInterfaceSound("open_inventory");
      m_AppearState = IA_OPENING;
      g_AnimationLibrary.Stop(m_OpenAnim.Get());
      break;
    case IA_OPENING:
      if (AdvanceAnimation(m_OpenAnim.Get(), dt)) m_AppearState = IA_OPEN;
      break;
    // The strip stays open while it has at least one slot; losing the last one starts the closing
    // animation.
    case IA_OPEN:
      if (!m_Slots.empty()) break;
      m_AppearState = IA_CLOSING;
      g_AnimationLibrary.Stop(m_CloseAnim.Get());
      break;
    case IA_CLOSING:
      if (AdvanceAnimation(m_CloseAnim.Get(), dt)) m_AppearState = IA_CLOSED;
      break;
    // Entered through OpenForArrival, while the item is still on its way and the slots may be
    // empty. The strip then waits in a state of its own, because the plain open state would start
    // closing at once without slots.
    case IA_OPENING_EARLY:
      if (AdvanceAnimation(m_OpenAnim.Get(), dt)) m_AppearState = IA_OPEN_WAITING;
      break;
    case IA_OPEN_WAITING:
      if (!m_Slots.empty()) m_AppearState = IA_OPEN;
      break;
    default:
      break;
  }
}

void CInventory::Render() {
  CMultiElement::Render();
  // The description is shared and keeps its last text, so it is emptied once the pointer is over
  // no slot and no item is held.
  if (CInventory* widget = GetInventoryWidget())
    if (auto* description = dynamic_cast<CText*>(widget->FindChild("template_desc_text")))
      if (HitTestSlots() == -1 && m_HeldIndex == -1) description->SetText(u"");

  const engVector p = m_Pos + m_AnimOffset;
  switch (m_AppearState) {
    case IA_OPENING:
    case IA_OPENING_EARLY:
      g_AnimationLibrary.Render(m_OpenAnim.Get(), p.x, p.y, 0.0f, nullptr, &m_Alpha);
      break;
    case IA_CLOSING:
      g_AnimationLibrary.Render(m_CloseAnim.Get(), p.x, p.y, 0.0f, nullptr, &m_Alpha);
      break;
    case IA_CLOSED:
      if (m_ClosedSprite) {
        // The opacity goes into the top byte over plain white: an alpha of 128 gives 0x80FFFFFF,
        // which fades the sprite without tinting it.
        const uint32_t colour = (uint32_t(m_Alpha & 0xFF) << 24) | 0x00FFFFFFu;
        DrawSpriteEx(m_ClosedSprite, p.x, p.y, 0.0f, 1.0f, 0.0f, &colour, nullptr);
      }
      break;
    default:
      break;
  }
}

void CInventory::RenderHeldItem() {
  // The held index is checked against the slots on each draw, because the list may have become
  // shorter since the item was picked up.
  if (HasModalDialogs() || m_HeldIndex < 0 || size_t(m_HeldIndex) >= m_Slots.size()) return;
  if (m_HoldState == HS_IDLE || !m_DrawHeldItem) return;
  engQuadSprite* drag = m_Slots[size_t(m_HeldIndex)].dragSprite;
  if (!drag) return;
  // Only these two states tie the item to the mouse. In the others the stored position is drawn as
  // it is, so whoever changes the state also decides where the item appears.
  if (m_HoldState == HS_HOLDING || m_HoldState == HS_RETURN_REQUESTED) {
    float mouseX = 0.0f, mouseY = 0.0f;
    GetMousePos(&mouseX, &mouseY);
    // Half the size is taken off and the hot spot added back. With the mouse at x = 500, a width
    // of 64 and a hot spot of 10, the item is drawn at 478.
    m_DragPos = {mouseX - drag->width / 2.0f + drag->hotX,
                 mouseY - drag->height / 2.0f + drag->hotY};
  }
  DrawWithSlotBlend(drag, m_DragPos.x, m_DragPos.y, 0xFFFFFFFFu);
}

void CInventory::Rebuild() {
  // Cleared before the list is looked up, so having no current list leaves the strip empty rather
  // than showing old items.
  m_Slots.clear();
  const std::vector<TInventoryItemState>* items = CurrentItems();
  if (!items) return;
  // AddObject may append to the list (a completed composite): walk a copy.
  const std::vector<TInventoryItemState> walk = *items;
  for (const TInventoryItemState& item : walk) AddObject(item.name, item.count, -1, 0, false);
}

void CInventory::GetSlotOffset(int index, engVector* inOut) const {
  if (!inOut) return;
  *inOut = {};
  // An index outside the table keeps the zero offset. For the special game kind its own table
  // replaces this value and is not added to it; where that table is shorter, the general offset
  // stays. With 5 general and 3 special entries, index 4 still takes the general one.
  const std::vector<engVector>& shift = g_GameParams.inventory_elements_shift;
  if (index >= 0 && size_t(index) < shift.size()) *inOut = shift[size_t(index)];
  if (const CBaseGame* played = PlayedGame();
      played && played->GetOwnerGameKind() == kRevertXoKind) {
    const std::vector<engVector>& revert = g_GameParams.inventory_elements_shift_revert_xo;
    if (index >= 0 && size_t(index) < revert.size()) *inOut = revert[size_t(index)];
  }
}

void CInventory::RenderSlotInfo(int index, const engVector* pos) {
  CInventory* widget = GetInventoryWidget();
  if (!widget || !pos) return;
  auto* rich = dynamic_cast<CRichText*>(widget->FindChild("template_desc_text"));
  if (!rich) return;
  // An empty slot name or an unknown object leads to an empty icon name and an empty text, so the
  // description of another item is not kept.
  const std::string name = GetSlotName(index);
  const THidingObjectDesc* desc = name.empty() ? nullptr : g_WorldObjectRegistry.FindObject(name);
  if (!rich->SetIconFromObject(desc ? desc->text_inv_desc_sprite : std::string())) {
    const std::u16string text =
        desc ? g_Localization.GetText(desc->text_inv_desc.c_str()) : std::u16string();
    // Set only when it differs, which spares laying out the same text again on each draw.
    if (rich->GetText() != text) rich->SetText(text);
  }
  RenderPlacedAt(*rich, *pos + m_DescriptionOffset);
}

void CInventory::RenderHeldEffect(const engVector* pos) {
  if (!pos || m_HeldEffect.Get() == -1) return;
  const engVector at = *pos + m_EffectOffset;
  // The emitter is moved before a possible restart, so that it starts at the new place and not
  // where it was last drawn.
  g_ParticleManager.SetPosition(m_HeldEffect.Get(), &at, true);
  if (!g_ParticleManager.IsAlive(m_HeldEffect.Get())) g_ParticleManager.Start(m_HeldEffect.Get());
  g_ParticleManager.Render(m_HeldEffect.Get(), nullptr, false);
}

engVector CInventory::GetItemScreenPos(const std::string& name) const {
  for (size_t i = 0; i < m_Slots.size(); ++i) {
    const TMultiElementSlot& slot = m_Slots[i];
    if (slot.name != name) continue;
    // A zero vector stands both for an unknown name and for a slot without a picture, so callers
    // cannot tell the two apart.
    if (slot.entries.empty() || !slot.entries.front().sprite) return {};
    const engQuadSprite* s = slot.entries.front().sprite;
    // Counts from the first slot of the list, not the first visible one; scrolling enters through
    // the scroll offset. With the widget at x = 100, no hot spot or scroll, a width of 60, texX of
    // 20 and segments of 80, the third slot gives 100 + 20 + 160 = 280.
    return {m_HotSpot.x + m_Pos.x + (s->width - s->texX) / 2.0f + m_ScrollOffset.x +
                static_cast<float>(i) * m_SegmentWidth,
            (s->height - s->texY) / 2.0f + m_ScrollOffset.y + m_Pos.y + m_HotSpot.y};
  }
  return {};
}

CInventory* GetInventoryWidget() {
  CBaseGui* control = nullptr;
  if (g_InventoryInLayer) {
    control = g_GuiManager.GetDialog(GL_HIDING, "inventory");
  } else if (const CBaseGui* panel = g_GuiManager.GetDialog(GL_HIDING, "toolbar_panel")) {
    control = panel->FindChild("inventory");
  }
  // The cast turns a missing control and one of another class alike into null, so callers need a
  // single test.
  return dynamic_cast<CInventory*>(control);
}

CBaseGui* GetInventoryBackWidget() {
  const CInventory* widget = GetInventoryWidget();
  return widget ? widget->FindChild("back_inv") : nullptr;
}

namespace {

// The games' view of the current inventory widget.
class CInventoryStripView final : public IInventoryStrip {
 public:
  // Set by the strip finder before the view is handed out; the methods use it without a null test.
  CInventory* widget = nullptr;

  IInventoryCells* Cells() override { return widget; }
  engVector Position() const override { return widget->GetPos(); }
  bool InLayer() const override { return g_InventoryInLayer; }
  int TotalCount() const override { return widget->GetTotalCount(); }
  int SlotIndex(const std::string& name) const override { return widget->FindSlotIndex(name); }
  int FirstVisible() const override { return widget->GetFirstVisible(); }
  int MaxVisible() const override { return widget->GetMaxVisible(); }
  int SlotCount() const override { return int(widget->Slots().size()); }
  std::string SlotName(int index) const override { return widget->GetSlotName(index); }
  engVector SlotPos(int index, bool fromCurrentPos) const override {
    return widget->GetSlotPos(index, fromCurrentPos);
  }
  engVector SlotPosByName(const std::string& name, bool fromCurrentPos) override {
    return widget->GetSlotPosByName(name, fromCurrentPos);
  }
  void ReservePlace(const std::string& name, int index) override {
    widget->ReservePlace(name, index);
  }
  void OpenForArrival() override {
    // Acts only on a closed strip, so an opening, open or closing one is not thrown back to the
    // start of its animation.
    if (widget->GetAppearState() == IA_CLOSED) widget->SetAppearState(IA_OPENING_EARLY);
  }
  void AddObject(const std::string& name, int index, int others) override {
    widget->AddObject(name, 0, index, others, true);
  }
  void UpdateObject(const std::string& name, int others) override {
    widget->UpdateObject(name, 0, others, true);
  }
  void Rebuild() override { widget->Rebuild(); }
  void SetEnabled(bool enabled) override { widget->SetEnabled(enabled); }
  void SetShowIterateEffect(bool show) override { widget->SetShowIterateEffect(show); }
  int HoldState() const override { return widget->GetHoldState(); }
  int DraggedIndex() const override { return widget->GetHeldIndex(); }
  std::string DraggedSlotName() const override { return widget->GetDraggedSlotName(); }
  engQuadSprite* DraggedSprite() const override { return widget->GetDraggedSprite(); }
  engVector DragPosition() const override { return widget->GetDragPosition(); }
  int HitTestSlots() const override { return widget->HitTestSlots(); }
  void StoreSlotAlpha(int index) override { widget->StoreSlotAlpha(index); }
  void SetCombineTarget(const std::string& result, int targetIndex) override {
    widget->SetCombineTarget(result, targetIndex);
  }
  void CancelDrag(bool silent) override { widget->CancelDrag(silent); }
  void StartHint(float seconds, int a, int b) override {
    // Time and slots are set first, so the hint starts with its own values and not those of the
    // previous one.
    widget->SetHintTime(seconds);
    widget->SetHintSlots(a, b);
    widget->StartHint();
  }
  void SetUsedUp() override { widget->SetUsedUp(); }
  void SetHoldState(int state) override { widget->SetHoldState(state); }
  void SetFirstVisible(int index) override { widget->SetFirstVisible(index); }
  bool IsUsedUp() const override { return widget->IsUsedUp(); }
  void RemoveSlot(const std::string& name) override { widget->RemoveSlot(name); }
  void ClearSelection() override { widget->ClearSelection(); }
  void RequestReturn() override { widget->SetReturnRequested(true); }
  std::string CurrentName() const override { return widget->GetCurrentName(); }
};

}  // namespace

void InstallInventoryWidgetFinder() {
  g_InventoryWidgetFinder = []() -> IInventoryCells* { return GetInventoryWidget(); };
  g_InventoryStripFinder = []() -> IInventoryStrip* {
    // One view serves all callers and is pointed at the current widget on each request. Ask for it
    // anew instead of keeping it: the widget behind a kept pointer may be gone or replaced.
    static CInventoryStripView view;
    view.widget = GetInventoryWidget();
    return view.widget ? &view : nullptr;
  };
  g_InventoryPanelOpener = [](const std::string& sentName) {
    // Without a toolbar panel the request is dropped quietly.
    if (auto* panel =
            dynamic_cast<CToolbarPanel*>(g_GuiManager.GetDialog(GL_HIDING, "toolbar_panel")))
      panel->OpenInventory(sentName);
  };
}
