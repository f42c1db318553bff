/*
 * Runs a strip of item slots: reads its set-up, places slots on screen, scrolls the visible window
 * and carries an item from pick-up to its return. Update drives it all, moving the hold state from
 * idle to holding, then to the request state, and from there to idle or through the flight back.
 * m_Slots, m_HeldIndex and m_FirstVisible are shared by nearly all of this, so code that changes
 * the slots must expect older indices and slot pointers to go stale. GetSlotPos is the common
 * source of slot positions for hit tests and for the flight. Scroll buttons reach the strip
 * through event subscriptions that FindChildren makes and the destructor drops.
 */
#include "gui/hud/MultiElement.h"

#include <algorithm>

#include "app/player/ControllerFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/MainResources.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/LeadingNumber.h"
#include "engine/QuadSprite.h"
#include "engine/RenderTargetList.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/InterfaceSound.h"
#include "gui/ModalDialogs.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"

namespace {

constexpr int kMaxVisibleSlots = 1 << 16;

constexpr int kLeftMouse = 1;
constexpr float kScrollGlideSpeed = 2.0f;
constexpr float kReturnSpeed = 4.1f;
// At this rate a glow climbs from 0 to 255 in about 0.64 seconds (255 / 400).
constexpr float kGlowSpeed = 400.0f;  // per second

}  // namespace

// ---- slot records

TMultiElementText::TMultiElementText(const TMultiElementText& other)
    : sprite(other.sprite),
      glowSprite(other.glowSprite),
      text(other.text),
      textOffset(other.textOffset),
      glowAlpha(other.glowAlpha),
      emitterTime(other.emitterTime),
      emitterOffset(other.emitterOffset) {}

// The copy constructor builds a temporary without an emitter, and the defaulted move assignment
// then takes it over. The temporary is an rvalue, so this picks the move overload and does not
// call itself again.
TMultiElementText& TMultiElementText::operator=(const TMultiElementText& other) {
  if (this != &other) *this = TMultiElementText(other);
  return *this;
}

// Leaves slotEmitter at its default, and the entries lose theirs through their own copy
// constructor. The noexcept moves keep emitters alive when the vector grows. A member added to the
// struct must be listed here as well, or copies silently get its default value.
TMultiElementSlot::TMultiElementSlot(const TMultiElementSlot& other)
    : entries(other.entries),
      name(other.name),
      parentName(other.parentName),
      descToken(other.descToken),
      picture(other.picture),
      dragSprite(other.dragSprite),
      backSprite(other.backSprite),
      pickable(other.pickable),
      accumulating(other.accumulating) {}

// Copies and then moves, as for TMultiElementText, so the slot assigned to ends up without a slot
// emitter or entry emitters.
TMultiElementSlot& TMultiElementSlot::operator=(const TMultiElementSlot& other) {
  if (this != &other) *this = TMultiElementSlot(other);
  return *this;
}

// ---- set-up and copies

CMultiElement::~CMultiElement() { g_GuiEventRegistry.UnsubscribeAll(this); }

// Turns the text parameters into numbers and flags, then makes the effects and looks up the
// children. Parameters are read through GetParam each time, which is why CopyFrom can later remake
// the effects from the same names.
bool CMultiElement::Init() {
  // The strip works whatever its children's set-up reported.
  (void)CBaseGui::Init();
  const auto real = [this](const char* key) { return LeadingFloat(GetParam(key).c_str()); };
  const auto flag = [this](const char* key) { return LeadingInt(GetParam(key).c_str()) != 0; };
  m_SegmentWidth = real("width_segment");
  m_SegmentHeight = real("height_segment");
  m_HotSpot = {real("hos_spot_x"), real("hos_spot_y")};
  m_HotSpotRt = {real("hos_spot_rt_x"), real("hos_spot_rt_y")};
  m_TextOffset = {real("text_delta_x"), real("text_delta_y")};
  m_HintOffset = {real("hint_delta_x"), real("hint_delta_y")};
  m_MinAlphaHint = real("min_alpha_hint");
  m_MaxAlphaHint = real("max_alpha_hint");
  m_CoeffAlphaHint = real("coeff_alpha_hint");
  m_PickUpAllowed = flag("drugable");
  m_Horizontal = flag("horizontal");
  // Negative counts would turn the window's loops around; no screen shows
  // more than kMaxVisibleSlots, and sums with a huge count would overflow.
  m_MaxVisible = std::clamp(LeadingInt(GetParam("max_visible").c_str()), 1, kMaxVisibleSlots);
  // The clip size stays 0 by 0 when no render target is named or the name is not found in the
  // list.
  m_ClipWidth = m_ClipHeight = 0.0f;
  const std::string target = GetParam("render_target");
  if (!target.empty()) {
    if (const TRenderTargetEntry* entry = g_RenderTargets.Find(target.c_str())) {
      m_ClipWidth = static_cast<float>(entry->width);
      m_ClipHeight = static_cast<float>(entry->height);
    }
  }
  m_Selectable = flag("selectable");
  m_FirstShiftSelection = flag("test_per_first_shift");
  m_ScrollSound = GetParam("scroll_sound");
  m_TakeSound = GetParam("take_sound");
  m_GiveSound = GetParam("give_sound");
  m_ReturnEmitter.Reset(g_ParticleManager.Create(GetParam("return_fx").c_str()));
  MakeHintEmitters();
  FindChildren();
  return true;
}

