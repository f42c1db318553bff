// The strip of item slots: a window of a few consecutive slots of the current
// player's inventory, two scroll buttons, picking an item up and carrying it,
// the flight back, the fade of a combination and a two-particle hint. The two
// inventory forms derive from it and fill in its hooks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Vector.h"
#include "gui/BaseGui.h"
#include "gui/MediaHolders.h"
#include "gui/OfferStrip.h"
#include "media/InventoryFlight.h"
#include "media/WinkingEffect.h"
#include "xml/InventoryItemState.h"

class engQuadSprite;
struct THidingObjectDesc;

enum EHoldState { HS_IDLE = 0, HS_HOLDING = 1, HS_RETURN_REQUESTED = 2, HS_RETURNING = 3 };

// One picture of a slot. A copy shows the same pictures and text but has no
// emitter of its own (-1): emitters are one-shot effects of their slot.
struct TMultiElementText {
  TMultiElementText() = default;
  TMultiElementText(const TMultiElementText& other);
  TMultiElementText& operator=(const TMultiElementText& other);
  TMultiElementText(TMultiElementText&&) noexcept = default;
  TMultiElementText& operator=(TMultiElementText&&) noexcept = default;

  engQuadSprite* sprite = nullptr;      // not owned
  engQuadSprite* glowSprite = nullptr;  // drawn over the picture at the glow alpha
  std::u16string text;                  // drawn through the text template
  engVector textOffset;
  float glowAlpha = 0.0f;  // 0..255
  CEmitterHolder emitter;
  float emitterTime = 0.0f;  // seconds left before the emitter is stopped
  engVector emitterOffset;
};

// One slot: the pictures of one object, named by its description type. A
// copy has no slot emitter and entries without emitters.
struct TMultiElementSlot {
  TMultiElementSlot() = default;
  TMultiElementSlot(const TMultiElementSlot& other);
  TMultiElementSlot& operator=(const TMultiElementSlot& other);
  TMultiElementSlot(TMultiElementSlot&&) noexcept = default;
  TMultiElementSlot& operator=(TMultiElementSlot&&) noexcept = default;

  std::vector<TMultiElementText> entries;
  std::string name;
  std::string parentName;  // the composite whose parts are being collected
  std::string descToken;   // localization token of the description text
  TMultiElementText picture;
  engQuadSprite* dragSprite = nullptr;
  engQuadSprite* backSprite = nullptr;
  bool pickable = true;
  CEmitterHolder slotEmitter;
  bool accumulating = true;  // an insert at this index adds an entry
};

class CMultiElement : public CBaseGui, public IInventoryCells, public IOfferStrip {
 public:
  CMultiElement() = default;
  // Deletes the hint and return emitters, the slots with theirs, and the
  // scroll subscriptions.
  ~CMultiElement() override;

  // Reads the strip's parameters and subscribes the scroll buttons. Always
  // succeeds.
  bool Init() override;
  void Update(float dt) override;
  void Render() override;
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;

  // ---- the hooks of the inventory forms
  virtual void RenderHeldItem() {}
  // Erases every slot and reservation; no selection.
  virtual void Clear();
  virtual void Rebuild() {}
  // The slot of that name, else its reserved place, else the next free one.
  virtual engVector GetSlotPosByName(const std::string& name, bool fromCurrentPos);
  virtual std::unique_ptr<CMultiElement> CloneMultiElement() const;
  // Ends a hold: the game learns of it (unless silent) and the next update
  // ends it, or sends the item back when return is requested meanwhile.
  virtual void CancelDrag(bool silent);
  float GetSegmentWidth() const override { return m_SegmentWidth; }
  float GetSegmentHeight() const override { return m_SegmentHeight; }
  virtual int GetMaxVisible() const { return m_MaxVisible; }
  virtual engVector GetHotSpot() const { return m_HotSpotRt; }
  virtual int GetFirstVisible() const { return m_FirstVisible; }
  virtual void MergeCollectedParts() {}
  virtual bool CanPickSlot(int /*index*/) { return true; }
  // How much of the slot's pictures shows, from the bottom, in percent.
  virtual float GetScalePercent(int /*index*/) { return 100.0f; }
  virtual void GetSlotOffset(int /*index*/, engVector* /*inOut*/) const {}
  virtual void RenderSlotInfo(int /*index*/, const engVector* /*pos*/) {}
  virtual void RenderHeldEffect(const engVector* /*pos*/) {}
  virtual void RenderSlotParticles() {}

