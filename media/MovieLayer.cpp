/*
 * Turns a movie layer's description into its running form and manages the media behind it.
 * FromDescription copies the settings, puts the positions at their start, converts the actions and
 * finally loads the image, so a layer whose image fails is still returned complete except for its
 * sprite. CreateAnimation makes the animation instance separately and may be called repeatedly.
 * ReleaseMedia hands back what the layer holds and leaves ids and handles empty.
 */
#include "media/MovieLayer.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/TexturePixels.h"
#include "media/AVIObject.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "platform/modules/VfsModule.h"
#include "xml/TamselMovie.h"

TMovieAction TMovieAction::FromDescription(const TAffineBehavior& action,
                                           const TLayerMovie& layer) {
  TMovieAction made;
  made.on_time = action.on_time;
  made.type = action.type;
  made.coeff = action.coeff;
  made.rotation = action.rotation;
  made.scale = action.scale;
  made.move_position = action.move_position;
  // Targets keep the offset the descriptions' start positions have: with the layer created at x
  // 100, its particle at 130 and a move to 300, the particle goes to 330.
  made.fx_target = action.move_position - layer.create_position + layer.create_fx_position;
  made.anim_target = action.move_position - layer.create_position + layer.create_anim_position;
  return made;
}

// The special members are defined in this file because the unique_ptr members need the full types
// of CAVIObject and engQuadSprite to delete them.
TMovieLayer::TMovieLayer() : avi(std::make_unique<CAVIObject>()) {}
TMovieLayer::~TMovieLayer() = default;
TMovieLayer::TMovieLayer(TMovieLayer&&) noexcept = default;
TMovieLayer& TMovieLayer::operator=(TMovieLayer&&) noexcept = default;

TMovieLayer TMovieLayer::FromDescription(const TLayerMovie& d) {
  TMovieLayer layer;
  layer.enable_time = d.enable_time;
  layer.life_time = d.life_time;
  layer.alpha_enable_coeff = d.alpha_enable_coeff;
  layer.alpha_disable_coeff = d.alpha_disable_coeff;
  layer.max_alpha = d.max_alpha;
  layer.hot_spot = d.hot_spot;
  layer.hot_spot_full = d.hot_spot_full;
  layer.loop = d.loop;
  layer.anim_loop = d.anim_loop;
  layer.particle = d.particle;
  layer.animation = d.animation;
  layer.movie_avi = d.movie_avi;
  layer.sound = d.sound;
  layer.create_position = d.create_position;
  layer.create_fx_position = d.create_fx_position;
  layer.create_anim_position = d.create_anim_position;
  // Must follow the three create positions above, which it copies into the current ones.
  layer.ResetPositions();
  for (const TAffineBehavior& action : d.affine_behavior)
    layer.actions.push_back(TMovieAction::FromDescription(action, d));

  if (d.resource.empty()) return layer;
  uint32_t size = 0;
  void* image = VfsReadFile(d.resource.c_str(), &size);
  if (!image) {
    if (g_Engine) g_Engine->System_LogRefusal("Movie layer image %s not read", d.resource.c_str());
    return layer;
  }
  gfxImageInfo info;
  layer.sprite_texture = LoadTextureFromMemory(image, size, &info);
  // The file buffer is needed only for decoding, so it is freed before the result is tested and
  // both outcomes give it back.
  VfsFreeFile(image);
  if (!layer.sprite_texture) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Movie layer image %s not decoded", d.resource.c_str());
    return layer;
  }
  layer.sprite = std::make_unique<engQuadSprite>(layer.sprite_texture, 0.0f, 0.0f,
                                                 float(info.width), float(info.height));
  return layer;
}

void TMovieLayer::ReleaseMedia() {
  sprite.reset();
  if (sprite_texture && g_Engine) g_Engine->Texture_Free(sprite_texture);
  // An emptied handle keeps a second call from freeing the texture twice.
  sprite_texture = engTextureHandle();
  sound.Stop(false);
  sound.StopOneShot(false);
  sound_started = false;
  g_ParticleManager.Delete(emitter);
  (void)g_AnimationLibrary.Release(anim, true);  // false only for no instance
  // A layer that was moved from has no video object left.
  if (avi) avi->Stop();
}

void TMovieLayer::ResetPositions() {
  position = create_position;
  fx_position = create_fx_position;
  anim_position = create_anim_position;
}

void TMovieLayer::CreateAnimation() {
  if (animation.empty() || anim != -1) return;
  anim = g_AnimationLibrary.Create(animation.c_str());
  if (anim == -1) return;  // an unknown name: tried again next time
  // Play answers false only for an instance that does not exist.
  (void)g_AnimationLibrary.Play(anim, true, false, false);
  g_AnimationLibrary.SetLoop(anim, anim_loop);
}
