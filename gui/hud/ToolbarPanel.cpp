/*
 * Switches the scene between the inventory, the find list and the description panel by changing
 * two separate things on each widget: its visibility, at once or by a fade, and its position, home
 * or second. A starting game goes through OnGameStarted, which picks either tabs or an inventory
 * that waits at its second position. From then on button and game events arrive at static handlers
 * with the panel as context, while Update slides a tabless inventory by the mouse. The widgets
 * themselves hold the current state, so most methods read it from them first. While
 * g_InventoryInLayer is set, the show and hide helpers for the inventory do nothing.
 */
#include "gui/hud/ToolbarPanel.h"

#include <cmath>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/Localization.h"
#include "engine/ScreenSize.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/BackGround.h"
#include "gui/BaseListBox.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/HintPosts.h"
#include "gui/InterfaceSound.h"
#include "gui/RichText.h"
#include "gui/hud/InventoryWidget.h"
#include "media/GuiEventRegistry.h"
#include "media/GuiMutex.h"
#include "media/MutexGuard.h"
#include "world/ControllerState.h"
#include "world/GameFlowQueries.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"
#include "xml/HintBehavior.h"
#include "xml/InventoryEntryList.h"

namespace {

constexpr const char* kPanelName = "toolbar_panel";

// Takes the GUI lock by itself, also when the caller already holds it, as SlideOutToolbarWidget
// does, so the mutex has to allow the same thread to lock it twice. The lock ends on return: a
// caller that needs the widget protected for longer must hold its own guard.
CBaseGui* PanelChild(const char* name) {
  CMutexGuard guard(*g_GuiMutex);
  CBaseGui* panel = g_GuiManager.GetDialog(GL_HIDING, kPanelName);
  return panel ? panel->FindChild(name) : nullptr;
}

// Compares the distance from home with a small tolerance, since a slide may not land on the exact
// float. An offset of (0.0003, 0.0004) is 0.0005 away and counts as home; an offset of (1, 0) does
// not.
bool AtHome(const CBaseGui& widget) {
  const engVector d = widget.GetPos() - widget.GetHome();
  return std::sqrt(d.x * d.x + d.y * d.y) <= 0.001f;
}

bool Fading(const CBaseGui& widget) { return widget.GetFadeState() != 0; }

// A widget that is fading is handled even if it already reports visible, because it may be on its
// way out. The fade is stopped and the alpha put back to 255, or the widget would stay half
// transparent where the fade was cut off.
void ShowNow(CBaseGui* widget) {
  if (!widget || (widget->IsVisible() && !Fading(*widget))) return;
  widget->SetVisible(true);
  widget->StopFade();
  widget->SetAlpha(255);
}

void HideNow(CBaseGui* widget) {
  if (!widget || (!widget->IsVisible() && !Fading(*widget))) return;
  widget->SetVisible(false);
  widget->StopFade();
}

// The inventory is left alone while it stands in the layer.
void ShowInventoryNow(CBaseGui* inventory) {
  if (!g_InventoryInLayer) ShowNow(inventory);
}
void HideInventoryNow(CBaseGui* inventory) {
  if (!g_InventoryInLayer) HideNow(inventory);
}

// Does nothing when the widget already rests in the wanted state, so repeated calls don't restart
// a fade. A running fade is never taken as the final state, whichever way it goes, and is replaced
// by the new request.
void SetWidgetVisible(CBaseGui* widget, bool visible, bool fade) {
  if (g_InventoryInLayer || !widget) return;
  if (widget->IsVisible() == visible && !Fading(*widget)) return;
  if (fade) {
    widget->StartFade(visible, false);
    return;
  }
  widget->SetVisible(visible);
  widget->StopFade();
  if (visible) widget->SetAlpha(255);
}

void SlideHomeIfAway(CBaseGui* widget, bool instant) {
  if (widget && widget->IsAtSecondPosition()) widget->StartSlide(false, instant);
}

// Releasing a tab leaves a disabled one disabled, but pressing wins over the disabled state, so
// the tab of the open panel shows as pressed even then.
void SetTabState(CButton* tab, bool pressed) {
  if (!tab) return;
  if (pressed)
    tab->SetButtonState(BS_PRESSED);
  else if (tab->GetButtonState() != BS_DISABLED)
    tab->SetButtonState(BS_NORMAL);
}

// The game types whose second tab shows the description panel instead of the find list.
bool IsDescriptionGameType(int type) { return type == 3 || type == 4 || type == 8; }

TGame* RecordOf(const CBaseGame* game) { return game ? game->GetGameDesc() : nullptr; }

// Tests the picture's pixels and not its rectangle, so transparent parts should let the point
// through. A missing widget, or one that is not a CBackGround, counts as a miss, which lets
// callers pass lookups straight in.
bool HitBack(CBaseGui* back, const engVector& point) {
  auto* picture = dynamic_cast<CBackGround*>(back);
  return picture && picture->IsVisible() &&
         picture->HitTestPixel(point.x, point.y, false, false, true);
}

bool HitButton(CBaseGui* control, const engVector& point) {
  const auto* button = dynamic_cast<const CButton*>(control);
  return button && button->IsVisible() && button->HitTestAt(point.x, point.y, false);
}

engVector MousePos() {
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  return {x, y};
}

// The icon of the named object when the rich text takes it, else the text.
void ShowDescription(CRichText& place, const std::string& token) {
  if (!place.SetIconFromObject(token)) place.SetText(g_Localization.GetText(token.c_str()));
}

}  // namespace

