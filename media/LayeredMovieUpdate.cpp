// The two update modes of a layered movie: the movie's own clock and fade,
// then each layer's life and actions.
#include <algorithm>
#include <string_view>

#include "engine/GeometryMotion.h"
#include "media/AVIObject.h"
#include "media/AnimationLibrary.h"
#include "media/LayeredMovie.h"
#include "media/ParticleManager.h"

namespace {

// Moves value x factor toward target x factor at the speed of
// MovePointTowards; false once arrived.
bool MoveScaled(float& value, float target, float factor, float speed) {
  engVector point(value * factor, 0.0f), goal(target * factor, 0.0f);
  const bool moving = MovePointTowards(&point, &goal, speed);
  value = point.x / factor;
  return moving;
}

void FadeIn(TMovieLayer& layer) {
  MoveScaled(layer.alpha, layer.max_alpha, 10.0f, layer.alpha_enable_coeff);
}
void FadeOut(TMovieLayer& layer) {
  MoveScaled(layer.alpha, 0.0f, 10.0f, layer.alpha_disable_coeff);
}

bool IsKnownKind(std::string_view type) {
  return type == "move" || type == "rotate" || type == "scale";
}

// Puts the layer where the action has got to, a fraction of the way from its
// start values to its targets.
void Interpolate(TMovieLayer& layer, const TMovieAction& action, float fraction) {
  if (action.type == "move") {
    layer.position =
        action.start_position + (action.move_position - action.start_position) * fraction;
    layer.fx_position =
        action.start_fx_position + (action.fx_target - action.start_fx_position) * fraction;
    layer.anim_position =
        action.start_anim_position + (action.anim_target - action.start_anim_position) * fraction;
  } else if (action.type == "rotate") {
    layer.rotation = action.start_rotation + (action.rotation - action.start_rotation) * fraction;
  } else if (action.type == "scale") {
    layer.scale = action.start_scale + (action.scale - action.start_scale) * fraction;
  }
}

// A finished action's kind hands the layer's values on to every action as
// start values, so the next action of that kind goes on from here.
void HandOn(TMovieLayer& layer, const TMovieAction& finished) {
  for (TMovieAction& action : layer.actions) {
    if (finished.type == "move") {
      action.start_position = layer.position;
      action.start_fx_position = layer.fx_position;
      action.start_anim_position = layer.anim_position;
    } else if (finished.type == "rotate") {
      action.start_rotation = layer.rotation;
    } else if (finished.type == "scale") {
      action.start_scale = layer.scale;
    }
  }
}

}  // namespace

bool CLayeredMovie::AdvanceMovie(float dt) {
  if (ended && !(flags & kRepeat)) return false;
  movie_time += dt;
  ended = false;
  if (movie_time >= life_time) {
    if (fast_stop)
      ended = true;
    else if (!MoveScaled(movie_alpha, 0.0f, 10.0f, 2.0f))
      ended = true;
  }
  return true;
}

void CLayeredMovie::UpdateSimple(float dt) {
  if (!AdvanceMovie(dt)) return;
  for (TMovieLayer& layer : layers) UpdateSimpleLayer(layer, dt);
  if (ended && (flags & kRepeat)) Restart(false);
}

void CLayeredMovie::UpdateSimpleLayer(TMovieLayer& layer, float dt) {
  g_ParticleManager.UpdateEmitter(dt, layer.emitter);
  g_AnimationLibrary.Update(layer.anim, dt);
  layer.avi->Update(dt);
  if (layer.dying) {
    FadeOut(layer);
    return;
  }
  if (!layer.enabled) {
    layer.enable_clock += dt;
    if (layer.enable_clock < layer.enable_time) return;
    layer.enabled = true;
  }
  FadeIn(layer);
  layer.life_clock += dt;
  if (layer.life_clock >= layer.life_time) {
    layer.dying = true;
    return;
  }
  bool inProgress = false;
  for (TMovieAction& action : layer.actions) {
    if (action.done) continue;
    if (!action.started) {
      action.start_clock += dt;
      if (action.start_clock < action.on_time) continue;
      action.started = true;
    }
    if (action.type == "move") {
      const bool moving = MovePointTowards(&layer.position, &action.move_position, action.coeff);
      MovePointTowards(&layer.fx_position, &action.fx_target, action.coeff);
      MovePointTowards(&layer.anim_position, &action.anim_target, action.coeff);
      action.done = !moving;
    } else if (action.type == "rotate") {
      action.done = !MoveScaled(layer.rotation, action.rotation, 1000.0f, action.coeff);
    } else if (action.type == "scale") {
      action.done = !MoveScaled(layer.scale, action.scale, 1000.0f, action.coeff);
    }
    if (!action.done) {
      inProgress = true;
      break;
    }
  }
  if (inProgress || !layer.loop) return;
  layer.rotation = 0.0f;
  layer.scale = 1.0f;
  layer.ResetPositions();
  for (TMovieAction& action : layer.actions) action.done = false;
}

