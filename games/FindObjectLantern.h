// The lantern variant of the hidden-object game (type code 6): the scene
// is dark but for a circle of light around the mouse, and the hint effects
// show at the "hint_alpha" parameter's alpha.
#pragma once

#include "engine/Vector.h"
#include "games/FindObject.h"

class engQuadSprite;

class CFindObjectLantern : public CFindObject {
 public:
  static constexpr float kLanternScale = 16.0f;

  CFindObjectLantern() = default;

  // The hidden-object Init, then "spt_lantern" and "hint_alpha".
  bool Init() override;  // 1
  // The plain cursor wherever the mouse is outside this game's fields.
  void Update(float dt) override;  // 4
  // The hidden-object overlays, then the lantern sheet at the mouse, scaled
  // 16 times in the "finding_with_lantern_alpha" alpha.
  void RenderOverlay() override;  // 11
  // The lantern scene keeps no return copy.
  [[nodiscard]] bool SaveAltStateToRecord(TGameProgress& record) override;  // 36
  int GetHintAlpha() override { return hint_alpha; }                        // 74

  engQuadSprite* lantern_sprite = nullptr;  // of the main resources
  engVector lantern_pos{512.0f, 384.0f};
  int hint_alpha = 0;
};