// ---- free functions

CBaseGui* GetToolbarWidget(int kind) {
  switch (kind) {
    case TW_INVENTORY:
      return GetInventoryWidget();
    case TW_LIST:
      return PanelChild("list_game");
    case TW_DESC_PANEL:
      return PanelChild("desc_panel");
    default:
      return nullptr;
  }
}

// The inventory_always_on_top setting blocks this for the list and the description panel too, not
// just for the inventory. SlideBackToolbarWidget has no such check, so a widget that is already
// away can still come home.
void SlideOutToolbarWidget(int kind, bool instant) {
  CMutexGuard guard(*g_GuiMutex);
  if (g_GameParams.inventory_always_on_top) return;
  CBaseGui* widget = GetToolbarWidget(kind);
  if (widget && !widget->IsAtSecondPosition()) widget->StartSlide(true, instant);
}

void SlideBackToolbarWidget(int kind, bool instant) {
  CMutexGuard guard(*g_GuiMutex);
  CBaseGui* widget = GetToolbarWidget(kind);
  if (widget && widget->IsAtSecondPosition()) widget->StartSlide(false, instant);
}

void SetToolbarWidgetVisible(int kind, bool visible, bool fade) {
  CMutexGuard guard(*g_GuiMutex);
  SetWidgetVisible(GetToolbarWidget(kind), visible, fade);
}

CBaseGui* GetInventoryButton2() { return PanelChild("InventoryBtn2"); }
CBaseGui* GetGameListWidget() { return PanelChild("list_game"); }

CBaseGui* GetListBackWidget() {
  const CBaseGui* list = GetGameListWidget();
  return list ? list->FindChild("back_inv") : nullptr;
}

CBaseGui* GetDescPanelBackWidget() {
  const CBaseGui* desc = PanelChild("desc_panel");
  return desc ? desc->FindChild("back_inv") : nullptr;
}

// The guard spans all the lookups and tests, so the widgets found stay under one lock until the
// answer is known. The inventory and the list count with their whole area, the backs by pixel, and
// hidden parts are passed over.
bool IsPointOverToolbar(const engVector& point) {
  CMutexGuard guard(*g_GuiMutex);
  const CBaseGui* inventory = GetInventoryWidget();
  if (inventory && inventory->IsVisible() && inventory->Contains(point.x, point.y)) return true;
  if (HitBack(GetInventoryBackWidget(), point)) return true;
  const CBaseGui* list = GetGameListWidget();
  if (list && list->IsVisible() && list->Contains(point.x, point.y)) return true;
  if (HitBack(GetListBackWidget(), point)) return true;
  if (HitBack(PanelChild("desc_panel"), point) || HitBack(GetDescPanelBackWidget(), point))
    return true;
  return HitButton(PanelChild("InventoryBtn2"), point) ||
         HitButton(PanelChild("InventoryBtn"), point) ||
         HitButton(PanelChild("SearchListBtn"), point);
}

// ---- the panel

CToolbarPanel::~CToolbarPanel() { g_GuiEventRegistry.UnsubscribeAll(this); }

