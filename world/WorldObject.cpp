/*
 * Steps a scene object through the states of its description and runs the current state's movies,
 * clips, sounds and emitters. The media sit in the description, which counts the objects using it,
 * while the object keeps borrowed transition pointers, its attached emitter and its sound channel.
 * Loading comes first, then InitStates, then Update per frame. NextState hands the old state's
 * transition media to the object, and Update plays them out. ReleaseStates gives the uses back and
 * can run again, as it does from the destructor.
 */
#include "world/WorldObject.h"

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TextConvert.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "media/AVIObject.h"
#include "media/LayeredMovieLibrary.h"
#include "media/Light.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/ObjectAction.h"
#include "world/ObjectImages.h"
#include "world/WorldDialogHooks.h"
#include "world/WorldGame.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Without an engine the lower limit is the result, so timings stay within their range.
float RandomIn(float low, float high) {
  return g_Engine ? g_Engine->Random_FloatInRange(low, high) : low;
}

// An id of -1 means no emitter; resetting it makes a second call harmless.
void DeleteEmitter(int& id) {
  if (id != -1) g_ParticleManager.Delete(id);
  id = -1;
}

void ReleaseMovie(CLayeredMovie*& movie) {
  if (movie) g_LayeredMovieLibrary.Release(movie);
  movie = nullptr;
}

// One emitter's fire and wait cycle: it emits for a drawn fire time, pauses
// for a drawn wait, and so on; a disabled object's emitter stops.
void RunParticleCycle(int emitter, float& wait, float& fire, float waitMin, float waitMax,
                      float fireMin, float fireMax, bool enabled, float dt) {
  // The wait blocks a start until it reaches 0. After a stop with a drawn wait of 3 and a dt of
  // 0.5, six updates count it down and the seventh starts the emitter, provided it counts as dead
  // from the stop on.
  if (g_ParticleManager.IsAlive(emitter) && !enabled) g_ParticleManager.Stop(emitter, false);
  if (!g_ParticleManager.IsAlive(emitter) && enabled && wait <= 0.0f) {
    g_ParticleManager.Start(emitter);
    fire = RandomIn(fireMin, fireMax);
  }
  wait -= dt;
  if (enabled && g_ParticleManager.IsAlive(emitter)) {
    fire -= dt;
    if (fire <= 0.0f) {
      wait = RandomIn(waitMin, waitMax);
      // A drawn wait of 0 leaves the emitter running without a pause; fire stays at or below 0, so
      // the next update draws a wait again.
      if (wait > 0.0f) g_ParticleManager.Stop(emitter, false);
    }
  }
  g_ParticleManager.UpdateEmitter(dt, emitter);
}

}  // namespace

// Fields are reset as they are released, so a repeated call frees nothing twice. Objects'
// transition pointers refer to this media and must not be used afterwards.
void ReleaseDescriptionMedia(THidingObjectDesc& desc) {
  for (TStateHidingObjDesc& state : desc.states) {
    DeleteEmitter(state.particle_emitter);
    DeleteEmitter(state.trans_particle_emitter);
    ReleaseMovie(state.movie_instance);
    ReleaseMovie(state.mode_movie_instance);
    ReleaseMovie(state.click_movie_instance);
    ReleaseMovie(state.translate_movie_instance);
    // The player is shared, so reset drops just this reference; Stop ends playback even if another
    // holder remains.
    if (state.translate_avi_player) state.translate_avi_player->Stop();
    state.translate_avi_player.reset();
    if (state.mode_avi) state.mode_avi->Stop();
    state.mode_avi.reset();
    for (TObjectParticles& extra : state.particles_array) DeleteEmitter(extra.emitter);
  }
}

// Derived parts are already gone here, so a derived class that overrides ReleaseStates must
// release its own resources in its own destructor.
CWorldObject::~CWorldObject() { CWorldObject::ReleaseStates(); }

bool CWorldObject::LoadByName(const char*) { return false; }

