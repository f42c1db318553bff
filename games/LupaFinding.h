// The magnifier variant of the hidden-object game (type code 8): a lens at
// the mouse shows the scene enlarged "scale" times.
#pragma once

#include "games/FindObject.h"

struct TRenderTargetEntry;
class engQuadSprite;

class CLupaFinding : public CFindObject {
 public:
  CLupaFinding() = default;

  // The hidden-object Init, then "spt_lupa", "scale" (a useless one gives
  // 2), "width", "height", "dx", "dy" and the lens target.
  bool Init() override;  // 1
  // The hidden-object update, the cursor, then the lens pass.
  void Update(float dt) override;  // 4
  // The hidden-object overlays, then the lens and the magnifier picture.
  void RenderOverlay() override;  // 11

  engQuadSprite* lupa_sprite = nullptr;  // of the main resources
  float scale = 2.0f;
  TRenderTargetEntry* lens_target = nullptr;  // of g_RenderTargets
  bool lens_pass_active = false;
  float width = 0.0f, height = 0.0f, dx = 0.0f, dy = 0.0f;
};