// A child that is missing or of another type leaves a null pointer, which the users of these
// fields check for. The pointers are not owned, so this has to run again whenever the child
// container is replaced, as Clone does.
void CToolbarPanel::FindChildren() {
  m_InventoryButton2 = dynamic_cast<CButton*>(FindChild("InventoryBtn2"));
  m_InventoryTab = dynamic_cast<CButton*>(FindChild("InventoryBtn"));
  m_ListTab = dynamic_cast<CButton*>(FindChild("SearchListBtn"));
  m_LockButton = dynamic_cast<CButton*>(FindChild("LockBtn"));
  // The counter lives in another dialog, so unlike the buttons it is not copied with the panel: a
  // clone finds the same counter.
  const CBaseGui* menu = g_GuiManager.GetDialog(GL_HIDING, "right_menu");
  m_RemainingCounter = menu ? menu->FindChild("remaining_obj") : nullptr;
}

bool CToolbarPanel::Init() {
  (void)CBaseGui::Init();  // the base always succeeds
  if (CBaseGui* inventory = GetInventoryWidget()) inventory->SetEnabled(true);
  FindChildren();
  const auto subscribe = [this](CBaseGui* sender, GuiEventCallback callback) {
    if (sender)
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, sender, this, callback);
  };
  subscribe(m_InventoryButton2, &OnToggleInventory);
  subscribe(m_InventoryTab, &OnInventoryTab);
  subscribe(m_ListTab, &OnListTab);
  subscribe(m_LockButton, &OnLockButton);
  // Only tabs that are really check boxes are locked; plain buttons are left as they are.
  for (CButton* tab : {m_InventoryTab, m_ListTab})
    if (auto* box = dynamic_cast<CCheckBox*>(tab)) box->SetLocked(true);
  g_GuiEventRegistry.SubscribeAny(GUI_CHANNEL_GAME, GME_OBJECT_TO_INVENTORY, this,
                                  &OnObjectToInventory);
  g_GuiEventRegistry.SubscribeAny(GUI_CHANNEL_GAME, GME_DRAG_ENDED_IN_GAME, this,
                                  &OnDragEndedInGame);
  g_GuiEventRegistry.SubscribeAny(GUI_CHANNEL_GAME, GME_HINT_CLOSED, this, &OnHintClosed);
  return true;
}

void CToolbarPanel::Release() {
  g_GuiEventRegistry.UnsubscribeAll(this);
  CBaseGui::Release();
}

void CToolbarPanel::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  // A target supplied by the caller is used as it is. If it is not a CToolbarPanel, only the name
  // and the base part are cloned.
  if (!out) out = std::make_unique<CToolbarPanel>();
  auto* copy = dynamic_cast<CToolbarPanel*>(out.get());
  if (copy) {
    copy->CopyFrom(*this);
    copy->m_Controller = m_Controller;
    copy->m_Game = m_Game;
    copy->m_ShowButton2Pending = m_ShowButton2Pending;
    copy->m_AutoInventory = m_AutoInventory;
    copy->m_DescriptionTabs = m_DescriptionTabs;
  }
  out->SetName(name ? name : "");
  CBaseGui::Clone(name, out);
  // The copy drives the children of its own container.
  if (copy) copy->FindChildren();
}

// The inventory moves by itself only when nothing else claims the player's attention: no object in
// flight, no system dialog and no visible description. The check runs every frame, so the slide
// begins as soon as the last of these ends.
void CToolbarPanel::Update(float dt) {
  CBaseGui::Update(dt);
  const CBaseGui* desc = FindChild("desc_panel");
  const bool dialogOpen = m_Controller && QuerySystemDialogOpen(m_Controller);
  if (g_FlyingObjectCount <= 0 && m_AutoInventory && !dialogOpen && (!desc || !desc->IsVisible()))
    AutoShowInventory();
  const CBaseGui* inventory = GetInventoryWidget();
  if (m_LockButton && inventory) {
    // The lock button follows the inventory through its slide. The sum starts from the button's
    // home and not its current place, or the offset would add up frame by frame: with home (10, 5)
    // and the inventory at (0, 40) it stands at (10, 45) however often this runs.
    const engVector at = m_LockButton->GetHome() + inventory->GetPos();
    m_LockButton->Move(at.x, at.y);
  }
}

// Needs a controller as well as the current game's record, so a panel without a controller never
// gets the special handling of this type.
bool CToolbarPanel::ControllerGameType43() const {
  return m_Controller && g_CurrentGameDesc && g_CurrentGameDesc->game_type == 43;
}