// Finds the text template by name but the two buttons by numeric id; an empty parameter leaves the
// pointer null. Update returns early while either button is null, so a strip without both cannot
// pick up or return items.
void CMultiElement::FindChildren() {
  const std::string templateName = GetParam("template_text_id");
  m_TextTemplate = templateName.empty() ? nullptr : FindChild(templateName.c_str());
  const std::string left = GetParam("left_button_id");
  const std::string right = GetParam("right_button_id");
  m_LeftButton = left.empty() ? nullptr : FindChildById(LeadingInt(left.c_str()));
  m_RightButton = right.empty() ? nullptr : FindChildById(LeadingInt(right.c_str()));
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, m_LeftButton, this,
                               &CMultiElement::OnLeftButton);
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, m_RightButton, this,
                               &CMultiElement::OnRightButton);
}

// Stops both emitters as soon as they are made, so that a new strip shows no hint until StartHint
// starts them.
void CMultiElement::MakeHintEmitters() {
  const std::string effect = GetParam("hint_particle");
  for (CEmitterHolder* hint : {&m_HintA, &m_HintB}) {
    hint->Reset(g_ParticleManager.Create(effect.c_str()));
    g_ParticleManager.Stop(hint->Get(), true);
  }
}

// The context is the pointer FindChildren passed to Subscribe. It must be a CMultiElement pointer
// there too: the class has several bases, and casting back from void* does not adjust the address.
void CMultiElement::OnLeftButton(void*, void* context) {
  static_cast<CMultiElement*>(context)->ScrollLeft();
}

void CMultiElement::OnRightButton(void*, void* context) {
  static_cast<CMultiElement*>(context)->ScrollRight();
}

// Copies settings and hold state but not the button and template pointers, which belong to the
// other strip's children. Those are looked up again at the end, after old subscriptions are
// dropped so that a button from before the copy no longer scrolls this strip.
void CMultiElement::CopyFrom(const CMultiElement& other) {
  if (this == &other) return;
  CBaseGui::CopyFrom(other);
  m_HoldState = other.m_HoldState;
  m_Slots = other.m_Slots;  // without slot and entry emitters
  m_HeldIndex = other.m_HeldIndex;
  m_DragPos = other.m_DragPos;
  m_ReturnRequested = other.m_ReturnRequested;
  m_ButtonWasDown = other.m_ButtonWasDown;
  m_Reserved = other.m_Reserved;
  m_TextOffset = other.m_TextOffset;
  m_CombinePartner = other.m_CombinePartner;
  m_ResultSprite = other.m_ResultSprite;
  m_TargetName = other.m_TargetName;
  m_CombineResult = other.m_CombineResult;
  m_SegmentWidth = other.m_SegmentWidth;
  m_SegmentHeight = other.m_SegmentHeight;
  m_FirstVisible = other.m_FirstVisible;
  m_HotSpot = other.m_HotSpot;
  m_HotSpotRt = other.m_HotSpotRt;
  m_PickUpAllowed = other.m_PickUpAllowed;
  m_GrabOffset = other.m_GrabOffset;
  m_Horizontal = other.m_Horizontal;
  m_MaxVisible = other.m_MaxVisible;
  m_ScrollOffset = other.m_ScrollOffset;
  m_SelectedIndex = other.m_SelectedIndex;
  m_Selectable = other.m_Selectable;
  m_ScrollSound = other.m_ScrollSound;
  m_GiveSound = other.m_GiveSound;
  m_TakeSound = other.m_TakeSound;
  m_FirstShiftSelection = other.m_FirstShiftSelection;
  m_FadeAlphas = other.m_FadeAlphas;
  m_HintEffect = other.m_HintEffect;
  m_HintOffset = other.m_HintOffset;
  m_MinAlphaHint = other.m_MinAlphaHint;
  m_MaxAlphaHint = other.m_MaxAlphaHint;
  m_CoeffAlphaHint = other.m_CoeffAlphaHint;
  m_ClipWidth = other.m_ClipWidth;
  m_ClipHeight = other.m_ClipHeight;
  m_HintTime = other.m_HintTime;
  m_HintSlotA = other.m_HintSlotA;
  m_HintSlotB = other.m_HintSlotB;
  m_CurrentName = other.m_CurrentName;
  // Effects of its own, made from the names the parameters keep.
  m_ReturnEmitter.Reset(g_ParticleManager.Create(GetParam("return_fx").c_str()));
  MakeHintEmitters();
  // The children of its own container; none until it has one.
  g_GuiEventRegistry.UnsubscribeAll(this);
  FindChildren();
}

