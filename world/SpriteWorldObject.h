// A world object shown by the images of its current state: cross-fades when
// its state or look changes, a scale-and-fade effect when found, a short
// scale effect when it disappears, optional look animations; hit-tested
// through its state's mask or the alpha of its sprite.
#pragma once

#include "world/WorldObject.h"

class CSpriteWorldObject : public CWorldObject {
 public:
  ~CSpriteWorldObject() override;

  [[nodiscard]] bool LoadFromDescription(THidingObjectDesc* desc) override;
  void Render() override {}
  // The base update, then the running effect or look animation, then the
  // cross-fade (after crossfade_delay, at 300 a second).
  void Update(float dt) override;
  // World coordinates: the second-look mask picture, else the state's mask
  // bits (no rotation), else the sprite's alpha (threshold 0.1, rotated).
  bool HitTest(float x, float y) override;
  void SetPosition(float x, float y) override;
  engVector GetPosition() const override { return sprite_position; }
  // Starts the found effect; the object is detached when it has finished.
  void OnFound() override;
  void PlayDisappearEffect() override;
  // The base step, with a cross-fade from the image shown before to the new
  // one after the left state's translate_time (none with fast_iterate).
  void NextState() override;
  // Switches between the state's two looks with a cross-fade.
  void PutIntoNotebook() override;
  bool IsEffectRunning() const override { return crossfade_from || crossfade_to; }
  void ClearEffects() override;

  engVector sprite_position;
  float hover_alpha = 0.0f;
  float crossfade_delay = 0.0f;
  int look_anim_first = -1;
  int look_anim_second = -1;
  int look_anim_current = -1;
  bool draw_in_view = true;
  engQuadSprite* crossfade_from = nullptr;
  engQuadSprite* crossfade_to = nullptr;
  float crossfade_alpha = 255.0f;
  bool look_shown = true;
  bool look_requested = true;
};