void CToolbarPanel::AutoShowInventory() {
  // A visible inventory tab means the player switches panels by hand, so the mouse must not move
  // the inventory. OnGameStarted relies on this: it hides the tabs exactly when the inventory is
  // to follow the mouse.
  if (m_InventoryTab && m_InventoryTab->IsVisible()) return;
  CInventory* inventory = GetInventoryWidget();
  // A slide in progress is left to finish. Otherwise a mouse on the edge of the area could turn it
  // round on every frame.
  if (!inventory || inventory->GetSlideState() != 0) return;
  const bool over = IsMouseOverInventoryArea();
  // This is the event flag read by hints, not the profile option of the same name that
  // OpenInventory sets.
  if (over && AtHome(*inventory)) g_HintEvents.inventory_opened = true;
  if (!g_GameParams.inventory_always_on_top) {
    if (m_InventoryButton2) m_InventoryButton2->SetEnabled(false);
    // With the mouse elsewhere, an inventory standing at home is sent away, unless a hint is
    // active on it. Game type 43 skips this branch: there the inventory is brought in without the
    // mouse and then stays.
    if (!over && !ControllerGameType43()) {
      if (!inventory->IsHintActive() && AtHome(*inventory)) ToggleInventory();
      return;
    }
  }
  // Reached with the mouse over the area, in game type 43, or when the inventory is always on top.
  // ToggleInventory picks its direction from the position, so the test for the second position
  // makes this call bring the inventory in, never send it out.
  if (m_InventoryButton2 && m_InventoryButton2->IsVisible() && inventory->IsAtSecondPosition())
    ToggleInventory();
}

// All four widgets must exist, even the tab, which is not itself tested against the mouse; without
// one of them the inventory is never opened by hovering. InventoryBtn2 counts by its area whether
// or not it is visible.
bool CToolbarPanel::IsMouseOverInventoryArea() const {
  const CInventory* inventory = GetInventoryWidget();
  CBaseGui* back = GetInventoryBackWidget();
  if (!inventory || !m_InventoryButton2 || !m_InventoryTab || !back) return false;
  const engVector mouse = MousePos();
  auto* picture = dynamic_cast<CBackGround*>(back);
  return (picture && picture->HitTestPixel(mouse.x, mouse.y, false, false, true)) ||
         inventory->Contains(mouse.x, mouse.y) || m_InventoryButton2->Contains(mouse.x, mouse.y);
}

void CToolbarPanel::ToggleInventory() {
  CInventory* inventory = GetInventoryWidget();
  if (!inventory) return;
  // Only an inventory at its second position is brought in. From any other place, home or halfway,
  // the call sends it out.
  if (inventory->IsAtSecondPosition()) {
    inventory->StartSlide(false, false);
    ShowInventoryNow(inventory);
    PlayInterfaceSound("press_inventory");
    return;
  }
  if (!g_GameParams.inventory_always_on_top) inventory->StartSlide(true, false);
  PlayInterfaceSound("close_inventory");
}

void CToolbarPanel::ShowInventoryTab() {
  PlayInterfaceSound("press_list_inv");
  CBaseGui* inventory = GetInventoryWidget();
  const TGame* record = RecordOf(m_Game);
  // Both conditions matter: the game type alone is not enough, since m_DescriptionTabs is set only
  // once SetupForDescriptionGame has found a text to show. Without a text such a game uses the
  // ordinary pair of inventory and list below.
  if (record && m_DescriptionTabs && IsDescriptionGameType(record->game_type)) {
    SetWidgetVisible(inventory, true, true);
    SetWidgetVisible(FindChild("desc_panel"), false, true);
    if (m_RemainingCounter) m_RemainingCounter->StartFade(false, false);
    return;
  }
  if (g_InventoryInLayer) return;
  if (inventory && (!inventory->IsVisible() || Fading(*inventory)))
    inventory->StartFade(true, false);
  CBaseGui* list = FindChild("list_game");
  if (list && (list->IsVisible() || Fading(*list))) list->StartFade(false, false);
}

