// Sound operations: absent until the audio layer lands; they answer as
// the engine does without a sound library.
#include "engine/Engine_Impl.h"

engEffect Engine_Impl::Effect_Load(const void*, uint32_t) {
  return 0;
}

void Engine_Impl::Effect_Free(engEffect) {
}

engChannel Engine_Impl::Effect_Play(engEffect) {
  return 0;
}

engChannel Engine_Impl::Effect_PlayWithParams(engEffect, int, int, float, bool) {
  return 0;
}

engMusic Engine_Impl::Music_Load(const void*, uint32_t) {
  return 0;
}

void Engine_Impl::Music_Free(engMusic) {
}

engMusic Engine_Impl::Music_Play(engMusic, bool, int, int, int) {
  return 0;
}

void Engine_Impl::Music_SetAmplify(engMusic, int) {
}

int Engine_Impl::Music_GetAmplify(engMusic) {
  return 0;
}

int Engine_Impl::Music_GetLength(engMusic) {
  return 0;
}

void Engine_Impl::Music_SetPosition(engMusic, int, int) {
}

bool Engine_Impl::Music_GetPosition(engMusic, int*, int*) {
  return false;
}

void Engine_Impl::Music_SetInstrumentVolume(engMusic, int, int) {
}

int Engine_Impl::Music_GetInstrumentVolume(engMusic, int) {
  return 0;
}

void Engine_Impl::Music_SetChannelVolume(engMusic, int, int) {
}

int Engine_Impl::Music_GetChannelVolume(engMusic, int) {
  return 0;
}

engStream Engine_Impl::Stream_Load(const void*, uint32_t) {
  return 0;
}

void Engine_Impl::Stream_Free(engStream) {
}

engStream Engine_Impl::Stream_Play(engStream, bool, int) {
  return 0;
}

engEffect Engine_Impl::Effect_LoadResource(const char*) {
  return 0;
}

void Engine_Impl::Effect_Release(engEffect) {
}

engChannel Engine_Impl::Effect_PlayLooped(engEffect, bool, int, bool) {
  return 0;
}

void Engine_Impl::Channel_SetPanning(engChannel, int) {
}

void Engine_Impl::Channel_SetVolume(engChannel, int) {
}

int Engine_Impl::Channel_GetVolume(engChannel) {
  return 0;
}

void Engine_Impl::Channel_SetPitch(engChannel, float) {
}

void Engine_Impl::Channel_Pause(engChannel) {
}

void Engine_Impl::Channel_Resume(engChannel) {
}

void Engine_Impl::Channel_Rewind(engChannel) {
}

void Engine_Impl::Channel_Stop(engChannel) {
}

void Engine_Impl::Channel_PauseAll() {
}

void Engine_Impl::Channel_ResumeAll() {
}

void Engine_Impl::Channel_StopAll() {
}

bool Engine_Impl::Channel_IsPlaying(engChannel) {
  return false;
}

float Engine_Impl::Channel_GetLength(engChannel) {
  return 0.0f;
}

float Engine_Impl::Channel_GetPosition(engChannel) {
  return 0.0f;
}

void Engine_Impl::Channel_SetPosition(engChannel, float) {
}

void Engine_Impl::Channel_SlideTo(engChannel, float, int, int, float) {
}

bool Engine_Impl::Channel_IsSliding(engChannel) {
  return false;
}

bool Engine_Impl::Sound_Startup() { return true; }

void Engine_Impl::Sound_Shutdown() {}
