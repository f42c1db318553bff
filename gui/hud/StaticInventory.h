// The inventory of the match-3 boards: a fixed number of numbered places,
// each showing the silhouette of the object that belongs there until it is
// filled from the player's items; a picture revealed from the bottom as
// parts are collected, the remaining uses as "x%d", and a full set of items
// of one place turned into the complete object.
#pragma once

#include "gui/hud/InventoryWidget.h"

class engQuadSprite;

class CStaticInventory : public CInventory {
 public:
  // The inventory's parameters, then "reserve_elements" places. Always
  // succeeds.
  bool Init() override;

  // The places anew from the player's items; effects still running carry
  // over to the same places.
  void Rebuild() override;
  // The place of the object's "inventory_slot"; the current position.
  engVector GetSlotPosByName(const std::string& name, bool fromCurrentPos) override;
  void MergeCollectedParts() override;
  bool CanPickSlot(int index) override;
  // Collected percent within 0..100.
  float GetScalePercent(int index) override;
  void RenderSlotInfo(int index, const engVector* pos) override;
  void RenderSlotParticles() override;
  virtual bool IsMatch3Running() const;

  // Every place empty again, with its silhouette.
  void ResetToReserved();
  // The silhouette of place n; null without a current game or owner.
  engQuadSprite* GetReservedSprite(int n) const;
  int GetReserveCount() const { return m_ReserveCount; }

 private:
  int m_ReserveCount = 0;
};
