// The media a world object's state plays on request: click movie, mode movie
// and mode AVI clip; and the drawing of the current state's media.
#include <algorithm>

#include "app/player/Profile.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TextConvert.h"
#include "engine/ViewTransform.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "media/AVIObject.h"
#include "media/LayeredMovieLibrary.h"
#include "media/Light.h"
#include "media/ParticleManager.h"
#include "world/ObjectAction.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

// Does nothing unless click_alpha is -1, so a click movie whose alpha is still in use is not
// started over. RenderStateMedia later reads click_alpha as the opacity of this movie.
void CWorldObject::PlayClickAnimation() {
  TStateHidingObjDesc* state = GetCurrentState();
  if (click_alpha != -1.0f || !state) return;
  // The movie is acquired on first use and kept in the state, so later clicks only restart it. A
  // failed acquire leaves click_alpha at -1, and the next click tries again.
  if (!state->click_movie_instance)
    state->click_movie_instance = g_LayeredMovieLibrary.Acquire(state->click_anim.c_str());
  if (!state->click_movie_instance) return;
  fade_mode = 0;
  click_alpha = 255.0f;
  state->click_movie_instance->Restart(false);
}

// Can be requested repeatedly: the first call acquires the movie, and later calls restart it only
// once it has ended, so a running movie is not disturbed.
void CWorldObject::PlayStateMovie() {
  TStateHidingObjDesc* state = GetCurrentState();
  if (!state) return;
  if (!state->mode_movie_instance) {
    state->mode_movie_instance = g_LayeredMovieLibrary.Acquire(state->mode_param.c_str());
    if (state->mode_movie_instance) state->mode_movie_instance->Update(0.0f);
  } else if (state->mode_movie_instance->ended) {
    state->mode_movie_instance->Restart(false);
  }
}

void CWorldObject::PlayStateAvi(bool loop) {
  TStateHidingObjDesc* state = GetCurrentState();
  if (!state) return;
  if (!state->mode_avi) {
    // The clip is stored before it is opened, so a failed open is logged once and not tried again
    // while the state keeps the object.
    state->mode_avi = std::make_shared<CAVIObject>();
    std::u16string wide;
    if (!Utf8ToWide(state->mode_param, wide) || !state->mode_avi->Open(wide))
      if (g_Engine)
        g_Engine->System_LogRefusal("World object: AVI \"%s\" not opened",
                                    state->mode_param.c_str());
  }
  CAVIObject& clip = *state->mode_avi;
  // Set before the playing test, so a call on a running clip changes its looping without
  // restarting it.
  clip.loop = loop;
  if (clip.IsPlaying()) return;
  clip.Play();
  clip.Update(1.0f);
}

bool CWorldObject::IsInMiniGameField() {
  auto& fields = g_WorldObjectRegistry.fields;
  CWorldGame* window = g_PlayedGames.window();
  if (fields.empty() || !window) return false;
  // Only the last field in the container's order is examined, and it must belong to the window
  // being played. Objects are then matched by name, not by identity.
  const TWorldFieldGroup& field = fields.rbegin()->second;
  if (!(field.owner == TGameRef(window))) return false;
  const std::string name = GetName();
  for (const auto& object : field.objects)
    if (object->GetName() == name) return true;
  return false;
}

namespace {

// Whether a layer-2 dialog of that name is shown.
bool DialogShown(const char* name) {
  const CBaseGui* dialog = g_GuiManager.GetDialog(2, name);
  return dialog && dialog->IsVisible();
}

void DrawEmitter(int emitter, const engVector& at, float scale, const int* alpha_limit) {
  g_ParticleManager.SetPosition(emitter, &at, true);
  g_ParticleManager.SetScale(emitter, scale);
  g_ParticleManager.Render(emitter, alpha_limit, true);
}

float RandomIn(float low, float high) {
  return g_Engine ? g_Engine->Random_FloatInRange(low, high) : low;
}

}  // namespace

