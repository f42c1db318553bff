/*
 * Finds a slot's place by its distance from firstVisible: with firstVisible 2, slot 1 lies one
 * segment before the origin.
 */
#include "gui/MultiElement.h"

engVector CMultiElement::GetSlotPos(int index, bool fromCurrentPos) const {
  engVector p = (fromCurrentPos ? position : homePosition) + hotSpot;
  const float steps = static_cast<float>(index - firstVisible);
  if (horizontal)
    p.x += steps * segmentWidth + scrollOffset.x;
  else
    p.y += steps * segmentHeight + scrollOffset.y;
  return p;
}
