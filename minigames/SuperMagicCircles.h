// The super magic circles (type code 30): the magic circles, each turning
// its partner (mutex) the other way, the partner's glide mirroring the held
// circle's.
#pragma once

#include "minigames/MagicCircles.h"

class CSuperMagicCircles : public CMagicCircles {
 public:
  CSuperMagicCircles();

  // The circles' update, then the cursor of the circle under the pointer.
  void Update(float dt) override;  // 4
  bool IsExtendedVariant() const override { return true; }
};
