// A world object shown by the images of its current state: cross-fades when
// its state or look changes, a scale-and-fade effect when found, a short
// scale effect when it disappears, optional look animations; hit-tested
// through its state's mask or the alpha of its sprite.
#pragma once

#include <optional>

#include "world/SubWindowFrame.h"
#include "world/WorldObject.h"

class CSpriteWorldObject : public CWorldObject {
 public:
  ~CSpriteWorldObject() override;

  [[nodiscard]] bool LoadFromDescription(THidingObjectDesc* desc) override;
  // Hover light, the state's image (in the view, or in the open sub-window's
  // frame), a running cross-fade or look animation, the found or disappear
  // effect, then the state's media. Not drawn while carried or invisible.
  void Render() override;
  // Draws a running cross-fade at the draw position.
  void RenderCrossFade(const engVector& pos, bool in_frame);
  // Another object waits for this one in a combination and is listed by the
  // current game.
  bool HasWantedCombinationPartner(THidingObjectDesc* desc);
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

 private:
  // The open sub-window's frame when this object belongs to it.
  std::optional<TSubWindowFrame> OwnFrame() const;
  // Moves hover_alpha toward 255 while the mouse is over the object (tested
  // at the point a pick uses) and it has an over image, else toward 0.
  void UpdateHover(const std::optional<TSubWindowFrame>& frame);
  void DrawImage(const std::optional<TSubWindowFrame>& frame);
};
