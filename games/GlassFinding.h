// The glass variant of the hidden-object game (type code 9): a glass at the
// mouse shows the scene with the objects that hide elsewhere (hide_type 1).
#pragma once

#include "games/FindObject.h"

struct TRenderTargetEntry;
class engQuadSprite;

class CGlassFinding : public CFindObject {
 public:
  CGlassFinding() = default;
  ~CGlassFinding() override = default;

  // The hidden-object Init, then "glass", "width", "height", "dx", "dy" and
  // the lens target.
  bool Init() override;  // 1
  // The hidden-object update, the cursor, then the lens pass with the
  // hidden objects shown.
  void Update(float dt) override;  // 4
  // The scene, then the lens and the glass at the mouse.
  void Render() override;                              // 8
  bool IsListScene() const override { return false; }  // 39

  TRenderTargetEntry* lens_target = nullptr;  // of g_RenderTargets
  engQuadSprite* glass_sprite = nullptr;      // of the main resources
  float glass_alpha = 100.0f;
  bool lens_pass_active = false;
  float width = 0.0f, height = 0.0f, dx = 0.0f, dy = 0.0f;
};