// Draws in a fixed order, later media over earlier ones. Several media are acquired or created in
// one call and first drawn in the next.
void CWorldObject::RenderStateMedia(float x, float y, const int* alpha_limit) {
  const engVector p = g_ViewTransform.ToScreen(engVector(x, y));
  // A state index below 0 names no state: no state, no media.
  TStateHidingObjDesc* current = GetCurrentState();
  if (!current) return;
  TStateHidingObjDesc& state = *current;
  const int limit = alpha_limit ? *alpha_limit : 255;
  if (CLayeredMovie* click = state.click_movie_instance; click && !click->ended) {
    click->alpha_limit = std::min(static_cast<int>(click_alpha), limit);
    click->Render(&p, &scale);
  }
  if (CLayeredMovie* mode = state.mode_movie_instance; mode && !mode->ended) {
    int alpha = limit;
    // The mode movie fades in as the click movie fades out. With a limit of 200 and click_alpha
    // 180, the click movie gets 180 and the mode movie min(200, 255 - 180) = 75.
    if (click_alpha != -1.0f) alpha = std::min(alpha, 255 - static_cast<int>(click_alpha));
    mode->alpha_limit = alpha;
    mode->Render(&p, &scale);
    // A mode movie that has not ended replaces everything below: light, emitters, state movie,
    // transitions and AVI clip are skipped for this call.
    return;
  }
  if (state.light) {
    // The light takes the unconverted x and y, while the movies and emitters are placed at the
    // screen point p.
    state.light->x = x + state.LightDelta.x;
    state.light->y = y + state.LightDelta.y;
    state.light->Render();
  }
  bool show = true;
  // Emitters that will not be drawn are deleted, not forgotten, so none leaks.
  if (g_PlayedGames.window() && !IsInMiniGameField()) {
    // Also stops the creation branch below from making a new emitter in this same call.
    show = false;
    if (state.particle_emitter != -1) g_ParticleManager.Delete(state.particle_emitter);
    state.particle_emitter = -1;
  }
  // Drops an emitter whose effect can no longer be found. The branch below then runs with -1,
  // finds no effect either and creates nothing.
  if (state.particle_emitter != -1 && !g_ParticleManager.FindEffect(state.particle.c_str())) {
    g_ParticleManager.Delete(state.particle_emitter);
    state.particle_emitter = -1;
  }
  if (state.particle_emitter == -1) {
    // In free play an emitter is created only for a state with neither action nor cursor, or with
    // the Click action. This limits creation only; an existing emitter is still drawn.
    const bool allowed = !g_FreePlayMode || (state.action == -1 && state.cursor.empty()) ||
                         state.action == static_cast<int>(EObjectAction::Click);
    if (!IsEffectRunning() && show && allowed) {
      if (const TMagicEffectEntry* entry = g_ParticleManager.FindEffect(state.particle.c_str())) {
        state.hint_particle = entry->hide_on_active_hint;
        state.particle_emitter = g_ParticleManager.Create(state.particle.c_str());
        // A new emitter starts stopped, with a random wait between the state's two limits, or the
        // lower limit when there is no engine.
        if (state.particle_emitter != -1) g_ParticleManager.Stop(state.particle_emitter, true);
        particle_wait = RandomIn(state.particle_wait_min_limit, state.particle_wait_max_limit);
      }
    }
  } else if (!(state.hint_particle && DialogShown("hint_splash")) &&
             !DialogShown("dialog_dialogs_obj")) {
    // The offset grows with the object: at scale 0.5 a particle_pos.x of 40 puts the emitter 20 to
    // the right of p.
    DrawEmitter(state.particle_emitter, p + state.particle_pos * scale, scale, alpha_limit);
  }
  // The extra emitters skip the window, free play and dialog tests above. One that could not be
  // created stays at -1 and is tried again on the next call.
  for (TObjectParticles& extra : state.particles_array) {
    if (extra.emitter == -1) {
      extra.emitter = g_ParticleManager.Create(extra.particle.c_str());
      if (extra.emitter != -1) g_ParticleManager.Stop(extra.emitter, true);
      extra.wait = RandomIn(extra.particle_wait_min_limit, extra.particle_wait_max_limit);
    } else {
      DrawEmitter(extra.emitter, p + extra.particle_pos * scale, scale, alpha_limit);
    }
  }
  if (transition_emitter != -1)
    DrawEmitter(transition_emitter, p + transition_offset * scale, scale, alpha_limit);
  if (state.movie_instance) {
    if (alpha_limit) state.movie_instance->alpha_limit = *alpha_limit;
    state.movie_instance->Render(&p, nullptr);
  } else if (!state.movie.empty()) {
    state.movie_instance = g_LayeredMovieLibrary.Acquire(state.movie.c_str());
  }
  if (transition_movie) transition_movie->Render(&p, &scale);
  if (transition_avi) transition_avi->Render(255);
  if (state.mode_avi) {
    state.mode_avi->x = p.x + state.mode_delta.x;
    state.mode_avi->y = p.y + state.mode_delta.y;
    state.mode_avi->Render(255);
  }
}