// Virtual, so a derived strip can override it and have Clone create its own type instead of a
// plain CMultiElement.
std::unique_ptr<CMultiElement> CMultiElement::CloneMultiElement() const {
  auto copy = std::make_unique<CMultiElement>();
  copy->CopyFrom(*this);
  return copy;
}

// With an empty out it creates the copy itself; otherwise it fills the object given, and copies
// the strip's state only if that object is a CMultiElement. A null name becomes an empty one.
void CMultiElement::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  if (!out) {
    out = CloneMultiElement();
  } else if (auto* strip = dynamic_cast<CMultiElement*>(out.get())) {
    strip->CopyFrom(*this);
  }
  out->SetName(name ? name : "");
  CBaseGui::Clone(name, out);
  // The lookup inside CopyFrom ran before the base class did its part of the cloning, so the
  // children are looked up once more here.
  if (auto* strip = dynamic_cast<CMultiElement*>(out.get())) strip->FindChildren();
}

// ---- geometry and lookups

engVector CMultiElement::Along(float amount) const {
  return m_Horizontal ? engVector(amount, 0.0f) : engVector(0.0f, amount);
}

// Adds up the base position, the hot spot, the distance from the first visible slot, the running
// scroll glide and the form's own offset. For a horizontal strip with segments 60 wide and first
// visible slot 2, slot 4 stands (4 - 2) * 60 = 120 to the right of the hot spot, plus the glide.
// Indices outside the slots are fine, since no slot is read here.
engVector CMultiElement::GetSlotPos(int index, bool fromCurrentPos) const {
  engVector offset;
  GetSlotOffset(index, &offset);
  engVector p = (fromCurrentPos ? m_Pos : m_Home) + m_HotSpot;
  // Slots with a shift entry each stand at their own place.
  if (g_GameParams.inventory_elements_shift.empty() || m_Name != "inventory") {
    const float segment = m_Horizontal ? m_SegmentWidth : m_SegmentHeight;
    p = p + Along(static_cast<float>(index - m_FirstVisible) * segment);
    p = p + Along(m_Horizontal ? m_ScrollOffset.x : m_ScrollOffset.y);
  }
  return p + offset;
}

// An unknown name gets the place after all slots and reservations: with 3 slots and 1 reserved
// place that is index 4.
engVector CMultiElement::GetSlotPosByName(const std::string& name, bool fromCurrentPos) {
  int index = FindSlotIndex(name);
  if (index == -1) index = GetTotalCount();
  return GetSlotPos(index, fromCurrentPos);
}