// The mirror of ShowInventoryTab: the same pair of panels is chosen by the same test and swapped
// the other way. A change to one choice must be made in both, or a tab would open a panel that the
// other cannot close.
void CToolbarPanel::ShowListTab() {
  PlayInterfaceSound("press_list_inv");
  CBaseGui* inventory = GetInventoryWidget();
  const TGame* record = RecordOf(m_Game);
  if (record && m_DescriptionTabs && IsDescriptionGameType(record->game_type)) {
    SetWidgetVisible(inventory, false, true);
    SetWidgetVisible(FindChild("desc_panel"), true, true);
    if (m_RemainingCounter) m_RemainingCounter->StartFade(true, false);
    return;
  }
  if (g_InventoryInLayer) return;
  if (inventory && (inventory->IsVisible() || Fading(*inventory)))
    inventory->StartFade(false, false);
  CBaseGui* list = FindChild("list_game");
  if (list && (!list->IsVisible() || Fading(*list))) list->StartFade(true, false);
}

void CToolbarPanel::SwitchToList() {
  SetWidgetVisible(FindChild("list_game"), true, true);
  SetWidgetVisible(GetInventoryWidget(), false, true);
  // Hidden tabs keep their state, since this also runs in layouts without tabs.
  if (m_InventoryTab && m_InventoryTab->IsVisible()) m_InventoryTab->SetButtonState(BS_NORMAL);
  if (m_ListTab && m_ListTab->IsVisible()) m_ListTab->SetButtonState(BS_PRESSED);
}

// ---- event handlers

void CToolbarPanel::OnToggleInventory(void*, void* context) {
  static_cast<CToolbarPanel*>(context)->ToggleInventory();
}

void CToolbarPanel::OnInventoryTab(void*, void* context) {
  static_cast<CToolbarPanel*>(context)->ShowInventoryTab();
}

void CToolbarPanel::OnListTab(void*, void* context) {
  static_cast<CToolbarPanel*>(context)->ShowListTab();
}

void CToolbarPanel::OnLockButton(void*, void*) { PlayInterfaceSound("press_list_inv"); }

// Runs when an object arrives in the inventory. It first shows the button that OpenInventory left
// pending, once, and then in a sub-game hands the place back to the find list.
void CToolbarPanel::OnObjectToInventory(void*, void* context) {
  auto* panel = static_cast<CToolbarPanel*>(context);
  if (g_GameParams.first_inventory_kill && panel->m_ShowButton2Pending) {
    panel->m_ShowButton2Pending = false;
    if (panel->m_InventoryButton2) panel->m_InventoryButton2->StartFade(true, false);
  }
  if (!panel->m_Game || !panel->m_Game->sub_game_flag) return;
  const CBaseGui* list = panel->FindChild("list_game");
  if (list && list->IsVisible()) return;
  const CInventory* inventory = GetInventoryWidget();
  const bool holding = inventory && inventory->GetHoldState() == HS_HOLDING;
  const bool giveStep =
      CurrentHintStep() && CurrentHintStep()->show_event == ET_GIVE_INVENTORY_OBJECT;
  // The inventory stays open while the player is using it, that is, holding an item or pointing at
  // it, and while the current hint step is about giving an inventory object. Closing it then would
  // take away what the player needs next.
  if (!holding && !panel->IsMouseOverInventoryArea() && !giveStep) panel->SwitchToList();
}

// Once the drag is over the inventory is no longer needed in a sub-game, so the list returns
// without the mouse and hint checks of OnObjectToInventory. Game type 43 keeps its inventory open
// here as well.
void CToolbarPanel::OnDragEndedInGame(void*, void* context) {
  auto* panel = static_cast<CToolbarPanel*>(context);
  if (panel->ControllerGameType43()) return;
  if (!panel->m_Game || !panel->m_Game->sub_game_flag) return;
  const CBaseGui* list = panel->FindChild("list_game");
  if (list && list->IsVisible()) return;
  panel->SwitchToList();
}

// Undoes the tab lock that OnGameStarted sets for a game with hints. It subscribes again for each
// such start, so the handler removes itself when done; the removal is queued because the registry
// is still calling it.
void CToolbarPanel::OnHintStepsDone(void*, void* context) {
  auto* panel = static_cast<CToolbarPanel*>(context);
  const CBaseGui* inventory = GetInventoryWidget();
  const CBaseGui* list = panel->FindChild("list_game");
  if (CButton* tab = panel->m_InventoryTab) {
    tab->SetEnabled(true);
    if (inventory && inventory->IsVisible()) tab->SetButtonState(BS_PRESSED);
  }
  if (CButton* tab = panel->m_ListTab) {
    tab->SetEnabled(true);
    if (list && list->IsVisible()) tab->SetButtonState(BS_PRESSED);
  }
  g_GuiEventRegistry.QueueUnsubscribe(GUI_CHANNEL_GAME, GME_HINT_STEPS_DONE, panel);
}

