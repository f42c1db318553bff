// A strip of named picture slots as a store dialog fills it. The dialogs may
// not include the HUD, whose slot strip implements this.
#pragma once

#include <string>

#include "engine/Vector.h"

class engQuadSprite;

class IOfferStrip {
 public:
  // Erases every slot.
  virtual void ClearOffers() = 0;
  // Appends a slot of that name showing the icon and, at the offset, the
  // text; nothing without an icon.
  virtual void AddOffer(const std::string& name, engQuadSprite* icon, const std::u16string& text,
                        const engVector& textOffset) = 0;
  virtual void RemoveOffer(const std::string& name) = 0;
  // The name of the visible slot under the mouse, else of the slot a click
  // selected; empty when neither.
  virtual std::string HoveredOffer() const = 0;
  virtual int OfferCount() const = 0;
  virtual std::string OfferName(int index) const = 0;
  virtual int FirstVisibleOffer() const = 0;
  // Clamped into the slots.
  virtual void SetFirstVisibleOffer(int index) = 0;

 protected:
  ~IOfferStrip() = default;
};