  // ---- slots
  // Puts the object (a description type) into the strip from the current
  // player's items: composites replace their parts, parts join their
  // composite's slot, counts become "x%d" or "%d/%d". count is not used;
  // index -1 appends.
  void AddObject(const std::string& name, int count, int index, int subtract, bool withParticle);
  // The insertion half of AddObject. An index outside the slots is refused
  // (logged).
  void InsertObjectSlot(TMultiElementText entry, const std::string& name, int index,
                        const std::string& parent, const std::string& token, bool pickable,
                        bool withParticle, int ownerKind);
  void UpdateObject(const std::string& name, int count, int subtract, bool withParticle);
  void RemoveSlot(const std::string& name);
  void RemovePartSlots(const std::string& parent);
  void RemoveSelectedSlot();
  int FindSlotIndex(const std::string& name) const;
  TMultiElementSlot* FindSlotByName(const std::string& name);
  std::string GetSlotName(int index) const;
  std::string GetDraggedSlotName() const { return GetSlotName(m_HeldIndex); }
  // Slots plus reserved places.
  int GetTotalCount() const { return int(m_Slots.size() + m_Reserved.size()); }
  TMultiElementSlot* GetSelectedSlot();
  engVector GetDragPosition() const;
  engQuadSprite* GetDraggedSprite() const;
  engVector GetSlotPos(int index, bool fromCurrentPos) const override;
  // The first visible slot whose picture is opaque under the mouse; -1 none.
  int HitTestSlots() const;
  // Clamped into the slots.
  void SetFirstVisible(int index);
  // Keeps a place for an object still on its way.
  void ReservePlace(const std::string& name, int index) { m_Reserved.emplace_back(name, index); }
  const std::vector<std::pair<std::string, int>>& ReservedPlaces() const { return m_Reserved; }

  // ---- the strip as a store dialog fills it; an offer slot joins with
  // the current game's owner kind, so it is never refused
  void ClearOffers() override { Clear(); }
  void AddOffer(const std::string& name, engQuadSprite* icon, const std::u16string& text,
                const engVector& textOffset) override;
  void RemoveOffer(const std::string& name) override { RemoveSlot(name); }
  std::string HoveredOffer() const override {
    const int hovered = HitTestSlots();
    return GetSlotName(hovered != -1 ? hovered : m_SelectedIndex);
  }
  int OfferCount() const override { return int(m_Slots.size()); }
  std::string OfferName(int index) const override { return GetSlotName(index); }
  int FirstVisibleOffer() const override { return m_FirstVisible; }
  void SetFirstVisibleOffer(int index) override { SetFirstVisible(index); }

  // ---- scrolling, combining, hints
  // Moves the window by delta slots with a glide; nothing while gliding or
  // holding, or past either end.
  void Scroll(int delta);
  void ScrollLeft();
  void ScrollRight();
  // Starts the fade-out of that slot at the control's alpha.
  void StoreSlotAlpha(int index);
  void SetCombineTarget(const std::string& result, int targetIndex);
  // Runs the fades; a finished one replaces the target by the result or
  // removes the slot, and the last one refills the strip.
  void UpdateCombineFade();
  void StartHint();
  bool IsHintActive() const;
  void StartSlotParticle(const std::string& name);
  bool IsMouseOverInventoryButtons() const;
  void CopyFrom(const CMultiElement& other);
  void Refresh() {}
  void RenderOverlay();