void CLayeredMovie::UpdateTracks(float dt) {
  if (!AdvanceMovie(dt)) return;
  bool endAfter = false;
  for (size_t i = 0; i < layers.size(); ++i) endAfter |= UpdateTracksLayer(i, dt);
  if (ended && (flags & kRepeat)) Restart(false);
  // After the repeat check: a repeating movie ended this way clears the end
  // in its next update.
  if (endAfter) ended = true;
}

bool CLayeredMovie::UpdateTracksLayer(size_t index, float dt) {
  TMovieLayer& layer = layers[index];
  if (layer.enabled && !layer.dying) {
    if (!layer.sound_started) {
      layer.sound.Start();
      layer.sound_started = true;
    }
    layer.sound.Update(dt);
  }
  g_ParticleManager.UpdateEmitter(dt, layer.emitter);
  layer.CreateAnimation();
  bool endsMovie = false;
  if (layer.avi->IsStopped()) {
    layer.enabled = false;
    endsMovie = index + 1 < layers.size() && layers[index + 1].movie_avi.empty();
  }
  if (layer.enabled) {
    g_AnimationLibrary.Update(layer.anim, dt);
    layer.avi->Update(dt);
  }
  if (layer.dying) {
    if (layer.loop) {
      layer.life_clock = 0.0f;
      layer.ResetPositions();
      layer.dying = false;
    } else {
      FadeOut(layer);
    }
    return endsMovie;
  }
  if (!layer.enabled) {
    layer.enable_clock += dt;
    if (layer.enable_clock < layer.enable_time) return endsMovie;
    // A video that plays on (a repeating movie's restart) or has stopped is
    // not opened again: opening would drop the playing one's decoder, and a
    // stopped one shows nothing more.
    CAVIObject& video = *layer.avi;
    const bool fresh = !video.IsPlaying() && !video.IsStopped();
    if (fresh && !layer.movie_avi.empty()) {
      // A file that cannot be opened leaves the layer without video (logged).
      (void)video.Open(layer.movie_avi);
      video.loop = layer.loop;
    }
    layer.enabled = true;
    if (fresh) video.Play();
  }
  FadeIn(layer);
  layer.life_clock += dt;
  if (layer.life_clock >= layer.life_time) {
    layer.dying = true;
    layer.sound.Stop(false);
    layer.sound_started = false;  // a looping layer's next life plays it again
    return endsMovie;
  }
  ActTracks(layer, dt);
  return endsMovie;
}

void CLayeredMovie::ActTracks(TMovieLayer& layer, float dt) {
  std::vector<std::string_view> busy;  // kinds whose track an earlier action holds
  bool anyStarted = false, allDone = true;
  for (TMovieAction& action : layer.actions) {
    if (action.done) {
      anyStarted = true;
      continue;
    }
    if (!action.started) {
      action.start_clock += dt;
      if (action.start_clock < action.on_time) continue;
      action.started = true;
      action.start_position = layer.position;
      action.start_fx_position = layer.fx_position;
      action.start_anim_position = layer.anim_position;
      action.start_rotation = layer.rotation;
      action.start_scale = layer.scale;
    }
    anyStarted = true;
    const bool waits = std::find(busy.begin(), busy.end(), action.type) != busy.end();
    if (waits || !IsKnownKind(action.type)) {  // another kind changes nothing, never ends
      busy.push_back(action.type);
      allDone = false;
      continue;
    }
    if (!(action.coeff > 0.0f)) {
      // No duration: done at once, at the target.
      Interpolate(layer, action, 1.0f);
      action.done = true;
    } else {
      const float fraction = action.run_clock / action.coeff;
      action.run_clock += dt;
      Interpolate(layer, action, fraction);
      action.done = action.run_clock >= action.coeff;
    }
    if (action.done) {
      HandOn(layer, action);
    } else {
      busy.push_back(action.type);
      allDone = false;
    }
  }
  // A looping layer starts its actions over once every started one is done.
  if (!layer.loop || !anyStarted || !allDone) return;
  layer.rotation = 0.0f;
  layer.scale = 1.0f;
  layer.ResetPositions();
  layer.sound.Stop(false);
  layer.sound_started = false;
  for (TMovieAction& action : layer.actions) {
    action.started = action.done = false;
    action.run_clock = 0.0f;
  }
}