// Takes the media use and stores each state's action index, which IsInteractive and GetStateAction
// read later. It does not set the description field, through which the base GetDescription finds
// the states.
bool CWorldObject::LoadFromDescription(THidingObjectDesc* desc) {
  if (!desc) return false;
  UseDescriptionMedia(desc);
  for (TStateHidingObjDesc& state : desc->states) state.action = FindObjectActionIndex(state.mode);
  if (current_state >= 0 && current_state < static_cast<int>(desc->states.size())) {
    TStateHidingObjDesc& state = desc->states[static_cast<size_t>(current_state)];
    particle_wait = RandomIn(state.particle_wait_min_limit, state.particle_wait_max_limit);
    // These waits are stored in the description and so shared by its users, whereas particle_wait
    // belongs to this object.
    for (TObjectParticles& extra : state.particles_array)
      extra.wait = RandomIn(extra.particle_wait_min_limit, extra.particle_wait_max_limit);
  }
  return true;
}

bool CWorldObject::InitStates() {
  previous_state = -1;
  THidingObjectDesc* desc = GetDescription();
  if (!desc || current_state < 0) return true;
  // States already passed need no transition media: with four states and current_state 2, only
  // states 2 and 3 are prepared. Instances that another user of the description has created are
  // kept. A movie or clip that cannot be opened does not make the call fail.
  for (size_t i = static_cast<size_t>(current_state); i < desc->states.size(); ++i) {
    TStateHidingObjDesc& state = desc->states[i];
    if (!state.translate_movie_instance && !state.translate_movie.empty()) {
      state.translate_movie_instance = g_LayeredMovieLibrary.Acquire(state.translate_movie.c_str());
      if (state.translate_movie_instance) state.translate_movie_instance->PrepareLayers();
    }
    if (!state.translate_avi.empty() && !state.translate_avi_player) {
      state.translate_avi_player = std::make_shared<CAVIObject>();
      std::u16string wide;
      if (!Utf8ToWide(state.translate_avi, wide) || !state.translate_avi_player->Open(wide))
        g_Engine->System_LogRefusal("World object: AVI \"%s\" not opened",
                                    state.translate_avi.c_str());
    }
  }
  return true;
}

// The early return counts an object once per description. With two users, the first to leave
// lowers the count to 1 and the media stay; the second lowers it to 0 and frees them.
void CWorldObject::UseDescriptionMedia(THidingObjectDesc* desc) {
  if (m_MediaUse == desc || !desc) return;
  if (m_MediaUse && --m_MediaUse->media_users <= 0) ReleaseDescriptionMedia(*m_MediaUse);
  m_MediaUse = desc;
  ++desc->media_users;
}

void CWorldObject::ReleaseStates() {
  if (m_MediaUse) {
    THidingObjectDesc* desc = m_MediaUse;
    // Cleared before the count drops, so a second ReleaseStates cannot give the same use back
    // twice.
    m_MediaUse = nullptr;
    if (--desc->media_users <= 0) {
      desc->media_users = 0;
      ReleaseDescriptionMedia(*desc);
    }
  }
  for (const std::string& name : m_ImageUses) {
    // Uses are given back by name through a local slot, which leaves the description's own image
    // pointers out of the call.
    engQuadSprite* slot = nullptr;
    ReleaseCachedImage(name, &slot);
  }
  m_ImageUses.clear();
  // Lets TakeImageUses count the images afresh if the object is loaded again.
  m_ImageUsesTaken = false;
  // Both point into the states' media, which the description holds.
  transition_movie = nullptr;
  transition_avi = nullptr;
  found_effect.Release();
  disappear_effect.Release();
  DeleteEmitter(attached_emitter);
  DeleteEmitter(transition_emitter);
  if (loop_sound_channel != -1) g_SoundManager.StopChannel(loop_sound_channel);
  loop_sound_channel = -1;
}