void CToolbarPanel::OnHintClosed(void*, void* context) {
  auto* panel = static_cast<CToolbarPanel*>(context);
  const auto restore = [](CButton* tab, const CBaseGui* widget) {
    // A tab that is already enabled keeps its state, so nothing is touched when OnHintStepsDone
    // has run first.
    if (!tab || tab->IsEnabled()) return;
    tab->SetEnabled(true);
    tab->SetButtonState(widget && widget->IsVisible() ? BS_PRESSED : BS_NORMAL);
  };
  restore(panel->m_InventoryTab, GetInventoryWidget());
  restore(panel->m_ListTab, panel->FindChild("list_game"));
  g_GuiEventRegistry.QueueUnsubscribe(GUI_CHANNEL_GAME, GME_HINT_CLOSED, panel);
}

// ---- game start and layout

bool CToolbarPanel::ListIsEmpty() const {
  const auto* list = dynamic_cast<const CBaseListBox*>(FindChild("list_game"));
  if (!list) return true;
  if (list->GetCount() > 0) return false;
  const CBaseListBox* linked = list->GetLinkedList();
  return !linked || linked->GetCount() == 0;
}

// Answers whether the current hint step needs the inventory at once. That is so for a step of
// giving an item, and for a find step whose target takes an item the player already holds. If any
// link is missing, from the object's state to the profile, the answer is false and the list comes
// first.
bool CToolbarPanel::InventoryFirst() const {
  const TStepHint* step = CurrentHintStep();
  if (!step) return false;
  if (step->show_event == ET_GIVE_INVENTORY_OBJECT) return true;
  if (step->show_event != FIND_OBJ) return false;
  CWorldObject* object = QueryGameObjectByType(step->param2, m_Game);
  const TStateHidingObjDesc* state = object ? object->GetCurrentState() : nullptr;
  if (!state || !g_WorldObjectRegistry.FindObject(state->inventory_cast_obj)) return false;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return false;
  // An entry may remain listed with a count of zero, so finding it is not enough.
  const TInventoryItemState* item = FindInventoryEntry(
      profile->progress.GetLocationState(g_CurrentPlayer).items, state->inventory_cast_obj);
  return item && item->count > 0;
}

