// The strip of item slots (the inventory strips derive from it): its slot
// geometry, which the flight of a found object aims at.
#pragma once

#include "engine/Vector.h"
#include "media/InventoryFlight.h"

class CMultiElement : public IInventoryCells {
 public:
  virtual ~CMultiElement() = default;

  float GetSegmentWidth() const override { return segmentWidth; }
  float GetSegmentHeight() const override { return segmentHeight; }
  // The control position (current or home) plus the hot spot, then
  // (index - first visible) segments along the strip's axis plus the scroll
  // offset of that axis.
  engVector GetSlotPos(int index, bool fromCurrentPos) const override;

  engVector position;                               // the control's current position
  engVector homePosition;                           // where the control rests
  engVector hotSpot;                                // origin of slot 0 relative to the position
  float segmentWidth = 0.0f, segmentHeight = 0.0f;  // distance between slots
  int firstVisible = 0;
  bool horizontal = false;  // slots advance along x, else along y
  engVector scrollOffset;   // smooth-scroll displacement
};