  // ---- state the games set and read
  int GetHoldState() const { return m_HoldState; }
  int GetHeldIndex() const { return m_HeldIndex; }
  bool IsReturnRequested() const { return m_ReturnRequested; }
  void SetReturnRequested(bool requested) { m_ReturnRequested = requested; }
  void ClearButtonWasDown() { m_ButtonWasDown = false; }
  // The item was used up: the drag ends without flying it back.
  void SetUsedUp() { m_UsedUp = true; }
  bool IsUsedUp() const { return m_UsedUp; }
  // The games set the drag state when an item is used on the scene.
  void SetHoldState(int state) { m_HoldState = state; }
  void ClearSelection() { m_SelectedIndex = -1; }
  // Whether the next change of the strip shows its iterate effect.
  void SetShowIterateEffect(bool show) { m_ShowIterateEffect = show; }
  bool GetShowIterateEffect() const { return m_ShowIterateEffect; }
  void SetHintTime(float seconds) { m_HintTime = seconds; }
  void SetHintSlots(int a, int b) { m_HintSlotA = a, m_HintSlotB = b; }
  const std::vector<TMultiElementSlot>& Slots() const { return m_Slots; }
  std::vector<TMultiElementSlot>& Slots() { return m_Slots; }
  const std::string& GetCurrentName() const { return m_CurrentName; }
  const std::string& GetCombinePartner() const { return m_CombinePartner; }
  int GetSelectedIndex() const { return m_SelectedIndex; }
  const engVector& GetScrollOffset() const { return m_ScrollOffset; }
  bool IsHorizontal() const { return m_Horizontal; }
  void SetHorizontal(bool horizontal) { m_Horizontal = horizontal; }
  void SetSegmentSize(float width, float height) {
    m_SegmentWidth = width, m_SegmentHeight = height;
  }
  void SetHotSpot(const engVector& hotSpot) { m_HotSpot = hotSpot; }
  const engVector& GetSlotOrigin() const { return m_HotSpot; }
  CBaseGui* GetLeftButton() const { return m_LeftButton; }
  CBaseGui* GetRightButton() const { return m_RightButton; }
  CBaseGui* GetTextTemplate() const { return m_TextTemplate; }
  int GetReturnEmitter() const { return m_ReturnEmitter.Get(); }
  int GetHintEmitter(int which) const { return which == 0 ? m_HintA.Get() : m_HintB.Get(); }
  const std::map<std::string, float>& FadeAlphas() const { return m_FadeAlphas; }
  // The clip size ("render_target" gives it at Init).
  void SetClipSize(float width, float height) { m_ClipWidth = width, m_ClipHeight = height; }
  float GetClipWidth() const { return m_ClipWidth; }
  float GetClipHeight() const { return m_ClipHeight; }

 protected:
  // The current player's inventory list; null without a current profile.
  static std::vector<TInventoryItemState>* CurrentItems();
  // Along the strip's axis.
  engVector Along(float amount) const;
  // The children named by the parameters, looked up in the own container.
  void FindChildren();
  void MakeHintEmitters();
  void PickUp(int index, const engVector& mouse);
  // The update's walk over slot and entry emitters; true when the last
  // entry emitter went while no object is on its way.
  bool UpdateSlotEffects(float dt);
  void DrawSlots();
  // Draws with blend mode 6 and the colour, then gives the sprite its own
  // blend mode back.
  static void DrawWithSlotBlend(engQuadSprite* sprite, float x, float y, uint32_t colour);
  static void OnLeftButton(void* sender, void* context);
  static void OnRightButton(void* sender, void* context);

  int m_HoldState = HS_IDLE;
  std::vector<TMultiElementSlot> m_Slots;
  int m_HeldIndex = -1;
  engVector m_DragPos;
  bool m_ReturnRequested = false;
  bool m_UsedUp = false;
  bool m_ShowIterateEffect = true;
  bool m_ButtonWasDown = false;
  std::vector<std::pair<std::string, int>> m_Reserved;
  CEmitterHolder m_ReturnEmitter;
  engVector m_TextOffset;
  std::string m_CombinePartner;
  engQuadSprite* m_ResultSprite = nullptr;
  std::string m_TargetName;
  std::string m_CombineResult;
  float m_SegmentWidth = 0.0f, m_SegmentHeight = 0.0f;
  int m_FirstVisible = 0;
  engVector m_HotSpot;
  engVector m_HotSpotRt;
  CBaseGui* m_LeftButton = nullptr;  // children, owned by the child container
  CBaseGui* m_RightButton = nullptr;
  CBaseGui* m_TextTemplate = nullptr;
  bool m_PickUpAllowed = false;
  engVector m_GrabOffset;
  bool m_Horizontal = false;
  int m_MaxVisible = 1;
  engVector m_ScrollOffset;
  int m_SelectedIndex = -1;
  bool m_Selectable = false;
  std::string m_ScrollSound, m_GiveSound, m_TakeSound;
  bool m_FirstShiftSelection = false;
  std::map<std::string, float> m_FadeAlphas;
  CWinkingEffect m_HintEffect;
  CEmitterHolder m_HintA, m_HintB;
  engVector m_HintOffset;
  float m_MinAlphaHint = 0.0f, m_MaxAlphaHint = 0.0f, m_CoeffAlphaHint = 0.0f;
  float m_ClipWidth = 0.0f, m_ClipHeight = 0.0f;
  float m_HintTime = 0.0f;
  int m_HintSlotA = -1, m_HintSlotB = -1;
  std::string m_CurrentName;
};
