// The media a world object's state plays on request: click movie, mode movie
// and mode AVI clip.
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TextConvert.h"
#include "media/AVIObject.h"
#include "media/LayeredMovieLibrary.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

void CWorldObject::PlayClickAnimation() {
  TStateHidingObjDesc* state = GetCurrentState();
  if (click_alpha != -1.0f || !state) return;
  if (!state->click_movie_instance)
    state->click_movie_instance = g_LayeredMovieLibrary.Acquire(state->click_anim.c_str());
  if (!state->click_movie_instance) return;
  fade_mode = 0;
  click_alpha = 255.0f;
  state->click_movie_instance->Restart(false);
}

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
    state->mode_avi = std::make_shared<CAVIObject>();
    std::u16string wide;
    if (!Utf8ToWide(state->mode_param, wide) || !state->mode_avi->Open(wide))
      if (g_Engine) g_Engine->System_Log("World object: AVI \"%s\" not opened",
                                         state->mode_param.c_str());
  }
  CAVIObject& clip = *state->mode_avi;
  clip.loop = loop;
  if (clip.IsPlaying()) return;
  clip.Play();
  clip.Update(1.0f);
}

bool CWorldObject::IsInMiniGameField() {
  auto& fields = g_WorldObjectRegistry.fields;
  if (fields.empty() || !g_CurrentMiniGame) return false;
  const TWorldFieldGroup& field = fields.rbegin()->second;
  if (!(field.owner == TGameRef(g_CurrentMiniGame))) return false;
  const std::string name = GetName();
  for (const auto& object : field.objects)
    if (object->GetName() == name) return true;
  return false;
}
