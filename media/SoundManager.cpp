#include "media/SoundManager.h"

#include "app/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "media/MutexGuard.h"

CSoundManager g_SoundManager;
namespace {
constinit CMutexWin s_SoundLock;
}  // namespace

constinit CMutex* const g_SoundLock = &s_SoundLock;

void CSoundManager::Init() { g_SoundLock->Init(); }

void CSoundManager::AddSoundSetting(const std::string& name, const std::string& file) {
  CMutexGuard guard(*g_SoundLock);
  m_LoadedSounds.try_emplace(name, 0);
  m_Files[name] = file;
}

int CSoundManager::Play(const char* name, bool loop, int volume, bool freshChannel) {
  CMutexGuard guard(*g_SoundLock);
  if (!name) return -1;
  auto sound = m_LoadedSounds.find(name);
  if (sound == m_LoadedSounds.end()) return -1;
  if (sound->second == 0) sound->second = g_Engine->Effect_LoadResource(m_Files[name].c_str());
  int channel =
      static_cast<int>(g_Engine->Effect_PlayLooped(sound->second, loop, volume, freshChannel));
  if (channel == 0 && freshChannel)
    channel = static_cast<int>(g_Engine->Effect_PlayLooped(sound->second, loop, volume, false));
  if (channel == 0) return 0;
  if (!loop) m_OneShots[name].push_back(channel);
  m_Channels.insert(channel);
  return channel;
}

void CSoundManager::SetChannelVolume(int channel, int volume) {
  g_Engine->Channel_SetVolume(static_cast<engChannel>(channel), volume);
}

void CSoundManager::StopChannel(int channel) {
  CMutexGuard guard(*g_SoundLock);
  m_Channels.erase(channel);
  g_Engine->Channel_Stop(static_cast<engChannel>(channel));
}

void CSoundManager::FadeOutChannel(int channel) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  CMutexGuard guard(*g_SoundLock);
  m_FadeOut[channel] = static_cast<float>(profile->options.sound_volume);
}

bool CSoundManager::IsFadingOut(int channel) const {
  CMutexGuard guard(*g_SoundLock);
  return m_FadeOut.count(channel) != 0;
}

bool CSoundManager::HoldsChannel(int channel) const {
  CMutexGuard guard(*g_SoundLock);
  return m_Channels.count(channel) != 0;
}

bool CSoundManager::IsChannelPlaying(int channel) {
  return g_Engine->Channel_IsPlaying(static_cast<engChannel>(channel));
}

void CSoundManager::SetEffectsVolume(int volume) {
  CMutexGuard guard(*g_SoundLock);
  for (int channel : m_Channels) {
    if (channel == m_DefaultMusicChannel || channel == m_MusicChannel) continue;
    g_Engine->Channel_SetVolume(static_cast<engChannel>(channel), volume);
  }
}

void CSoundManager::ResumeChannel(int channel) {
  g_Engine->Channel_Resume(static_cast<engChannel>(channel));
}

bool CSoundManager::HasSounds() const {
  CMutexGuard guard(*g_SoundLock);
  return !m_LoadedSounds.empty();
}

int CSoundManager::GetMusicChannel() const {
  CMutexGuard guard(*g_SoundLock);
  return m_MusicChannel;
}

void CSoundManager::SetMusicChannel(int channel) {
  CMutexGuard guard(*g_SoundLock);
  m_MusicChannel = channel;
}