void CWorldObject::Update(float dt) {
  // With fade_mode 0, a click_alpha of 120 jumps to 255 and the mode becomes 1; the idle value -1
  // is left alone.
  if (fade_mode == 0 && click_alpha >= 0.0f && click_alpha <= 255.0f) {
    click_alpha = 255.0f;
    fade_mode = 1;
  }
  if (transition_movie) {
    transition_movie->Update(dt);
    if (transition_movie->ended) EndTransitionMovie();
  }
  if (transition_avi) {
    transition_avi->Update(dt);
    // Just the pointer is dropped, because the state owns the player and can play it again.
    if (!transition_avi->IsPlaying()) transition_avi = nullptr;
  }
  // The index is lowered to the last state here, so an object that has stepped past the end keeps
  // its last state's media running.
  TStateHidingObjDesc* state = GetCurrentState();
  if (state) {
    if (state->light) state->light->Update(dt);
    if (state->movie_instance) state->movie_instance->Update(dt);
    if (state->mode_movie_instance) state->mode_movie_instance->Update(dt);
    if (state->click_movie_instance) {
      state->click_movie_instance->Update(dt);
      // Back to the idle value once the click movie is over.
      if (state->click_movie_instance->ended) click_alpha = -1.0f;
    }
    if (state->mode_avi) state->mode_avi->Update(dt);
    if (state->particle_emitter != -1)
      RunParticleCycle(state->particle_emitter, particle_wait, particle_fire,
                       state->particle_wait_min_limit, state->particle_wait_max_limit,
                       state->particle_fire_min_limit, state->particle_fire_max_limit, enabled, dt);
    for (TObjectParticles& extra : state->particles_array)
      if (extra.emitter != -1)
        RunParticleCycle(extra.emitter, extra.wait, extra.fire, extra.particle_wait_min_limit,
                         extra.particle_wait_max_limit, extra.particle_fire_min_limit,
                         extra.particle_fire_max_limit, enabled, dt);
  }
  if (transition_emitter != -1) {
    g_ParticleManager.UpdateEmitter(dt, transition_emitter);
    transition_time -= dt;
    // The comparison is strict: a time of 0.5 with a dt of 0.25 passes 0.25 and 0, and the third
    // update stops the emitter. It stays held until it is no longer alive.
    if (transition_time < 0.0f) g_ParticleManager.Stop(transition_emitter, false);
    // The emitter belongs to the state it left; only the object's hold ends.
    if (!g_ParticleManager.IsAlive(transition_emitter)) transition_emitter = -1;
  }
}

void CWorldObject::EndTransitionMovie() {
  if (!transition_movie) return;
  // The copy is needed because ReleaseMovie nulls the fields being compared. Afterwards those
  // states have no transition movie until InitStates acquires it again.
  CLayeredMovie* movie = transition_movie;
  transition_movie = nullptr;
  // Each state holding it acquired it once.
  if (THidingObjectDesc* desc = GetDescription())
    for (TStateHidingObjDesc& state : desc->states)
      if (state.translate_movie_instance == movie) ReleaseMovie(state.translate_movie_instance);
}

void CWorldObject::PlaySoundFx(const std::string& name, bool looped, int* channel) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // The channel is left untouched on this path, so loop_sound_channel stays -1 and StartLoopSound
  // can try again later.
  if (!profile || name.empty()) return;
  const int played = g_SoundManager.Play(name.c_str(), looped, profile->options.sound_volume, true);
  if (channel) *channel = played;
}

