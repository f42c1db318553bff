// The inventory of the hidden-object scene: the item strip filled from the
// current player's items, with an opening and closing animation, the text of
// the first visible item and of the item under the mouse, and the held
// item's picture and effect. Also where the inventory stands: directly in GUI
// layer 2 while a match-3 game runs, else inside the toolbar panel.
#pragma once

#include <memory>
#include <string>

#include "engine/Vector.h"
#include "gui/MediaHolders.h"
#include "gui/hud/MultiElement.h"

class engQuadSprite;

enum EInventoryAppear {
  IA_OPENING = 0,
  IA_OPENING_EARLY = 1,  // set by the game while an object flies to a closed inventory
  IA_CLOSING = 2,
  IA_OPEN = 3,
  IA_CLOSED = 4,
  IA_OPEN_WAITING = 5,
};

class CInventory : public CMultiElement {
 public:
  CInventory() = default;
  // Releases both animations with their resources and the held effect.
  ~CInventory() override;

  // The strip's parameters, then "desc_name", the animations, the closed
  // sprite, the offsets and "particle_obj". Always succeeds.
  bool Init() override;
  void Update(float dt) override;
  void Render() override;

  void RenderHeldItem() override;
  // Every slot anew from the current player's items; first visible stays.
  void Rebuild() override;
  // The shift list entry of the index, the revert-XO list's for that game.
  void GetSlotOffset(int index, engVector* inOut) const override;
  void RenderSlotInfo(int index, const engVector* pos) override;
  void RenderHeldEffect(const engVector* pos) override;

  // The middle of the named slot's first picture; (0, 0) when none.
  engVector GetItemScreenPos(const std::string& name) const;

  int GetAppearState() const { return m_AppearState; }
  void SetAppearState(int state) { m_AppearState = state; }
  bool GetDrawHeldItem() const { return m_DrawHeldItem; }
  void SetDrawHeldItem(bool draw) { m_DrawHeldItem = draw; }
  CBaseGui* GetDescriptionText() const { return m_DescriptionText; }
  int GetOpenAnimation() const { return m_OpenAnim.Get(); }
  int GetCloseAnimation() const { return m_CloseAnim.Get(); }
  int GetHeldEffect() const { return m_HeldEffect.Get(); }

 protected:
  // Advances the animation; whether it ended a run. A missing animation
  // counts as ended, so the widget never waits on it.
  static bool AdvanceAnimation(int id, float dt);

  CBaseGui* m_DescriptionText = nullptr;  // the child "desc_name"
  CAnimInstanceHolder m_OpenAnim;
  CAnimInstanceHolder m_CloseAnim;
  engQuadSprite* m_ClosedSprite = nullptr;  // the main resources'
  engVector m_AnimOffset;
  engVector m_DescriptionOffset;
  engVector m_EffectOffset;
  CEmitterHolder m_HeldEffect;
  bool m_DrawHeldItem = true;
  int m_AppearState = IA_CLOSED;
};

// Set by the in-game controller at level start while the inventory stands
// directly in layer 2.
extern bool g_InventoryInLayer;

// The inventory control: "inventory" of layer 2 while g_InventoryInLayer is
// set, else the child "inventory" of the layer-2 control "toolbar_panel";
// null when missing.
CInventory* GetInventoryWidget();
// The child "back_inv" of the inventory widget; null when none.
CBaseGui* GetInventoryBackWidget();

// Makes GetInventoryWidget the media services' inventory finder.
void InstallInventoryWidgetFinder();