void CToolbarPanel::OnGameStarted(CBaseGame* game) {
  // Cleared before anything else, so that the value of the previous game cannot steer the tabs;
  // SetupForDescriptionGame sets it again when it succeeds.
  m_DescriptionTabs = false;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (CurrentHintStep() && profile && profile->progress.hints_enabled) {
    bool disabled = false;
    // The tabs stay disabled until the hint steps are done, so the player cannot switch away from
    // the panel a step points at. The handler is needed only if this loop really disabled one.
    for (CButton* tab : {m_InventoryTab, m_ListTab}) {
      if (!tab || !tab->IsEnabled()) continue;
      tab->SetEnabled(false);
      disabled = true;
    }
    if (disabled) {
      g_GuiEventRegistry.QueueUnsubscribe(GUI_CHANNEL_GAME, GME_HINT_STEPS_DONE, this);
      g_GuiEventRegistry.SubscribeAny(GUI_CHANNEL_GAME, GME_HINT_STEPS_DONE, this,
                                      &OnHintStepsDone);
    }
  } else {
    for (CButton* tab : {m_InventoryTab, m_ListTab})
      if (tab) tab->SetEnabled(true);
  }
  m_Game = game;
  // False also comes back for a description game without a text, which then gets the ordinary
  // layout below.
  if (game && SetupForDescriptionGame(game)) return;

  CBaseGui* list = FindChild("list_game");
  if (!list) return;
  CInventory* inventory = GetInventoryWidget();
  if (inventory && inventory->GetHoldState() == HS_RETURNING) inventory->SetEnabled(true);
  PlayInterfaceSound("hidden_play");
  CBaseGui* desc = FindChild("desc_panel");

  if (ListIsEmpty()) {
    // Until the first object is sent to the inventory, the player sees no trace of it: panel,
    // button and lock button are all hidden. A missing profile counts as not opened. OpenInventory
    // later sets the option and ends this state.
    if (g_GameParams.first_inventory_kill && !(profile && profile->options.inventory_opened)) {
      HideInventoryNow(inventory);
      if (m_InventoryButton2) m_InventoryButton2->SetVisible(false);
      if (m_LockButton) m_LockButton->SetVisible(false);
      return;
    }
    if (!g_InventoryInLayer) HideNow(list);
    list->StartSlide(true, true);
    // The inventory is made visible but put at its second position at once, where it waits for the
    // mouse. Hiding the tabs further down is what allows AutoShowInventory to bring it in.
    ShowInventoryNow(inventory);
    if (inventory) inventory->StartSlide(true, true);
    if (desc) {
      if (!g_InventoryInLayer) HideNow(desc);
      desc->StartSlide(true, true);
    }
    if (m_InventoryButton2) m_InventoryButton2->SetVisible(true);
    if (m_InventoryTab) m_InventoryTab->SetVisible(false);
    if (m_ListTab) m_ListTab->SetVisible(false);
    return;
  }

  if (m_InventoryButton2) m_InventoryButton2->SetVisible(false);
  // Asked before the panels change, then used to show just one of them. Both slide home in either
  // case, so that a tab click later needs only a fade.
  const bool inventoryFirst = InventoryFirst();
  SlideHomeIfAway(list, false);
  SlideHomeIfAway(inventory, true);
  if (!g_InventoryInLayer) {
    if (inventoryFirst) {
      HideNow(list);
      ShowNow(inventory);
    } else {
      ShowNow(list);
      HideNow(inventory);
    }
  }
  if (m_InventoryTab) {
    m_InventoryTab->SetVisible(true);
    // The tab states are read back from the widgets, not from inventoryFirst, because with the
    // inventory in the layer the block above changed nothing.
    SetTabState(m_InventoryTab, inventory && inventory->IsVisible());
  }
  if (m_ListTab) {
    m_ListTab->SetVisible(true);
    SetTabState(m_ListTab, list->IsVisible());
  }
}

bool CToolbarPanel::SetupForDescriptionGame(CBaseGame* game) {
  const TGame* record = RecordOf(game);
  if (!record || !IsDescriptionGameType(record->game_type)) return false;
  // View 1 picks the game's main text; an empty one makes the whole setup fail before any tab is
  // changed.
  if (!ShowGameDescription(game, 1)) return false;
  SlideHomeIfAway(GetInventoryWidget(), false);
  if (m_RemainingCounter) m_RemainingCounter->StartFade(true, false);
  if (m_ListTab) {
    m_ListTab->SetVisible(true);
    m_ListTab->SetButtonState(BS_PRESSED);
  }
  if (m_InventoryTab) {
    m_InventoryTab->SetVisible(true);
    m_InventoryTab->SetButtonState(BS_NORMAL);
  }
  if (m_InventoryButton2) m_InventoryButton2->SetVisible(false);
  m_DescriptionTabs = true;
  return true;
}

// The list is tried first and the description is the fallback. Without a record the state is asked
// for with -1, and both attempts then return false, leaving the layout as it was.
void CToolbarPanel::SetupForGame(CBaseGame* game) {
  const TGame* record = RecordOf(game);
  const int view = QueryGameProgressState(record ? record->n : -1);
  if (!ShowListForGame(game, view)) (void)ShowGameDescription(game, view);
}

bool CToolbarPanel::ShowListForGame(CBaseGame* game, int view) {
  const TGame* record = RecordOf(game);
  if (!record || record->game_type != 11) return false;
  if (view == 1) {
    auto* list = dynamic_cast<CBaseListBox*>(FindChild("list_game"));
    // Only the list's own items count here, unlike in ListIsEmpty, which also looks at the linked
    // list.
    if (!list || list->GetCount() == 0) return false;
    list->StartSlide(false, false);
    ShowNow(list);
    HideInventoryNow(GetInventoryWidget());
    // Keeps Update from sliding the inventory over the list; ShowInventoryMode turns it on again.
    m_AutoInventory = false;
    return true;
  }
  if (view == 2) {
    ShowInventoryMode();
    return true;
  }
  return false;
}

