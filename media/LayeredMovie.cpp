/*
 * Starts, draws and skips through a movie made of timed layers. Restart puts the layers into their
 * waiting state, an update moves their clocks and alphas on, and Render reads these, so a
 * restarted layer stays unseen until an update enables it. Render also makes an emitter or
 * animation that a visible layer still lacks, so drawing changes the layers too. The ended flag is
 * shared by all of them: once it is set, Render draws nothing.
 */
#include "media/LayeredMovie.h"

#include <algorithm>
#include <cstdint>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ViewDrawing.h"
#include "media/AVIObject.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "xml/GameParams.h"
#include "xml/TamselMovie.h"

CLayeredMovie::CLayeredMovie() = default;

CLayeredMovie::~CLayeredMovie() { ClearLayers(); }

// The alpha limit and the flags keep their values, so an owner's fade and the repeat setting
// outlast a restart.
void CLayeredMovie::Restart(bool rebuild) {
  if (!description) return;
  ended = false;
  movie_alpha = 255.0f;
  if (rebuild) {
    ClearLayers();
    life_time = description->life_time;
    fast_stop = description->fast_stop;
    for (const TLayerMovie& layer : description->Layers)
      layers.push_back(TMovieLayer::FromDescription(layer));
  }
  for (TMovieLayer& layer : layers) {
    // With clocks and alpha at 0 the layer waits out its delay again and then fades in; the
    // actions cleared below count their own delays anew.
    layer.enable_clock = layer.life_clock = layer.alpha = 0.0f;
    layer.enabled = layer.dying = false;
    layer.ResetPositions();
    layer.rotation = 0.0f;
    layer.scale = 1.0f;
    g_AnimationLibrary.Stop(layer.anim);
    for (TMovieAction& action : layer.actions) {
      action.started = action.done = false;
      action.start_clock = action.run_clock = 0.0f;
    }
  }
  movie_time = 0.0f;
}

void CLayeredMovie::Update(float dt) {
  // An action's coeff is a speed in the first mode and a duration in the second, so one
  // description moves differently in the two.
  if (g_GameParams.last_movie_system)
    UpdateSimple(dt);
  else
    UpdateTracks(dt);
}

void CLayeredMovie::Render(const engVector* offset, const float* scale) {
  if (ended) return;
  const engVector shift = offset ? *offset : engVector();
  for (TMovieLayer& layer : layers) {
    if (!layer.enabled || (layer.dying && layer.alpha == 0.0f)) continue;
    if (layer.sprite) {
      if (layer.hot_spot_full) {
        layer.sprite->hotX = layer.sprite->width;
        layer.sprite->hotY = layer.sprite->height;
      } else if (layer.hot_spot) {
        layer.sprite->hotX = layer.sprite->width / 2.0f;
        layer.sprite->hotY = layer.sprite->height / 2.0f;
      }
    }
    if (!layer.particle.empty() && layer.emitter == -1) {
      layer.emitter = g_ParticleManager.Create(layer.particle.c_str());
      g_ParticleManager.Start(layer.emitter);
      g_ParticleManager.SetPosition(layer.emitter, &layer.fx_position, true);
    }
    if (!layer.animation.empty() && layer.anim == -1) {
      layer.CreateAnimation();
      g_AnimationLibrary.Update(layer.anim, g_Engine->Timer_GetFrameDelta());
    }
    // The lowest of the three wins: a layer at 200 in a movie faded to 120, with the limit at 255,
    // draws at 120.
    int alpha = int(std::min({layer.alpha, movie_alpha, float(alpha_limit)}));
    alpha = std::clamp(alpha, 0, 255);
    const float s = layer.scale * (scale ? *scale : 1.0f);
    // The layer's own positions are scaled, then shifted: a movie drawn at an
    // object's place with its scale stays at that place.
    if (layer.sprite) {
      const uint32_t colour = uint32_t(alpha) << 24 | 0xFFFFFFu;
      const engVector at = layer.position + shift;
      DrawSpriteEx(layer.sprite.get(), at.x, at.y, layer.rotation, s, s, &colour, nullptr);
    }
    // With a position of (100, 50), a scale of 2 and a shift of (10, 0) the animation lands at
    // (210, 100).
    const engVector anim = layer.anim_position * s + shift;
    g_AnimationLibrary.Render(layer.anim, anim.x, anim.y, layer.rotation, &s, &alpha);
    layer.avi->x = layer.anim_position.x + shift.x;
    layer.avi->y = layer.anim_position.y + shift.y;
    layer.avi->Render(alpha);
    if (layer.emitter != -1) {
      const engVector fx = layer.fx_position * s + shift;
      g_ParticleManager.SetPosition(layer.emitter, &fx, true);
      g_ParticleManager.SetScale(layer.emitter, s);
      g_ParticleManager.Render(layer.emitter, &alpha, false);
    }
  }
}

bool CLayeredMovie::SkipStage() {
  const auto playing = std::find_if(layers.begin(), layers.end(), [](const TMovieLayer& layer) {
    return !layer.avi->IsStopped();
  });
  if (playing == layers.end()) return false;
  playing->avi->Stop();
  playing->life_clock = playing->life_time;
  // The partner is the first layer without a video that has the same delay as the skipped one; its
  // life is used up too, so both stages' parts go together.
  const auto partner = std::find_if(layers.begin(), layers.end(), [&](const TMovieLayer& layer) {
    return layer.movie_avi.empty() && layer.enable_time == playing->enable_time;
  });
  if (partner != layers.end()) partner->life_clock = partner->life_time;
  const auto next = playing + 1;
  if (next == layers.end()) {
    ended = true;
    return true;
  }
  // A following layer without a video ends the movie, as it does in UpdateTracksLayer when a video
  // stops just before such a layer.
  if (next->movie_avi.empty()) ended = true;
  // The clocks land 1.0 short of the next delay: for a stage due at 12 they read 11.
  for (TMovieLayer& layer : layers) layer.enable_clock = next->enable_time - 1.0f;
  return true;
}

void CLayeredMovie::PrepareLayers() {
  for (TMovieLayer& layer : layers) {
    layer.CreateAnimation();
    // A file that cannot be opened leaves the layer without video (logged).
    if (!layer.avi->IsPlaying() && !layer.movie_avi.empty()) (void)layer.avi->Open(layer.movie_avi);
  }
}

void CLayeredMovie::ClearLayers() {
  for (TMovieLayer& layer : layers) layer.ReleaseMedia();
  layers.clear();
}
