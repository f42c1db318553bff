/*
 * Opens SDL's default output and passes each of its buffer requests to the callback given to Open.
 * An SDL audio subsystem reference is held exactly as long as the device is open, so every failure
 * after taking it gives it back.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <cstring>

bool audDevice::Open(int freq, Callback callback, void* user) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m_Callback = callback;
  m_User = user;
  SDL_AudioSpec want{};
  want.freq = freq;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &audDevice::Pull;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m_Device = device;
  const char* name = SDL_GetAudioDeviceName(0, 0);
  m_Description = std::string(driver) + (name ? std::string(": ") + name : std::string());
  // SDL opens a device paused, so the callback starts running only from here, with all members
  // set.
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void audDevice::Close() {
  if (m_Device == 0) return;
  SDL_CloseAudioDevice(m_Device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m_Device = 0;
  m_Description.clear();
}

void audDevice::Pull(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<audDevice*>(self);
  // A stereo float frame is 8 bytes, so a request for 8192 bytes is 1024 frames.
  device->m_Callback(device->m_User, reinterpret_cast<float*>(stream),
                     bytes / static_cast<int>(2 * sizeof(float)));
}