bool CToolbarPanel::ShowGameDescription(CBaseGame* game, int view) {
  CBaseGui* desc = FindChild("desc_panel");
  auto* place = desc ? dynamic_cast<CRichText*>(desc->FindChild("place_desc")) : nullptr;
  const TGame* record = RecordOf(game);
  if (!place || !record) return false;
  CInventory* inventory = GetInventoryWidget();
  // Swaps the inventory for the description. Only the description's slide can be instant, as view
  // 0 lets it glide in while views 1 and 2 put it in place directly.
  const auto common = [&](bool instant) {
    if (inventory) inventory->StartSlide(true, false);
    HideInventoryNow(inventory);
    desc->StartSlide(false, instant);
    ShowNow(desc);
  };
  switch (view) {
    // This view always succeeds: without an inside text it gives the room to the inventory
    // instead. Views 1 and 0 return false on an empty text and leave the panels as they are.
    case 2:
      if (inventory) inventory->StartSlide(true, false);
      if (!record->game_desc_local_inside.empty()) {
        common(true);
        place->SetText(g_Localization.GetText(record->game_desc_local_inside.c_str()));
      } else {
        ShowInventoryNow(inventory);
        desc->StartSlide(true, false);
        HideNow(desc);
      }
      return true;
    case 1:
      // A held item is put back before the inventory disappears, except in game type 18. This
      // comes before the text check, so the drag is cancelled even when the method then returns
      // false.
      if (inventory && inventory->GetHoldState() == HS_HOLDING && record->game_type != 18) {
        inventory->CancelDrag(false);
        inventory->SetEnabled(true);
      }
      if (record->game_desc_local.empty()) return false;
      common(true);
      ShowDescription(*place, record->game_desc_local);
      return true;
    case 0:
      if (record->game_desc_local_top.empty()) return false;
      common(false);
      ShowDescription(*place, record->game_desc_local_top);
      return true;
    default:
      return false;
  }
}

void CToolbarPanel::ShowInventoryMode() {
  if (CBaseGui* desc = FindChild("desc_panel")) {
    if (desc->IsVisible() || Fading(*desc)) desc->StartFade(false, false);
    desc->StartSlide(true, false);
  }
  if (CBaseGui* list = FindChild("list_game")) {
    HideNow(list);
    SlideHomeIfAway(list, false);
  }
  m_AutoInventory = true;
  CBaseGui* inventory = GetInventoryWidget();
  if (inventory && !g_InventoryInLayer && (!inventory->IsVisible() || Fading(*inventory)))
    inventory->StartFade(true, false);
}

void CToolbarPanel::OpenInventory(const std::string& sentName) {
  CInventory* inventory = GetInventoryWidget();
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // True only for the first object ever sent: setting inventory_opened below closes this branch
  // for good. That object is used up by opening the inventory, so it is taken out of the profile
  // and the widget is cleared.
  if (g_GameParams.first_inventory_kill && profile && !profile->options.inventory_opened &&
      !profile->progress.inventory_hint_seen) {
    if (inventory) inventory->StartFade(true, false);
    TInventoryEntryList& items = profile->progress.GetLocationState(g_CurrentPlayer).items;
    // The sent object goes, not whatever happens to be listed first.
    if (!items.empty())
      RemoveInventoryEntry(items, sentName.empty() ? items.front().name : sentName);
    if (inventory) inventory->Clear();
    profile->options.inventory_opened = 1;
    // The button is not shown yet; OnObjectToInventory fades it in when the object arrives.
    m_ShowButton2Pending = true;
    if (m_LockButton) m_LockButton->SetVisible(true);
  }
  ShowInventoryNow(inventory);
  SlideHomeIfAway(inventory, false);
  if (CBaseGui* desc = FindChild("desc_panel")) {
    HideNow(desc);
    SlideHomeIfAway(desc, false);
  }
  // The list gives way only where its tab can bring it back: without one
  // the find list would stay hidden for the rest of the level.
  if (m_ListTab && m_ListTab->IsVisible()) HideNow(FindChild("list_game"));
  // The states are set directly, without a click, so ShowInventoryTab does not run and its sound
  // is not played.
  if (m_InventoryTab && m_InventoryTab->IsVisible()) m_InventoryTab->SetButtonState(BS_PRESSED);
  if (m_ListTab && m_ListTab->IsVisible()) m_ListTab->SetButtonState(BS_NORMAL);
}