void CWorldObject::NextState() {
  // The old loop must stop before a new one overwrites the channel, or nothing could stop it any
  // more.
  if (loop_sound_channel != -1) g_SoundManager.StopChannel(loop_sound_channel);
  loop_sound_channel = -1;
  THidingObjectDesc* desc = GetDescription();
  if (desc) g_HintEvents.iterated_object = desc->type;
  // StateAt does not lower the index, so the last transition is not repeated: with three states,
  // the step from 2 to 3 plays state 2's transition, and the step from 3 to 4 plays none.
  if (TStateHidingObjDesc* old = StateAt(current_state)) {
    if (transition_avi) {
      if (transition_avi->IsPlaying()) transition_avi->Stop();
      transition_avi = nullptr;
    }
    // Must precede the read of the old state's movie: if that state holds the same instance, this
    // releases it and the step goes on without a movie.
    if (transition_movie && !transition_movie->ended) EndTransitionMovie();
    transition_movie = old->translate_movie_instance;
    if (!old->translate_avi.empty() && old->translate_avi_player) {
      transition_avi = old->translate_avi_player.get();
      transition_avi->Play();
      transition_avi->x = position.x + old->avi_pos.x;
      transition_avi->y = position.y + old->avi_pos.y;
      transition_avi->Update(1.0f);
    }
    // The emitter is created on first use and kept in the state, so leaving this state again
    // reuses it.
    if (old->trans_particle_emitter == -1)
      old->trans_particle_emitter = g_ParticleManager.Create(old->trans_particle.c_str());
    transition_emitter = old->trans_particle_emitter;
    transition_offset = old->trans_particle_pos;
    if (transition_emitter != -1) g_ParticleManager.Start(transition_emitter);
    transition_time = old->trans_particle_time;
    if (transition_movie) transition_movie->Update(0.0f);
    // A one-shot sound plays on leaving its state, a looped one on entering it, below.
    if (!old->loop_sound) PlaySoundFx(old->sound_fx, false, nullptr);
  }
  previous_state = current_state;
  current_state += 1;
  if (TStateHidingObjDesc* now = StateAt(current_state)) {
    // Keeping the channel lets the next step or ReleaseStates stop the loop.
    if (now->loop_sound) PlaySoundFx(now->sound_fx, true, &loop_sound_channel);
    // -1, the reader's default, names no group.
    if (now->delete_task >= 0 && g_WorldDialogHooks.removeTask)
      g_WorldDialogHooks.removeTask(now->delete_task);
    if (now->add_task >= 0 && g_WorldDialogHooks.addTask) g_WorldDialogHooks.addTask(now->add_task);
  }
  // The new state starts with its main picture; GetDisplayImage picks the second one only while
  // this is false.
  primary_look = true;
}

TStateHidingObjDesc* CWorldObject::StateAt(int index) {
  THidingObjectDesc* desc = GetDescription();
  if (!desc || index < 0 || index >= static_cast<int>(desc->states.size())) return nullptr;
  return &desc->states[static_cast<size_t>(index)];
}

void CWorldObject::SetPosition(float x, float y) { position = engVector(x, y); }

void CWorldObject::OnFound() { Detach(); }

void CWorldObject::Detach() { g_WorldObjectRegistry.DetachObject(this); }

engVector CWorldObject::GetPosition() const { return position; }

THidingObjectDesc* CWorldObject::GetDescription() { return description; }

// Base defaults for the animation values: what is set is dropped, and reads give 0.
void CWorldObject::SetAnimIdle(float) {}
float CWorldObject::GetAnimIdle() const { return 0.0f; }
void CWorldObject::SetAnimBegin(float) {}
float CWorldObject::GetAnimBegin() const { return 0.0f; }
void CWorldObject::GetMovieName(std::string&) const {}

void CWorldObject::AttachParticle(const std::string& name) {
  // The old emitter goes first, since its id is about to be overwritten. If the new id is -1,
  // starting and stopping do nothing.
  DeleteEmitter(attached_emitter);
  attached_emitter = g_ParticleManager.Create(name.c_str());
}

void CWorldObject::StartAttachedParticle() {
  if (attached_emitter != -1) g_ParticleManager.Start(attached_emitter);
}

void CWorldObject::StopAttachedParticle() {
  if (attached_emitter != -1) g_ParticleManager.Stop(attached_emitter, false);
}

TStateHidingObjDesc* CWorldObject::GetCurrentState() {
  THidingObjectDesc* desc = GetDescription();
  if (!desc || desc->states.empty()) return nullptr;
  int index = current_state;
  const int last = static_cast<int>(desc->states.size()) - 1;
  // With three states, index 5 yields state 2 here but null from StateAt. The pointer leads into
  // the states vector, so it must not be kept across a change of that vector.
  if (index > last) index = last;
  if (index < 0) return nullptr;
  return &desc->states[static_cast<size_t>(index)];
}