// Tests only the visible window, cut off at the last slot: with first visible 2, room for 5 and 4
// slots, it looks at slots 2 and 3. The lowest matching index wins where pictures overlap. Adding
// the hot spot turns the mouse position into a point inside the sprite.
int CMultiElement::HitTestSlots() const {
  float mouseX = 0.0f, mouseY = 0.0f;
  GetMousePos(&mouseX, &mouseY);
  const int end = std::min(m_FirstVisible + m_MaxVisible, int(m_Slots.size()));
  for (int index = std::max(m_FirstVisible, 0); index < end; ++index) {
    const engVector pos = GetSlotPos(index, true);
    for (const TMultiElementText& entry : m_Slots[size_t(index)].entries) {
      if (!entry.sprite) continue;
      const engVector local(mouseX - pos.x + entry.sprite->hotX,
                            mouseY - pos.y + entry.sprite->hotY);
      // Within the sprite's own rectangle: icons may share a texture.
      if (SpriteAlphaHitTest(entry.sprite, local, 0.0f, 0.5f, false, true, true)) return index;
    }
  }
  return -1;
}

// A real slot wins over a reservation of the same name. The index of a reservation may lie beyond
// m_Slots, so check the range before using the result to read a slot.
int CMultiElement::FindSlotIndex(const std::string& name) const {
  for (size_t i = 0; i < m_Slots.size(); ++i)
    if (m_Slots[i].name == name) return int(i);
  for (const auto& [reserved, index] : m_Reserved)
    if (reserved == name) return index;
  return -1;
}

// Looks at real slots only, not at reservations. The pointer goes into the vector, so do not keep
// it across an insert, a removal or a rebuild.
TMultiElementSlot* CMultiElement::FindSlotByName(const std::string& name) {
  for (TMultiElementSlot& slot : m_Slots)
    if (slot.name == name) return &slot;
  return nullptr;
}

// An index out of range gives an empty name, so GetDraggedSlotName works with the held index at
// -1.
std::string CMultiElement::GetSlotName(int index) const {
  if (index < 0 || size_t(index) >= m_Slots.size()) return {};
  return m_Slots[size_t(index)].name;
}

// With m_FirstShiftSelection set, the selection follows the scroll window and clicks on slots do
// not matter here.
TMultiElementSlot* CMultiElement::GetSelectedSlot() {
  const int index = m_FirstShiftSelection ? m_FirstVisible : m_SelectedIndex;
  if (index < 0 || size_t(index) >= m_Slots.size()) return nullptr;
  return &m_Slots[size_t(index)];
}

// Returns the top left corner of the drag picture. During a hold the picture is centred on the
// mouse: at (400, 300) a 64 by 48 sprite gives (368, 276). In the other states the stored
// m_DragPos counts. Without a held slot or drag sprite the result is a default vector.
engVector CMultiElement::GetDragPosition() const {
  if (m_HeldIndex < 0 || size_t(m_HeldIndex) >= m_Slots.size()) return {};
  const engQuadSprite* drag = m_Slots[size_t(m_HeldIndex)].dragSprite;
  if (!drag) return {};
  if (m_HoldState != HS_HOLDING) return m_DragPos;
  float mouseX = 0.0f, mouseY = 0.0f;
  GetMousePos(&mouseX, &mouseY);
  return {mouseX - drag->width / 2.0f, mouseY - drag->height / 2.0f};
}

// The first entry must have a sprite even when a separate drag sprite exists; otherwise the result
// is null.
engQuadSprite* CMultiElement::GetDraggedSprite() const {
  if (m_HeldIndex < 0 || size_t(m_HeldIndex) >= m_Slots.size()) return nullptr;
  const TMultiElementSlot& slot = m_Slots[size_t(m_HeldIndex)];
  if (slot.entries.empty() || !slot.entries.front().sprite) return nullptr;
  return slot.dragSprite ? slot.dragSprite : slot.entries.front().sprite;
}

void CMultiElement::SetFirstVisible(int index) {
  // Keeps the upper bound at 0 for an empty strip, because std::clamp is undefined when the upper
  // bound is below the lower one.
  const int last = std::max(int(m_Slots.size()) - 1, 0);
  m_FirstVisible = std::clamp(index, 0, last);
  m_CurrentName = GetSlotName(m_FirstVisible);
}

bool CMultiElement::IsMouseOverInventoryButtons() const {
  if (g_GameParams.inventory_type == 0) return false;
  float mouseX = 0.0f, mouseY = 0.0f;
  GetMousePos(&mouseX, &mouseY);
  for (const char* name : {"InventoryBtn2", "InventoryBtn", "SearchListBtn"}) {
    const CBaseGui* button = g_GuiManager.GetDialog(GL_HIDING, name);
    if (button && button->IsVisible() && button->Contains(mouseX, mouseY)) return true;
  }
  return false;
}

