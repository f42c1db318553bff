// The running form of a layered movie's layers and their timed actions: a
// layer's copied settings, its media (sprite, particle emitter, animation
// instance, video, sound), its positions and clocks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/TextureHandle.h"
#include "engine/Vector.h"
#include "xml/SoundDesc.h"

class CAVIObject;
class engQuadSprite;
struct TAffineBehavior;
struct TLayerMovie;

// One "move", "rotate" or "scale" of a layer.
struct TMovieAction {
  bool started = false;
  bool done = false;
  float on_time = 0.0f;      // seconds, counted while the layer is enabled
  float start_clock = 0.0f;  // counts toward on_time
  std::string type;
  float coeff = 0.0f;  // speed (simple mode), duration in seconds (tracks mode)
  float run_clock = 0.0f;
  // Where the layer was when the action started (or its track's last
  // action ended).
  engVector start_position, start_fx_position, start_anim_position;
  float start_rotation = 0.0f;
  float start_scale = 1.0f;
  // Targets; the particle and animation keep their offsets to the sprite.
  float rotation = 0.0f;
  float scale = 0.0f;
  engVector move_position, fx_target, anim_target;

  static TMovieAction FromDescription(const TAffineBehavior& action, const TLayerMovie& layer);
};

struct TMovieLayer {
  TMovieLayer();
  ~TMovieLayer();
  TMovieLayer(TMovieLayer&&) noexcept;
  TMovieLayer& operator=(TMovieLayer&&) noexcept;

  // A layer as the description gives it, with its sprite made from the
  // "resource" image read through the virtual file system module (none,
  // logged, when it cannot be read or decoded) and a fresh video object.
  static TMovieLayer FromDescription(const TLayerMovie& layer);
  // Gives back the sprite's texture, the sprite, the sound, the emitter,
  // the animation instance (with its resources) and the video.
  void ReleaseMedia();
  // Sprite, particle and animation at their initial positions.
  void ResetPositions();
  // A layer with an animation name and no instance makes one: playing,
  // looped as anim_loop says.
  void CreateAnimation();

  // Settings copied from the description.
  float enable_time = 0.0f;
  float life_time = 0.0f;
  float alpha_enable_coeff = 100.0f;
  float alpha_disable_coeff = 100.0f;
  float max_alpha = 255.0f;
  bool hot_spot = false;       // hot spot at the sprite's centre
  bool hot_spot_full = false;  // at its bottom-right corner; wins over hot_spot
  bool loop = false;
  bool anim_loop = false;
  std::string particle, animation, movie_avi;
  TSoundDesc sound;

  // Media.
  engTextureHandle sprite_texture;
  std::unique_ptr<engQuadSprite> sprite;
  int emitter = -1;
  int anim = -1;
  // Held by pointer: the listener list keeps its address while layers move.
  std::unique_ptr<CAVIObject> avi;

  engVector position, fx_position, anim_position;
  engVector create_position, create_fx_position, create_anim_position;
  float rotation = 0.0f;
  float scale = 1.0f;

  float enable_clock = 0.0f;
  float life_clock = 0.0f;
  bool enabled = false;
  bool dying = false;
  float alpha = 0.0f;
  bool sound_started = false;

  std::vector<TMovieAction> actions;
};