// The index is not checked: one past the end reads as the last state through GetCurrentState, a
// negative one as no state.
void CWorldObject::SetState(int index) {
  previous_state = current_state;
  current_state = index;
}

int CWorldObject::GetStateAction() {
  const TStateHidingObjDesc* state = GetCurrentState();
  return state ? state->action : -1;
}

// This and the similar queries below answer false, or an empty string, without a current state, so
// callers need no check of their own.
bool CWorldObject::IsScaleTranslate() {
  const TStateHidingObjDesc* state = GetCurrentState();
  return state && state->scale_translate;
}
bool CWorldObject::IsAutoPlay() {
  const TStateHidingObjDesc* state = GetCurrentState();
  return state && state->auto_play;
}
bool CWorldObject::IsActiveObj() {
  const TStateHidingObjDesc* state = GetCurrentState();
  return state && state->active_obj;
}
bool CWorldObject::IsAcceptObj() {
  const TStateHidingObjDesc* state = GetCurrentState();
  return state && state->accept_obj;
}
bool CWorldObject::IsIterateObj() {
  const TStateHidingObjDesc* state = GetCurrentState();
  return state && state->iterate_obj;
}

std::string CWorldObject::GetFalseInventoryClickDialog() {
  const TStateHidingObjDesc* state = GetCurrentState();
  return state ? state->false_inventory_click_dialog : std::string();
}
std::string CWorldObject::GetInventoryCastObj() {
  const TStateHidingObjDesc* state = GetCurrentState();
  return state ? state->inventory_cast_obj : std::string();
}
std::string CWorldObject::GetModeParam() {
  const TStateHidingObjDesc* state = GetCurrentState();
  return state ? state->mode_param : std::string();
}
std::string CWorldObject::GetModeParam2() {
  const TStateHidingObjDesc* state = GetCurrentState();
  return state ? state->mode_param2 : std::string();
}

bool CWorldObject::GetStateCursor(std::string& out) {
  const TStateHidingObjDesc* state = GetCurrentState();
  if (!state) return false;
  out = state->cursor;
  return true;
}

std::string CWorldObject::GetName() {
  const THidingObjectDesc* desc = GetDescription();
  return desc ? desc->name : std::string();
}
std::string CWorldObject::GetTypeName() {
  const THidingObjectDesc* desc = GetDescription();
  return desc ? desc->type : std::string();
}
std::string CWorldObject::GetDragSpriteName() {
  const THidingObjectDesc* desc = GetDescription();
  return desc ? desc->drag_spt : std::string();
}

bool CWorldObject::IsInteractive() {
  const TStateHidingObjDesc* state = GetCurrentState();
  if (!state) return false;
  const int action = state->action;
  // The two excluded actions do not rule the object out; like -1, they fall through to the
  // sub-game question below.
  if (action != -1 && action != static_cast<int>(EObjectAction::AutoPlayGame) &&
      action != static_cast<int>(EObjectAction::WaitTime))
    return true;
  // Null until the games' layer installs its answers, and the object then counts as not
  // interactive.
  CWorldGame* played = g_PlayedGames.current();
  return played && played->FindSubGameForObject(this) != -1;
}

void CWorldObject::StartLoopSound() {
  const TStateHidingObjDesc* state = StateAt(current_state);
  // Past the last state there is nothing to play, and a channel already held prevents a second
  // copy of the loop.
  if (!state || !state->loop_sound || loop_sound_channel != -1) return;
  PlaySoundFx(state->sound_fx, true, &loop_sound_channel);
}

std::string CWorldObject::GetOverSound() {
  THidingObjectDesc* desc = GetDescription();
  // The flag is tested before any state is read.
  if (!desc || desc->loading.IsSet()) return {};
  const TStateHidingObjDesc* state = GetCurrentState();
  return state ? state->over_sprite_sound : std::string();
}