// ---- scrolling and holding

void CMultiElement::Scroll(int delta) {
  // A new step waits until the last glide has fully reached zero, and the window stays put while
  // an item is held or flying back.
  if (m_ScrollOffset != engVector() || m_HoldState != HS_IDLE) return;
  const int next = m_FirstVisible + delta;
  if (next < 0 || size_t(next) >= m_Slots.size()) return;
  const float segment = m_Horizontal ? m_SegmentWidth : m_SegmentHeight;
  // Offsets the strip by the distance the window jumps, so nothing moves in the first moment. With
  // segments of 60 and a step from 2 to 3, slot 3 stood at 60 and now stands at 0 + 60; Update
  // then glides the offset to zero.
  m_ScrollOffset = m_ScrollOffset + Along(static_cast<float>(delta) * segment);
  m_FirstVisible = next;
  m_CurrentName = m_Slots[size_t(next)].name;
}

void CMultiElement::ScrollLeft() {
  Scroll(-1);
  PlayInterfaceSound(m_ScrollSound);
}

void CMultiElement::ScrollRight() {
  Scroll(1);
  PlayInterfaceSound(m_ScrollSound);
}

// Only asks for the end of the hold; the next Update carries it out. The flag is cleared here, so
// a return must be requested after this call and before that update. Without a request
// HS_RETURN_REQUESTED goes straight to idle.
void CMultiElement::CancelDrag(bool silent) {
  g_ParticleManager.Stop(m_ReturnEmitter.Get(), true);
  if (!silent) PostGuiEvent(this, GE_DRAG_CANCELLED);
  m_ReturnRequested = false;
  m_HoldState = HS_RETURN_REQUESTED;
}

// The index must be a valid slot, since it is not checked here; Update passes one from
// HitTestSlots. An object with a description also names its combination partner, whose slot
// UpdateSlotEffects then makes glow.
void CMultiElement::PickUp(int index, const engVector& mouse) {
  const TMultiElementSlot& slot = m_Slots[size_t(index)];
  const float segment = m_Horizontal ? m_SegmentWidth : m_SegmentHeight;
  const engVector p =
      m_Pos + m_HotSpot + Along(static_cast<float>(index - m_FirstVisible) * segment);
  if (const THidingObjectDesc* desc = g_WorldObjectRegistry.FindObject(slot.name))
    m_CombinePartner = desc->inventory_combi;
  m_HoldState = HS_HOLDING;
  m_HeldIndex = index;
  m_GrabOffset = mouse - p;
  g_HintEvents.given_inventory_object = slot.name;
  PlayInterfaceSound(m_TakeSound);
  g_SceneClickEnabled = false;
}

// An open modal dialog freezes the whole strip, including the hint time and the remembered mouse
// button. The order matters below: hold states are handled before slot effects, and the button
// state is stored last so that the next update can detect a press or release.
void CMultiElement::Update(float dt) {
  if (HasModalDialogs()) return;
  g_ParticleManager.UpdateEmitter(dt, m_ReturnEmitter.Get());
  m_HintTime -= dt;
  // A hint lasts only as long as SetHintTime allows. Once the time is at or below zero, each
  // running update clears the hint slots and stops both emitters again.
  if (m_HintTime <= 0.0f) {
    m_HintSlotA = m_HintSlotB = -1;
    g_ParticleManager.Stop(m_HintA.Get(), false);
    g_ParticleManager.Stop(m_HintB.Get(), false);
  }
  g_ParticleManager.UpdateEmitter(dt, m_HintA.Get());
  g_ParticleManager.UpdateEmitter(dt, m_HintB.Get());
  m_HintEffect.Update(dt);
  CBaseGui::Update(dt);

  const bool leftDown = g_Engine->Input_IsKeyHeld(kLeftMouse);
  g_PendingCursor = 0;
  engVector rest;
  MovePointTowards(&m_ScrollOffset, &rest, kScrollGlideSpeed);
  if (!m_LeftButton || !m_RightButton) return;

  const int count = int(m_Slots.size());
  m_LeftButton->SetEnabled(m_FirstVisible > 0);
  // With 7 slots and room for 5, the right button works at first visible 0 and 1 and goes off at
  // 2, where 2 + 5 reaches the count.
  m_RightButton->SetEnabled(m_FirstVisible + m_MaxVisible < count);
  UpdateCombineFade();

  float mouseX = 0.0f, mouseY = 0.0f;
  GetMousePos(&mouseX, &mouseY);
  const engVector mouse(mouseX, mouseY);
  switch (m_HoldState) {
    case HS_IDLE: {
      m_ReturnRequested = false;
      if (IsMouseOverInventoryButtons()) break;
      // Clearing the partner while idle lets its glow fade out after the hold has ended.
      m_CombinePartner.clear();
      if (m_PickUpAllowed && m_Visible && !m_Slots.empty()) {
        const int t = HitTestSlots();
        // The buttons are tested in the strip's own coordinates, hence the subtraction of m_Pos.
        const engVector local = mouse - m_Pos;
        const bool overButton =
            m_LeftButton->Contains(local.x, local.y) || m_RightButton->Contains(local.x, local.y);
        // An item is taken on release, not on press. A slot with a parent name is still collecting
        // parts of a composite and cannot be picked up.
        if (t != -1 && m_Slots[size_t(t)].pickable && CanPickSlot(t) && !overButton &&
            m_Slots[size_t(t)].parentName.empty() && !leftDown && m_ButtonWasDown)
          PickUp(t, mouse);
      }
      // Selecting, unlike picking up, happens on the press, so one click can do both in turn.
      if (m_Selectable && leftDown && !m_ButtonWasDown) {
        const int hit = HitTestSlots();
        if (hit != -1) m_SelectedIndex = hit;
      }
      break;
    }
    case HS_HOLDING:
      if (g_GameParams.drug_no_cursor) g_ShowCursor = false;
      // The release that picked the item up does not end the hold: that update stored the button
      // as up, so this needs a new press and release.
      if (!leftDown && m_ButtonWasDown) {
        PostGuiEvent(this, GE_DRAG_CANCELLED);
        // A match-3 board lets the item go itself, also from a window over
        // the scene; other games hand it to the scene's item use.
        if (const CBaseGame* played = PlayedGame(); played && played->IsMatch3Game())
          CancelDrag(false);
      }
      break;
    case HS_RETURN_REQUESTED:
      // An item that was used up overrides a requested return: the held index is dropped and the
      // state goes to idle without a flight. The mark is cleared at once so that it does not
      // affect the next hold.
      if (m_UsedUp) m_ReturnRequested = false;
      m_UsedUp = false;
      if (!m_ReturnRequested) m_HeldIndex = -1;
      if (!m_ReturnRequested || m_HeldIndex == -1) {
        m_HoldState = HS_IDLE;
        g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, GME_DRAG_ENDED, this);
      } else {
        g_ParticleManager.Start(m_ReturnEmitter.Get());
        // m_DragPos is the corner of the picture, so half its size is added to put the effect at
        // the centre.
        engVector at = m_DragPos;
        if (size_t(m_HeldIndex) < m_Slots.size())
          if (const engQuadSprite* drag = m_Slots[size_t(m_HeldIndex)].dragSprite)
            at = at + engVector(drag->width / 2.0f, drag->height / 2.0f);
        g_ParticleManager.SetPosition(m_ReturnEmitter.Get(), &at, true);
        m_HoldState = HS_RETURNING;
        m_ReturnRequested = false;
      }
      break;
    case HS_RETURNING: {
      // The slots may have changed under the flight: it ends at once then.
      if (m_HeldIndex < 0 || m_HeldIndex >= count) {
        m_HeldIndex = -1;
        m_HoldState = HS_IDLE;
        g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, GME_DRAG_ENDED, this);
        g_ParticleManager.Stop(m_ReturnEmitter.Get(), false);
        break;
      }
      const TMultiElementSlot& slot = m_Slots[size_t(m_HeldIndex)];
      const engQuadSprite* sprite = slot.dragSprite;
      if (!sprite && !slot.entries.empty()) sprite = slot.entries.front().sprite;
      // The target is worked out anew in each update, so the flight follows the slot if the strip
      // moves or scrolls.
      engVector target = GetSlotPos(m_HeldIndex, true);
      // A false result means the item has arrived, which ends the hold and tells the game.
      if (!MovePointTowards(&m_DragPos, &target, kReturnSpeed)) {
        m_HeldIndex = -1;
        m_HoldState = HS_IDLE;
        g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, GME_DRAG_ENDED, this);
        g_ParticleManager.Stop(m_ReturnEmitter.Get(), false);
      }
      engVector at = m_DragPos;
      if (sprite) at = at + engVector(sprite->width / 2.0f, sprite->height / 2.0f);
      g_ParticleManager.SetPosition(m_ReturnEmitter.Get(), &at, false);
      break;
    }
    default:
      break;
  }

  // Rebuilding erases the slots the walk goes over: it waits for the end.
  if (UpdateSlotEffects(dt)) Rebuild();

  // Counted again, since a rebuild may just have changed the slots.
  const int slots = int(m_Slots.size());
  // Pulls the window back when it runs past the end: with 6 slots, room for 5 and first visible 3,
  // it goes to 1. With 3 slots the difference is negative and becomes 0.
  if (m_FirstVisible + m_MaxVisible > slots && slots > 1)
    m_FirstVisible = std::max(slots - m_MaxVisible, 0);
  // A press that the current game consumes is stored as not down, so its later release neither
  // picks up nor lets go of an item here.
  m_ButtonWasDown = leftDown && !CurrentGameConsumesMouse();
}

// Fades the glow of the combination partner in and that of the others out, and retires emitters
// that have finished. It reports the need for a rebuild instead of doing it, as both loops hold
// references into m_Slots.
bool CMultiElement::UpdateSlotEffects(float dt) {
  bool rebuild = false;
  for (TMultiElementSlot& slot : m_Slots) {
    const bool highlight = slot.name == m_CombinePartner;
    for (TMultiElementText& entry : slot.entries) {
      MoveTowardsValue(&entry.glowAlpha, highlight ? 255.0f : 0.0f, kGlowSpeed);
      if (entry.emitter.Get() == -1) continue;
      g_ParticleManager.UpdateEmitter(dt, entry.emitter.Get());
      entry.emitterTime -= dt;
      // Running out of time only stops the emitter; it is released further down once it is no
      // longer alive.
      if (entry.emitterTime < 0.0f) g_ParticleManager.Stop(entry.emitter.Get(), false);
      if (g_ParticleManager.IsAlive(entry.emitter.Get())) continue;
      entry.emitter.Reset();
      // Searches all slots again because another entry may still be playing. With two emitters,
      // the end of the first asks for nothing; the end of the second asks for a rebuild, provided
      // a game is running and no object is flying.
      bool anyLeft = false;
      for (const TMultiElementSlot& other : m_Slots)
        for (const TMultiElementText& e : other.entries) anyLeft |= e.emitter.Get() != -1;
      if (!anyLeft && g_CurrentGame && g_CurrentGame->flying_objects.empty()) rebuild = true;
    }
    g_ParticleManager.UpdateEmitter(dt, slot.slotEmitter.Get());
    if (slot.slotEmitter.Get() != -1 && !g_ParticleManager.IsAlive(slot.slotEmitter.Get()))
      slot.slotEmitter.Reset();
  }
  return rebuild;
}

// ---- hints

void CMultiElement::StartHint() {
  // Stopping both before starting them restarts a hint that is still playing. If the picture is
  // missing, the particles run without the winking sprite.
  for (CEmitterHolder* hint : {&m_HintA, &m_HintB}) g_ParticleManager.Stop(hint->Get(), true);
  for (CEmitterHolder* hint : {&m_HintA, &m_HintB}) g_ParticleManager.Start(hint->Get());
  engQuadSprite* sprite =
      g_MainResources ? g_MainResources->GetSprite("spt_inventory_hint") : nullptr;
  if (!sprite) return;
  m_HintEffect.sprite = sprite;
  // The wink starts at the lowest alpha, with the highest as its first target and the lowest as
  // its second. Resetting the phase makes a repeated hint begin from the start.
  m_HintEffect.alpha = m_MinAlphaHint;
  m_HintEffect.firstTarget = m_MaxAlphaHint;
  m_HintEffect.secondTarget = m_MinAlphaHint;
  m_HintEffect.speed = m_CoeffAlphaHint;
  m_HintEffect.phase = 0;
}

bool CMultiElement::IsHintActive() const {
  // Judged by the emitters alone; neither m_HintTime nor the winking picture counts.
  return g_ParticleManager.IsAlive(m_HintA.Get()) || g_ParticleManager.IsAlive(m_HintB.Get());
}
